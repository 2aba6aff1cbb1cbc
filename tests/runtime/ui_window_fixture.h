#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/ui/events.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/ui_window.h"

// What the tests of windows (ui_window_test.cpp) and of the window services
// (ui_window_services_test.cpp) share: one fixture, so both files add to one test suite.
namespace window_tests {

// A window of these tests: at 40,30 with a client area of 320x200.
inline rt::ui::WindowDef window(int id, const char* caption, std::vector<rt::ui::UnitDef> units) {
    return testsupport::windowDef(id, "window" + std::to_string(id), caption, {40, 30, 320, 200},
                                  std::move(units));
}

// Each window that a test registers through use() is unloaded, its handlers unbound, after it.
class UiWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testsupport::startUiApplication()); }
    void TearDown() override {
        for (int id : used_) {
            rt::ui::unload(id);
            rt::ui::unbindWindow(id);
        }
        rt::ui::processEvents();
    }
    void use(const rt::ui::WindowDef& def) {
        rt::ui::registerWindow(def);
        used_.push_back(def.id);
    }

  private:
    std::vector<int> used_;
};

}  // namespace window_tests
