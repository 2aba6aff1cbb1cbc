#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of MainWindow. The window itself is unit 0.
namespace testmanage::forms::main_window {

inline constexpr rt::ui::ControlRef window{MainWindow, 0};

// Banner row at the top.
TM_UNIT(图片框1, 56);
TM_UNIT(标签_小图, 57);

// Main toolbar and the query group; the query group box holds 标签4, 编辑框_查询, 选择框1 and
// the two super buttons, in its own coordinates.
TM_UNIT(工具条_BUG处理, 1);
TM_UNIT(分组框, 9);
TM_UNIT(标签4, 13);
TM_UNIT(编辑框_查询, 2);
TM_UNIT(选择框1, 3);
TM_UNIT(超级按钮_查询, 4);
TM_UNIT(超级按钮_筛选, 5);
TM_UNIT(组合框_筛选, 6);
TM_UNIT(组合框_查找范围, 14);

// Left column: grouping combo, tree and the project-list block under it.
TM_UNIT(组合框_BUG, 7);
TM_UNIT(树型框_BUG, 8);
TM_UNIT(分隔条_项目列表, 16);
TM_UNIT(标签_列表, 15);
TM_UNIT(超级列表框_项目, 10);

// Splitters between the columns and between the right column's panes.
TM_UNIT(分隔条_纵向, 46);
TM_UNIT(分隔条_横向1, 47);
TM_UNIT(分隔条_横向2, 48);

// Right column: the lists with their band labels.
TM_UNIT(标签_模块, 17);
TM_UNIT(超级列表框_模块, 11);
TM_UNIT(标签_BUG, 18);
TM_UNIT(超级列表框_BUG显示, 12);

// The module list's navigation bar, framed by 外形框_外形 (the bar's controls are its children).
TM_UNIT(外形框_外形, 27);
TM_UNIT(超级按钮_首页, 20);
TM_UNIT(超级按钮_上页, 21);
TM_UNIT(超级按钮_下页, 22);
TM_UNIT(超级按钮_尾页, 23);
TM_UNIT(组合框_跳到, 24);
TM_UNIT(标签_行, 25);
TM_UNIT(标签_页, 26);
TM_UNIT(当前, 80);
TM_UNIT(页数1, 81);
TM_UNIT(标签1, 82);
TM_UNIT(标签2, 83);
TM_UNIT(页数2, 84);
TM_UNIT(标签3, 85);

// The test-record list's navigation bar, framed by 外形框_外形1.
TM_UNIT(外形框_外形1, 37);
TM_UNIT(超级按钮_首页1, 30);
TM_UNIT(超级按钮_上页1, 31);
TM_UNIT(超级按钮_下页1, 32);
TM_UNIT(超级按钮_尾页1, 33);
TM_UNIT(组合框_跳到1, 34);
TM_UNIT(标签_行1, 35);
TM_UNIT(标签_页1, 36);
TM_UNIT(当前1, 86);
TM_UNIT(页数3, 87);
TM_UNIT(标签5, 88);
TM_UNIT(标签9, 89);
TM_UNIT(页数4, 90);
TM_UNIT(标签10, 91);

// The content tabs (pane 3) and what their pages hold.
TM_UNIT(透明标签1, 45);
TM_UNIT(高级选择夹1, 40);
TM_UNIT(办公组件_BUG内容, 41);
TM_UNIT(超级列表框_附件内容, 42);
TM_UNIT(办公组件_反馈, 43);
TM_UNIT(超级列表框_反馈, 44);

// Pane buttons, three per pane, at the right end of the pane's band.
TM_UNIT(图形按钮_最小化1, 71);
TM_UNIT(图形按钮_恢复1, 72);
TM_UNIT(图形按钮_最大化1, 73);
TM_UNIT(图形按钮_最小化2, 74);
TM_UNIT(图形按钮_恢复2, 75);
TM_UNIT(图形按钮_最大化2, 76);
TM_UNIT(图形按钮_最小化3, 77);
TM_UNIT(图形按钮_恢复3, 78);
TM_UNIT(图形按钮_最大化3, 79);

TM_UNIT(状态条_提示信息, 50);
TM_UNIT(通用对话框1, 51);

// Menu 设置 (the 基础设置 drop-down).
TM_UNIT(设置, 60);
TM_UNIT(项目类型设置, 61);
TM_UNIT(测试类型设置, 62);
TM_UNIT(设置_分隔线, 63);
TM_UNIT(项目设置, 64);
TM_UNIT(模块设置, 65);

// Menu 附件 (the attachment lists' popup).
TM_UNIT(附件, 100);
TM_UNIT(另存为, 101);
TM_UNIT(打开, 102);

// Menu 测试 (the 测试提交 drop-down).
TM_UNIT(测试, 110);
TM_UNIT(提交, 111);
TM_UNIT(修改, 112);
TM_UNIT(删除, 113);

// Menu 打印 (the 打印 drop-down).
TM_UNIT(打印, 120);
TM_UNIT(打印模块表, 121);
TM_UNIT(打印测试表, 122);
TM_UNIT(打印_分隔线, 123);
TM_UNIT(打印测试内容, 124);
TM_UNIT(打印反馈信息, 125);

}  // namespace testmanage::forms::main_window
