#pragma once

// Symbols of the shared runtime library that other libraries link against.
#define RT_API __attribute__((visibility("default")))
