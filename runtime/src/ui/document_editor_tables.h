#pragma once

#include <functional>
#include <optional>

#include "runtime/ui/document_editor.h"

class QString;
class QTextEdit;

namespace rt::ui::detail {

// The table commands of the document editor, on the table at the editor's caret.
bool insertTableAtCaret(QTextEdit& edit, int rows, int columns);
bool tableCommandAvailable(const QTextEdit& edit, TableCommand command);
bool runTableCommand(QTextEdit& edit, TableCommand command);

// The value of an arithmetic formula (numbers, + - * /, parentheses, unary signs, cell names
// such as B2 resolved by cell(column, row) counting from 0); nullopt when it is no formula or
// names a cell that holds no number.
std::optional<double> evaluateCellFormula(
    const QString& formula, const std::function<std::optional<double>(int, int)>& cell);

}  // namespace rt::ui::detail
