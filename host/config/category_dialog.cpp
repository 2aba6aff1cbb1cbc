/*
 * Shows the categories of a CategoryStore as a tree and lets a person add, rename and delete them.
 * The tree is only a copy: its items carry the id, code and parent code, and selected() turns the
 * current one back into a Category for the button handlers. A handler checks its input, changes
 * the store, and after a success rebuilds the whole tree from it. The press methods and setName
 * drive the same widgets from code, and treeText gives the result as text.
 */
#include "category_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "runtime/ui/message_box.h"

namespace hostconfig {
namespace {

// Roles on column 0, so that an item can be turned back into its Category without asking the
// store.
constexpr int kIdRole = Qt::UserRole;
constexpr int kCodeRole = Qt::UserRole + 1;
constexpr int kParentRole = Qt::UserRole + 2;
// A tree deeper than this has a cycle in its parent codes.
constexpr int kMaxDepth = 64;

QString qt(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

CategoryDialog::CategoryDialog(CategoryStore& store, const std::string& title,
                               const std::string& label, QWidget* parent)
    : QDialog(parent), store_(store), title_(title) {
    setWindowTitle(qt(title));
    auto* layout = new QVBoxLayout(this);
    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("类别名称"), QStringLiteral("类别编号")});
    tree_->header()->setStretchLastSection(true);
    tree_->setColumnWidth(0, 220);
    layout->addWidget(tree_, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(qt(label), this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(100);
    nameRow->addWidget(name_, 1);
    layout->addLayout(nameRow);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("添加"), this);
    rename_ = new QPushButton(QStringLiteral("修改"), this);
    remove_ = new QPushButton(QStringLiteral("删除"), this);
    close_ = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addStretch(1);
    for (QPushButton* button : {add_, rename_, remove_, close_})
        buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, [this] { addCategory(); });
    connect(rename_, &QPushButton::clicked, this, [this] { renameCategory(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeCategory(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    // Selecting an item puts its name in the field, so a rename starts from the present name. With
    // no current item the field keeps its text.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current != nullptr) name_->setText(current->text(0));
    });

    // Has to come after the tree and the name field exist, as it fills the one and selecting
    // writes to the other.
    reload({});
    resize(420, 460);
}

// Destroys all items, so no QTreeWidgetItem pointer may be kept across a call. An empty code
// selects nothing.
void CategoryDialog::reload(const std::string& selectCode) {
    tree_->clear();
    std::set<std::string> seen;
    // The top level is whatever the store lists under parent code "0". The one set serves the
    // whole walk, so a code appears once in the entire tree, not once per branch.
    addChildren(nullptr, "0", seen, 0);
    tree_->expandAll();
    if (!selectCode.empty()) select(selectCode);
}

void CategoryDialog::addChildren(QTreeWidgetItem* parent, const std::string& parentCode,
                                 std::set<std::string>& seen, int depth) {
    // Top-level categories are read at depth 0, so levels 0 to 64 can be filled and the call at
    // depth 65 returns at once.
    if (depth > kMaxDepth) return;
    const std::optional<std::vector<Category>> children = store_.children(parentCode);
    // A failed read leaves this branch without children and tells nobody; the rest of the tree is
    // still built.
    if (!children) return;
    for (const Category& category : *children) {
        // A code met twice would make the tree endless.
        if (!seen.insert(category.code).second) continue;
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setText(0, qt(category.name));
        item->setText(1, qt(category.code));
        item->setData(0, kIdRole, QVariant::fromValue<qlonglong>(category.id));
        item->setData(0, kCodeRole, qt(category.code));
        item->setData(0, kParentRole, qt(category.parentCode));
        addChildren(item, category.code, seen, depth + 1);
    }
}

bool CategoryDialog::select(const std::string& code) {
    const QString wanted = qt(code);
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        if ((*it)->data(0, kCodeRole).toString() == wanted) {
            // This also fires currentItemChanged when the current item changes, which overwrites
            // the name field.
            tree_->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// Call this after select, not before, or the selected item's name replaces the text.
void CategoryDialog::setName(const std::string& name) {
    name_->setText(qt(name));
}

// Goes through the button, so the connected handler, with any message it shows, runs before this
// returns.
void CategoryDialog::pressAdd() {
    add_->click();
}
void CategoryDialog::pressRename() {
    rename_->click();
}
void CategoryDialog::pressRemove() {
    remove_->click();
}
void CategoryDialog::pressClose() {
    close_->click();
}

// Gives one line per item, parents before their children: two spaces per level, the code, a tab,
// the name. Code 12 named X directly below a top-level item becomes two spaces, "12", a tab and
// "X".
std::string CategoryDialog::treeText() const {
    std::string lines;
    for (QTreeWidgetItemIterator it(tree_); *it != nullptr; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem* up = (*it)->parent(); up != nullptr; up = up->parent()) {
            ++depth;
        }
        if (!lines.empty()) lines += '\n';
        lines += std::string(static_cast<std::size_t>(depth) * 2, ' ');
        lines += utf8((*it)->data(0, kCodeRole).toString()) + '\t' + utf8((*it)->text(0));
    }
    return lines;
}

// Reads the item and not the store, so the values are those of the last reload.
std::optional<Category> CategoryDialog::selected() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr) return std::nullopt;
    Category category;
    category.id = item->data(0, kIdRole).toLongLong();
    category.code = utf8(item->data(0, kCodeRole).toString());
    category.name = utf8(item->text(0));
    category.parentCode = utf8(item->data(0, kParentRole).toString());
    return category;
}

// White space at both ends is dropped, so a name of blanks counts as empty. On nullopt the person
// has already been told, and the caller just returns.
std::optional<std::string> CategoryDialog::typedName() {
    const std::string name = utf8(name_->text().trimmed());
    if (name.empty()) {
        tell("请输入类别名称。");
        return std::nullopt;
    }
    return name;
}

void CategoryDialog::tell(const std::string& text) {
    rt::ui::messageBox(title_, text, rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
}

void CategoryDialog::addCategory() {
    const std::optional<Category> parent = selected();
    if (!parent) {
        tell("请先选择上级类别。");
        return;
    }
    const std::optional<std::string> name = typedName();
    if (!name) return;
    // The store answers with the new category's code, which then selects the new item after the
    // reload; an empty code means failure.
    const std::string code = store_.add(parent->code, *name);
    if (code.empty()) {
        tell("类别没有添加成功。");
        return;
    }
    reload(code);
}

void CategoryDialog::renameCategory() {
    const std::optional<Category> category = selected();
    if (!category) {
        tell("请先选择要修改的类别。");
        return;
    }
    const std::optional<std::string> name = typedName();
    if (!name) return;
    if (!store_.rename(category->id, *name)) {
        tell("类别名称没有修改成功。");
        return;
    }
    // The rename goes by id and the code is the one read before it, so it finds the same item in
    // the rebuilt tree.
    reload(category->code);
}

void CategoryDialog::removeCategory() {
    const std::optional<Category> category = selected();
    if (!category) {
        tell("请先选择要删除的类别。");
        return;
    }
    // Checked before the question, so a person is asked to confirm only what can be removed. A
    // check without a clear result refuses too.
    switch (store_.checkRemovable(*category)) {
        case RemoveCheck::HasChildren:
            tell("类别“" + category->name + "”下还有子类别，不能删除。");
            return;
        case RemoveCheck::InUse:
            tell("类别“" + category->name + "”正在使用中，不能删除。");
            return;
        case RemoveCheck::Unverifiable:
            tell("无法确认类别“" + category->name + "”是否在使用中，不能删除。");
            return;
        case RemoveCheck::Removable:
            break;
    }
    const rt::ui::MessageAnswer answer =
        rt::ui::messageBox(title_, "确定要删除类别“" + category->name + "”吗？",
                           rt::ui::MessageButtons::OkCancel, rt::ui::MessageIcon::Question);
    // Anything but Ok keeps the category, including a box that could not be shown.
    if (answer != rt::ui::MessageAnswer::Ok) return;
    if (!store_.remove(category->id)) {
        tell("类别没有删除成功。");
        return;
    }
    // The deleted item is gone, so its parent is selected instead. A parent code without an item,
    // such as "0" above the top level, leaves nothing selected.
    reload(category->parentCode);
}

}  // namespace hostconfig
