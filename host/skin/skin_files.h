#pragma once

#include <string>

#include "picture_catalogue.h"
#include "picture_rendering.h"

// The skin's picture files, made on first use in a folder of the user's own and made again
// whenever one has gone. Each answer is the file's path, or "" when it cannot be made.
namespace hostskin {

std::string pictureGroupPath(const GroupContents& group);
std::string bannerPath();
std::string paneButtonPath(PaneGlyph glyph, PictureState state);

}  // namespace hostskin
