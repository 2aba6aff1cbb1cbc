// MainWindow's resize and splitter handlers.
#include <array>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/main_window_layout.h"
#include "runtime/text.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::ControlRef;
using rt::ui::EventArgs;
using rt::ui::Rect;
namespace units = forms::main_window;

// Keeps the main window's panes fitted together when the window is resized or a splitter is
// dragged. A drag brings the wanted position in args.value. The project list and vertical handlers
// limit it and place the neighbouring controls themselves, while the two horizontal ones pass it
// to host::layoutSplitter. All but the project list splitter first ask a configuration switch
// whether they may move. Placement runs in sequence: later controls read back the geometry of
// those already placed, so the calls cannot be reordered freely.
constexpr std::string_view kResizedCode = "001_041_2003_003";
constexpr std::string_view kProjectSplitterCode = "001_041_2003_034";
constexpr std::string_view kSplitter1Code = "001_041_2002_019";
constexpr std::string_view kSplitter2Code = "001_041_2002_020";
constexpr std::string_view kVerticalSplitterCode = "001_041_2002_005";
// The horizontal splitters' switch lives with the interface options, the vertical one's with
// the layout sizes.
constexpr std::string_view kInterfaceGroup = "009";
constexpr std::string_view kLayoutGroup = "010";

// The first x position past the control: left 10 and width 200 give 210, where a neighbour can
// start without overlapping.
int rightOf(ControlRef ref) {
    const Rect g = rt::ui::geometry(ref);
    return g.left + g.width;
}

int bottomOf(ControlRef ref) {
    const Rect g = rt::ui::geometry(ref);
    return g.top + g.height;
}

// 分隔条是否移动, untrimmed: empty is on, otherwise its number cut to an integer, 0 is off.
bool splitterSwitchOn(std::string_view group) {
    const std::string text = host::config(g_dbHandle, "分隔条是否移动", group);
    // With the text empty the switch is on; "1" is on, "0" is off, and "0.5" is off too because it
    // is cut to 0.
    return text.empty() || cutToInt(rt::text::toNumber(text)) != 0;
}

// Hides controls while they move and gives each its visibility back afterwards.
class HiddenWhileMoving {
  public:
    // Visibility is recorded before hiding, so a control that was already hidden stays hidden when
    // the move is over.
    explicit HiddenWhileMoving(std::array<ControlRef, 4> controls) : controls_(controls) {
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            shown_[i] = rt::ui::isVisible(controls_[i]);
            rt::ui::setVisible(controls_[i], false);
        }
    }
    // Restoring in the destructor ties it to the end of the scope, however that scope is left.
    ~HiddenWhileMoving() {
        for (std::size_t i = 0; i < controls_.size(); ++i)
            rt::ui::setVisible(controls_[i], shown_[i]);
    }
    // A copy would restore the same controls a second time, at the end of its own life, so copying
    // is ruled out.
    HiddenWhileMoving(const HiddenWhileMoving&) = delete;
    HiddenWhileMoving& operator=(const HiddenWhileMoving&) = delete;

  private:
    std::array<ControlRef, 4> controls_;
    std::array<bool, 4> shown_{};
};

void onResized(EventArgs& /*args*/) {
    reportLocation(kResizedCode);
    RelayoutMainWindow();
    LayoutContentTabs();
}

void onProjectListSplitterMoved(EventArgs& args) {
    reportLocation(kProjectSplitterCode);
    const MainWindowLayoutControls c;
    const int treeTop = rt::ui::top(c.树型框_BUG);
    const int statusTop = rt::ui::top(c.状态条_提示信息);
    int position = args.value;
    // Leaves the tree at least 60 pixels and stops the splitter 65 above the status bar. With the
    // tree's top at 100 and the status bar at 700, a drag to 120 becomes 160 and one to 690
    // becomes 635.
    if (position <= treeTop + 60) {
        position = treeTop + 60;
    } else if (position >= statusTop - 65) {
        position = statusTop - 65;
    }
    placeControl(c.分隔条_项目列表, {.top = position});
    {
        // The block ends right after the last placement, so the four controls reappear only once
        // all have their final positions.
        const HiddenWhileMoving hidden(
            {c.超级列表框_项目, c.树型框_BUG, c.标签_列表, c.分隔条_项目列表});
        // Each step starts from the one before. With the tree's top at 100, a splitter 5 high at
        // 300 and the status bar at 700, the tree is 200 high, the label runs from 305 to 325, and
        // the list gets 700 - 8 - 325 = 367.
        placeControl(c.树型框_BUG, {.height = rt::ui::top(c.分隔条_项目列表) - treeTop});
        placeControl(c.标签_列表, {.top = bottomOf(c.分隔条_项目列表), .height = 20});
        const int labelBottom = bottomOf(c.标签_列表);
        placeControl(c.超级列表框_项目,
                     {.top = labelBottom, .height = statusTop - 8 - labelBottom});
    }
    // A column of no height has no share to keep: the last ratio stays.
    const int columnHeight = rt::ui::height(c.分隔条_纵向);
    if (columnHeight > 0) {
        // The tree's share of the column: 200 of 600 pixels stores about 0.33. The casts come
        // before the division, as integers would give 0.
        g_treeSplitRatio = static_cast<float>(rt::ui::top(c.分隔条_项目列表) - treeTop) /
                           static_cast<float>(columnHeight);
    }
}

void onSplitter1Moved(EventArgs& args) {
    reportLocation(kSplitter1Code);
    // Reading the switch goes through the host, so the location is reported again afterwards,
    // before anything else is decided.
    const bool on = splitterSwitchOn(kInterfaceGroup);
    reportLocation(kSplitter1Code);
    if (!on) return;
    host::layoutSplitter(rt::ui::handleOf(units::window), 1, args.value);
    reportLocation(kSplitter1Code);
    const MainWindowLayoutControls c;
    rt::ui::repaint(c.超级列表框_模块);
    rt::ui::repaint(c.超级列表框_BUG显示);
}

void onSplitter2Moved(EventArgs& args) {
    if (!splitterSwitchOn(kInterfaceGroup)) return;
    host::layoutSplitter(rt::ui::handleOf(units::window), 2, args.value);
    reportLocation(kSplitter2Code);
    // Moving this splitter changes the room for the content tabs, so they are laid out after the
    // host has moved the panes.
    LayoutContentTabs();
}

// Moves the columns' widths only: the panes' tops and heights are the pane manager's.
void onVerticalSplitterMoved(EventArgs& args) {
    const bool on = splitterSwitchOn(kLayoutGroup);
    reportLocation(kVerticalSplitterCode);
    if (!on) return;
    const MainWindowLayoutControls c;
    const int clientW = rt::ui::clientWidth(units::window);
    int position = args.value;
    // Leaves 200 pixels for the right-hand column: in a client area 1000 wide, a drag to 900
    // becomes 800 and one to -5 becomes 0.
    if (position <= 0) {
        position = 0;
    } else if (position >= clientW - 200) {
        position = clientW - 200;
    }

    placeControl(c.分隔条_纵向, {.left = position});
    placeControl(c.树型框_BUG, {.width = rt::ui::left(c.分隔条_纵向) - rt::ui::left(c.树型框_BUG)});
    // The width is read back from the tree, so the four controls stacked with it match the width
    // it really has.
    const int treeWidth = rt::ui::width(c.树型框_BUG);
    for (ControlRef ref : {c.组合框_BUG, c.标签_列表, c.分隔条_项目列表, c.超级列表框_项目})
        placeControl(ref, {.width = treeWidth});

    const int splitterRight = rightOf(c.分隔条_纵向);
    placeControl(c.标签_模块,
                 {.left = splitterRight + 5, .top = rt::ui::top(c.组合框_BUG), .height = 20});
    // Taking the label's 5 pixel indent off again puts the list against the splitter. With the
    // splitter's right edge at 305 and a client width of 1000, it gets width 687 and ends at 992,
    // 8 short of the edge.
    placeControl(c.超级列表框_模块,
                 {.left = rt::ui::left(c.标签_模块) - 5, .width = clientW - splitterRight - 8});
    const Rect modules = rt::ui::geometry(c.超级列表框_模块);
    placeControl(c.外形框_外形, {.left = clientW - rt::ui::width(c.外形框_外形) - 8});
    placeControl(c.分隔条_横向1, {.left = modules.left, .width = modules.width, .height = 5});
    placeControl(c.标签_BUG, {.left = rt::ui::left(c.标签_模块), .height = 20});
    placeControl(c.超级列表框_BUG显示, {.left = modules.left, .width = modules.width});
    placeControl(c.外形框_外形1,
                 {.left = rt::ui::left(c.外形框_外形), .top = bottomOf(c.超级列表框_BUG显示)});
    // Read only after splitter 1 has been placed, so that splitter 2 takes over its new left edge
    // and width.
    const Rect splitter1 = rt::ui::geometry(c.分隔条_横向1);
    placeControl(c.分隔条_横向2, {.left = splitter1.left, .width = splitter1.width, .height = 5});
    placeControl(c.透明标签1, {.left = rt::ui::left(c.标签_模块)});
    const Rect tests = rt::ui::geometry(c.超级列表框_BUG显示);
    placeControl(c.高级选择夹1, {.left = tests.left, .width = tests.width});
    keepPagerFramesRightOfSplitter(c);

    rt::ui::repaint(c.超级列表框_模块);
    rt::ui::repaint(c.超级列表框_BUG显示);
    rt::ui::repaint(c.高级选择夹1);
    rt::ui::repaint(units::window);
}

}  // namespace

// Unit 0 stands for the window itself, which is what gets resized. Each splitter has a handler of
// its own, so none has to check which one moved.
void BindMainWindowLayoutEvents() {
    const MainWindowLayoutControls c;
    rt::ui::bind(forms::MainWindow, 0, rt::ui::Event::Resized, onResized);
    rt::ui::bind(forms::MainWindow, c.分隔条_项目列表.unit, rt::ui::Event::Moved,
                 onProjectListSplitterMoved);
    rt::ui::bind(forms::MainWindow, c.分隔条_横向1.unit, rt::ui::Event::Moved, onSplitter1Moved);
    rt::ui::bind(forms::MainWindow, c.分隔条_横向2.unit, rt::ui::Event::Moved, onSplitter2Moved);
    rt::ui::bind(forms::MainWindow, c.分隔条_纵向.unit, rt::ui::Event::Moved,
                 onVerticalSplitterMoved);
}

}  // namespace testmanage
