#pragma once

#include <QApplication>
#include <QEvent>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace testsupport {

// The first widget of type T with that object name, in whatever window it is.
template <typename T>
T* widgetNamed(const char* name) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == name) {
            if (auto* typed = qobject_cast<T*>(widget)) return typed;
        }
    }
    return nullptr;
}

// The first top-level window with that caption (UTF-8).
QWidget* topLevel(const char* caption);

// The child of type T with that object name in the first top-level window with that caption.
template <typename T>
T* childOf(const char* caption, const char* name) {
    QWidget* top = topLevel(caption);
    return top == nullptr ? nullptr : top->findChild<T*>(QString::fromUtf8(name));
}

// Synthetic mouse input sent straight to the widget, `at` in its coordinates; the button is held
// for every event type but a release.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton);

}  // namespace testsupport
