// The main entry 外部接口_BUG管理: the checks in their order, the refusals, and the sign-in that
// lasts as long as MainWindow is open.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "hostsupport/version_script.h"
#include "module/entry_points.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using OpenManagement = void(std::int32_t, const char*, const char*);

// Counts how often MainWindow is shown while it is armed, and closes it each time. An action
// queued for a window that never opened runs at a later opening: it finds itself disarmed then.
class MainWindowShowings {
  public:
    // Registers the action with the UI runtime, which may run it long after this object is gone.
    // The lambda therefore captures its own shared_ptr to the state and not `this`, so a late run
    // reads valid memory and finds `armed` false.
    explicit MainWindowShowings(std::function<void()> whileOpen = {})
        : state_(std::make_shared<State>()) {
        state_->whileOpen = std::move(whileOpen);
        rt::ui::whenShown(testmanage::forms::MainWindow, [state = state_] {
            if (!state->armed) return;
            ++state->count;
            // The callback has to run before the unload: closing MainWindow clears the signed-in
            // globals, so a callback that ran afterwards would read empty strings and handle 0.
            if (state->whileOpen) state->whileOpen();
            rt::ui::unload(testmanage::forms::MainWindow);
        });
    }
    // The queued action cannot be withdrawn here, so it is only switched off. Keep one instance
    // per opening in a block of its own, or showings of a later opening would be counted too.
    ~MainWindowShowings() { state_->armed = false; }
    MainWindowShowings(const MainWindowShowings&) = delete;
    MainWindowShowings& operator=(const MainWindowShowings&) = delete;

    int count() const { return state_->count; }

  private:
    struct State {
        bool armed = true;
        int count = 0;
        std::function<void()> whileOpen;
    };
    std::shared_ptr<State> state_;
};

// The code is the second argument of the message call. `at(1)` throws if a call was recorded with
// fewer than two arguments, which fails the test.
std::vector<std::string> messageCodes() {
    std::vector<std::string> codes;
    for (const auto& entry : hostsupport::journal::entriesOf("外部接口_信息框"))
        codes.push_back(entry.arguments.at(1));
    return codes;
}

// Compared character for character with what the entry passes. Eleven lines carry a file name, a
// version and 至少 (at least); after an empty line come bare library names. The repeated names, the
// order, the CRLF separators and the lack of one after the last name all belong to the expected
// text.
const std::string kRequirementList =
    "hostbase.dll,2.0.00.06.1127,至少\r\n"
    "hostskin.dll,2.0.00.06.1127,至少\r\n"
    "hostcommon.dll,2.0.00.06.1127,至少\r\n"
    "hostconfig.dll,2.0.00.06.1127,至少\r\n"
    "hostpick.dll,2.0.00.06.1127,至少\r\n"
    "hostdocs.dll,2.0.00.06.1127,至少\r\n"
    "hostdocview.dll,2.0.00.06.1127,至少\r\n"
    "hostlayout.dll,2.0.00.06.1127,至少\r\n"
    "hosttransfer.dll,2.0.00.06.1127,至少\r\n"
    "hostmanual,2.0.00.06.1127,至少\r\n"
    "hostlogin.dll,2.0.00.06.1127,至少\r\n"
    "\r\n"
    "libruntime.so\r\n"
    "libQt6Core.so.6\r\n"
    "libQt6Gui.so.6\r\n"
    "libQt6Widgets.so.6\r\n"
    "libQt6PrintSupport.so.6\r\n"
    "libmariadb.so.3\r\n"
    "libQt6Widgets.so.6\r\n"
    "libQt6Gui.so.6\r\n"
    "libz.so.1\r\n"
    "libruntime.so\r\n"
    "libc.so.6";

// The host calls that the entry makes before it opens anything, in the order it made them.
std::vector<std::string> checkSequence() {
    // Keeps just these three routines, so that other host calls in the journal do not disturb the
    // comparison. A refused version check gives one element, a refusal with two messages gives
    // four.
    std::vector<std::string> routines;
    for (const auto& entry : hostsupport::journal::entries()) {
        if (entry.routine == "外部接口_版本需求检查" || entry.routine == "外部接口_取权限" ||
            entry.routine == "外部接口_信息框")
            routines.push_back(entry.routine);
    }
    return routines;
}

constexpr std::int32_t kJudged = -1;  // no scripted answer: the host judges the list itself

// One opening: the first fields set up the call, the last three are the expected outcome.
// `messages` lists the codes in the order they appear, and `windowShown` is a count, so a second
// showing would fail as well.
struct OpenCase {
    const char* name;
    bool validHandle;
    const char* employee;  // nullptr: a null pointer
    bool siblingTooOld;    // host_module_version holds a version below the requirement
    std::int32_t versionAnswer;
    bool permissionsAsked;
    std::vector<std::string> messages;
    int windowShown;
};

TEST(FrameOpenTestManagement, ChecksInOrderAndOpensTheWindowOnlyForASignedInUser) {
    ASSERT_TRUE(testsupport::startUiApplication());
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    testsupport::HostLibrary module("testmanage");
    ASSERT_TRUE(module.loaded()) << module.error();
    auto* open = module.routine<OpenManagement>("外部接口_BUG管理");
    ASSERT_NE(open, nullptr);

    // The rows separate refusals that stop the opening from one that does not. Employee 9999 gets
    // message 001_003_00004 and still reaches the window, while handle 0 or an empty employee adds
    // a second message and ends there. With handle 0 and an empty employee together, the second
    // message is 001_041_00001, which shows that the handle is tested first.
    const std::vector<OpenCase> cases = {
        {"version check refused", true, "1001", true, kJudged, false, {}, 0},
        {"version check answers 0", true, "1001", false, 0, false, {}, 0},
        // The host reads the sibling versions through the handle: with none it refuses.
        {"handle 0, versions unread", false, "1001", false, kJudged, false, {}, 0},
        // Past the check, the rights cannot be read through handle 0 either.
        {"handle 0, versions met",
         false,
         "1001",
         false,
         1,
         true,
         {"001_003_00004", "001_041_00001"},
         0},
        {"handle 0 before the empty employee",
         false,
         "",
         false,
         1,
         true,
         {"001_003_00004", "001_041_00001"},
         0},
        {"rights refused", true, "9999", false, kJudged, true, {"001_003_00004"}, 1},
        {"null employee",
         true,
         nullptr,
         false,
         kJudged,
         true,
         {"001_003_00004", "001_041_00002"},
         0},
        {"empty employee", true, "", false, kJudged, true, {"001_003_00004", "001_041_00002"}, 0},
        {"signed in", true, "1001", false, kJudged, true, {}, 1},
        {"signed in, versions met", true, "1001", false, 1, true, {}, 1},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An answer left in the queue by an earlier case would otherwise decide this one. A case
        // with kJudged queues nothing.
        hostsupport::versions::clear();
        if (c.versionAnswer != kJudged) hostsupport::versions::queueAnswer(c.versionAnswer);
        // 2.0.00.06.1000 lies below the 2.0.00.06.1127 that the list demands for hostpick.dll, so
        // one old sibling is enough for the host to refuse.
        if (c.siblingTooOld) {
            ASSERT_TRUE(
                db.exec("update host_module_version set version = '2.0.00.06.1000' "
                        "where file_name = 'hostpick.dll'"));
        }
        // Cleared after the set-up and just before the call, so the exact counts below belong to
        // this opening alone.
        hostsupport::journal::clear();
        hostsupport::trace::clear();
        const std::int32_t handle = c.validHandle ? db.connection() : 0;
        // The entry takes raw GBK pointers, so these strings must live until it returns. The null
        // case also gets an empty string here, but the call below passes nullptr instead.
        const std::string employee = c.employee != nullptr ? testsupport::gbk(c.employee) : "";
        const std::string menu = testsupport::gbk("0410");
        {
            // The block ends before the next case starts. When this case opens no window, its
            // action stays queued, and the destructor has to disarm it before a later case shows
            // MainWindow.
            MainWindowShowings showings;
            open(handle, c.employee != nullptr ? employee.c_str() : nullptr, menu.c_str());
            EXPECT_EQ(showings.count(), c.windowShown);
        }
        EXPECT_FALSE(rt::ui::isLoaded(testmanage::forms::MainWindow));

        const auto checks = hostsupport::journal::entriesOf("外部接口_版本需求检查");
        // Fatal, because the next lines index the first element. The check is expected once in all
        // cases, handle 0 included.
        ASSERT_EQ(checks.size(), 1U);
        EXPECT_EQ(checks[0].arguments.at(0), std::to_string(handle));
        EXPECT_EQ(checks[0].arguments.at(1), kRequirementList);
        const auto rights = hostsupport::journal::entriesOf("外部接口_取权限");
        EXPECT_EQ(rights.size(), c.permissionsAsked ? 1U : 0U);
        EXPECT_EQ(messageCodes(), c.messages);
        // Builds the expected order from the case: the version check, then the rights if they are
        // asked for, then one message box per code. "handle 0, versions met" gives 1 + 1 + 2 = 4
        // calls.
        std::vector<std::string> sequence = {"外部接口_版本需求检查"};
        if (c.permissionsAsked) sequence.emplace_back("外部接口_取权限");
        sequence.insert(sequence.end(), c.messages.size(), "外部接口_信息框");
        EXPECT_EQ(checkSequence(), sequence);
        const auto trace = hostsupport::trace::entries();
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front().locationCode, "001_041_2001_001");
        // The previous opening's employee number was cleared when its window closed.
        EXPECT_EQ(trace.front().employeeNo, "");
        // Limited to the refusals, because an opened window may add reports of its own. Two
        // messages give three equal codes, and a refused version check gives one.
        if (c.windowShown == 0) {
            // On entry and after each message; the version check and the rights report nothing.
            std::vector<std::string> codes;
            for (const auto& entry : trace)
                codes.push_back(entry.locationCode);
            EXPECT_EQ(codes, std::vector<std::string>(1 + c.messages.size(), "001_041_2001_001"));
        }

        // The database serves all cases, and the later ones with kJudged let the host read this
        // table. 1230 is above the required 1127, so the row meets the list again.
        if (c.siblingTooOld) {
            ASSERT_TRUE(
                db.exec("update host_module_version set version = '2.0.00.06.1230' "
                        "where file_name = 'hostpick.dll'"));
        }
    }
    hostsupport::versions::clear();
}

// In the process itself, so that the module state can be read while the window is open.
class FrameSignIn : public ::testing::Test {
  protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(db_.ready());
        std::string missing;
        ASSERT_TRUE(testmanage::host::bindHostRoutines(&missing)) << missing;
        testmanage::registerWindows();
        testmanage::CreateModuleState();
    }
    // Undoes the set-up for the tests that follow in this process. The handle is reset because it
    // refers to the connection of `db_`, which goes away with the fixture.
    void TearDown() override {
        testmanage::ReleaseModuleState();
        rt::ui::unbindWindow(testmanage::forms::MainWindow);
        testmanage::g_dbHandle = 0;
    }

    // A member, so it is built before SetUp and destroyed after TearDown: the connection is still
    // there while the module state is released.
    testsupport::TestDatabase db_;
};

TEST_F(FrameSignIn, TheSignInHoldsWhileMainWindowIsOpenAndIsClearedWhenItCloses) {
    // Holds copies taken while the window is open. The globals are cleared by the time the call
    // returns, so they cannot be compared afterwards.
    struct Seen {
        std::string employee, menu, permissions;
        std::int32_t handle = 0;
    } seen;
    {
        MainWindowShowings showings([&seen] {
            seen = {testmanage::g_employeeNo, testmanage::g_menuNo, testmanage::g_permissions,
                    testmanage::g_dbHandle};
        });
        testmanage::OpenTestManagement(db_.connection(), "1001", "0410");
        ASSERT_EQ(showings.count(), 1);
    }
    EXPECT_EQ(seen.employee, "1001");
    EXPECT_EQ(seen.menu, "0410");
    EXPECT_EQ(seen.permissions, "16,17,18,19,20,21");
    EXPECT_EQ(seen.handle, db_.connection());

    // The same four globals after the close. The call above has returned, so the clearing is part
    // of closing and needs no further step by the caller.
    EXPECT_EQ(testmanage::g_employeeNo, "");
    EXPECT_EQ(testmanage::g_menuNo, "");
    EXPECT_EQ(testmanage::g_permissions, "");
    EXPECT_EQ(testmanage::g_dbHandle, 0);
}

TEST_F(FrameSignIn, AnEarlyReturnKeepsWhatTheStepsBeforeItSet) {
    testmanage::g_employeeNo = "1002";  // as a previous opening that did not close would leave it
    // The empty employee number is refused only after the handle, the menu number and the
    // permissions have been stored, so those three change and g_employeeNo keeps "1002".
    testmanage::OpenTestManagement(db_.connection(), "", "0420");
    EXPECT_EQ(testmanage::g_dbHandle, db_.connection());
    EXPECT_EQ(testmanage::g_menuNo, "0420");
    EXPECT_EQ(testmanage::g_permissions, "{wrong}");
    EXPECT_EQ(testmanage::g_employeeNo, "1002") << "an empty employee number is never stored";

    // Refused for handle 0 once the versions are met: the employee number is not stored either.
    hostsupport::versions::queueAnswer(1);
    {
        // With handle 0 the host would refuse the version check by itself; the queued answer 1
        // carries the call past it to the later refusal.
        MainWindowShowings showings;
        testmanage::OpenTestManagement(0, "1001", "0430");
        EXPECT_EQ(showings.count(), 0);
    }
    hostsupport::versions::clear();
    // The first call left a real handle and "0420" here, so 0 and "0430" prove that the second
    // call stored its own values before it was refused.
    EXPECT_EQ(testmanage::g_dbHandle, 0);
    EXPECT_EQ(testmanage::g_menuNo, "0430");
    EXPECT_EQ(testmanage::g_permissions, "{wrong}");
    EXPECT_EQ(testmanage::g_employeeNo, "1002");
    // No window closed in this test, so nothing else has cleared the number.
    testmanage::g_employeeNo.clear();
}

}  // namespace
