/*
 * Takes a newly created MainWindow to its ready state: OnMainWindowCreated applies the host's
 * skin, hands the panes to the host's pane manager, lays the window out, applies the interface
 * options and then lets the controller fill it. One table of nine pane buttons feeds the pane
 * registration, the skin pictures and the click handlers, so a button's pane and action agree in
 * all three. Colours, picture paths and option texts come from the host; the database handle and
 * the controller come from module state and must be set before the window is created.
 */
#include "records/main_window_created.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/skin_pictures.h"
#include "frame/trace.h"
#include "records/main_window_controller.h"
#include "records/main_window_layout.h"
#include "records/main_window_link_notice.h"
#include "runtime/bytes.h"
#include "runtime/files.h"
#include "runtime/text.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;
using rt::ui::ControlRef;

// ---- pane manager ----

std::string handleList(const std::vector<ControlRef>& controls) {
    // The comma goes before each handle but the first, so handles 12 and 34 give "12,34" and an
    // empty vector gives an empty text.
    std::string text;
    for (const ControlRef& control : controls) {
        if (!text.empty()) text += ',';
        text += std::to_string(rt::ui::handleOf(control));
    }
    return text;
}

// The three panes are listed in the order of PaneButton::pane (1 modules, 2 test records, 3
// content tabs). OnPaneButtonClicked later sends those numbers, so the list and the button table
// have to stay in step.
void registerPanes() {
    std::vector<ControlRef> buttons;
    for (const PaneButton& button : MainWindowPaneButtons())
        buttons.push_back(button.unit);
    // The pane manager keeps the rest of the banner row beside the buttons.
    buttons.push_back(units::标签_小图);
    host::layoutInit(
        rt::ui::handleOf(units::window), handleList({units::分隔条_横向1, units::分隔条_横向2}),
        handleList({units::超级列表框_模块, units::超级列表框_BUG显示, units::高级选择夹1}),
        handleList(buttons));
}

// Keeps the table's order, so the result is the three buttons of one action for panes 1, 2 and 3.
std::vector<ControlRef> paneButtonsOf(PaneAction action) {
    std::vector<ControlRef> refs;
    for (const PaneButton& button : MainWindowPaneButtons()) {
        if (button.action == action) refs.push_back(button.unit);
    }
    return refs;
}

// ---- skin ----

// The skin names picture files; an empty path or an unreadable file is no picture.
rt::Bytes pictureFile(const std::string& path) {
    if (path.empty()) return {};
    return rt::files::readAll(path).value_or(rt::Bytes());
}

// Units that take the host's background colour; the window itself gets it separately. The query
// box, the combos, the tree and the lists are not here and keep their own backgrounds.
constexpr ControlRef kBackgroundUnits[] = {
    units::工具条_BUG处理, units::分组框,       units::选择框1,         units::标签_BUG,
    units::标签4,          units::标签_模块,    units::标签_列表,       units::标签1,
    units::标签2,          units::标签3,        units::标签5,           units::标签9,
    units::标签10,         units::标签_行,      units::标签_行1,        units::标签_页,
    units::标签_页1,       units::页数1,        units::页数2,           units::页数3,
    units::页数4,          units::当前,         units::当前1,           units::分隔条_纵向,
    units::分隔条_横向1,   units::分隔条_横向2, units::分隔条_项目列表, units::状态条_提示信息,
    units::高级选择夹1,    units::外形框_外形,  units::外形框_外形1,
};

// Names without a suffix belong to the module pager, those ending in 1 to the test-record pager.
// These buttons take the background through colour slots 0 to 2, which is why they are not in the
// list above.
constexpr ControlRef kPagerButtons[] = {
    units::超级按钮_首页,  units::超级按钮_尾页,  units::超级按钮_上页,  units::超级按钮_下页,
    units::超级按钮_首页1, units::超级按钮_尾页1, units::超级按钮_上页1, units::超级按钮_下页1,
};

// One skin picture and the buttons that get it. `kind` and `buttons` name the same action in two
// enumerations: the host's finds the picture's path, ours finds the buttons. A row that paired
// them differently would put one action's picture on another's buttons.
struct PanePictureCall {
    host::PaneButton kind;
    host::PaneButtonState state;
    PaneAction buttons;
};

// The skin's order of calls, which the location reports follow.
constexpr PanePictureCall kPanePictureCalls[] = {
    {host::PaneButton::Minimise, host::PaneButtonState::Normal, PaneAction::Minimise},
    {host::PaneButton::Minimise, host::PaneButtonState::Hot, PaneAction::Minimise},
    {host::PaneButton::Minimise, host::PaneButtonState::Disabled, PaneAction::Minimise},
    {host::PaneButton::Maximise, host::PaneButtonState::Normal, PaneAction::Maximise},
    {host::PaneButton::Maximise, host::PaneButtonState::Hot, PaneAction::Maximise},
    {host::PaneButton::Maximise, host::PaneButtonState::Disabled, PaneAction::Maximise},
    {host::PaneButton::Restore, host::PaneButtonState::Normal, PaneAction::Restore},
    {host::PaneButton::Restore, host::PaneButtonState::Hot, PaneAction::Restore},
    {host::PaneButton::Restore, host::PaneButtonState::Disabled, PaneAction::Restore},
    {host::PaneButton::Restore, host::PaneButtonState::Pressed, PaneAction::Restore},
    {host::PaneButton::Maximise, host::PaneButtonState::Pressed, PaneAction::Maximise},
    {host::PaneButton::Minimise, host::PaneButtonState::Pressed, PaneAction::Minimise},
};

// Graphic buttons number their states normal, hot, disabled, pressed.
int statePictureSlot(host::PaneButtonState state) {
    // The host's state is mapped case by case, so the slots do not depend on how its enumeration
    // is numbered. A value outside the four falls through to slot 0, the normal picture.
    switch (state) {
        case host::PaneButtonState::Normal:
            return 0;
        case host::PaneButtonState::Hot:
            return 1;
        case host::PaneButtonState::Disabled:
            return 2;
        case host::PaneButtonState::Pressed:
            return 3;
    }
    return 0;
}

// ---- interface options ----

// Trimmed; empty takes the default; otherwise the leading number cut toward zero.
int readOption(std::int32_t connection, std::string_view key, int fallback) {
    // With a default of 60, a blank text gives 60, "45.9" gives 45 and "-3.7" gives -3. Only blank
    // text takes the default; any other text goes through toNumber.
    const std::string value = rt::text::trim(host::config(connection, key, "009"));
    if (value.empty()) return fallback;
    const double number = std::trunc(rt::text::toNumber(value));
    // Sizes far outside what a screen holds are still sizes; keep the conversion defined.
    if (!(number > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // Both range tests are negated comparisons. NaN compares false with everything, so it already
    // leaves at the first test and never reaches the cast, which would be undefined for it. A
    // value such as 5e9 leaves here as the largest int.
    if (!(number < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(number);
}

void setVisible(const std::array<ControlRef, 3>& buttons, bool visible) {
    for (const ControlRef& button : buttons)
        rt::ui::setVisible(button, visible);
}

}  // namespace

// The table is built on the first call and lives to the end of the program, so the returned
// reference stays valid for callers that keep it.
const std::array<PaneButton, 9>& MainWindowPaneButtons() {
    static const std::array<PaneButton, 9> buttons = {{
        {units::图形按钮_最小化1, 1, PaneAction::Minimise},
        {units::图形按钮_恢复1, 1, PaneAction::Restore},
        {units::图形按钮_最大化1, 1, PaneAction::Maximise},
        {units::图形按钮_最小化2, 2, PaneAction::Minimise},
        {units::图形按钮_恢复2, 2, PaneAction::Restore},
        {units::图形按钮_最大化2, 2, PaneAction::Maximise},
        {units::图形按钮_最小化3, 3, PaneAction::Minimise},
        {units::图形按钮_恢复3, 3, PaneAction::Restore},
        {units::图形按钮_最大化3, 3, PaneAction::Maximise},
    }};
    return buttons;
}

// The braces fill the struct by position, and its members are all ControlRef or arrays of three.
// Two entries swapped here would still compile and send an option to the wrong control, so the
// order must follow InterfaceOptionControls.
InterfaceOptionControls MainWindowOptionControls() {
    return {units::图片框1,
            units::工具条_BUG处理,
            units::分组框,
            units::树型框_BUG,
            units::组合框_BUG,
            {units::图形按钮_最小化1, units::图形按钮_最小化2, units::图形按钮_最小化3},
            {units::图形按钮_恢复1, units::图形按钮_恢复2, units::图形按钮_恢复3},
            {units::图形按钮_最大化1, units::图形按钮_最大化2, units::图形按钮_最大化3}};
}

// All eleven options are read before the first control changes. A banner, toolbar, query group or
// tree that is switched off gets size 0 and is not made invisible: the layout stacks controls on
// each other's edges, so a zero size closes the gap at the next resize. The pane buttons, which
// the layout does not place, are really shown or hidden.
void ApplyInterfaceOptions(std::int32_t connection, const InterfaceOptionControls& controls) {
    if (connection == 0) {
        rt::ui::messageBox("错误", "句柄传递错误", rt::ui::MessageButtons::Ok,
                           rt::ui::MessageIcon::Error);
        return;
    }
    const int bannerShown = readOption(connection, "界面图片是否存在", 1);
    const int bannerHeight = readOption(connection, "界面图片存在高度", 60);
    const int toolbarListStyle = readOption(connection, "工具条列表方式", 1);
    const int toolbarHeight = readOption(connection, "工具条高度", 55);
    const int toolbarShown = readOption(connection, "工具条是否存在", 1);
    const int queryGroupShown = readOption(connection, "查询分组框是否存在", 1);
    const int minimiseShown = readOption(connection, "是否显示最小化", 1);
    const int restoreShown = readOption(connection, "是否显示恢复", 1);
    const int maximiseShown = readOption(connection, "是否显示最大化", 1);
    const int treeShown = readOption(connection, "树型框是否存在", 1);
    const int treeWidth = readOption(connection, "树型框存在宽度", 180);

    // The tree counts as shown only at exactly 1, while the other visibility switches accept any
    // value but 0: a 2 keeps the banner but gives this column width 0. At the default of 180 the
    // tree, whose left is 8, ends at 188, and the next relayout puts the vertical splitter there.
    const int columnWidth = treeShown == 1 ? treeWidth : 0;
    rt::ui::setWidth(controls.groupingCombo, columnWidth);
    rt::ui::setWidth(controls.tree, columnWidth);
    rt::ui::setHeight(controls.banner, bannerShown != 0 ? bannerHeight : 0);
    rt::ui::toolbarSetListStyle(controls.toolbar, toolbarListStyle == 1);
    rt::ui::setHeight(controls.toolbar, toolbarShown != 0 ? toolbarHeight : 0);
    // The query group has no height option of its own; when shown it is 46 high.
    rt::ui::setHeight(controls.queryGroup, queryGroupShown != 0 ? 46 : 0);
    setVisible(controls.minimiseButtons, minimiseShown != 0);
    setVisible(controls.restoreButtons, restoreShown != 0);
    setVisible(controls.maximiseButtons, maximiseShown != 0);
}

// Safe to call only once the units exist, since it sets colours and pictures on them directly.
// Unreadable picture files do not stop it: they arrive as empty bytes and the remaining units are
// still done.
void ApplyMainWindowSkin() {
    constexpr const char* kCode = "001_041_2003_002";
    reportLocation(kCode);
    rt::ui::setPicture(units::图片框1, pictureFile(host::bannerPicturePath()));
    reportLocation(kCode);

    const rt::ui::Color background = host::backgroundColor();
    rt::ui::setBackground(units::window, background);
    for (const ControlRef& control : kBackgroundUnits)
        rt::ui::setBackground(control, background);
    for (const ControlRef& button : kPagerButtons) {
        for (int slot = 0; slot < 3; ++slot)
            rt::ui::setColorSlot(button, slot, background);
    }

    const rt::ui::Color border = host::borderColor();
    rt::ui::setFrameColor(units::分组框, border);
    rt::ui::setFrameColor(units::高级选择夹1, border, 0);
    rt::ui::setFrameColor(units::高级选择夹1, border, 1);
    reportLocation(kCode);
    rt::ui::setFrameColor(units::高级选择夹1, host::borderColor(), 1);
    reportLocation(kCode);

    constexpr std::size_t kCalls = std::size(kPanePictureCalls);
    for (std::size_t i = 0; i < kCalls; ++i) {
        const PanePictureCall& call = kPanePictureCalls[i];
        // Read once for each row and set on three buttons, so twelve reads serve 36 state
        // pictures.
        const rt::Bytes picture = pictureFile(host::paneButtonPicturePath(call.kind, call.state));
        for (const ControlRef& button : paneButtonsOf(call.buttons)) {
            rt::ui::setStatePicture(button, statePictureSlot(call.state), picture);
        }
        // Reports stand between the pictures, so twelve rows give eleven reports.
        if (i + 1 < kCalls) reportLocation(kCode);
    }

    ApplySuperButtonPictures(forms::MainWindow, units::超级按钮_筛选, 39, 40, 41);
    ApplySuperButtonPictures(forms::MainWindow, units::超级按钮_查询, 36, 37, 38);
    // Our toolbar shows a new picture group at once; nothing needs handing back to it.
    rt::ui::toolbarSetPictureGroup(units::工具条_BUG处理,
                                   pictureFile(host::toolbarPictureGroupPath()));
}

// g_dbHandle has to be set by now: the layout, the options and InitMainWindow read through it, and
// with 0 ApplyInterfaceOptions ends in its error box.
void OnMainWindowCreated(rt::ui::EventArgs& /*args*/) {
    constexpr const char* kCode = "001_041_2003_001";
    reportLocation(kCode);
    ApplyMainWindowSkin();
    reportLocation(kCode);
    registerPanes();
    reportLocation(kCode);
    LayoutMainWindow(g_dbHandle, MainWindowLayoutControls{});
    reportLocation(kCode);
    // The options resize after the first layout; the next resize places what follows from them.
    ApplyInterfaceOptions(g_dbHandle, MainWindowOptionControls());
    reportLocation(kCode);

    rt::ui::tabSetIndex(units::高级选择夹1, 0);
    rt::ui::editorSetItemText(units::办公组件_BUG内容, 1, "测试内容");
    // Without a controller the window still opens, laid out and skinned, but with no captions,
    // filter items or tree. InitMainWindow comes after the layout and ends by building the tree.
    if (g_mainWindowController) g_mainWindowController->InitMainWindow();
    reportLocation(kCode);
    // Starts after InitMainWindow because that clears the status bar and builds its panels anew,
    // and the link notice appears in that bar. The destroying handler stops the watch.
    WatchDatabaseLink();
    rt::ui::setFocus(units::编辑框_查询);
}

// The cast sends PaneAction's own numbers to the pane manager: maximise on the test-record list
// sends pane 2, action 2. Renumbering the enumeration would change what is sent.
void OnPaneButtonClicked(const PaneButton& button) {
    host::layoutPane(rt::ui::handleOf(units::window), button.pane, static_cast<int>(button.action));
}

}  // namespace testmanage
