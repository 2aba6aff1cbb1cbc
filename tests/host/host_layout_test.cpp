// The pane manager on a loaded window laid out like the main window's right column: three
// report lists, a label above each, a pager bar under the first two, two splitters, nine pane
// buttons and, to the left, a column that must stay where it is.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostsupport/call_journal.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/qt_application.h"
#include "testsupport/ui_window.h"

namespace {

using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Rect;

constexpr int kWindow = 7301;
constexpr int kOtherWindow = 7302;

enum Unit {
    ModuleLabel = 1,
    Pane1,
    Pager1,
    PagerButton1,
    Splitter1,
    RecordLabel,
    Pane2,
    Pager2,
    Splitter2,
    TabLabel,
    Pane3,
    FirstButton,  // nine graphic buttons, three per pane
    BannerLabel = FirstButton + 9,
    LeftList,
    LeftLabel,
};

constexpr int kColumnTop = 35;
constexpr int kColumnBottom = 535;
constexpr int kPagerHeight = 25;
constexpr int kLabelHeight = 20;

rt::ui::UnitDef unit(int id, ControlKind kind, Rect geometry, rt::ui::Properties properties = {}) {
    return {id, "unit" + std::to_string(id), kind, 0, geometry, std::move(properties)};
}

rt::ui::WindowDef columnWindow() {
    const rt::ui::Properties horizontal = {{"orientation", "horizontal"}};
    rt::ui::WindowDef w = testsupport::windowDef(
        kWindow, "pane_column_test", "pane column", {0, 0, 800, 600},
        {
            unit(ModuleLabel, ControlKind::Label, {205, 10, 200, kLabelHeight}),
            unit(Pane1, ControlKind::ReportList, {200, kColumnTop, 580, 100}),
            unit(Pager1, ControlKind::ShapeBox, {480, 135, 300, kPagerHeight}),
            unit(PagerButton1, ControlKind::SuperButton, {490, 137, 20, 20}),
            unit(Splitter1, ControlKind::Splitter, {200, 160, 580, 5}, horizontal),
            unit(RecordLabel, ControlKind::Label, {205, 165, 200, kLabelHeight}),
            unit(Pane2, ControlKind::ReportList, {200, 185, 580, 100}),
            unit(Pager2, ControlKind::ShapeBox, {480, 285, 300, kPagerHeight}),
            unit(Splitter2, ControlKind::Splitter, {200, 310, 580, 5}, horizontal),
            unit(TabLabel, ControlKind::Label, {205, 315, 200, kLabelHeight}),
            unit(Pane3, ControlKind::ReportList, {200, 335, 580, 200}),
            unit(BannerLabel, ControlKind::Label, {200, 560, 580, 20}),
            // Left of the column, at heights inside the bands of panes 1 and 2.
            unit(LeftList, ControlKind::ReportList, {8, 140, 180, 380}),
            unit(LeftLabel, ControlKind::Label, {8, 170, 180, 20}),
        });
    const int labelTops[] = {10, 165, 315};
    for (int b = 0; b < 9; ++b) {
        w.units.push_back(unit(FirstButton + b, ControlKind::GraphicButton,
                               {720 + 18 * (b % 3), labelTops[b / 3] + 2, 16, 16}));
    }
    return w;
}

rt::ui::WindowDef otherWindow() {
    return testsupport::windowDef(kOtherWindow, "pane_other_test", "other", {0, 0, 200, 100},
                                  {unit(1, ControlKind::Label, {0, 0, 50, 20})});
}

using Initialise = void(std::int32_t, const char*, const char*, const char*);
using RunAction = void(std::int32_t, std::int32_t, std::int32_t);
using MoveSplitter = void(std::int32_t, std::int32_t, std::int32_t);

class HostLayout : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        testsupport::qtApplication();
        ASSERT_TRUE(rt::ui::ensureApplication());
        library_.emplace("hostlayout");
        ASSERT_TRUE(library_->loaded()) << library_->error();
        initialise_ = library_->routine<Initialise>("外部接口_调整窗口_初始化");
        runAction_ = library_->routine<RunAction>("外部接口_调整窗口_执行");
        moveSplitter_ = library_->routine<MoveSplitter>("外部接口_调整窗口_执行分割条");
        ASSERT_TRUE(initialise_ && runAction_ && moveSplitter_);
    }
    static void TearDownTestSuite() { library_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(library_ && library_->loaded());
        rt::ui::registerWindow(columnWindow());
        rt::ui::registerWindow(otherWindow());
        ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
        ASSERT_TRUE(rt::ui::loadNonModal(kOtherWindow));
        rt::ui::processEvents();
        window_ = rt::ui::handleOf({kWindow, 0});
        ASSERT_NE(window_, 0);
    }
    void TearDown() override {
        rt::ui::unbindWindow(kWindow);
        rt::ui::unload(kWindow);
        rt::ui::unload(kOtherWindow);
        rt::ui::processEvents();
    }

    static ControlRef ref(int unitId) { return {kWindow, unitId}; }
    static std::string handle(int unitId) { return std::to_string(rt::ui::handleOf(ref(unitId))); }
    static std::string handles(std::initializer_list<int> units) {
        std::string text;
        for (int u : units) {
            if (!text.empty()) text += ',';
            text += handle(u);
        }
        return text;
    }
    static std::string buttonHandles() {
        std::string text;
        for (int b = 0; b < 9; ++b)
            text += handle(FirstButton + b) + ",";
        return text + handle(BannerLabel);
    }

    void registerColumn() const {
        initialise_(window_, handles({Splitter1, Splitter2}).c_str(),
                    handles({Pane1, Pane2, Pane3}).c_str(), buttonHandles().c_str());
    }

    static std::array<int, 3> heights() {
        return {rt::ui::height(ref(Pane1)), rt::ui::height(ref(Pane2)), rt::ui::height(ref(Pane3))};
    }

    // What every layout must keep: panes in order with nothing negative, the splitters and
    // every band's label and pager bar at their places between the panes, the pane buttons
    // in their pane's label row, the column's top and the bottom given.
    static void expectConsistentColumn(int bottom, int columnTop = kColumnTop) {
        const Rect p1 = rt::ui::geometry(ref(Pane1));
        const Rect p2 = rt::ui::geometry(ref(Pane2));
        const Rect p3 = rt::ui::geometry(ref(Pane3));
        const Rect s1 = rt::ui::geometry(ref(Splitter1));
        const Rect s2 = rt::ui::geometry(ref(Splitter2));
        for (const Rect& r : {p1, p2, p3})
            EXPECT_GE(r.height, 0);
        EXPECT_EQ(p1.top, columnTop);
        EXPECT_EQ(p3.top + p3.height, bottom);
        EXPECT_EQ(s1.height, 5);
        EXPECT_EQ(s2.height, 5);
        EXPECT_EQ(rt::ui::top(ref(Pager1)), p1.top + p1.height);
        EXPECT_EQ(rt::ui::top(ref(PagerButton1)), p1.top + p1.height + 2);
        EXPECT_EQ(s1.top, p1.top + p1.height + kPagerHeight);
        EXPECT_EQ(rt::ui::top(ref(RecordLabel)), s1.top + s1.height);
        EXPECT_EQ(p2.top, s1.top + s1.height + kLabelHeight);
        EXPECT_EQ(rt::ui::top(ref(Pager2)), p2.top + p2.height);
        EXPECT_EQ(s2.top, p2.top + p2.height + kPagerHeight);
        EXPECT_EQ(rt::ui::top(ref(TabLabel)), s2.top + s2.height);
        EXPECT_EQ(p3.top, s2.top + s2.height + kLabelHeight);
        const int labelTops[] = {rt::ui::top(ref(ModuleLabel)), rt::ui::top(ref(RecordLabel)),
                                 rt::ui::top(ref(TabLabel))};
        const int paneRights[] = {p1.left + p1.width, p2.left + p2.width, p3.left + p3.width};
        for (int b = 0; b < 9; ++b) {
            SCOPED_TRACE("button " + std::to_string(b));
            const Rect g = rt::ui::geometry(ref(FirstButton + b));
            EXPECT_EQ(g.top, labelTops[b / 3] + 2);
            // Registered 60, 42 and 24 pixels left of the pane's right edge.
            EXPECT_EQ(g.left, paneRights[b / 3] - 60 + 18 * (b % 3));
            EXPECT_EQ(g.width, 16);
        }
        // Outside the column nothing moves.
        EXPECT_EQ(rt::ui::geometry(ref(LeftList)), (Rect{8, 140, 180, 380}));
        EXPECT_EQ(rt::ui::geometry(ref(LeftLabel)), (Rect{8, 170, 180, 20}));
        EXPECT_EQ(rt::ui::geometry(ref(BannerLabel)), (Rect{200, 560, 580, 20}));
        EXPECT_EQ(rt::ui::top(ref(ModuleLabel)), columnTop - 25);
    }

    static inline std::optional<testsupport::HostLibrary> library_;
    static inline Initialise* initialise_ = nullptr;
    static inline RunAction* runAction_ = nullptr;
    static inline MoveSplitter* moveSplitter_ = nullptr;
    std::int32_t window_ = 0;
};

// The column holds 500 pixels, 100 of them bands and splitters: the panes share 400, first as
// 100, 100, 200. Restore brings back the shares from before the minimise or maximise.
TEST_F(HostLayout, PaneButtonsMinimiseMaximiseAndRestoreWithinTheColumn) {
    registerColumn();
    for (int b = 3; b < 6; ++b)
        rt::ui::setVisible(ref(FirstButton + b), false);
    const struct {
        int pane;
        int action;
        std::array<int, 3> heights;
    } steps[] = {
        {2, 0, {133, 0, 267}},  // minimise 2: 1 and 3 keep their 1:2
        {3, 2, {0, 0, 400}},    // maximise 3
        {3, 1, {133, 0, 267}},  // restore 3: 2 is still minimised
        {2, 1, {100, 100, 200}}, {1, 2, {400, 0, 0}},
        {1, 0, {0, 133, 267}},                       // minimising the maximised pane
        {3, 0, {0, 400, 0}},     {2, 0, {0, 0, 0}},  // all minimised: the column stays, empty below
        {1, 1, {400, 0, 0}},     {2, 1, {200, 200, 0}},
        {3, 1, {100, 100, 200}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE("pane " + std::to_string(step.pane) + " action " +
                     std::to_string(step.action));
        runAction_(window_, step.pane, step.action);
        EXPECT_EQ(heights(), step.heights);
        const int p3Bottom = rt::ui::top(ref(Pane3)) + rt::ui::height(ref(Pane3));
        const bool allMinimised = step.heights == std::array<int, 3>{0, 0, 0};
        if (allMinimised) {
            EXPECT_LT(p3Bottom, kColumnBottom);
        } else {
            expectConsistentColumn(kColumnBottom);
        }
    }
    for (int b = 0; b < 9; ++b) {
        EXPECT_EQ(rt::ui::isVisible(ref(FirstButton + b)), b < 3 || b >= 6) << "button " << b;
    }
    const auto calls = hostsupport::journal::entriesOf("外部接口_调整窗口_执行");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().arguments,
              (std::vector<std::string>{std::to_string(window_), "3", "1"}));
}

// A drag hands the host the splitter's new top, as the main window's splitter handlers do.
TEST_F(HostLayout, SplitterDragMovesTheBoundaryBetweenItsTwoPanes) {
    registerColumn();
    for (const auto& [unitId, number] : {std::pair{Splitter1, 1}, std::pair{Splitter2, 2}}) {
        rt::ui::bind(kWindow, unitId, rt::ui::Event::Moved,
                     [this, number](rt::ui::EventArgs& args) {
                         moveSplitter_(window_, number, args.value);
                     });
    }
    const struct {
        int splitter;
        int top;
        std::array<int, 3> heights;
    } drags[] = {
        {1, 200, {140, 60, 200}},  // pane 1 ends at 200 less its pager bar; 3 stays
        {1, 0, {30, 170, 200}},    // pane 1 keeps its minimum
        {2, 9999, {30, 340, 30}},  // so does pane 3
        {2, 300, {30, 160, 210}},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE("splitter " + std::to_string(drag.splitter) + " to " +
                     std::to_string(drag.top));
        rt::ui::splitterUserMove(ref(drag.splitter == 1 ? Splitter1 : Splitter2), drag.top);
        EXPECT_EQ(heights(), drag.heights);
        expectConsistentColumn(kColumnBottom);
    }
    // After a drag the shares are the dragged ones: minimise and restore come back to them.
    runAction_(window_, 2, 0);
    EXPECT_EQ(heights(), (std::array<int, 3>{50, 0, 350}));
    runAction_(window_, 2, 1);
    EXPECT_EQ(heights(), (std::array<int, 3>{30, 160, 210}));
    expectConsistentColumn(kColumnBottom);
}

// The module's resize layout keeps the heights of panes 1 and 2 and gives pane 3 the rest of
// the column (never below 0), then calls (0, 0); the host re-fits the shares.
TEST_F(HostLayout, ResizeRefitKeepsTheSharesOfTheNewColumn) {
    registerColumn();
    const int margin = rt::ui::clientHeight({kWindow, 0}) - kColumnBottom;
    ASSERT_GT(margin, 0);
    rt::ui::bind(kWindow, 0, rt::ui::Event::Resized, [this, margin](rt::ui::EventArgs&) {
        const int paneTop = rt::ui::top(ref(Pane3));
        rt::ui::setHeight(ref(Pane3), rt::ui::clientHeight({kWindow, 0}) - margin - paneTop);
        moveSplitter_(window_, 0, 0);
    });
    runAction_(window_, 1, 0);  // pane 1 minimised across the resizes
    EXPECT_EQ(heights(), (std::array<int, 3>{0, 133, 267}));
    const struct {
        int clientHeight;
        std::array<int, 3> heights;
    } sizes[] = {
        {700, {0, 167, 333}},  // the column grows by 100
        {300, {0, 33, 67}},    // pane 3 squeezed to 0 by the module; the bottom still known
        {600, {0, 133, 267}},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE("client height " + std::to_string(size.clientHeight));
        rt::ui::setHeight({kWindow, 0}, size.clientHeight);
        rt::ui::processEvents();
        ASSERT_EQ(rt::ui::clientHeight({kWindow, 0}), size.clientHeight);
        EXPECT_EQ(heights(), size.heights);
        expectConsistentColumn(size.clientHeight - margin);
    }
    runAction_(window_, 1, 1);
    EXPECT_EQ(heights(), (std::array<int, 3>{100, 100, 200}));
    expectConsistentColumn(kColumnBottom);
}

// The module's resize layout stretches the panes to the window's right margin (and moves their
// left with the tree column) before the re-fit: the buttons stay at the right end of their
// caption rows, through a later minimise too.
TEST_F(HostLayout, PaneButtonsKeepTheirDistanceToTheRightEdgeOfTheirPane) {
    registerColumn();
    const int margin = rt::ui::clientWidth({kWindow, 0}) - 780;
    ASSERT_GT(margin, 0);
    int paneLeft = 200;
    rt::ui::bind(kWindow, 0, rt::ui::Event::Resized, [&](rt::ui::EventArgs&) {
        const int width = rt::ui::clientWidth({kWindow, 0}) - margin - paneLeft;
        for (int pane : {Pane1, Pane2, Pane3}) {
            rt::ui::setLeft(ref(pane), paneLeft);
            rt::ui::setWidth(ref(pane), width);
        }
        moveSplitter_(window_, 0, 0);
    });
    const struct {
        int clientWidth;
        int paneLeft;
    } sizes[] = {
        {1600, 200},  // wide: 1580 is the panes' right edge
        {1600, 120},  // a narrower tree column: the left moves, the right stays
        {500, 200},   // narrower than the window the buttons were placed in
        {1200, 200},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE("client width " + std::to_string(size.clientWidth) + ", panes from " +
                     std::to_string(size.paneLeft));
        paneLeft = size.paneLeft;
        rt::ui::setWidth({kWindow, 0}, size.clientWidth);
        rt::ui::processEvents();
        ASSERT_EQ(rt::ui::clientWidth({kWindow, 0}), size.clientWidth);
        const int right = size.clientWidth - margin;
        ASSERT_EQ(rt::ui::left(ref(Pane2)) + rt::ui::width(ref(Pane2)), right);
        EXPECT_EQ(heights(), (std::array<int, 3>{100, 100, 200}));
        expectConsistentColumn(kColumnBottom);
        // The maximise button of each pane ends 8 pixels inside its pane.
        for (int pane = 0; pane < 3; ++pane) {
            const Rect maximise = rt::ui::geometry(ref(FirstButton + 3 * pane + 2));
            EXPECT_EQ(maximise.left + maximise.width, right - 8) << "pane " << pane + 1;
        }
    }
    runAction_(window_, 2, 0);
    EXPECT_EQ(heights(), (std::array<int, 3>{133, 0, 267}));
    expectConsistentColumn(kColumnBottom);
    EXPECT_EQ(rt::ui::left(ref(FirstButton + 8)), 1200 - margin - 24);
}

// The interface options change the rows above the column (no banner, no toolbar); the module's
// resize layout then moves the column's controls, all but the pane buttons, which only the pane
// manager places, and gives pane 3 the rest of the column before the re-fit.
TEST_F(HostLayout, PaneButtonsFollowTheirPanesWhenTheColumnMoves) {
    registerColumn();
    runAction_(window_, 2, 1);  // the shares as registered: 100, 100, 200
    const int moved[] = {ModuleLabel, Pane1,  Pager1,    PagerButton1, Splitter1, RecordLabel,
                         Pane2,       Pager2, Splitter2, TabLabel,     Pane3};
    const struct {
        const char* why;
        int shift;
        std::array<int, 3> heights;
    } steps[] = {
        {"a higher banner", 40, {90, 90, 180}},
        {"no banner", -50, {103, 102, 205}},
        {"as registered", 10, {100, 100, 200}},
    };
    int columnTop = kColumnTop;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.why);
        for (int unitId : moved)
            rt::ui::setTop(ref(unitId), rt::ui::top(ref(unitId)) + step.shift);
        rt::ui::setHeight(ref(Pane3), kColumnBottom - rt::ui::top(ref(Pane3)));
        columnTop += step.shift;
        moveSplitter_(window_, 0, 0);
        EXPECT_EQ(heights(), step.heights);
        expectConsistentColumn(kColumnBottom, columnTop);
    }
}

TEST_F(HostLayout, HandlesThatNameNothingAreLeftOut) {
    const std::string foreign = std::to_string(rt::ui::handleOf({kOtherWindow, 1}));
    const Rect before = rt::ui::geometry(ref(Pane2));

    // A pane that names nothing (or another window's control): no layout at all.
    initialise_(window_, handles({Splitter1, Splitter2}).c_str(),
                (handle(Pane1) + ",999999," + handle(Pane3)).c_str(), buttonHandles().c_str());
    runAction_(window_, 1, 2);
    initialise_(window_, handles({Splitter1, Splitter2}).c_str(),
                (handle(Pane1) + "," + foreign + "," + handle(Pane3)).c_str(),
                buttonHandles().c_str());
    runAction_(window_, 1, 2);
    EXPECT_EQ(rt::ui::geometry(ref(Pane2)), before);

    // Unknown buttons keep their places in the list; the known ones still follow their pane.
    std::string buttons;
    for (int b = 0; b < 9; ++b) {
        buttons += (b == 4 ? std::string("abc") : b == 5 ? foreign : handle(FirstButton + b)) + ",";
    }
    initialise_(window_, handles({Splitter1, Splitter2}).c_str(),
                handles({Pane1, Pane2, Pane3}).c_str(), (buttons + "-7").c_str());
    runAction_(window_, 1, 0);
    EXPECT_EQ(heights(), (std::array<int, 3>{0, 133, 267}));
    EXPECT_EQ(rt::ui::top(ref(FirstButton + 3)), rt::ui::top(ref(RecordLabel)) + 2);
    EXPECT_EQ(rt::ui::top(ref(FirstButton + 6)), rt::ui::top(ref(TabLabel)) + 2);
    // Not registered, but it lies in pane 2's band like any control there.
    EXPECT_EQ(rt::ui::top(ref(FirstButton + 4)), rt::ui::top(ref(RecordLabel)) + 2);

    // A main window handle that names nothing, pane and action numbers outside their range,
    // and a window that is no longer loaded: nothing happens.
    const std::array<int, 3> now = heights();
    runAction_(999999, 2, 2);
    runAction_(window_, 4, 2);
    runAction_(window_, 2, 3);
    moveSplitter_(window_, 3, 200);
    EXPECT_EQ(heights(), now);
    rt::ui::unload(kWindow);
    rt::ui::processEvents();
    runAction_(window_, 2, 2);
    moveSplitter_(window_, 1, 100);
    moveSplitter_(window_, 0, 0);
    EXPECT_EQ(rt::ui::height(ref(Pane2)), 0);  // the neutral answer of an unloaded window
}

}  // namespace
