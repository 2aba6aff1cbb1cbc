#pragma once

#include <QString>
#include <Qt>

#include <string>
#include <string_view>

// Values as they cross between the runtime and Qt.
namespace rt::ui::detail {

// The runtime's texts are UTF-8.
inline QString qText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string utf8Text(const QString& text) {
    return text.toUtf8().toStdString();
}

// The button numbers of mouse events: 1 left, 2 right, 4 middle, 0 any other.
inline int mouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

}  // namespace rt::ui::detail
