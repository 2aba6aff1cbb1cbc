// The skin's colours and picture files, as the module's windows dress themselves in them.
#include <cstdint>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "skin_colours.h"
#include "skin_files.h"

namespace {

using hostskin::PaneGlyph;
using hostskin::PictureState;

// Paths are ASCII below the user's folder; one that GBK cannot carry is answered empty, which
// the module takes as "no picture".
const char* pathResult(std::string& slot, const std::string& path) {
    // Each exported routine passes its own thread-local slot, so a result is not overwritten by
    // another routine or another thread.
    return hostsupport::gbkResult(slot, path);
}

const char* panePicture(const char* routine, std::string& slot, PaneGlyph glyph,
                        PictureState state) {
    // The call is recorded before the path is made, so one that ends without a picture is
    // journalled too.
    hostsupport::journal::record(routine, {});
    return pathResult(slot, hostskin::paneButtonPath(glyph, state));
}

}  // namespace

HOST_ROUTINE std::int32_t 外部接口_界面色_取背景颜色() {
    hostsupport::journal::record("外部接口_界面色_取背景颜色", {});
    // In 0x00BBGGRR order this is red 0xE8, green 0xEF, blue 0xF5.
    return hostskin::kBackground;
}

HOST_ROUTINE std::int32_t 外部接口_界面色_取边框颜色() {
    hostsupport::journal::record("外部接口_界面色_取边框颜色", {});
    return hostskin::kBorder;
}

HOST_ROUTINE const char* 外部接口_界面色_取工具条图片组() {
    hostsupport::journal::record("外部接口_界面色_取工具条图片组", {});
    thread_local std::string result;
    // The catalogue is built on each call, but its 142 cells of 32 pixels are drawn only if the
    // file is absent.
    return pathResult(result, hostskin::pictureGroupPath(hostskin::toolbarGroup()));
}

HOST_ROUTINE const char* 外部接口_界面色_取超级按钮图片组() {
    hostsupport::journal::record("外部接口_界面色_取超级按钮图片组", {});
    thread_local std::string result;
    // Its 138 pictures are 46 triples, so a button's normal, hot and pressed pictures follow one
    // another: "mail-send" fills 120, 121 and 122.
    return pathResult(result, hostskin::pictureGroupPath(hostskin::superButtonGroup()));
}

HOST_ROUTINE const char* 外部接口_界面色_取树型框小图片图片组() {
    hostsupport::journal::record("外部接口_界面色_取树型框小图片图片组", {});
    thread_local std::string result;
    // Three cells of 16 pixels, for year, month and day nodes in that order.
    return pathResult(result, hostskin::pictureGroupPath(hostskin::treeGroup()));
}

HOST_ROUTINE const char* 外部接口_界面色_取子窗口图片() {
    hostsupport::journal::record("外部接口_界面色_取子窗口图片", {});
    thread_local std::string result;
    // Unlike the three groups above, this is a single plain PNG.
    return pathResult(result, hostskin::bannerPath());
}

// This routine and the eleven after it cover three glyphs in four states each. They differ only in
// the journal name and the two enum values, which must agree with the routine's own name.
HOST_ROUTINE const char* 外部接口_界面色_取最小化正常图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最小化正常图片", result, PaneGlyph::Minimise,
                       PictureState::Normal);
}

// 点燃 maps to Hot: a white face with blue ink.
HOST_ROUTINE const char* 外部接口_界面色_取最小化点燃图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最小化点燃图片", result, PaneGlyph::Minimise,
                       PictureState::Hot);
}

// 禁止 maps to Disabled, which greys the ink and leaves the face as in Normal.
HOST_ROUTINE const char* 外部接口_界面色_取最小化禁止图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最小化禁止图片", result, PaneGlyph::Minimise,
                       PictureState::Disabled);
}

// 按下 maps to Pressed: the face takes the border colour and the glyph moves one pixel right and
// down.
HOST_ROUTINE const char* 外部接口_界面色_取最小化按下图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最小化按下图片", result, PaneGlyph::Minimise,
                       PictureState::Pressed);
}

// The maximise glyph is one frame with a thick top edge.
HOST_ROUTINE const char* 外部接口_界面色_取最大化正常图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最大化正常图片", result, PaneGlyph::Maximise,
                       PictureState::Normal);
}

HOST_ROUTINE const char* 外部接口_界面色_取最大化点燃图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最大化点燃图片", result, PaneGlyph::Maximise,
                       PictureState::Hot);
}

HOST_ROUTINE const char* 外部接口_界面色_取最大化禁止图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最大化禁止图片", result, PaneGlyph::Maximise,
                       PictureState::Disabled);
}

HOST_ROUTINE const char* 外部接口_界面色_取最大化按下图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取最大化按下图片", result, PaneGlyph::Maximise,
                       PictureState::Pressed);
}

// The restore glyph is two overlapping frames, the front one at the lower left.
HOST_ROUTINE const char* 外部接口_界面色_取恢复正常图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取恢复正常图片", result, PaneGlyph::Restore,
                       PictureState::Normal);
}

HOST_ROUTINE const char* 外部接口_界面色_取恢复点燃图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取恢复点燃图片", result, PaneGlyph::Restore,
                       PictureState::Hot);
}

HOST_ROUTINE const char* 外部接口_界面色_取恢复禁止图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取恢复禁止图片", result, PaneGlyph::Restore,
                       PictureState::Disabled);
}

// The path ends in "restore-pressed.png", a file separate from the other states, so each is drawn
// on its own first request.
HOST_ROUTINE const char* 外部接口_界面色_取恢复按下图片() {
    thread_local std::string result;
    return panePicture("外部接口_界面色_取恢复按下图片", result, PaneGlyph::Restore,
                       PictureState::Pressed);
}
