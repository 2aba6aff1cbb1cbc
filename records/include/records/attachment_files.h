#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/ui/control_ref.h"

// Files the main window writes for the user to look at: attachment copies opened with their
// program and the plain-text test document. Stored file names come from the database and are
// not trusted as paths; everything goes into the user's own temporary folder.
namespace testmanage::records {

inline constexpr std::string_view kTestDocumentFileName = "test.txt";

// The last component of a stored file name, cut at both '/' and '\'; nullopt when nothing
// usable is left ("", "." or "..") or the name holds a zero byte.
std::optional<std::string> AttachmentFileName(std::string_view storedName);

// The path of the reduced stored name in the per-user temporary folder; nullopt when the name
// is refused or the folder is unavailable.
std::optional<std::string> UserFolderPath(std::string_view storedName);

// Writes `content` under the reduced stored name into the per-user temporary folder, replacing
// a regular file there and never writing through a symbolic link. The path written, or nullopt
// when the name is refused, the folder is unavailable or the write failed.
std::optional<std::string> WriteUserFolderFile(std::string_view storedName,
                                               const rt::Bytes& content);

// Shows a GBK text (an error report's document) in the editor as plain text, through the
// user-folder file; an empty document when it cannot be written or read back.
void ShowPlainTextDocument(rt::ui::ControlRef editor, const rt::Bytes& text);

}  // namespace testmanage::records
