/*
 * Gives the print settings window's units their ids, with separate number ranges for the units
 * outside the pages and for each of the three pages.
 */
#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of PrintSettingsWindow. The window itself is unit 0.
namespace testmanage::forms::print_settings_window {

inline constexpr rt::ui::ControlRef window{PrintSettingsWindow, 0};

TM_UNIT(选择夹1, 1);
TM_UNIT(保存配置, 2);
TM_UNIT(打印预览, 3);
TM_UNIT(取消, 4);

// Page 0 "基本设置".
TM_UNIT(标题, 10);
TM_UNIT(页眉, 11);
TM_UNIT(页脚, 12);
TM_UNIT(备注, 13);
TM_UNIT(字体, 14);
TM_UNIT(选择字体对话框, 15);
TM_UNIT(纸张, 16);
TM_UNIT(纸张方向0, 17);
TM_UNIT(纸张方向1, 18);
TM_UNIT(线型1, 19);
TM_UNIT(类别2, 20);
TM_UNIT(线型3, 21);
TM_UNIT(线型4, 22);
TM_UNIT(页号位置, 23);
TM_UNIT(行数, 24);
TM_UNIT(字体大小, 25);
TM_UNIT(居中打印, 26);
// The labels and group boxes of page 0 take 100 to 112, apart from the 10 to 26 of its other
// units, so either range can grow without renumbering.
TM_UNIT(标签_打印标题, 100);
TM_UNIT(标签_页眉, 101);
TM_UNIT(标签_页眉提示, 102);
TM_UNIT(标签_页脚, 103);
TM_UNIT(标签_备注, 104);
TM_UNIT(分组框_纸张设置, 105);
TM_UNIT(标签_纸张, 106);
TM_UNIT(分组框_线条类别, 107);
TM_UNIT(标签_页号位置, 108);
TM_UNIT(标签_每页行数, 109);
TM_UNIT(标签_每页行数提示, 110);
TM_UNIT(标签_字体大小, 111);
TM_UNIT(标签_字体大小提示, 112);

// Page 1 "行列设置".
TM_UNIT(打印列全选, 40);
TM_UNIT(显示列表框, 41);
TM_UNIT(序号, 42);
TM_UNIT(自定义列表框, 43);
TM_UNIT(添加, 44);
TM_UNIT(新增列保留位数, 45);
TM_UNIT(列千分符选择框, 46);
TM_UNIT(右键菜单, 47);
TM_UNIT(修改, 48);
TM_UNIT(删除, 49);
// Page 1 is split in the same way: 120 to 124 here, 40 to 49 above.
TM_UNIT(分组框_打印列, 120);
TM_UNIT(分组框_自定义列, 121);
TM_UNIT(标签_右键提示, 122);
TM_UNIT(标签_新增列保留位数, 123);
TM_UNIT(标签_新增列保留位数提示, 124);

// Page 2 "统计/颜色".
TM_UNIT(不打合计, 60);
TM_UNIT(打合计, 61);
TM_UNIT(打统计, 62);
TM_UNIT(统计列表框, 63);
TM_UNIT(统计列全选, 64);
TM_UNIT(统计行保留位数, 65);
TM_UNIT(统计千分符选择框, 66);
TM_UNIT(默认色, 67);
TM_UNIT(自配色, 68);
TM_UNIT(自定义行, 69);
TM_UNIT(自定义列, 70);
TM_UNIT(标题颜色, 71);
TM_UNIT(奇行色, 72);
TM_UNIT(偶行色, 73);
TM_UNIT(标题颜色1, 74);
TM_UNIT(奇列色, 75);
TM_UNIT(偶列色, 76);
// Page 2 has 140 to 151 here and 60 to 76 above; 77 to 99 are unused in this window.
TM_UNIT(分组框_合计统计行, 140);
TM_UNIT(标签_统计行保留位数, 141);
TM_UNIT(标签_统计行保留位数提示, 142);
TM_UNIT(分组框_背景颜色设置, 143);
TM_UNIT(标签_自定义行, 144);
TM_UNIT(标签_标题行颜色, 145);
TM_UNIT(标签_奇数行颜色, 146);
TM_UNIT(标签_偶数行颜色, 147);
TM_UNIT(标签_自定义列, 148);
TM_UNIT(标签_标题行颜色1, 149);
TM_UNIT(标签_奇数列颜色, 150);
TM_UNIT(标签_偶数列颜色, 151);

}  // namespace testmanage::forms::print_settings_window
