/*
 * Turns a stored attachment name into a path directly inside the user's temporary folder and
 * writes content there. Each step builds on the one before: the name is cut to its last part,
 * joined to the folder, then written, and a nullopt from one step is passed on by the next.
 */
#include "records/attachment_files.h"

#include "runtime/files.h"
#include "runtime/ui/document_editor.h"

namespace testmanage::records {

std::optional<std::string> AttachmentFileName(std::string_view storedName) {
    if (storedName.find('\0') != std::string_view::npos) return std::nullopt;
    // Both slashes separate, so "a/b\c.txt" gives "c.txt". "docs/" leaves an empty part and is
    // refused, as is "..", which would lead out of the folder.
    const std::size_t separator = storedName.find_last_of("/\\");
    const std::string_view last =
        separator == std::string_view::npos ? storedName : storedName.substr(separator + 1);
    if (last.empty() || last == "." || last == "..") return std::nullopt;
    return std::string(last);
}

std::optional<std::string> UserFolderPath(std::string_view storedName) {
    const std::optional<std::string> name = AttachmentFileName(storedName);
    if (!name) return std::nullopt;
    const std::string folder = rt::files::userTempDirectory();
    if (folder.empty()) return std::nullopt;
    return rt::files::joinPath(folder, *name);
}

std::optional<std::string> WriteUserFolderFile(std::string_view storedName,
                                               const rt::Bytes& content) {
    std::optional<std::string> path = UserFolderPath(storedName);
    // writeAll refuses a link or any other non-regular file at the path.
    if (!path || !rt::files::writeAll(*path, content)) return std::nullopt;
    return path;
}

// The text reaches the editor by way of a file with one fixed name, so each call writes to the
// same path.
void ShowPlainTextDocument(rt::ui::ControlRef editor, const rt::Bytes& text) {
    const std::optional<std::string> path = WriteUserFolderFile(kTestDocumentFileName, text);
    // Never leave another record's document on show as if it were this one's.
    if (!path || !rt::ui::editorOpenTextFile(editor, *path)) rt::ui::editorClear(editor);
}

}  // namespace testmanage::records
