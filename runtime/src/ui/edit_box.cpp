/*
 * Wraps a Qt text widget as a control: a QPlainTextEdit when the unit's style holds the word
 * multiline, a QLineEdit otherwise. The user's edits go out as TextChanged events, while text set
 * from code stays silent. An event filter turns key presses and loss of focus into KeyPressed and
 * FocusLost, and the result of the key dispatch decides whether the widget still gets the key. The
 * free functions at the end reach the control through its reference and do nothing, or return an
 * empty string, when the lookup finds no edit box.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "control.h"
#include "control_factory.h"
#include "live_window.h"
#include "qt_values.h"
#include "runtime/ui/controls.h"

namespace rt::ui::detail {

namespace {

// Compares whole words in lower case, so "MultiLine, Password" holds both multiline and password,
// while "multilines" holds neither. The style argument must itself be lower case to match.
bool hasStyle(const UnitDef& unit, const char* style) {
    for (const auto& [name, value] : unit.properties) {
        if (name != "style") continue;
        const QStringList words = qText(value).toLower().split(QRegularExpression("[ ,|]+"));
        if (words.contains(QString::fromLatin1(style))) return true;
    }
    return false;
}

// The key codes the module compares with: those of the original platform for the keys it
// handles, Qt's own for the rest.
int keyCodeOf(const QKeyEvent& event) {
    // The main and the keypad Enter both give 13. F1 to F12 become 112 to 123, so F5 gives 112 + 4
    // = 116; F13 and above keep Qt's code.
    const int key = event.key();
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        default:
            break;
    }
    // Letters and digits already have the same codes in both.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    return key;
}

// Reports keys and the loss of focus of the edit widget before the widget handles them.
class EditWatcher : public QObject {
  public:
    std::function<bool(const QKeyEvent&)> onKey;  // true: the key is swallowed
    std::function<void()> onFocusLost;

  protected:
    // Returning true ends the event here, so the widget never sees that key. Loss of focus is
    // reported and then passed on, which leaves the widget's own focus handling intact.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && onKey) {
            if (onKey(static_cast<const QKeyEvent&>(*event))) return true;
        } else if (event->type() == QEvent::FocusOut && onFocusLost) {
            onFocusLost();
        }
        return QObject::eventFilter(watched, event);
    }
};

class EditBoxControl : public Control {
  public:
    EditBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), watcher_(std::make_unique<EditWatcher>()) {
        if (hasStyle(unit, "multiline")) {
            auto* edit = new QPlainTextEdit(parent);
            // textChanged comes from code as well; only the user's edits are reported.
            QObject::connect(edit, &QPlainTextEdit::textChanged, watcher_.get(), [this] {
                if (fromCode_ == 0) reportEdit();
            });
            multi_ = edit;
            widget_ = edit;
        } else {
            auto* edit = new QLineEdit(parent);
            if (hasStyle(unit, "password")) edit->setEchoMode(QLineEdit::Password);
            // textEdited comes only from the user's edits, so unlike the branch above this one
            // needs no check of fromCode_.
            QObject::connect(edit, &QLineEdit::textEdited, watcher_.get(),
                             [this](const QString&) { reportEdit(); });
            line_ = edit;
            widget_ = edit;
        }
        widget_->setObjectName(qText(unit.name));
        watcher_->onKey = [this](const QKeyEvent& key) {
            EventArgs args;
            args.value = keyCodeOf(key);
            args.text = utf8Text(key.text());
            return dispatchKey(args);
        };
        watcher_->onFocusLost = [this] { raise(Event::FocusLost); };
        widget_->installEventFilter(watcher_.get());
    }
    // The watcher goes first because it is both the event filter and the context of the signal
    // connections: once it is gone, nothing the widget does while being deleted can call back into
    // this object. If the Qt parent has already deleted the widget, the pointer is null and the
    // delete does nothing.
    ~EditBoxControl() override {
        watcher_.reset();
        delete widget_.data();
    }
    EditBoxControl(const EditBoxControl&) = delete;
    EditBoxControl& operator=(const EditBoxControl&) = delete;

    QWidget* widget() override { return widget_; }

    static constexpr std::string_view kKeys[] = {"style", "readonly", "tag", "maxlength", "text"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "style") return;  // read at construction
        if (name == "readonly") {
            // Every value but "0" turns this on, the empty string included.
            setReadOnly(value != "0");
        } else if (name == "tag") {
            tag_ = value;
        } else if (name == "maxlength") {
            // atoi gives 0 for text that is no number, and the lower bound lifts that to 1, so
            // "abc" and "-5" both allow one character. Multi-line boxes ignore the limit.
            if (line_) line_->setMaxLength(std::max(1, std::atoi(value.c_str())));
        } else if (name == "text") {
            setText(value);
        } else {
            Control::applyProperty(name, value);
        }
    }

    std::string text() const override {
        if (line_) return utf8Text(line_->text());
        if (multi_) return utf8Text(multi_->toPlainText());
        return {};
    }
    void setText(std::string_view text) override {
        // setPlainText emits textChanged before it returns, so the raised count is what keeps the
        // connected lambda quiet.
        ++fromCode_;
        if (line_) line_->setText(qText(text));
        // "a\r\nb" is stored with a single line feed and reads back from text() as "a\nb".
        if (multi_) multi_->setPlainText(qText(text).replace(QLatin1String("\r\n"), "\n"));
        --fromCode_;
    }

    void setBackground(Color color) override {
        Control::setBackground(color);
        if (!widget_) return;
        QPalette palette = widget_->palette();
        // A negative color drops the box's own one and brings back the application's base color
        // for this kind of widget.
        palette.setColor(QPalette::Base, color < 0
                                             ? QApplication::palette(widget_).color(QPalette::Base)
                                             : toQColor(color));
        widget_->setPalette(palette);
    }

    const std::string& tag() const { return tag_; }
    void setTag(std::string_view tag) { tag_ = std::string(tag); }

    // Blocks typing only; setText still changes the content.
    void setReadOnly(bool readOnly) {
        if (line_) line_->setReadOnly(readOnly);
        if (multi_) multi_->setReadOnly(readOnly);
    }
    void selectAll() {
        if (line_) line_->selectAll();
        if (multi_) multi_->selectAll();
    }

  private:
    void reportEdit() {
        EventArgs args;
        args.text = text();
        raise(Event::TextChanged, args);
    }

    // Fills in the source itself because it goes straight to the window. The result travels back
    // through onKey to the event filter, where true swallows the key.
    bool dispatchKey(EventArgs& args) {
        args.source = ref();
        return window().dispatch(Event::KeyPressed, args);
    }

    std::unique_ptr<EditWatcher> watcher_;
    // Refers to the same widget as whichever of line_ and multi_ is set; the other stays null. All
    // three turn null when the widget is deleted elsewhere, hence the checks before use.
    QPointer<QWidget> widget_;
    QPointer<QLineEdit> line_;
    QPointer<QPlainTextEdit> multi_;
    std::string tag_;
    int fromCode_ = 0;
};

}  // namespace

KindInfo editBoxKind() {
    return {"EditBox", makeControl<EditBoxControl>, EditBoxControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::EditBoxControl;
using detail::findAs;

std::string tag(ControlRef ref) {
    const auto* edit = findAs<EditBoxControl>(ref);
    return edit == nullptr ? std::string() : edit->tag();
}

void setTag(ControlRef ref, std::string_view tag) {
    if (auto* edit = findAs<EditBoxControl>(ref)) edit->setTag(tag);
}

void setReadOnly(ControlRef ref, bool readOnly) {
    if (auto* edit = findAs<EditBoxControl>(ref)) edit->setReadOnly(readOnly);
}

void selectAll(ControlRef ref) {
    if (auto* edit = findAs<EditBoxControl>(ref)) edit->selectAll();
}

}  // namespace rt::ui
