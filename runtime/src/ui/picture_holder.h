#pragma once

#include <QPixmap>

#include "runtime/bytes.h"
#include "runtime/ui/control_ref.h"

namespace rt::ui::detail {

// Kinds that show pictures (picture boxes and the buttons) answer setPicture and its kin
// through this side of them.
class PictureHolder {
  public:
    PictureHolder() = default;
    virtual ~PictureHolder() = default;
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Empty bytes clear the picture.
    virtual void setPicture(const Bytes& image) = 0;
    virtual void setStatePicture(int, const Bytes&) {}
    virtual void setColorSlot(int, Color) {}
};

// A null pixmap for empty or unreadable bytes.
QPixmap pixmapFromBytes(const Bytes& image);

}  // namespace rt::ui::detail
