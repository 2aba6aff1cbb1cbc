#pragma once

#include <QImage>

#include <optional>
#include <string_view>

namespace hostskin {

// A PNG icon of the installed theme (Adwaita, then hicolor) by its freedesktop name, scaled to
// size × size: the theme's own size when it has one, else the nearest larger one scaled down.
std::optional<QImage> themeIcon(std::string_view name, int size);

}  // namespace hostskin
