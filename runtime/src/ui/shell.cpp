#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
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

// The desktop's launcher starts even for a type no program takes, and answers that it did; the
// desktop's own table of programs is asked first. Unknown (no xdg-mime) leaves it to the launcher.
bool noProgramFor(const QString& file) {
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return false;
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return false;
    return process.readAllStandardOutput().trimmed().isEmpty();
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
    const QString file = qText(path);
    if (noProgramFor(file)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

std::vector<std::string> shellOpened() {
    ShellRecord& r = record();
    std::lock_guard lock(r.mutex);
    return r.opened;
}

}  // namespace rt::ui
