// The location report, the staff name lookup and the super-button pictures of the host's skin.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QImage>
#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/skin_pictures.h"
#include "frame/staff_name.h"
#include "frame/trace.h"
#include "hostsupport/location_trace.h"
#include "runtime/db.h"
#include "runtime/files.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/windows.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

class FrameTraceServices : public ::testing::Test {
  protected:
    // Binding comes first because the reports go through the host's routines. The trace is cleared
    // last, so each test starts from an empty one.
    void SetUp() override {
        std::string missing;
        ASSERT_TRUE(testmanage::host::bindHostRoutines(&missing)) << missing;
        testmanage::g_employeeNo = "1001";
        hostsupport::trace::clear();
    }
    void TearDown() override {
        testmanage::g_employeeNo.clear();
        testmanage::g_dbHandle = 0;
    }

    // Besides collecting the codes, this checks that each report carries employee 1001 and the
    // module version. It therefore suits only tests that leave g_employeeNo as SetUp set it.
    std::vector<std::string> reportedCodes() {
        std::vector<std::string> codes;
        for (const auto& entry : hostsupport::trace::entries()) {
            codes.push_back(entry.locationCode);
            EXPECT_EQ(entry.employeeNo, "1001");
            EXPECT_EQ(entry.version, "2.0.00.06.1230");
        }
        return codes;
    }
};

TEST_F(FrameTraceServices, ReportsCarryTheSignedInUserOrTheGivenOne) {
    testmanage::reportLocation("001_041_2003_001");
    // The given number overrides the signed-in 1001 for this report only. It mixes a multi-byte
    // character, a quote and a digit, and must reach the host unchanged.
    testmanage::reportLocationAs("001_041_2001_002", "乗'7");
    const auto entries = hostsupport::trace::entries();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].locationCode, "001_041_2003_001");
    EXPECT_EQ(entries[0].employeeNo, "1001");
    EXPECT_EQ(entries[1].employeeNo, "乗'7");
    EXPECT_EQ(entries[1].version, "2.0.00.06.1230");
}

TEST_F(FrameTraceServices, StaffNameIsLookedUpByTheLiteralNumber) {
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    // In SQL a doubled quote stands for one, so '1''0' stores 1'0. The four backslashes are two
    // after C++ and one after the database has read the literal, which stores 1\0. The row 10 is a
    // decoy: a lookup that lost the quote or the backslash would return 错人.
    ASSERT_TRUE(
        db.exec("insert into personnel_file (员工编号, 姓名) values "
                "('1001', '张伟'), ('1''0', '王''五'), ('1\\\\0', '赵六'), "
                "('乗9', '吴九'), ('10', '错人')"));
    testmanage::g_dbHandle = db.connection();
    // "1%" must find nothing although several stored numbers start with 1: the number is compared
    // as text and not as a pattern. An unknown or empty number gives an empty name.
    const struct {
        const char* number;
        const char* name;
    } cases[] = {
        {"1001", "张伟"}, {"1'0", "王'五"}, {"1\\0", "赵六"}, {"乗9", "吴九"},
        {"1%", ""},       {"9999", ""},     {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Cleared for each number, so the single expected code shows that a lookup reports once
        // whether or not it finds a name.
        hostsupport::trace::clear();
        EXPECT_EQ(testmanage::GetStaffName(c.number), c.name);
        EXPECT_EQ(reportedCodes(), std::vector<std::string>{"001_041_2007_005"});
    }
    testmanage::g_dbHandle = 0;
    EXPECT_EQ(testmanage::GetStaffName("1001"), "") << "no connection, no name";
}

// Renders the button as it looks at this moment, so two buttons can be compared pixel by pixel. If
// there is no such button, the result is a null image.
QImage face(const char* name) {
    QPushButton* button = testsupport::widgetNamed<QPushButton>(name);
    return button == nullptr ? QImage() : button->grab().toImage();
}

// Sends the event straight to the button, so the hot state does not depend on where the real
// pointer is.
void hover(const char* name, bool in) {
    QPushButton* button = testsupport::widgetNamed<QPushButton>(name);
    if (button == nullptr) return;
    if (in) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(button, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
}

TEST_F(FrameTraceServices, SuperButtonTakesThreePicturesOfTheSkinsGroup) {
    ASSERT_TRUE(testsupport::startUiApplication());
    constexpr int kWindow = 90;
    rt::ui::WindowDef definition;
    definition.id = kWindow;
    definition.name = "PictureWindow";
    definition.geometry = {0, 0, 100, 40};
    // Two buttons of equal size: "dressed" gets its pictures from the function under test,
    // "expected" gets them by hand from the same group. Equal images then mean equal pictures.
    definition.units = {
        testsupport::unit(1, "dressed", rt::ui::ControlKind::SuperButton, {0, 0, 24, 24}),
        testsupport::unit(2, "expected", rt::ui::ControlKind::SuperButton, {30, 0, 24, 24}),
    };
    testsupport::LoadedWindow window(definition);
    ASSERT_TRUE(window.loaded());
    // Both buttons get the same colour in slot 0, so that only the pictures can make them differ.
    for (int unit : {1, 2})
        rt::ui::setColorSlot({kWindow, unit}, 0, 0x00FFFFFF);

    testmanage::ApplySuperButtonPictures(kWindow, 1, 36, 37, 38);
    // One call reports the same code four times, although it sets three pictures.
    EXPECT_EQ(reportedCodes(), std::vector<std::string>(4, "001_041_2003_011"));

    const std::optional<rt::Bytes> group =
        rt::files::readAll(testmanage::host::superButtonPictureGroupPath());
    ASSERT_TRUE(group.has_value());
    // The highest number used for the comparison is 38, so the group must hold more than 38
    // pictures. Fatal, since without them the comparison would mean nothing.
    ASSERT_GT(rt::ui::pictureCount(*group), 38);
    // State 0 takes picture 36, state 1 takes 37 and state 2 takes 38, which the checks below
    // compare as normal, hot and pressed.
    for (int state = 0; state < 3; ++state)
        rt::ui::setStatePicture({kWindow, 2}, state, rt::ui::pictureFromGroup(*group, 36 + state));

    EXPECT_EQ(face("dressed"), face("expected")) << "normal";
    hover("dressed", true);
    hover("expected", true);
    EXPECT_EQ(face("dressed"), face("expected")) << "hot";
    hover("dressed", false);
    hover("expected", false);
    // setDown only changes how the button is drawn; it emits no click, so no handler runs.
    testsupport::widgetNamed<QPushButton>("dressed")->setDown(true);
    testsupport::widgetNamed<QPushButton>("expected")->setDown(true);
    EXPECT_EQ(face("dressed"), face("expected")) << "pressed";

    // The comparison sees which picture it is.
    testsupport::widgetNamed<QPushButton>("expected")->setDown(false);
    // Replaces picture 38 by 41 in the pressed state of "expected" alone. If the images still
    // matched, the equalities above would prove nothing.
    rt::ui::setStatePicture({kWindow, 2}, 2, rt::ui::pictureFromGroup(*group, 41));
    testsupport::widgetNamed<QPushButton>("expected")->setDown(true);
    EXPECT_NE(face("dressed"), face("expected"));
}

TEST_F(FrameTraceServices, PictureNumbersOutsideTheGroupLeaveThePicturesEmpty) {
    ASSERT_TRUE(testsupport::startUiApplication());
    constexpr int kWindow = 91;
    rt::ui::WindowDef definition;
    definition.id = kWindow;
    definition.name = "PictureWindow";
    definition.geometry = {0, 0, 100, 40};
    definition.units = {
        testsupport::unit(1, "plain", rt::ui::ControlKind::SuperButton, {0, 0, 24, 24}),
        testsupport::unit(2, "dressed", rt::ui::ControlKind::SuperButton, {30, 0, 24, 24}),
    };
    testsupport::LoadedWindow window(definition);
    ASSERT_TRUE(window.loaded());
    for (int unit : {1, 2})
        rt::ui::setColorSlot({kWindow, unit}, 0, 0x00FFFFFF);
    // Picture numbers outside the group give no pictures: the button shows its face only.
    testmanage::ApplySuperButtonPictures(kWindow, 2, 100000, 100001, 100002);
    // "plain" was never given pictures, so equality means the out-of-range numbers left "dressed"
    // without any.
    EXPECT_EQ(face("plain"), face("dressed"));
    // The reports do not depend on whether the pictures exist: four, as with valid numbers.
    EXPECT_EQ(reportedCodes().size(), 4U);
}

}  // namespace
