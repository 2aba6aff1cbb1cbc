#pragma once

// SubmitWindow's handlers: each delegates to g_submitWindowController.
namespace testmanage {

// 测试 > 提交 of MainWindow: a new test record in SubmitWindow, modally.
void OpenSubmitWindow();
// 测试 > 修改: the record chosen in the test list, in SubmitWindow in modify mode.
void OpenModifyWindow();

// Binds the window's events and its editor's; registerWindows calls it once.
void BindSubmitWindowEvents();

}  // namespace testmanage
