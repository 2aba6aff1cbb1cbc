#pragma once

// AttachmentListWindow and the pending attachments of the window that opened it (the module
// state's g_pendingAttachments, g_attachmentOpener: 1 SubmitWindow, 0 FeedbackWindow). The
// window has no controller: its handlers work on the module state directly.
namespace testmanage {

// Window created: fills the list from the pending set.
void ShowAttachmentList();
// 添加附件: the files chosen in the open-file dialog join the pending set.
void AddAttachments();
// 删除附件: the ticked rows leave the list and the pending set.
void DeleteTickedAttachments();
// Writes the count and total size of the pending set into the opener's 编辑框_附件.
void UpdateAttachmentSummary();

// Binds the window's events; registerWindows calls it once.
void BindAttachmentListWindowEvents();

}  // namespace testmanage
