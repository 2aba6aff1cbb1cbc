// The module session that the records tests run in: the host routines bound, the module state
// created on a test database and signed in, MainWindow loaded, and all of it undone afterwards.
// Header-only: the records test program is built from its *_test.cpp files alone.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/window_definitions.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace records_session {

// The database whose demo rows the tests copy.
inline std::string templateDatabase() {
    const char* name = std::getenv("TM_TEST_TEMPLATE_DB");
    return name != nullptr && *name != '\0' ? name : "testmanage";
}

// The test database has the module's tables empty; the demo rows live in the template.
inline bool copyDemoRows(testsupport::TestDatabase& db) {
    for (const char* table :
         {"personmanage_sort", "personnel_file", "cs_item", "cs_mklb", "cs_gl", "cs_fj"}) {
        if (!db.exec(std::string("INSERT INTO `") + table + "` SELECT * FROM `" +
                     templateDatabase() + "`.`" + table + "`")) {
            return false;
        }
    }
    return true;
}

// Says on stderr what is missing, since the assertions later only see false.
inline bool bindHostRoutines() {
    std::string missing;
    const bool bound = testmanage::host::bindHostRoutines(&missing);
    if (!bound) std::fprintf(stderr, "host routines not bound: %s\n", missing.c_str());
    return bound;
}

// What OpenTestManagement sets before the window opens; the menu stays as it was without one.
inline void signIn(std::int32_t connection, const std::string& employeeNo,
                   const char* menuNo = nullptr) {
    testmanage::g_dbHandle = connection;
    testmanage::g_employeeNo = employeeNo;
    if (menuNo != nullptr) testmanage::g_menuNo = menuNo;
}

inline void unloadMainWindow() {
    if (!rt::ui::isLoaded(testmanage::forms::MainWindow)) return;
    rt::ui::unload(testmanage::forms::MainWindow);
    rt::ui::processEvents();
}

inline void clearJournals() {
    hostsupport::journal::clear();
    hostsupport::trace::clear();
}

// The location codes reported since the trace was cleared, in order.
inline std::vector<std::string> traceCodes() {
    std::vector<std::string> codes;
    for (const auto& entry : hostsupport::trace::entries())
        codes.push_back(entry.locationCode);
    return codes;
}

// The message codes the host was asked to show, in order.
inline std::vector<std::string> shownMessageCodes() {
    std::vector<std::string> codes;
    for (const auto& entry : hostsupport::journal::entriesOf("外部接口_信息框"))
        codes.push_back(entry.arguments.at(1));
    return codes;
}

// A fixture whose tests each run in a fresh session on their own test database.
class ModuleSessionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        uiReady_ = testsupport::startUiApplication();
        bound_ = bindHostRoutines();
    }

    // Wrap in ASSERT_NO_FATAL_FAILURE: the rest of a SetUp must not run without these.
    void expectSessionReady() {
        ASSERT_TRUE(uiReady_);
        ASSERT_TRUE(bound_) << "the stand-in host libraries must be found";
        ASSERT_TRUE(db_.ready());
    }

    void startSession(const std::string& employeeNo, const char* menuNo = nullptr) {
        testmanage::CreateModuleState();
        stateCreated_ = true;
        signIn(db_.connection(), employeeNo, menuNo);
    }

    static void loadMainWindow() {
        ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow));
        rt::ui::processEvents();
    }

    void endSession() {
        unloadMainWindow();
        if (stateCreated_) testmanage::ReleaseModuleState();
        stateCreated_ = false;
        testmanage::g_dbHandle = 0;
    }

    static inline bool uiReady_ = false;
    static inline bool bound_ = false;
    testsupport::TestDatabase db_;
    bool stateCreated_ = false;
};

// MainWindow registered without its handlers: what the tests call fills its controls.
class WindowOnlySessionTest : public ModuleSessionTest {
  protected:
    static void SetUpTestSuite() {
        ModuleSessionTest::SetUpTestSuite();
        rt::ui::registerWindow(testmanage::forms::mainWindowDefinition());
    }

    // Also unbinds what an earlier suite bound to the window.
    void startWindowOnlySession(const std::string& employeeNo) {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        rt::ui::unbindWindow(testmanage::forms::MainWindow);
        startSession(employeeNo);
    }
};

}  // namespace records_session
