#pragma once

#include <optional>
#include <string>
#include <string_view>

// Formula columns: pairs of name and formula in g_formulaColumns, mirrored row by row in
// PrintSettingsWindow's 自定义列表框, added and modified through the two formula windows.
namespace testmanage {

// Every "[...]" group (from the first "[" to the first "]") becomes " 5", all its occurrences
// at once, letters compared without regard to case; nullopt when the brackets do not pair.
std::optional<std::string> SubstituteTestValues(std::string_view formula);
// Whether a printed list's column or another formula column already has that name.
bool IsColumnNameTaken(std::string_view name);

// The column picker of a formula window (its id): the printed columns' captions.
void FillColumnPicker(int window);
void InsertColumnReference(int window);
void OpenAddFormulaColumn();
void OpenEditFormulaColumn();
void AddFormulaColumn();
void LoadFormulaColumnForEdit();
void ModifyFormulaColumn();
void DeleteFormulaColumn();

}  // namespace testmanage
