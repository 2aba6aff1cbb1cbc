#pragma once

#include <QApplication>

namespace testsupport {

// The one widget application of a test program, on the offscreen platform; created on the first
// call. Tests that build widgets or run dialogs call this first.
QApplication& qtApplication();

}  // namespace testsupport
