/*
 * Keeps a Qt tree widget and a flat list of its items, order_, in step, so that callers can
 * address nodes by index. Structural changes update both under a CodeChange, which raises
 * fromCode_ and so mutes the handlers of Qt's expansion and selection signals. User input takes
 * the other way: the widget's callbacks and signals end in onPress, onUserExpanded and their like,
 * which turn items into indexes and raise events. A handler may change the tree or unload the
 * window, so code that runs after an event checks again what still exists.
 */
#include "tree_view_control.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <optional>

#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/events.h"
#include "runtime/ui/pictures.h"

namespace rt::ui::detail {

namespace {

// The text is a view into the bytes of the block, so a BlockNode must not outlive the block it was
// read from.
struct BlockNode {
    std::string_view text;
    int image = -1;
    int selectedImage = -1;
    int state = 0;
    int depth = 1;
    std::int32_t value = 0;
};

// Reads a block from front to back. Each read checks the remaining bytes before it moves
// position_, so a failed read leaves the position alone and position_ never passes the end.
class BlockReader {
  public:
    explicit BlockReader(const Bytes& block) : block_(block) {}
    bool atEnd() const { return position_ == block_.size(); }
    bool readText(std::string_view& text) {
        auto begin = block_.begin() + static_cast<std::ptrdiff_t>(position_);
        auto zero = std::find(begin, block_.end(), std::uint8_t{0});
        if (zero == block_.end()) return false;
        std::size_t length = static_cast<std::size_t>(zero - begin);
        text = std::string_view(reinterpret_cast<const char*>(block_.data()) + position_, length);
        // The extra one steps over the zero that ends the text.
        position_ += length + 1;
        return true;
    }
    bool readInt(std::int32_t& value) {
        // Subtracting cannot wrap, as position_ is at most the size, and it also keeps the loop
        // below inside the block.
        if (block_.size() - position_ < 4) return false;
        std::uint32_t raw = 0;
        // The highest byte goes in first, as the lowest one is stored first: the bytes 2, 1, 0, 0
        // give 258.
        for (int i = 3; i >= 0; --i)
            raw = (raw << 8) | block_[position_ + i];
        value = static_cast<std::int32_t>(raw);
        position_ += 4;
        return true;
    }

  private:
    const Bytes& block_;
    std::size_t position_ = 0;
};

// Nodes of a block, or nothing when it is truncated or a depth does not fit below the node
// before it (the last item of the tree for the first node).
std::optional<std::vector<BlockNode>> parseBlock(const Bytes& block, int depthBefore) {
    std::vector<BlockNode> nodes;
    BlockReader reader(block);
    // With a depth of 2 before the block, the first node may have depth 1 to 3. Before an empty
    // tree the value is 0, so the first node must have depth 1.
    int previous = depthBefore;
    while (!reader.atEnd()) {
        BlockNode node;
        std::int32_t fields[5] = {};
        if (!reader.readText(node.text)) return std::nullopt;
        for (std::int32_t& field : fields) {
            if (!reader.readInt(field)) return std::nullopt;
        }
        node.image = fields[0];
        node.selectedImage = fields[1];
        node.state = fields[2];
        node.depth = fields[3];
        node.value = fields[4];
        // A node may go one level deeper than its predecessor or back up to any level. appendBlock
        // relies on this when it indexes its path by depth.
        if (node.depth < 1 || node.depth > previous + 1) return std::nullopt;
        previous = node.depth;
        nodes.push_back(node);
    }
    // An empty block gives an empty list, which counts as success.
    return nodes;
}

// The tooltip shows a text that the tree's width cuts.
void setItemText(QTreeWidgetItem* item, std::string_view text) {
    const QString shown = qText(text);
    item->setText(0, shown);
    item->setToolTip(0, shown);
}

// An item counts as lying within itself, and a null item lies within nothing.
bool isWithin(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
    for (; item; item = item->parent()) {
        if (item == ancestor) return true;
    }
    return false;
}

}  // namespace

void TreeWidget::mousePressEvent(QMouseEvent* event) {
    // The callbacks raise events whose handlers may delete this widget; the QPointer turns null
    // then, and no member may be touched any more.
    QPointer<TreeWidget> self(this);
    if (beforePress) beforePress(event);
    if (!self) return;
    QTreeWidget::mousePressEvent(event);
    // Checked a second time because Qt's own handling can change the current item, which raises
    // ItemChosen and runs another handler.
    if (self && afterPress) afterPress(event);
}

void TreeWidget::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is taken from Qt only when there is a current item to report. The callback comes last,
    // as its handler may delete the widget.
    if (enter && currentItem() != nullptr && onEnterKey) {
        event->accept();
        onEnterKey();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TreeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QPointer<TreeWidget> self(this);
    // The event goes out before Qt acts on the double click, so the handler sees the item as it
    // was, not yet expanded or folded by it.
    if (beforeDoubleClick) beforeDoubleClick(event);
    if (self) QTreeWidget::mouseDoubleClickEvent(event);
}

TreeViewControl::TreeViewControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
    : Control(window, unit), tree_(new TreeWidget(parent)), guard_(new QObject) {
    tree_->setObjectName(qText(unit.name));
    const Rect& g = unit.geometry;
    tree_->setGeometry(g.left, g.top, g.width, g.height);
    tree_->setColumnCount(1);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setUniformRowHeights(true);
    tree_->setAnimated(false);
    tree_->setSortingEnabled(false);
    tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Qt's own scrolling to the current item expands collapsed parents at times we do not
    // choose (even at the next show); onCurrentChanged scrolls instead.
    tree_->setAutoScroll(false);
    tree_->header()->setStretchLastSection(true);

    // Expansion: Qt reports a user's expansion (expander click, double click, keys) only after
    // it happened, so onUserExpanded folds the item again, raises Expanding with the item
    // collapsed and then expands it itself. Nothing is painted in between.
    QObject::connect(tree_, &QTreeWidget::itemExpanded, guard_.get(),
                     [this](QTreeWidgetItem* item) { onUserExpanded(item); });
    QObject::connect(tree_, &QTreeWidget::currentItemChanged, guard_.get(),
                     [this](QTreeWidgetItem* item, QTreeWidgetItem*) { onCurrentChanged(item); });
    tree_->beforePress = [this](QMouseEvent* event) { onPress(event, false); };
    tree_->afterPress = [this](QMouseEvent* event) { onPress(event, true); };
    tree_->onEnterKey = [this] { raiseClicked(tree_->currentItem()); };
    tree_->beforeDoubleClick = [this](QMouseEvent* event) { onDoubleClick(event); };
}

// Dropping guard_ first cuts the signal connections, which use it as their context, so nothing
// emitted while the widget is deleted reaches this half-destroyed control. tree_ is already null
// when Qt has deleted the widget together with its parent.
TreeViewControl::~TreeViewControl() {
    guard_.reset();
    if (tree_) {
        tree_->beforePress = nullptr;
        tree_->afterPress = nullptr;
        tree_->beforeDoubleClick = nullptr;
        delete tree_.data();
    }
}

TreeNode* TreeViewControl::node(int index) {
    if (index < 0 || index >= static_cast<int>(order_.size())) return nullptr;
    // The cast holds because add and appendBlock put nothing but TreeNode objects into order_.
    return static_cast<TreeNode*>(order_[index]);
}

// A linear search, so its cost grows with the tree. Null and unknown items give -1.
int TreeViewControl::indexOf(const QTreeWidgetItem* item) {
    if (!item) return -1;
    auto found = std::find(order_.begin(), order_.end(), item);
    return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

int TreeViewControl::count() {
    return static_cast<int>(order_.size());
}

// Builds one icon per pair of picture indexes and shares it among the nodes that use the same
// pair. An index outside pictures_ means no picture; when neither is valid the icon is empty and
// is not cached.
QIcon TreeViewControl::iconFor(int image, int selectedImage) {
    auto valid = [this](int i) { return i >= 0 && i < static_cast<int>(pictures_.size()); };
    if (!valid(image) && !valid(selectedImage)) return {};
    auto key = std::make_pair(image, selectedImage);
    auto found = icons_.find(key);
    if (found != icons_.end()) return found->second;
    // The view draws the Selected mode for the current item: that is the selected image.
    QPixmap normal = valid(image) ? pictures_[image] : QPixmap();
    QPixmap selected = valid(selectedImage) ? pictures_[selectedImage] : normal;
    // With only a selected picture, the normal state gets a transparent one of the same size.
    // Otherwise QIcon would fall back to the selected picture for unselected items too.
    if (normal.isNull()) {
        normal = QPixmap(selected.size());
        normal.fill(Qt::transparent);
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(selected, QIcon::Selected);
    icons_.emplace(key, icon);
    return icon;
}

int TreeViewControl::add(int parentIndex, std::string_view text, int image, int selectedImage,
                         std::int32_t value) {
    if (!tree_) return -1;
    QTreeWidgetItem* parentItem = nullptr;
    // -1 asks for a top-level item. Any other index without a node fails before something is
    // created.
    if (parentIndex != -1) {
        parentItem = node(parentIndex);
        if (!parentItem) return -1;
    }
    auto* item = new TreeNode;
    item->image = image;
    item->selectedImage = selectedImage;
    item->value = value;
    setItemText(item, text);
    item->setIcon(0, iconFor(image, selectedImage));

    // The new item becomes the last child, so it goes behind the parent's whole subtree. With the
    // order A, A1, A2, B, a child added to A gets index 3 and B moves to 4. The index is worked
    // out before the item is linked, while the widget and order_ still agree.
    int index = parentItem ? indexAfterSubtree(parentItem, parentIndex) : count();
    CodeChange change(*this);
    if (parentItem) {
        parentItem->addChild(item);
    } else {
        tree_->addTopLevelItem(item);
    }
    order_.insert(order_.begin() + index, item);
    return index;
}

int TreeViewControl::indexAfterSubtree(QTreeWidgetItem* item, int index) {
    // The subtree ends where the next sibling of the item or of an ancestor begins.
    const QTreeWidgetItem* next = nullptr;
    // Climbs until a level has a following sibling; that sibling is the first item outside the
    // subtree. When no level has one, the subtree reaches to the end of the tree.
    for (QTreeWidgetItem* level = item; level && !next; level = level->parent()) {
        QTreeWidgetItem* up = level->parent();
        int position = up ? up->indexOfChild(level) : tree_->indexOfTopLevelItem(level);
        int siblings = up ? up->childCount() : tree_->topLevelItemCount();
        if (position + 1 < siblings) {
            next = up ? up->child(position + 1) : tree_->topLevelItem(position + 1);
        }
    }
    if (!next) return static_cast<int>(order_.size());
    // The sibling lies behind the item in tree order, so the search can skip everything up to the
    // item itself.
    auto found = std::find(order_.begin() + index + 1, order_.end(), next);
    return static_cast<int>(found - order_.begin());
}

// Null for removed means that the whole tree goes. Entries are blanked and not erased, because
// each running expandWithEvent later pops exactly one entry.
void TreeViewControl::forgetPending(const QTreeWidgetItem* removed) {
    for (QTreeWidgetItem*& item : pending_) {
        if (item && (!removed || isWithin(item, removed))) item = nullptr;
    }
}

void TreeViewControl::remove(int index) {
    TreeNode* item = node(index);
    if (!item) return;
    // Must be worked out while the item is still linked, as it needs the parents and siblings. For
    // A, A1, A2, B, removing index 0 gives end 3, and the entries 0 to 2 are erased below.
    int end = indexAfterSubtree(item, index);
    // Comes before the deletion, since isWithin follows parent links from the pending items, and
    // those would dangle afterwards.
    forgetPending(item);
    CodeChange change(*this);
    // Taken out first so that Qt's signals about the removal see a whole item.
    if (QTreeWidgetItem* parentItem = item->parent()) {
        parentItem->takeChild(parentItem->indexOfChild(item));
    } else {
        tree_->takeTopLevelItem(tree_->indexOfTopLevelItem(item));
    }
    order_.erase(order_.begin() + index, order_.begin() + end);
    // Deleting an item also deletes its children, which is why the whole range has left order_ by
    // now.
    delete item;
}

void TreeViewControl::clear() {
    if (!tree_) return;
    forgetPending(nullptr);
    CodeChange change(*this);
    tree_->clear();
    order_.clear();
}

// Counts the item and its ancestors: 1 for a top-level item, 0 when the index has no node.
int TreeViewControl::depth(int index) {
    const QTreeWidgetItem* item = node(index);
    if (!item) return 0;
    int result = 0;
    for (; item; item = item->parent())
        ++result;
    return result;
}

int TreeViewControl::parent(int index) {
    const QTreeWidgetItem* item = node(index);
    if (!item || !item->parent()) return -1;
    // The parent comes before its child in tree order, usually close to it.
    for (int i = index - 1; i >= 0; --i) {
        if (order_[i] == item->parent()) return i;
    }
    return -1;
}

// With duplicate values the first node in tree order wins.
int TreeViewControl::findValue(std::int32_t value) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (static_cast<const TreeNode*>(order_[i])->value == value) return static_cast<int>(i);
    }
    return -1;
}

void TreeViewControl::setNodeText(int index, std::string_view text) {
    if (TreeNode* item = node(index)) setItemText(item, text);
}

int TreeViewControl::current() {
    return tree_ ? indexOf(tree_->currentItem()) : -1;
}

void TreeViewControl::setCurrent(int index) {
    if (!tree_) return;
    TreeNode* item = node(index);
    // -1 is allowed and clears the current item; other indexes without a node change nothing.
    if (!item && index != -1) return;
    // Covers the scrolling as well, because revealing the item can expand its parents and emit
    // itemExpanded.
    CodeChange change(*this);
    tree_->setCurrentItem(item);
    // Choosing an item from code reveals it (its parents expand), without events.
    if (item) tree_->scrollToItem(item);
}

void TreeViewControl::expand(int index) {
    TreeNode* item = node(index);
    // A node that is already open or has no children raises no Expanding event.
    if (item && !item->isExpanded() && item->childCount() > 0) expandWithEvent(item);
}

void TreeViewControl::collapse(int index) {
    TreeNode* item = node(index);
    if (!item) return;
    // Folding is silent: it raises no event, whether or not the node was open.
    CodeChange change(*this);
    item->setExpanded(false);
}

// Raises Expanding while the item is still folded, then opens it unless the handler cancelled,
// removed the item or left it without children.
void TreeViewControl::expandWithEvent(QTreeWidgetItem* item) {
    ControlRef self = ref();
    // pending_ works as a stack. A handler that expands another item pushes and pops its own entry
    // above this one, so the last entry is ours again once raise returns. If the item is deleted
    // meanwhile, forgetPending has blanked that entry.
    pending_.push_back(item);
    EventArgs args;
    args.index = indexOf(item);
    args.value = static_cast<const TreeNode*>(item)->value;
    bool cancelled = rt::ui::raise(self, Event::Expanding, args);
    // A handler may have unloaded the window together with this control.
    if (findControl(self) != this) return;
    // The handler usually replaces the children; the item itself may be gone as well.
    QTreeWidgetItem* survivor = pending_.back();
    pending_.pop_back();
    if (!survivor || cancelled || survivor->childCount() == 0) return;
    // Keeps the itemExpanded signal of this call from entering onUserExpanded and raising the
    // event a second time.
    CodeChange change(*this);
    survivor->setExpanded(true);
}

void TreeViewControl::onUserExpanded(QTreeWidgetItem* item) {
    if (fromCode_ > 0) return;
    {
        CodeChange change(*this);
        item->setExpanded(false);
    }
    expandWithEvent(item);
}

void TreeViewControl::onCurrentChanged(QTreeWidgetItem* item) {
    // There is no item to report when the current item was cleared, and a change from code stays
    // silent.
    if (!item || fromCode_ > 0) return;
    {
        // Scrolling can expand parents, which must not count as an expansion by the user.
        CodeChange change(*this);
        tree_->scrollToItem(item);
    }
    EventArgs args;
    args.index = indexOf(item);
    args.value = static_cast<const TreeNode*>(item)->value;
    raise(Event::ItemChosen, args);
}

// Runs twice per press: with handled false before Qt reacts, and with handled true after. The item
// is looked up anew each time, since the MousePressed handler may have changed the tree. A press
// on empty space gives index -1.
void TreeViewControl::onPress(QMouseEvent* event, bool handled) {
    QPoint inViewport = event->position().toPoint();
    EventArgs args;
    args.index = indexOf(tree_->itemAt(inViewport));
    args.button = mouseButton(event->button());
    if (!handled) {
        // MousePressed carries coordinates of the whole widget, while Qt delivers them relative to
        // the viewport inside it. RightClicked below carries screen coordinates instead.
        QPoint inWidget = tree_->viewport()->mapTo(tree_, inViewport);
        args.x = inWidget.x();
        args.y = inWidget.y();
        raise(Event::MousePressed, args);
    } else if (event->button() == Qt::LeftButton) {
        // On the item itself, not on the branch sign that folds it.
        QTreeWidgetItem* item = tree_->itemAt(inViewport);
        // The item's rectangle starts behind the indentation. If it begins at x = 40, a press at
        // 25 raises nothing here and one at 40 raises Clicked.
        if (item && inViewport.x() >= tree_->visualItemRect(item).left()) raiseClicked(item);
    } else if (event->button() == Qt::RightButton) {
        QPoint onScreen = event->globalPosition().toPoint();
        args.x = onScreen.x();
        args.y = onScreen.y();
        raise(Event::RightClicked, args);
    }
}

// Shared by the left button and the Enter key, so both report a click in the same form.
void TreeViewControl::raiseClicked(QTreeWidgetItem* item) {
    if (!item) return;
    EventArgs args;
    args.index = indexOf(item);
    args.value = static_cast<const TreeNode*>(item)->value;
    raise(Event::Clicked, args);
}

void TreeViewControl::onDoubleClick(QMouseEvent* event) {
    QPoint inViewport = event->position().toPoint();
    QPoint inWidget = tree_->viewport()->mapTo(tree_, inViewport);
    EventArgs args;
    args.index = indexOf(tree_->itemAt(inViewport));
    args.x = inWidget.x();
    args.y = inWidget.y();
    args.button = mouseButton(event->button());
    raise(Event::DoubleClicked, args);
}

void TreeViewControl::setPictureGroup(const Bytes& group) {
    if (!tree_) return;
    pictures_.clear();
    // The cached icons are keyed by picture index and would keep showing the old group.
    icons_.clear();
    int pictureTotal = pictureCount(group);
    // A picture that cannot be decoded still takes its place as a null pixmap, so that the later
    // ones keep their indexes.
    for (int i = 0; i < pictureTotal; ++i) {
        Bytes png = pictureFromGroup(group, i);
        QPixmap pixmap;
        pixmap.loadFromData(png.data(), static_cast<uint>(png.size()));
        pictures_.push_back(pixmap);
    }
    // The first picture sets the icon size for the whole tree.
    if (!pictures_.empty() && !pictures_.front().isNull()) {
        tree_->setIconSize(pictures_.front().size());
    }
    // The earlier state is restored afterwards, and not simply switched on, so a caller that had
    // painting off keeps it off.
    bool updates = tree_->updatesEnabled();
    tree_->setUpdatesEnabled(false);
    for (QTreeWidgetItem* item : order_) {
        const auto* treeNode = static_cast<const TreeNode*>(item);
        item->setIcon(0, iconFor(treeNode->image, treeNode->selectedImage));
    }
    tree_->setUpdatesEnabled(updates);
}

// Follows the last child downwards from the last top-level item. The entry at position i has depth
// i + 1, so the size of the path is the depth of the tree's last item, or 0 for an empty tree.
std::vector<QTreeWidgetItem*> TreeViewControl::lastPath() const {
    std::vector<QTreeWidgetItem*> path;
    int top = tree_->topLevelItemCount();
    QTreeWidgetItem* item = top > 0 ? tree_->topLevelItem(top - 1) : nullptr;
    while (item) {
        path.push_back(item);
        item = item->childCount() > 0 ? item->child(item->childCount() - 1) : nullptr;
    }
    return path;
}

bool TreeViewControl::appendBlock(const Bytes& block) {
    if (!tree_) return false;
    // The first node may hang below the last items of the tree as it stands.
    std::vector<QTreeWidgetItem*> path = lastPath();
    // The whole block is checked before the tree is touched, so a bad block leaves it unchanged.
    auto nodes = parseBlock(block, static_cast<int>(path.size()));
    if (!nodes) return false;

    // New items are linked while detached; the items already in the tree get theirs in one
    // insertion each, so the view hears of a few insertions only.
    std::size_t existing = path.size();
    std::vector<std::pair<QTreeWidgetItem*, QList<QTreeWidgetItem*>>> attached;
    QList<QTreeWidgetItem*> newTop;
    std::vector<TreeNode*> created;
    created.reserve(nodes->size());
    // Take the path B, B1 and nodes of depth 2, 3 and 1. The first is collected for B, and
    // existing drops from 2 to 1. The second has parent level 2, above existing, so it is linked
    // directly to the first. The third goes to newTop.
    for (const BlockNode& entry : *nodes) {
        auto* item = new TreeNode;
        item->image = entry.image;
        item->selectedImage = entry.selectedImage;
        item->value = entry.value;
        setItemText(item, entry.text);
        item->setIcon(0, iconFor(entry.image, entry.selectedImage));
        std::size_t parentLevel = static_cast<std::size_t>(entry.depth) - 1;
        if (parentLevel == 0) {
            newTop.append(item);
        } else if (parentLevel <= existing) {
            QTreeWidgetItem* parentItem = path[parentLevel - 1];
            if (attached.empty() || attached.back().first != parentItem) {
                attached.emplace_back(parentItem, QList<QTreeWidgetItem*>{});
            }
            attached.back().second.append(item);
        } else {
            path[parentLevel - 1]->addChild(item);
        }
        // Cuts the path back to the parent, so that the new item stands at its own depth and later
        // nodes can hang below it.
        path.resize(parentLevel);
        existing = std::min(existing, parentLevel);
        path.push_back(item);
        created.push_back(item);
    }

    CodeChange change(*this);
    bool updates = tree_->updatesEnabled();
    tree_->setUpdatesEnabled(false);
    // Each existing parent appears once: once left, the path never returns to it.
    for (auto& [parentItem, children] : attached)
        parentItem->addChildren(children);
    tree_->addTopLevelItems(newTop);
    // Expansion is kept by the view, so it can be set only once the items are in the tree. created
    // and nodes have the same order and length.
    for (std::size_t i = 0; i < created.size(); ++i) {
        if ((*nodes)[i].state != 0) created[i]->setExpanded(true);
    }
    tree_->setUpdatesEnabled(updates);
    // Everything new lies after the last item of the tree.
    order_.insert(order_.end(), created.begin(), created.end());
    return true;
}

KindInfo treeViewKind() {
    return {"TreeView", makeControl<TreeViewControl>, {}};
}

}  // namespace rt::ui::detail
