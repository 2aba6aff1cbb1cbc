#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// Common dialogs and the shell. Each goes through one service with a queue of scripted answers
// for tests; without a person present (presence.h) an unscripted dialog answers "cancelled".
namespace rt::ui {

struct OpenFileRequest {
    std::string title;
    std::string filter;  // "描述|*.txt;*.doc|所有文件|*.*"
    std::string directory;
    bool multiple = false;
};
// The chosen paths; empty when cancelled.
RT_API std::vector<std::string> openFileDialog(const OpenFileRequest& request);

struct SaveFileRequest {
    std::string title;
    std::string filter;
    std::string fileName;  // preset name
    std::string directory;
};
// The chosen path; empty when cancelled.
RT_API std::string saveFileDialog(const SaveFileRequest& request);

RT_API std::optional<Color> colorDialog(Color initial);

struct FontChoice {
    std::string face;
    int size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Color color = 0;
};
RT_API std::optional<FontChoice> fontDialog(const FontChoice& initial);

// Opens a file with the program the desktop associates with it; false when the desktop has no
// program for the file's type or none started. While personRuledOut() (presence.h) it starts
// nothing and answers true.
RT_API bool shellOpen(const std::string& path);

// Test hooks.
RT_API void queueOpenFileAnswer(std::vector<std::string> paths);
RT_API void queueSaveFileAnswer(std::string path);
RT_API void queueColorAnswer(std::optional<Color> color);
RT_API void queueFontAnswer(std::optional<FontChoice> font);
// Paths handed to shellOpen since the last clear.
RT_API std::vector<std::string> shellOpened();
RT_API void clearDialogQueues();

}  // namespace rt::ui
