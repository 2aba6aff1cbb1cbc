/*
 * Gets filter conditions from the dialog, either by playing a queued script on its widgets or by
 * showing it to a person. Both ways read the answer from the dialog's own rows, so a script is
 * held to the fields on offer. Nullopt means no answer, while an empty vector is a confirmed
 * dialog without conditions; callers must keep the two apart.
 */
#include "filter_session.h"

#include <QApplication>
#include <QThread>

#include <iostream>
#include <string>
#include <string_view>

#include "filter_dialog.h"
#include "hostpick/filter_script.h"
#include "runtime/text.h"
#include "runtime/ui/presence.h"

namespace hostpick {
namespace {

// Widgets may be created only on the application's thread. The cast gives null when there is no
// application or only a plain QCoreApplication.
bool onGuiThread() {
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Plays the script on the dialog's widgets; a field or an operator that the dialog does not
// offer cannot be chosen there, so such a script ends with 取消.
std::optional<std::vector<FilterCondition>> play(FilterDialog& dialog, std::string_view script) {
    std::vector<std::string> lines = rt::text::split(script, "\n");
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    if (lines.empty()) {
        dialog.pressCancel();
        return std::nullopt;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> parts = rt::text::split(lines[i], "\t");
        const std::optional<FilterOperator> op =
            parts.size() >= 3 ? operatorNamed(parts[2]) : std::nullopt;
        if (parts.size() < 3 || parts.size() > 4 || !op) {
            std::cerr << "hostpick: filter script line " << i + 1 << " is not understood\n";
            dialog.pressCancel();
            return std::nullopt;
        }
        FilterCondition condition;
        // Join text other than kJoinOr counts as And, without an error.
        condition.join = parts[0] == kJoinOr ? FilterJoin::Or : FilterJoin::And;
        condition.field = parts[1];
        condition.op = *op;
        condition.value = parts.size() == 4 ? parts[3] : std::string();
        // The dialog opens with row 0 in place, so a script of three lines adds two rows.
        const int row = i == 0 ? 0 : dialog.addRow();
        if (!dialog.setRow(row, condition)) {
            dialog.pressCancel();
            return std::nullopt;
        }
    }
    dialog.pressOk();
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.conditions();
}

}  // namespace

std::optional<std::vector<FilterCondition>> askFilterConditions(
    const std::vector<SchemeColumn>& columns) {
    // Taken before the thread check, so a call that stops there does not leave its script for a
    // later dialog.
    const std::optional<std::string> script = script::takeFilterScript();
    if (!onGuiThread()) return std::nullopt;
    FilterDialog dialog(columns, QApplication::activeWindow());
    script::recordOfferedFields(dialog.offeredFields());
    if (script) return play(dialog, *script);
    if (!rt::ui::personPresent()) return std::nullopt;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.conditions();
}

}  // namespace hostpick
