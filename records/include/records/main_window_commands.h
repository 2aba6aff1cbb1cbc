#pragma once

// MainWindow's toolbar, search and filter group, and the commands of its 设置, 测试 and 打印
// menus. The lead's BindMainWindowEvents calls both Bind functions.
namespace testmanage {

// Toolbar buttons and their drop-down arrows, the search button, the filter button and combo.
void BindToolbarAndSearchEvents();
// The items of 设置 (the two category settings and the two settings windows), 测试 > 删除, the
// two list prints and the two document prints.
void BindMenuCommandEvents();

// A toolbar drop-down arrow: the menu of that button at the screen point (x, y).
void ShowToolbarMenu(int buttonIndex, int x, int y);

// 设置 > 项目设置 / 模块设置: the settings window, modally.
void OpenProjectSettings();
void OpenModuleSettings();
// 测试 > 删除: the test record chosen in 超级列表框_BUG显示, after the user confirmed it.
void DeleteTestRecord();
// 打印 > 打印模块表 / 打印测试表: PrintSettingsWindow for 超级列表框_模块 / 超级列表框_BUG显示.
void PrintModuleList();
void PrintTestList();
// 打印 > 打印测试内容 / 打印反馈信息: the document shown in the matching view.
void PrintTestDocument();
void PrintFeedbackDocument();

}  // namespace testmanage
