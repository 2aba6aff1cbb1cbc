#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// The document editor: a rich-text document with tables and images.
//
// Content bytes are the document's HTML (as the editor writes it) in UTF-8, every image embedded
// in it as a data: URL (base64 PNG), so that a stored document needs nothing beside itself. An
// empty byte set is the empty document. Bytes that are not UTF-8 HTML load as plain text.
//
// A view that only shows documents gets the unit property "readonly" = "1".
namespace rt::ui {

// Replaces the document; the undo history starts anew.
RT_API void editorLoad(ControlRef editor, const Bytes& content);
RT_API Bytes editorContent(ControlRef editor);
// The same as loading an empty byte set.
RT_API void editorClear(ControlRef editor);
// Shows a GBK text file as plain text; false (and the document unchanged) when unreadable.
RT_API bool editorOpenTextFile(ControlRef editor, const std::string& path);

// 1 = the normal page view; the value is kept as given. 0 on an unloaded window.
RT_API void editorSetViewSetting(ControlRef editor, int setting);
RT_API int editorViewSetting(ControlRef editor);

// The document's numbered items; item 1 is the document's title, which also names its print job.
// A loaded document that has no title of its own keeps the one the view had. Other numbers
// answer "" and ignore a new text.
RT_API std::string editorItemText(ControlRef editor, int item);
RT_API void editorSetItemText(ControlRef editor, int item, std::string_view text);

// Prints the document after the platform's print dialog; false when cancelled or failed.
RT_API bool editorPrint(ControlRef editor);

// Test hooks of the print service. A scripted answer replaces the next print dialog: print =
// false cancels; print = true prints to pdfPath as PDF (to the default printer when pdfPath is
// empty). Without a person present (presence.h) an unscripted print is cancelled.
RT_API void queuePrintAnswer(bool print, std::string pdfPath);
RT_API void clearPrintQueue();

}  // namespace rt::ui
