/*
 * Dresses a super button for its three states: each picture is cut from the host's picture group
 * file and handed to the button. The location code is reported on entry and again after each
 * state.
 */
#include "frame/skin_pictures.h"

#include <optional>
#include <string>

#include "frame/host.h"
#include "frame/trace.h"
#include "runtime/bytes.h"
#include "runtime/files.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/pictures.h"

namespace testmanage {

void ApplySuperButtonPictures(int window, int unit, int i1, int i2, int i3) {
    constexpr const char* kCode = "001_041_2003_011";
    reportLocation(kCode);
    const int pictures[] = {i1, i2, i3};
    for (int state = 0; state < 3; ++state) {
        // The group is read again for each picture: the skin may change it in between.
        const std::string path = host::superButtonPictureGroupPath();
        // An empty path or an unreadable file leaves no group; the state is then still set, with
        // empty bytes in place of a picture.
        const std::optional<rt::Bytes> group =
            path.empty() ? std::nullopt : rt::files::readAll(path);
        const rt::Bytes picture =
            group ? rt::ui::pictureFromGroup(*group, pictures[state]) : rt::Bytes();
        rt::ui::setStatePicture({window, unit}, state, picture);
        reportLocation(kCode);
    }
}

}  // namespace testmanage
