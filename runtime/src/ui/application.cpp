#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "qt_values.h"
#include "runtime/ui/presence.h"
#include "runtime/ui/translations.h"
#include "runtime/ui/windows.h"

namespace rt::ui {

namespace {

// The process's own arguments; Qt keeps argc and argv for the application's lifetime.
struct ProcessArguments {
    std::vector<std::string> texts;
    std::vector<char*> pointers;
    int count = 0;

    ProcessArguments() {
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        std::string current;
        for (char c : all) {
            if (c == '\0') {
                texts.push_back(current);
                current.clear();
            } else {
                current.push_back(c);
            }
        }
        if (!current.empty()) texts.push_back(current);
        if (texts.empty()) texts.emplace_back("runtime");
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        count = static_cast<int>(texts.size());
    }
};

bool hasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt aborts the process when it cannot open the platform; without any display to open, say so.
bool platformReachable() {
    return hasEnv("QT_QPA_PLATFORM") || hasEnv("DISPLAY") || hasEnv("WAYLAND_DISPLAY");
}

// The editors and the print grid ask for 宋体; the installed CJK face stands in for it.
void setUpFonts() {
    const QString standIn = QStringLiteral("WenQuanYi Micro Hei");
    for (const char* face : {"宋体", "SimSun", "新宋体", "NSimSun"}) {
        QFont::insertSubstitution(QString::fromUtf8(face), standIn);
    }
    QApplication::setFont(QFont(QString::fromUtf8("宋体"), 9));
}

// The catalogue in use; installed on the application, which outlives it.
QTranslator*& installedTranslator() {
    static QTranslator* translator = nullptr;
    return translator;
}

}  // namespace

bool useQtTranslations(const std::string& directory) {
    QTranslator*& installed = installedTranslator();
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto translator = std::make_unique<QTranslator>();
    const QString folder = detail::qText(directory);
    // Whatever the locale, the windows speak Chinese: a Chinese locale only picks the variant.
    const QLocale system = QLocale::system();
    const bool loaded =
        (system.language() == QLocale::Chinese &&
         translator->load(system, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) ||
        translator->load(QStringLiteral("qtbase_zh_CN"), folder);
    if (!loaded || !QCoreApplication::installTranslator(translator.get())) return false;
    installed = translator.release();
    return true;
}

bool ensureApplication() {
    static bool fontsSet = false;
    QCoreApplication* existing = QCoreApplication::instance();
    if (existing == nullptr) {
        if (!platformReachable()) return false;
        static ProcessArguments* arguments = new ProcessArguments;
        // Lives until the process ends, like the windows it carries.
        new QApplication(arguments->count, arguments->pointers.data());
        existing = QCoreApplication::instance();
    }
    if (qobject_cast<QApplication*>(existing) == nullptr) return false;
    if (QThread::currentThread() != existing->thread()) return false;
    if (!fontsSet) {
        fontsSet = true;
        setUpFonts();
        // Without the catalogues Qt's dialogs stay English; nothing else depends on them.
        useQtTranslations(detail::utf8Text(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    }
    return true;
}

bool personRuledOut() {
    return hasEnv("TM_UI_NONINTERACTIVE");
}

// Widgets live on the application's thread only.
bool personPresent() {
    if (personRuledOut()) return false;
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace rt::ui
