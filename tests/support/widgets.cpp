/*
 * Finds top-level widgets by their caption and sends them mouse events directly, without the
 * window system. sendEvent() delivers at once, so a click has been handled when the call returns.
 */
#include "testsupport/widgets.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace testsupport {

QWidget* topLevel(const char* caption) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == QString::fromUtf8(caption)) return widget;
    }
    return nullptr;
}

void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Qt's buttons() lists what is still down, so a release reports none.
    QMouseEvent event(type, at, target->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void click(QWidget* target, QPoint at, Qt::MouseButton button) {
    mouse(target, QEvent::MouseButtonPress, at, button);
    mouse(target, QEvent::MouseButtonRelease, at, button);
}

}  // namespace testsupport
