#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// Tree views. An item is addressed by its index in tree order (depth first, parents before
// children, from 0), so adding or deleting an item moves the indexes after it. Expanding an
// item raises Expanding (index) before the expansion; choosing one raises ItemChosen.
namespace rt::ui {

// Adds a child at the end of the children of `parentIndex` (-1: a top item); answers the new
// item's index, -1 when the parent does not exist.
RT_API int treeAdd(ControlRef ref, int parentIndex, std::string_view text, int image = -1,
                   int selectedImage = -1, std::int32_t value = 0);
// Deletes the item with all its children.
RT_API void treeDelete(ControlRef ref, int index);
RT_API void treeClear(ControlRef ref);
RT_API int treeCount(ControlRef ref);
RT_API std::string treeText(ControlRef ref, int index);
RT_API void treeSetText(ControlRef ref, int index, std::string_view text);
RT_API std::int32_t treeValue(ControlRef ref, int index);
RT_API int treeImage(ControlRef ref, int index);
RT_API int treeSelectedImage(ControlRef ref, int index);
RT_API int treeState(ControlRef ref, int index);  // 1 expanded, 0 collapsed
RT_API int treeDepth(ControlRef ref, int index);  // top items have depth 1
RT_API bool treeHasChild(ControlRef ref, int index);
RT_API int treeParent(ControlRef ref, int index);  // -1 for a top item
// The first item whose value equals the value, -1 when none.
RT_API int treeFindValue(ControlRef ref, std::int32_t value);
RT_API int treeCurrent(ControlRef ref);  // -1 for none
RT_API void treeSetCurrent(ControlRef ref, int index);
// Expands the item (raising Expanding first).
RT_API void treeExpand(ControlRef ref, int index);
RT_API void treeCollapse(ControlRef ref, int index);
// Picture group bytes (our format): item images are its pictures by index.
RT_API void treeSetPictureGroup(ControlRef ref, const Bytes& group);

// Appends a block of top-level-or-nested nodes in one assignment: per node the zero-terminated
// UTF-8 text followed by five 32-bit little-endian ints: image, selected image, state, depth
// (1 = top; a node with depth d becomes the last child of the nearest preceding node of depth
// d - 1) and value. Answers false, adding nothing, when the block is malformed.
RT_API bool treeAppendBlock(ControlRef ref, const Bytes& block);
// Builds one node of such a block.
RT_API void treeBlockAppendNode(Bytes& block, std::string_view text, int image, int selectedImage,
                                int state, int depth, std::int32_t value);

}  // namespace rt::ui
