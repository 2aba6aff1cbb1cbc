#pragma once

#include "runtime/export.h"

// Whether a person is at the screen to answer what the runtime would show. Runs without one
// (tests, the bench) say so by setting TM_UI_NONINTERACTIVE to a non-empty value.
namespace rt::ui {

// False when TM_UI_NONINTERACTIVE is set, and when no widget application runs on the calling
// thread to show a question on; an unscripted question then gets its neutral answer.
RT_API bool personPresent();

// The environment's word alone (TM_UI_NONINTERACTIVE is set), for work that shows no widget of
// ours, such as the desktop opening a file.
RT_API bool personRuledOut();

}  // namespace rt::ui
