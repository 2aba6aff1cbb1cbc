#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which icon of the theme each picture of the skin's three picture groups shows. The module
// names its pictures by index (toolbar buttons, the three states of its super buttons, the
// tree's nodes); an index it does not name gets the neutral generic picture.
namespace hostskin {

enum class PictureState { Normal, Hot, Pressed, Disabled };

struct PictureEntry {
    std::string_view icon;  // theme icon name; empty = the generic picture
    PictureState state = PictureState::Normal;
};

struct GroupContents {
    std::string fileName;
    int cellSize = 0;  // square cells
    std::vector<PictureEntry> pictures;
};

GroupContents toolbarGroup();
GroupContents superButtonGroup();
GroupContents treeGroup();

}  // namespace hostskin
