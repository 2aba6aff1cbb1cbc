#pragma once

#include <QDialog>

#include <optional>
#include <set>
#include <string>

#include "category_store.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace hostconfig {

// The host's category dialog: the tree of one kind from its roots down, a name box, and
// 添加 (a child of the selected category), 修改 (its name), 删除, 关闭.
class CategoryDialog : public QDialog {
  public:
    CategoryDialog(CategoryStore& store, const std::string& title, const std::string& label,
                   QWidget* parent = nullptr);

    // Selects the category with that code; false when the tree has none.
    bool select(const std::string& code);
    void setName(const std::string& name);
    void pressAdd();
    void pressRename();
    void pressRemove();
    void pressClose();
    // The tree as shown: "code\tname" per category, indented by two spaces per level.
    std::string treeText() const;

  private:
    void reload(const std::string& selectCode);
    void addChildren(QTreeWidgetItem* parent, const std::string& parentCode,
                     std::set<std::string>& seen, int depth);
    std::optional<Category> selected() const;
    std::optional<std::string> typedName();
    void addCategory();
    void renameCategory();
    void removeCategory();
    void tell(const std::string& text);

    CategoryStore& store_;
    std::string title_;
    QTreeWidget* tree_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace hostconfig
