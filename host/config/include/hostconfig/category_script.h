#pragma once

#include <optional>
#include <string>

// Scripted actions for the category dialog, for runs without a person at the screen.
//
// They live in libhostconfigtest.so, which libhostconfig links: libhostconfig itself must
// export exactly its routines, and the C entry points below let a test reach the same queue by
// dlsym, the way it reaches the routines, with no link-time tie to the test API.
#define HOSTCONFIGTEST_API __attribute__((visibility("default")))

extern "C" {
// Queues what a person does in one category dialog: UTF-8 lines, played on the dialog's
// widgets in order —
//   add\t<parent code>\t<name>     select the parent, type the name, press 添加
//   rename\t<code>\t<name>         select the category, type the name, press 修改
//   remove\t<code>                 select the category, press 删除
//   close                          press 关闭
// The dialog closes after the last line in any case. Questions that the dialog asks (the
// delete confirmation) take the message-box answers queued in the runtime.
HOSTCONFIGTEST_API void hostconfig_test_queue_category_script(const char* script);
HOSTCONFIGTEST_API void hostconfig_test_clear();
// The tree of the last category dialog as it stood when it closed: one line per category in
// tree order, "code\tname" indented by two spaces per level.
HOSTCONFIGTEST_API const char* hostconfig_test_shown_tree();
}

namespace hostconfig::script {

HOSTCONFIGTEST_API std::optional<std::string> takeCategoryScript();
HOSTCONFIGTEST_API void recordShownTree(std::string lines);

}  // namespace hostconfig::script
