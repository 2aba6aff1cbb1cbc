/*
 * Runs one category dialog from start to finish, with either a person or a queued script working
 * it. runCategoryDialog takes the next script, checks that a dialog can be shown here, then plays
 * the script line by line or enters the modal loop. Either way the tree is recorded at the end,
 * while the dialog still exists.
 */
#include "category_session.h"

#include <QApplication>
#include <QThread>

#include <iostream>
#include <string_view>
#include <vector>

#include "category_dialog.h"
#include "hostconfig/category_script.h"
#include "runtime/text.h"
#include "runtime/ui/presence.h"

namespace hostconfig {
namespace {

// Without a QApplication there is no GUI thread at all, and a plain QCoreApplication fails the
// cast.
bool onGuiThread() {
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

// One line of a script; false when the script cannot go on.
bool play(CategoryDialog& dialog, const std::vector<std::string>& action) {
    const std::string& verb = action[0];
    if (verb == "close" && action.size() == 1) {
        dialog.pressClose();
        return false;
    }
    if (action.size() < 2 || !dialog.select(action[1])) return false;
    if ((verb == "add" || verb == "rename") && action.size() == 3) {
        dialog.setName(action[2]);
        verb == "add" ? dialog.pressAdd() : dialog.pressRename();
        // True means that the button was pressed, not that the dialog accepted the change, so a
        // refused add does not stop the script.
        return true;
    }
    if (verb == "remove" && action.size() == 2) {
        dialog.pressRemove();
        return true;
    }
    return false;
}

void playScript(CategoryDialog& dialog, std::string_view script) {
    const std::vector<std::string> lines = rt::text::split(script, "\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string> action = rt::text::split(lines[i], "\t");
        if (!play(dialog, action)) {
            // A close ends the script quietly; lines after it are not played.
            if (action[0] != "close") {
                std::cerr << "hostconfig: category script line " << i + 1
                          << " could not be played\n";
            }
            break;
        }
    }
}

}  // namespace

bool runCategoryDialog(CategoryStore& store, const std::string& title, const std::string& label) {
    // Taken before the checks, so a script is used up by its call even when no dialog can be
    // shown.
    const std::optional<std::string> script = script::takeCategoryScript();
    if (!onGuiThread()) return false;
    if (!script && !rt::ui::personPresent()) return false;
    CategoryDialog dialog(store, title, label, QApplication::activeWindow());
    if (script) {
        playScript(dialog, *script);
    } else {
        dialog.exec();
    }
    script::recordShownTree(dialog.treeText());
    return true;
}

}  // namespace hostconfig
