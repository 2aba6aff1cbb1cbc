// The requirement list handed to the host's version check.
#include <string>

#include "module/entry_points.h"

namespace testmanage {
namespace {

constexpr const char* kSiblingModules[] = {
    "hostbase.dll",     "hostskin.dll", "hostcommon.dll",  "hostconfig.dll",
    "hostpick.dll",     "hostdocs.dll", "hostdocview.dll", "hostlayout.dll",
    "hosttransfer.dll", "hostmanual",   "hostlogin.dll",
};

// The platform libraries by role, as the host's check loads them by name:
//   core                        libruntime.so            our window-and-control runtime
//   first extension interface   libQt6Core.so.6
//   second extension interface  libQt6Gui.so.6
//   office (document editor)    libQt6Widgets.so.6       the editor is a widget
//   third extension interface   libQt6PrintSupport.so.6  printing of documents and lists
//   MySQL                       libmariadb.so.3
//   super menu                  libQt6Widgets.so.6       popup menus
//   shell functions             libQt6Gui.so.6           opening files and links
//   data operation              libz.so.1                document compression
//   script component            libruntime.so            formulas are evaluated by our own code
//   application interface       libc.so.6
constexpr const char* kRuntimeLibraries[] = {
    "libruntime.so",
    "libQt6Core.so.6",
    "libQt6Gui.so.6",
    "libQt6Widgets.so.6",
    "libQt6PrintSupport.so.6",
    "libmariadb.so.3",
    "libQt6Widgets.so.6",
    "libQt6Gui.so.6",
    "libz.so.1",
    "libruntime.so",
    "libc.so.6",
};

}  // namespace

std::string RequirementList() {
    std::string list;
    for (const char* module : kSiblingModules) {
        list += module;
        list += ",2.0.00.06.1127,至少\r\n";
    }
    list += "\r\n";
    bool first = true;
    for (const char* library : kRuntimeLibraries) {
        if (!first) list += "\r\n";
        list += library;
        first = false;
    }
    return list;
}

}  // namespace testmanage
