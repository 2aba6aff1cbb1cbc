#pragma once

// Units of ModuleSettingsWindow. The window itself is unit 0.
namespace testmanage::forms::module_settings_window {

inline constexpr int 树型框_项目名 = 1;
inline constexpr int 超级列表框_模块列表 = 2;
inline constexpr int 工具条_模块设置 = 3;
inline constexpr int 编辑框_模块编号 = 4;
inline constexpr int 编辑框_项目类别 = 5;
inline constexpr int 编辑框_模块名称 = 6;
inline constexpr int 编辑框_版本 = 7;
inline constexpr int 编辑框_负责人 = 8;
inline constexpr int 编辑框_测试 = 9;
inline constexpr int 编辑框_备注 = 10;
inline constexpr int 日期框_起始时间 = 11;
inline constexpr int 日期框_结束时间 = 12;
inline constexpr int 超级按钮_添加 = 13;
inline constexpr int 超级按钮_修改 = 14;
inline constexpr int 超级按钮_删除 = 15;
inline constexpr int 超级按钮_项目 = 16;

}  // namespace testmanage::forms::module_settings_window
