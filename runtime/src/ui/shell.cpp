#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include <mutex>

#include "qt_values.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/presence.h"

namespace rt::ui {

using detail::qText;

namespace {

struct ShellRecord {
    std::mutex mutex;
    std::vector<std::string> opened;
};

ShellRecord& record() {
    static ShellRecord instance;
    return instance;
}

}  // namespace

namespace detail {

void clearShellRecord() {
    ShellRecord& r = record();
    std::lock_guard lock(r.mutex);
    r.opened.clear();
}

}  // namespace detail

bool shellOpen(const std::string& path) {
    {
        ShellRecord& r = record();
        std::lock_guard lock(r.mutex);
        r.opened.push_back(path);
    }
    if (path.empty()) return false;
    // Without a person nothing is started; the caller goes on as if the program had opened.
    if (personRuledOut()) return true;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(qText(path)));
}

std::vector<std::string> shellOpened() {
    ShellRecord& r = record();
    std::lock_guard lock(r.mutex);
    return r.opened;
}

}  // namespace rt::ui
