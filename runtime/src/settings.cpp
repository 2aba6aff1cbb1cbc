#include "runtime/settings.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>

#include "ui/qt_values.h"

namespace rt::settings {

using ui::detail::qText;
using ui::detail::utf8Text;

namespace {

class Store {
  public:
    std::mutex& mutex() { return mutex_; }

    // Called with the mutex held.
    QSettings& settings() {
        if (!settings_) {
            if (file_.isEmpty()) {
                settings_ = std::make_unique<QSettings>(
                    QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("testmanage"),
                    QStringLiteral("testmanage"));
            } else {
                settings_ = std::make_unique<QSettings>(file_, QSettings::IniFormat);
            }
        }
        return *settings_;
    }

    // Called with the mutex held. QSettings keeps the first error for good; a fresh object
    // lets a later write report its own outcome.
    void discard() { settings_.reset(); }

    // Called with the mutex held.
    void useFile(const QString& file) {
        settings_.reset();
        file_ = file;
    }

  private:
    std::mutex mutex_;
    QString file_;
    std::unique_ptr<QSettings> settings_;
};

Store& store() {
    static Store instance;
    return instance;
}

// A key of separators alone names the root, and removing that would wipe the whole store.
bool isKey(std::string_view key) {
    return key.find_first_not_of("/\\") != std::string_view::npos;
}

// Writes now, so that a failure shows here and not at some later sync.
bool syncAndCheck(Store& store) {
    QSettings& settings = store.settings();
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    store.discard();
    return false;
}

}  // namespace

std::string read(std::string_view key, std::string_view fallback) {
    Store& s = store();
    const std::lock_guard lock(s.mutex());
    QSettings& settings = s.settings();
    const QVariant value = settings.value(qText(key));
    if (!value.isValid()) return std::string(fallback);
    // An INI value with commas, written by hand, reads back as a list.
    if (value.typeId() == QMetaType::QStringList) {
        return utf8Text(value.toStringList().join(QStringLiteral(", ")));
    }
    return utf8Text(value.toString());
}

bool write(std::string_view key, std::string_view value) {
    if (!isKey(key)) return false;
    Store& s = store();
    const std::lock_guard lock(s.mutex());
    QSettings& settings = s.settings();
    settings.setValue(qText(key), qText(value));
    return syncAndCheck(s);
}

bool remove(std::string_view key) {
    if (!isKey(key)) return false;
    Store& s = store();
    const std::lock_guard lock(s.mutex());
    QSettings& settings = s.settings();
    settings.remove(qText(key));
    return syncAndCheck(s);
}

void useFile(const std::string& path) {
    Store& s = store();
    const std::lock_guard lock(s.mutex());
    s.useFile(qText(path));
}

}  // namespace rt::settings
