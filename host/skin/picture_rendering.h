#pragma once

#include <QImage>

#include "picture_catalogue.h"

// Draws the skin's pictures.
namespace hostskin {

enum class PaneGlyph { Minimise, Maximise, Restore };

// The picture of an entry at size × size: the theme icon in the state's rendering (hot lighter,
// pressed darker and pushed in, disabled grey), or the generic picture when the entry names no
// icon or the theme lacks it.
QImage renderPicture(const PictureEntry& entry, int size);
// The neutral picture of an index the module does not name.
QImage genericPicture(int size);
// 16 × 16 pane buttons: "_", "□" and two overlapping frames, per state.
QImage paneButton(PaneGlyph glyph, PictureState state);
// The main window's banner, 800 × 60, the module's title on a gradient. Needs the GUI
// application (fonts).
QImage banner();

}  // namespace hostskin
