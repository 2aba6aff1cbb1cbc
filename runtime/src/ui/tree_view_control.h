#pragma once

#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control.h"
#include "runtime/bytes.h"

class QMouseEvent;

namespace rt::ui::detail {

// An item with the numbers the module keeps per node.
class TreeNode : public QTreeWidgetItem {
  public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;
    TreeNode() : QTreeWidgetItem(kType) {}

    int image = -1;
    int selectedImage = -1;
    std::int32_t value = 0;
};

// The widget of a tree view: mouse presses reach the control before Qt handles them.
class TreeWidget : public QTreeWidget {
  public:
    explicit TreeWidget(QWidget* parent) : QTreeWidget(parent) {}
    // Signals emitted while Qt tears the items down must not reach the control.
    ~TreeWidget() override { blockSignals(true); }
    TreeWidget(const TreeWidget&) = delete;
    TreeWidget& operator=(const TreeWidget&) = delete;

    std::function<void(QMouseEvent*)> beforePress;
    std::function<void(QMouseEvent*)> afterPress;
    std::function<void(QMouseEvent*)> beforeDoubleClick;
    std::function<void()> onEnterKey;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TreeViewControl : public Control {
  public:
    TreeViewControl(LiveWindow& window, const UnitDef& unit, QWidget* parent);
    ~TreeViewControl() override;

    QWidget* widget() override { return tree_; }
    TreeWidget* tree() const { return tree_; }

    int add(int parentIndex, std::string_view text, int image, int selectedImage,
            std::int32_t value);
    void remove(int index);
    void clear();
    int count();
    TreeNode* node(int index);
    int indexOf(const QTreeWidgetItem* item);
    int depth(int index);
    int parent(int index);
    int findValue(std::int32_t value);
    void setNodeText(int index, std::string_view text);
    int current();
    void setCurrent(int index);
    void expand(int index);
    void collapse(int index);
    void setPictureGroup(const Bytes& group);
    bool appendBlock(const Bytes& block);

  private:
    // Changes made from code raise nothing, whatever signals Qt emits meanwhile.
    class CodeChange {
      public:
        explicit CodeChange(TreeViewControl& owner) : owner_(owner) { ++owner_.fromCode_; }
        ~CodeChange() { --owner_.fromCode_; }
        CodeChange(const CodeChange&) = delete;
        CodeChange& operator=(const CodeChange&) = delete;

      private:
        TreeViewControl& owner_;
    };

    QIcon iconFor(int image, int selectedImage);
    std::vector<QTreeWidgetItem*> lastPath() const;
    // Index of the first item after the item's subtree, the item being at `index`.
    int indexAfterSubtree(QTreeWidgetItem* item, int index);
    void forgetPending(const QTreeWidgetItem* removed);
    void expandWithEvent(QTreeWidgetItem* item);
    void onUserExpanded(QTreeWidgetItem* item);
    void onCurrentChanged(QTreeWidgetItem* current);
    void onPress(QMouseEvent* event, bool handled);
    void raiseClicked(QTreeWidgetItem* item);
    void onDoubleClick(QMouseEvent* event);

    QPointer<TreeWidget> tree_;
    std::unique_ptr<QObject> guard_;
    // Items in tree order, kept up to date by every change: the widget changes its structure
    // only through this control (no drag and drop, no sorting).
    std::vector<QTreeWidgetItem*> order_;
    std::vector<QPixmap> pictures_;
    std::map<std::pair<int, int>, QIcon> icons_;
    // Items whose Expanding handler runs; an entry becomes nullptr when the item is deleted.
    std::vector<QTreeWidgetItem*> pending_;
    int fromCode_ = 0;
};

}  // namespace rt::ui::detail
