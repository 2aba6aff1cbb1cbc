#pragma once

#include <string>
#include <vector>

#include "host_session.h"

// The module's exports as testhost calls them; each answers the process's exit code.
namespace testhost {

struct SignIn {
    std::string employee;  // empty: the settings file's
    std::string menu;
};

int openTestManagement(HostSession& session, const SignIn& signIn);
int sendError(HostSession& session, const std::vector<std::string>& texts);
int printSystemText(HostSession& session, const char* routine);
int callByName(HostSession& session, const SignIn& signIn, const std::string& routineName,
               const std::vector<std::string>& texts);

}  // namespace testhost
