/*
 * Turns drawn pictures into files and answers with their paths. Each public function supplies a
 * file name and a function that makes the content; ensureFile calls that function only when the
 * file is absent. An empty string or empty byte buffer carries failure up through each step, so no
 * exception or error code is used for it here.
 */
#include "skin_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/files.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/windows.h"

namespace hostskin {
namespace {

// Raised whenever the pictures change, so that no older set is taken for the current one.
constexpr const char* kSkinFolder = "skin-1";

std::string skinDirectory() {
    const std::string base = rt::files::userTempDirectory();
    if (base.empty()) return {};
    const std::string dir = rt::files::joinPath(base, kSkinFolder);
    // A folder left by an earlier run is fine, hence EEXIST passes. Mode 0700 keeps a new one to
    // its owner.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return dir;
}

rt::Bytes png(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return {};
    }
    return rt::Bytes(data.begin(), data.end());
}

// Fonts and text need a GUI application: the host's own, or the runtime's. The pictures are
// made on the GUI thread, where the module calls the skin.
bool guiReady() {
    // The cast also gives null for a plain QCoreApplication, which cannot serve fonts.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ||
           rt::ui::ensureApplication();
}

std::string ensureFile(const std::string& name, const std::function<rt::Bytes()>& make) {
    const std::string dir = skinDirectory();
    if (dir.empty()) return {};
    const std::string path = rt::files::joinPath(dir, name);
    // An existing file is returned without a look at its content and without needing the GUI, so
    // changed drawings show only under a new folder name.
    if (rt::files::exists(path)) return path;
    if (!guiReady()) return {};
    const rt::Bytes content = make();
    if (content.empty() || !rt::files::writeAll(path, content)) return {};
    return path;
}

// The names become part of the file name, so they must stay distinct or two buttons would share
// one file.
const char* glyphName(PaneGlyph glyph) {
    switch (glyph) {
        case PaneGlyph::Minimise:
            return "minimise";
        case PaneGlyph::Maximise:
            return "maximise";
        case PaneGlyph::Restore:
            return "restore";
    }
    return "pane";
}

const char* stateName(PictureState state) {
    switch (state) {
        case PictureState::Normal:
            return "normal";
        case PictureState::Hot:
            return "hot";
        case PictureState::Pressed:
            return "pressed";
        case PictureState::Disabled:
            return "disabled";
    }
    return "state";
}

}  // namespace

std::string pictureGroupPath(const GroupContents& group) {
    return ensureFile(group.fileName, [&group] {
        std::vector<rt::Bytes> images;
        images.reserve(group.pictures.size());
        for (const PictureEntry& entry : group.pictures) {
            rt::Bytes image = png(renderPicture(entry, group.cellSize));
            // One failed picture gives up the whole group; leaving it out would shift the index of
            // those after it.
            if (image.empty()) return rt::Bytes();
            images.push_back(std::move(image));
        }
        return rt::ui::makePictureGroup(images, group.cellSize, group.cellSize);
    });
}

std::string bannerPath() {
    return ensureFile("banner.png", [] { return png(banner()); });
}

std::string paneButtonPath(PaneGlyph glyph, PictureState state) {
    // For example, "minimise-hot.png".
    const std::string name = std::string(glyphName(glyph)) + "-" + stateName(state) + ".png";
    return ensureFile(name, [glyph, state] { return png(paneButton(glyph, state)); });
}

}  // namespace hostskin
