/*
 * Lets callers drive a tree view through a ControlRef, looking the control up again on every call
 * instead of keeping a pointer. If the lookup fails, the call does nothing or returns a neutral
 * value: -1 for an index, 0 for a number, empty text or false. Nodes are addressed by their
 * position in tree order, so adding or removing one shifts the indexes behind it.
 * treeBlockAppendNode needs no control: it builds the bytes that treeAppendBlock later hands over
 * in one go.
 */
#include "runtime/ui/tree_view.h"

#include "control.h"
#include "qt_values.h"
#include "tree_view_control.h"

namespace rt::ui {

using detail::findAs;
using detail::TreeNode;
using detail::TreeViewControl;
using detail::utf8Text;

int treeAdd(ControlRef ref, int parentIndex, std::string_view text, int image, int selectedImage,
            std::int32_t value) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->add(parentIndex, text, image, selectedImage, value) : -1;
}

void treeDelete(ControlRef ref, int index) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->remove(index);
}

void treeClear(ControlRef ref) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->clear();
}

int treeCount(ControlRef ref) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->count() : 0;
}

namespace {

// A missing control and an index out of range both end as nullptr, so the getters need a single
// check.
TreeNode* treeNode(ControlRef ref, int index) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->node(index) : nullptr;
}

}  // namespace

std::string treeText(ControlRef ref, int index) {
    TreeNode* item = treeNode(ref, index);
    return item ? utf8Text(item->text(0)) : std::string{};
}

void treeSetText(ControlRef ref, int index, std::string_view text) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->setNodeText(index, text);
}

std::int32_t treeValue(ControlRef ref, int index) {
    TreeNode* item = treeNode(ref, index);
    return item ? item->value : 0;
}

int treeImage(ControlRef ref, int index) {
    TreeNode* item = treeNode(ref, index);
    return item ? item->image : 0;
}

int treeSelectedImage(ControlRef ref, int index) {
    TreeNode* item = treeNode(ref, index);
    return item ? item->selectedImage : 0;
}

int treeState(ControlRef ref, int index) {
    TreeNode* item = treeNode(ref, index);
    return item && item->isExpanded() ? 1 : 0;
}

// Top-level nodes have depth 1, which leaves 0 for a node that does not exist.
int treeDepth(ControlRef ref, int index) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->depth(index) : 0;
}

bool treeHasChild(ControlRef ref, int index) {
    TreeNode* item = treeNode(ref, index);
    return item && item->childCount() > 0;
}

// The result is -1 both for a top-level node and for a missing one.
int treeParent(ControlRef ref, int index) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->parent(index) : -1;
}

int treeFindValue(ControlRef ref, std::int32_t value) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->findValue(value) : -1;
}

int treeCurrent(ControlRef ref) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree ? tree->current() : -1;
}

void treeSetCurrent(ControlRef ref, int index) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->setCurrent(index);
}

void treeExpand(ControlRef ref, int index) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->expand(index);
}

void treeCollapse(ControlRef ref, int index) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->collapse(index);
}

void treeSetPictureGroup(ControlRef ref, const Bytes& group) {
    if (auto* tree = findAs<TreeViewControl>(ref)) tree->setPictureGroup(group);
}

bool treeAppendBlock(ControlRef ref, const Bytes& block) {
    auto* tree = findAs<TreeViewControl>(ref);
    return tree && tree->appendBlock(block);
}

// Appends one record: the text, a zero byte, then five 32-bit numbers, lowest byte first. The text
// "ab" therefore takes 2 + 1 + 20 = 23 bytes.
void treeBlockAppendNode(Bytes& block, std::string_view text, int image, int selectedImage,
                         int state, int depth, std::int32_t value) {
    // The text ends at its first zero: the block cannot carry one inside a text.
    text = text.substr(0, text.find('\0'));
    block.insert(block.end(), text.begin(), text.end());
    block.push_back(0);
    // The order of the fields must match the one parseBlock reads.
    for (std::int32_t field :
         {static_cast<std::int32_t>(image), static_cast<std::int32_t>(selectedImage),
          static_cast<std::int32_t>(state), static_cast<std::int32_t>(depth), value}) {
        // Shifting the unsigned form keeps negative numbers exact: -1 becomes four bytes of 255,
        // and 258 becomes 2, 1, 0, 0.
        auto raw = static_cast<std::uint32_t>(field);
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
    }
}

}  // namespace rt::ui
