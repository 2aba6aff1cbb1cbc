#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host_settings.h"
#include "shared_library.h"

// What testhost sets up before it calls the module: the settings, the connection made through
// the login library, and the module library itself. Each step prints one line on stderr when
// it fails and answers false.
namespace testhost {

class HostSession {
  public:
    HostSession();
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    bool readSettings();
    // Needs readSettings.
    bool connect();
    bool loadModule();
    // The GUI application for the module's windows.
    bool openWindowing();

    const HostSettings& settings() const { return *settings_; }
    std::int32_t connection() const { return connection_; }
    // A routine of the module by name; prints the failure when the module lacks it.
    void* moduleRoutine(const char* name) const;

  private:
    std::string runDirectory_;
    std::string libraryDirectory_;
    std::optional<HostSettings> settings_;
    SharedLibrary login_;
    SharedLibrary module_;
    std::int32_t connection_ = 0;
};

// One line on stderr, "testhost: " first.
void complain(const std::string& message);

}  // namespace testhost
