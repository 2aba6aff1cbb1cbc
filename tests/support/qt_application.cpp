#include "testsupport/qt_application.h"

#include <QCoreApplication>

namespace testsupport {

QApplication& qtApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    // Tests never open a window on a real display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps argc and argv for the application's lifetime. The application lives until the
    // process ends: destroying it among the static destructors would outlive parts of Qt.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace testsupport
