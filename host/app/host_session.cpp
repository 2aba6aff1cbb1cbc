/*
 * Prepares what a call into the module needs and undoes it at the end. The settings give the path
 * that the login library's connect routine receives; the handle it answers is kept for the
 * module's calls, whose routines are then looked up by name. Each step reports its own failure
 * through complain and answers false, so callers can chain the steps and stop at the first that
 * fails. The session must outlive the use of the connection and of any routine taken from it.
 */
#include "host_session.h"

#include <filesystem>
#include <iostream>

#include "runtime/codec.h"
#include "runtime/files.h"
#include "runtime/ui/windows.h"

namespace testhost {
namespace {

constexpr const char* kModuleLibrary = "libtestmanage.so";
constexpr const char* kLoginLibrary = "libhostlogin.so";
constexpr const char* kConnectRoutine = "外部接口_连接数据库";

using ConnectDatabase = std::int32_t(const char*);

}  // namespace

void complain(const std::string& message) {
    std::cerr << "testhost: " << message << std::endl;
}

// Only works out paths and loads nothing: a run directory /opt/t/bin gives the library directory
// /opt/t/lib.
HostSession::HostSession() : runDirectory_(rt::files::runDirectory()) {
    // The libraries lie in ../lib beside bin/.
    libraryDirectory_ =
        (std::filesystem::path(runDirectory_).parent_path() / "lib").lexically_normal().string();
}

HostSession::~HostSession() {
    // The module goes first: its tear-down may still report through the host libraries.
    module_ = SharedLibrary();
    // The login library is still loaded here, because members are destroyed only after this body.
    // A handle of 0 means that no connection was made.
    if (connection_ != 0) rt::db::disconnect(connection_);
}

bool HostSession::readSettings() {
    std::string error;
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    settings_ =
        testhost::readSettings(rt::files::joinPath(runDirectory_, kSettingsFileName), &error);
    if (!settings_) complain(error);
    return settings_.has_value();
}

// Dereferences settings_, so it may run only after readSettings has answered true.
bool HostSession::connect() {
    const std::string path = rt::files::joinPath(libraryDirectory_, kLoginLibrary);
    if (!rt::files::exists(path)) {
        complain(std::string("the host library ") + kLoginLibrary + " is missing: " + path);
        return false;
    }
    std::string error;
    if (!login_.open(path, &error)) {
        complain("cannot load " + path + ": " + error);
        return false;
    }
    auto* connectDatabase = login_.routine<ConnectDatabase>(kConnectRoutine);
    if (connectDatabase == nullptr) {
        complain(std::string(kLoginLibrary) + " has no routine " + kConnectRoutine);
        return false;
    }
    // The routine takes its path as GBK bytes; a character that GBK cannot hold ends the step here
    // instead of sending a changed path.
    const std::optional<std::string> gbkPath = rt::gbk::fromUtf8(settings_->path);
    if (!gbkPath) {
        complain("the settings path holds a character GBK lacks: " + settings_->path);
        return false;
    }
    connection_ = connectDatabase(gbkPath->c_str());
    if (connection_ == 0) {
        complain("cannot connect to " + describeDatabase(settings_->database) + " (settings " +
                 settings_->path + "); is the database started (scripts/db start)?");
        return false;
    }
    return true;
}

// Loading also runs the library's constructor, so the module's windows are registered and its
// state exists before any routine is called.
bool HostSession::loadModule() {
    const std::string path = rt::files::joinPath(libraryDirectory_, kModuleLibrary);
    if (!rt::files::exists(path)) {
        complain(std::string(kModuleLibrary) + " is not built yet: " + path);
        return false;
    }
    std::string error;
    if (!module_.open(path, &error)) {
        complain("cannot load " + path + ": " + error);
        return false;
    }
    return true;
}

bool HostSession::openWindowing() {
    if (rt::ui::ensureApplication()) return true;
    complain("cannot open windows: no display (set DISPLAY, or QT_QPA_PLATFORM=offscreen)");
    return false;
}

// The pointer carries no signature, so the caller must cast it to the right one, and it is valid
// only while the module stays loaded.
void* HostSession::moduleRoutine(const char* name) const {
    void* routine = module_.routine<void>(name);
    if (routine == nullptr) complain(module_.path() + " has no routine " + name);
    return routine;
}

}  // namespace testhost
