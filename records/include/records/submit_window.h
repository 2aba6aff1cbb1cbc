#pragma once

// SubmitWindow's handlers: each delegates to g_submitWindowController.
namespace testmanage {

// 测试 > 提交 of MainWindow: a new test record in SubmitWindow, modally.
void OpenSubmitWindow();

// Binds the window's events and its editor's; registerWindows calls it once.
void BindSubmitWindowEvents();

}  // namespace testmanage
