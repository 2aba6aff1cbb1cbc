#pragma once

// MainWindow's navigation: the grouping combo, the tree, the project and module rows, and the
// first-page buttons of both pagers. The controller's navigation operations live beside these.
namespace testmanage {

// Binds the grouping combo, the tree's expanding and node-chosen events, the project and module
// rows and the two first-page buttons of MainWindow.
void BindNavigationEvents();

// 超级按钮_首页: the chosen project's modules again from page 1.
void ReloadModuleListFirstPage();
// 超级按钮_首页1: the test records of the current selection again from page 1.
void ReloadTestListFirstPage();

}  // namespace testmanage
