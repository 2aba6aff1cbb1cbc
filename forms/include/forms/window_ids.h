#pragma once

// The module's ten windows; the ids are fixed, the runtime registers each definition under its id.
namespace testmanage::forms {

inline constexpr int MainWindow = 1;
inline constexpr int SubmitWindow = 2;
inline constexpr int AttachmentListWindow = 3;
inline constexpr int FeedbackWindow = 4;
inline constexpr int ProjectSettingsWindow = 5;
inline constexpr int ModuleSettingsWindow = 6;
inline constexpr int PrintSettingsWindow = 7;
inline constexpr int ReportGridWindow = 8;
inline constexpr int AddFormulaColumnWindow = 9;
inline constexpr int EditFormulaColumnWindow = 10;

}  // namespace testmanage::forms
