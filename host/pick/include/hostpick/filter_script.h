#pragma once

#include <optional>
#include <string>

// Scripted answers for the filter dialog, for runs without a person at the screen.
//
// They live in libhostpicktest.so, which libhostpick links: libhostpick itself must export
// exactly its three routines, and the C entry points below let a test reach the same queue by
// dlsym, the way it reaches the routines, with no link-time tie to the test API.
#define HOSTPICKTEST_API __attribute__((visibility("default")))

extern "C" {
// Queues the answer of one filter dialog: UTF-8 lines "join\tfield\toperator\tvalue", one per
// condition, with join 并且 or 或者 (ignored on the first line) and operator as the dialog
// names it (等于, 不等于, 包含, 大于, 小于, 开始于). The dialog is filled with them and
// confirmed; an empty script cancels it.
HOSTPICKTEST_API void hostpick_test_queue_filter(const char* script);
HOSTPICKTEST_API void hostpick_test_clear();
// The fields the last filter dialog offered, UTF-8 lines "field\tcaption".
HOSTPICKTEST_API const char* hostpick_test_offered_fields();
}

namespace hostpick::script {

HOSTPICKTEST_API std::optional<std::string> takeFilterScript();
HOSTPICKTEST_API void recordOfferedFields(std::string lines);

}  // namespace hostpick::script
