#pragma once

// A routine of a stand-in host library, looked up by the module with dlsym under its exact name.
#define HOST_ROUTINE extern "C" __attribute__((visibility("default")))

// The support library's own API, shared by the stand-in libraries and read by tests.
#define HOSTSUPPORT_API __attribute__((visibility("default")))
