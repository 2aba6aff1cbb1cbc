#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/export.h"

// Picture groups, our format: magic "TMPG", cell width and cell height as 32-bit little-endian
// ints, then one PNG image holding the cells row by row; picture i is cell i.
namespace rt::ui {

// PNG bytes of picture i; empty when the group is malformed or i is outside it.
RT_API Bytes pictureFromGroup(const Bytes& group, int index);
RT_API int pictureCount(const Bytes& group);
// Builds a group from encoded images (each scaled into a cell); empty on failure.
RT_API Bytes makePictureGroup(const std::vector<Bytes>& images, int cellWidth, int cellHeight);

// The icon of a file type by its file name (from the MIME database and the icon theme, with a
// generic fallback) as PNG bytes of the given size; never empty.
RT_API Bytes fileTypeIcon(std::string_view fileName, int size);

}  // namespace rt::ui
