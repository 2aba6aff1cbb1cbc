// PrintSettingsWindow on a real list view and a real settings file: what a fresh window shows,
// the checks of 打印预览 in their order with their page and focus, the 22 saved values and the
// ID = 0 path, the colour and statistics choices, and the PrintOptions handed to the engine.
#include <gtest/gtest.h>

#include <QFont>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include "print_settings_fixture.h"
#include "printing/print_preview_start.h"
#include "printing/print_settings_store.h"
#include "runtime/settings.h"
#include "runtime/ui/bars.h"

namespace {

using printing_fixture::checkListStates;
using printing_fixture::checkListTexts;
using printing_fixture::kCaptions;
using printing_fixture::kList;
using printing_fixture::kSettingsWindow;
using printing_fixture::messageTexts;
using printing_fixture::userClick;
using rt::ui::ControlRef;
using testmanage::PrintSettingKey;
namespace units = testmanage::forms::print_settings_window;

// The fallback text tells a key that was never written from one stored as empty or as 0.
std::string stored(const char* name) {
    return rt::settings::read(PrintSettingKey(name), "<missing>");
}

// The order here and in kColumnPickers fixes the meaning of the six flags that enabledPickers
// returns, so reordering either array changes what the expected vectors say.
const ControlRef kRowPickers[] = {units::标题颜色, units::奇行色, units::偶行色};
const ControlRef kColumnPickers[] = {units::标题颜色1, units::奇列色, units::偶列色};

// Three row flags come first, then three column flags: {true, true, true, false, false, false}
// means the row colours can be chosen and the column colours can't.
std::vector<bool> enabledPickers() {
    std::vector<bool> enabled;
    for (const ControlRef picker : kRowPickers)
        enabled.push_back(rt::ui::isEnabled(picker));
    for (const ControlRef picker : kColumnPickers)
        enabled.push_back(rt::ui::isEnabled(picker));
    return enabled;
}

// The four colour check boxes in the order 默认色, 自配色, 自定义行, 自定义列.
std::vector<bool> colourChecks() {
    return {rt::ui::isChecked(units::默认色), rt::ui::isChecked(units::自配色),
            rt::ui::isChecked(units::自定义行), rt::ui::isChecked(units::自定义列)};
}

// Adds nothing to the fixture; it gives the plain tests a suite name of their own beside the
// parameterised PrintingPreviewChecks.
class PrintingSettingsWindow : public printing_fixture::PrintSettingsTest {};

TEST_F(PrintingSettingsWindow, AFreshWindowListsTheColumnsAndStartsPlain) {
    // A leftover name and formula pair, planted so that the empty g_formulaColumns below proves
    // that opening the window clears it.
    testmanage::g_formulaColumns = {"旧列", "1"};
    reopen();
    EXPECT_EQ(rt::ui::text(units::window), "打印预览设置");
    EXPECT_EQ(checkListTexts(units::显示列表框), kCaptions);
    EXPECT_EQ(checkListStates(units::显示列表框), std::vector<bool>(4, false));
    EXPECT_EQ(rt::ui::checkListCount(units::统计列表框), 0);
    EXPECT_TRUE(testmanage::g_formulaColumns.empty());
    EXPECT_EQ(testmanage::g_printList, kList);
    for (const ControlRef box : {units::标题, units::页眉, units::页脚, units::备注, units::行数})
        EXPECT_EQ(rt::ui::text(box), "");
    EXPECT_EQ(rt::ui::text(units::字体大小), "30");
    // No paper is chosen although the box has nine entries: -1 is the index of an empty selection,
    // and it also reaches the options as paperIndex.
    EXPECT_EQ(rt::ui::comboIndex(units::纸张), -1);
    EXPECT_EQ(rt::ui::comboCount(units::纸张), 9);
    EXPECT_EQ(rt::ui::comboIndex(units::页号位置), -1);
    EXPECT_FALSE(rt::ui::isChecked(units::纸张方向0));
    EXPECT_FALSE(rt::ui::isChecked(units::纸张方向1));
    EXPECT_TRUE(rt::ui::isChecked(units::线型1));
    EXPECT_TRUE(rt::ui::isChecked(units::不打合计));
    EXPECT_FALSE(rt::ui::isChecked(units::保存配置));
    for (const ControlRef ref : {units::统计列表框, units::统计列全选, units::统计行保留位数})
        EXPECT_FALSE(rt::ui::isEnabled(ref));
    EXPECT_EQ(enabledPickers(), std::vector<bool>(6, false));
    EXPECT_EQ(rt::ui::colorValue(units::偶列色), 0xffffff);
    EXPECT_TRUE(rt::ui::hasFocus(units::标题));
}

// Settings are saved first, so there is something that could be restored. With a window titled
// 打印预览 loaded, the opening must then leave the column list empty, the paper unchosen and the
// existing formula columns in place.
TEST_F(PrintingSettingsWindow, OverAPrintPreviewNothingIsFilledOrRestored) {
    rt::ui::setChecked(units::保存配置, true);
    rt::ui::comboSetIndex(units::纸张, 4);
    tickColumns({0});
    // Called directly, this saves the settings but neither starts the engine nor closes the
    // window, which is why the window is unloaded by hand next.
    ASSERT_TRUE(testmanage::CheckAndCollectPrintOptions());
    testmanage::g_formulaColumns = {"金额", "1"};
    rt::ui::unload(kSettingsWindow);
    testsupport::LoadedWindow preview(
        testsupport::windowDef(7302, "Preview", "打印预览", {0, 0, 200, 100}, {}));
    ASSERT_TRUE(preview.loaded());
    open();
    EXPECT_EQ(rt::ui::checkListCount(units::显示列表框), 0);
    EXPECT_EQ(rt::ui::comboIndex(units::纸张), -1);
    // One formula column takes two strings, its name and its formula, so a size of 2 means the
    // pair survived, unlike in a fresh opening.
    EXPECT_EQ(testmanage::g_formulaColumns.size(), 2U);
}

// One row of the table: the four texts typed in, two switches for what gets ticked, and the
// message, page and focus expected. The rows are filled by position, so a new field in the middle
// would shift the later values.
struct CheckCase {
    std::string name;
    std::string statisticsDecimals;
    std::string formulaDecimals;
    std::string header;
    std::string footer;
    bool tickColumn = true;
    // Leaves the statistics list unticked while statistics are on, which is what leads to
    // kNoStatistics.
    bool statisticsWithoutColumn = false;
    // Expected: empty text when the options are collected.
    std::string title;
    std::string text;
    // The tab page the failed check must bring forward. Passing rows give 0, which then just picks
    // the starting page, since the test returns before comparing it.
    int page = -1;
    // A unit of 0 means that the row makes no claim about the focus, as in the two rows about
    // missing columns.
    ControlRef focus;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name; without it a
    // failure would show the struct as raw bytes.
    friend void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }
};

constexpr const char* kStatisticsRange = "统计行保留位数的设置范围为-3到3之间！";
constexpr const char* kFormulaRange = "新增列保留位数的设置范围为-3到3之间！";
constexpr const char* kHeaderParts = "页眉中设置的“|”不能多于3个！";
constexpr const char* kFooterParts = "页脚中设置的“|”不能多于3个！";
constexpr const char* kNoColumn = "没有选择要进行打印的列！";
constexpr const char* kNoStatistics = "没有选择要进行统计的列！";

class PrintingPreviewChecks : public printing_fixture::PrintSettingsTest,
                              public ::testing::WithParamInterface<CheckCase> {};

// Sets up the window from the row, runs the checks once, and expects either options without a
// message or exactly one message with no options. A single message is what proves that the checks
// stop at the first fault.
TEST_P(PrintingPreviewChecks, StopAtTheFirstFaultWithItsPageAndFocus) {
    const CheckCase& c = GetParam();
    // Statistics on, so that its decimals box can take the focus.
    userClick("打统计");
    if (c.tickColumn) tickColumns({1});
    // Turning to page 2 refills the statistics list from the ticked columns, so the column has to
    // be ticked before this and the statistics entry after it.
    printing_fixture::userShowPage(2);
    // With no printed column ticked the list is empty and there is no entry 0 to tick, hence the
    // count check.
    if (!c.statisticsWithoutColumn && rt::ui::checkListCount(units::统计列表框) > 0)
        rt::ui::checkListSetChecked(units::统计列表框, 0, true);
    rt::ui::setText(units::统计行保留位数, c.statisticsDecimals);
    rt::ui::setText(units::新增列保留位数, c.formulaDecimals);
    rt::ui::setText(units::页眉, c.header);
    rt::ui::setText(units::页脚, c.footer);
    // Starts on a page other than the expected one, so the later tab check can't pass by chance: a
    // row expecting page 0 starts on 1, one expecting 1 or 2 starts on 0.
    rt::ui::tabSetIndex(units::选择夹1, c.page == 0 ? 1 : 0);
    const std::optional<testmanage::PrintOptions> options =
        testmanage::CheckAndCollectPrintOptions();
    const auto shown = rt::ui::shownMessages();
    if (c.text.empty()) {
        EXPECT_TRUE(options.has_value());
        EXPECT_TRUE(shown.empty());
        return;
    }
    EXPECT_FALSE(options.has_value());
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].title, c.title);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(rt::ui::tabIndex(units::选择夹1), c.page);
    if (c.focus.unit != 0) {
        EXPECT_TRUE(rt::ui::hasFocus(c.focus));
    }
}

// StatisticsBeforeFormula breaks four rules at once and must report the first, which fixes the
// order. Header and footer are judged by parts: a|b|c|d has three bars and four parts and is
// refused, while two bars alone make three empty parts and pass. The limits -3 and 3 are
// themselves allowed, 3.00000001 still counts as 3, and text that is no number counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingPreviewChecks,
    ::testing::Values(
        CheckCase{"StatisticsDecimalsFour", "4", "", "", "", true, false, "提示", kStatisticsRange,
                  2, units::统计行保留位数},
        CheckCase{"StatisticsDecimalsBelow", "-3.5", "", "", "", true, false, "提示",
                  kStatisticsRange, 2, units::统计行保留位数},
        CheckCase{"FormulaDecimalsFour", "", "4", "", "", true, false, "提示", kFormulaRange, 1,
                  units::新增列保留位数},
        CheckCase{"StatisticsBeforeFormula", "9", "9", "a|b|c|d", "", false, false, "提示",
                  kStatisticsRange, 2, units::统计行保留位数},
        CheckCase{"FourHeaderParts", "", "", "a|b|c|d", "", true, false, "提示", kHeaderParts, 0,
                  units::页眉},
        CheckCase{"HeaderBeforeFooter", "", "", "||||", "|||", true, false, "提示", kHeaderParts, 0,
                  units::页眉},
        CheckCase{"FourFooterParts", "", "", "", "|||", true, false, "提示", kFooterParts, 0,
                  units::页脚},
        CheckCase{"NoPrintedColumn", "", "", "", "", false, false, "错误", kNoColumn, 1, {}},
        CheckCase{
            "StatisticsWithoutColumn", "", "", "", "", true, true, "错误", kNoStatistics, 2, {}},
        CheckCase{"ThreeHeaderPartsPass", "", "", "a|b|c", "x|y", true, false, "", "", 0, {}},
        CheckCase{"TwoBarsAlonePass", "", "", "||", "||", true, false, "", "", 0, {}},
        CheckCase{"DecimalsAtTheLimitsPass", "3", "-3", "", "", true, false, "", "", 0, {}},
        CheckCase{"WithinTolerancePasses",
                  "3.00000001",
                  "-3.00000001",
                  "",
                  "",
                  true,
                  false,
                  "",
                  "",
                  0,
                  {}},
        CheckCase{"NoNumberPassesAsZero", "三位", "abc", "", "", true, false, "", "", 0, {}}));

// Saving comes before the check for printed columns: the store already holds ID 1 and the title
// when the message appears, and the window stays open on page 1 for the user to tick a column.
TEST_F(PrintingSettingsWindow, SavingWithNoColumnSavesAndThenSaysSo) {
    rt::ui::setChecked(units::保存配置, true);
    rt::ui::setText(units::标题, "月报");
    userClick("打印预览");
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kNoColumn});
    EXPECT_EQ(stored("ID"), "1");
    EXPECT_EQ(stored("标题"), "月报");
    EXPECT_EQ(rt::ui::tabIndex(units::选择夹1), 1);
    EXPECT_TRUE(rt::ui::isLoaded(kSettingsWindow));
}

TEST_F(PrintingSettingsWindow, TheTwentyTwoValuesSurviveAReopening) {
    rt::ui::setText(units::标题, "测试报告");
    rt::ui::setText(units::页眉, "左|中|右");
    rt::ui::setText(units::页脚, "第一|第二");
    rt::ui::setText(units::备注, "备注\n两行");
    rt::ui::comboSetIndex(units::页号位置, 5);
    rt::ui::comboSetIndex(units::纸张, 2);
    rt::ui::setText(units::字体大小, "33");
    rt::ui::setText(units::行数, "40");
    rt::ui::setChecked(units::序号, true);
    rt::ui::setChecked(units::纸张方向0, true);
    // A real click and not setChecked, because the click handler is what enables the row pickers
    // and clears the other colour choices.
    userClick("自定义行");
    // Six different values, so that two swapped pickers would show. The store keeps them as
    // decimal text: 0x00ff00 is written as 65280 and 0x123456 as 1193046.
    const rt::ui::Color colours[] = {0x0000ff, 0x00ff00, 0xff0000, 0x123456, 0x654321, 0x0a0b0c};
    const ControlRef pickers[] = {units::标题颜色,  units::奇行色, units::偶行色,
                                  units::标题颜色1, units::奇列色, units::偶列色};
    for (int i = 0; i < 6; ++i)
        rt::ui::setColorValue(pickers[i], colours[i]);
    rt::ui::setChecked(units::保存配置, true);
    tickColumns({0});
    userClick("打印预览");
    // ReportGridWindow is not registered in this suite: the engine stops at its template and
    // closes the settings window.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"找不到打印表格模板！"});
    EXPECT_FALSE(rt::ui::isLoaded(kSettingsWindow));

    // Some keys differ from the names of their controls: the box 行数 is stored as 每页行数 and 序号 as
    // 增加序号. Check boxes are stored as 真 or 假, and the paper direction as the number of the chosen
    // radio.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"ID", "1"},           {"标题", "测试报告"},   {"页眉", "左|中|右"},
        {"页脚", "第一|第二"}, {"备注", "备注\n两行"}, {"页号位置", "5"},
        {"纸张", "2"},         {"字体大小", "33"},     {"每页行数", "40"},
        {"增加序号", "真"},    {"居中打印", "假"},     {"纸张方向", "0"},
        {"默认色", "假"},      {"自配色", "假"},       {"自定义行", "真"},
        {"自定义列", "假"},    {"行标", "255"},        {"奇行", "65280"},
        {"偶行", "16711680"},  {"列标", "1193046"},    {"奇列", "6636321"},
        {"偶列", "658188"},
    };
    // Guards the table itself: a row dropped by mistake would otherwise just go unchecked.
    ASSERT_EQ(expected.size(), 22U);
    for (const auto& [name, value] : expected)
        EXPECT_EQ(stored(name), value) << name;

    // The fixture opens the window with four empty texts, and these overwrite the restored title,
    // header, footer and remark. The other values come back from the store.
    reopen();
    for (const ControlRef box : {units::标题, units::页眉, units::页脚, units::备注})
        EXPECT_EQ(rt::ui::text(box), "") << "the callers' empty texts win";
    EXPECT_EQ(rt::ui::comboIndex(units::页号位置), 5);
    EXPECT_EQ(rt::ui::comboIndex(units::纸张), 2);
    EXPECT_EQ(rt::ui::text(units::字体大小), "33");
    EXPECT_EQ(rt::ui::text(units::行数), "40");
    EXPECT_TRUE(rt::ui::isChecked(units::序号));
    EXPECT_TRUE(rt::ui::isChecked(units::纸张方向0));
    EXPECT_FALSE(rt::ui::isChecked(units::纸张方向1));
    EXPECT_FALSE(rt::ui::isChecked(units::居中打印));
    EXPECT_EQ(colourChecks(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(enabledPickers(), (std::vector<bool>{true, true, true, false, false, false}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(rt::ui::colorValue(pickers[i]), colours[i]) << i;
    // What the store holds goes into the four boxes too, before the callers' texts replace it.
    EXPECT_TRUE(testmanage::RestorePrintSettings());
    EXPECT_EQ(rt::ui::text(units::备注), "备注\n两行");
}

// ID works as the switch for restoring. The first preview saves with ID 1 and the next opening
// shows paper 3; the second runs with 保存配置 unticked and writes ID 0, so the third opening falls
// back to no paper and size 30.
TEST_F(PrintingSettingsWindow, APreviewWithoutSavingMakesTheNextOpeningRestoreNothing) {
    rt::ui::setChecked(units::保存配置, true);
    rt::ui::comboSetIndex(units::纸张, 3);
    rt::ui::setText(units::字体大小, "12");
    userClick("默认色");
    // Without a ticked column the call would return no options and the assertion below would fail.
    tickColumns({0});
    ASSERT_TRUE(testmanage::CheckAndCollectPrintOptions());
    reopen();
    EXPECT_EQ(rt::ui::comboIndex(units::纸张), 3);
    EXPECT_TRUE(rt::ui::isChecked(units::默认色));

    tickColumns({0});
    // The save box itself is not restored, so a user who wants to keep the settings has to tick it
    // again in each opening.
    ASSERT_FALSE(rt::ui::isChecked(units::保存配置));
    ASSERT_TRUE(testmanage::CheckAndCollectPrintOptions());
    EXPECT_EQ(stored("ID"), "0");
    EXPECT_EQ(stored("纸张"), "3") << "the old values stay in the store";
    reopen();
    EXPECT_EQ(rt::ui::comboIndex(units::纸张), -1);
    EXPECT_EQ(rt::ui::text(units::字体大小), "30");
    EXPECT_FALSE(rt::ui::isChecked(units::默认色));
}

// The steps share one window, so each starts from the state the previous one left, and their order
// matters. Clicking a box that is already ticked unticks it, as the last two steps show: the row
// pickers come on and go off again.
TEST_F(PrintingSettingsWindow, TheColourChoicesStayExclusive) {
    struct Step {
        const char* click;
        std::vector<bool> checks;   // 默认色, 自配色, 自定义行, 自定义列
        std::vector<bool> pickers;  // three row pickers, three column pickers
    };
    const std::vector<Step> steps = {
        {"自定义行", {false, false, true, false}, {true, true, true, false, false, false}},
        {"自定义列", {false, false, false, true}, {false, false, false, true, true, true}},
        {"默认色", {true, false, false, false}, {false, false, false, false, false, false}},
        {"自定义列", {false, false, false, true}, {false, false, false, true, true, true}},
        {"自配色", {false, true, false, false}, {false, false, false, false, false, false}},
        // Unchecking 自配色 changes nothing else.
        {"自配色", {false, false, false, false}, {false, false, false, false, false, false}},
        {"自定义行", {false, false, true, false}, {true, true, true, false, false, false}},
        {"自定义行", {false, false, false, false}, {false, false, false, false, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click);
        userClick(step.click);
        EXPECT_EQ(colourChecks(), step.checks);
        // The pickers follow the two custom choices: 自定义行 enables the row three, 自定义列 the column
        // three, and 默认色 and 自配色 leave all six disabled.
        EXPECT_EQ(enabledPickers(), step.pickers);
    }
}

TEST_F(PrintingSettingsWindow, TheStatisticsChoiceAndTheSelectAllBoxes) {
    userClick("打印列全选");
    EXPECT_EQ(checkListStates(units::显示列表框), std::vector<bool>(4, true));
    // The statistics list is filled by the click itself, without a turn to page 2.
    EXPECT_EQ(checkListTexts(units::统计列表框), kCaptions);

    userClick("打统计");
    for (const ControlRef ref : {units::统计列表框, units::统计列全选, units::统计行保留位数})
        EXPECT_TRUE(rt::ui::isEnabled(ref));
    userClick("统计列全选");
    EXPECT_EQ(checkListStates(units::统计列表框), std::vector<bool>(4, true));
    userClick("打合计");
    for (const ControlRef ref : {units::统计列表框, units::统计列全选, units::统计行保留位数})
        EXPECT_FALSE(rt::ui::isEnabled(ref));
    EXPECT_EQ(rt::ui::checkListCount(units::统计列表框), 4) << "contents kept";

    // Page 2 refills with the ticked captions and the formula columns, all ticked under 全选.
    rt::ui::checkListSetChecked(units::显示列表框, 0, false);
    // The statistics list should now lose 编号, which was just unticked, and gain 金额 after the
    // remaining captions; it still has four entries, so the texts are compared and not just the
    // count.
    ASSERT_TRUE(addColumn("金额", "[单价]*[数量]"));
    printing_fixture::userShowPage(2);
    EXPECT_EQ(checkListTexts(units::统计列表框),
              (std::vector<std::string>{"测试项目", "单价", "数量", "金额"}));
    EXPECT_EQ(checkListStates(units::统计列表框), std::vector<bool>(4, true));

    // The second click unticks the select-all box. It clears the column ticks and empties the
    // statistics list, the formula column 金额 included.
    userClick("打印列全选");
    EXPECT_EQ(checkListStates(units::显示列表框), std::vector<bool>(4, false));
    EXPECT_EQ(rt::ui::checkListCount(units::统计列表框), 0);
}

// Types values that need converting, then checks the options field by field. An empty size box
// makes the body size come from the list's own font, which is why that font is set to a known 9
// points first.
TEST_F(PrintingSettingsWindow, TheOptionsGatherWhatTheWindowShows) {
    auto* listWidget = testsupport::widgetNamed<QWidget>("打印列表框");
    ASSERT_NE(listWidget, nullptr);
    QFont font = listWidget->font();
    font.setPointSize(9);
    listWidget->setFont(font);

    rt::ui::setText(units::标题, "标题");
    // The trailing bar counts: the text splits into 甲, 乙 and an empty third part. The footer stays
    // empty and gives no parts at all.
    rt::ui::setText(units::页眉, "甲|乙|");
    rt::ui::setText(units::字体大小, "");
    rt::ui::setText(units::行数, "25.9");
    // Decimals are cut toward zero, so -2.7 becomes -2 and not -3, just as 25.9 rows become 25.
    rt::ui::setText(units::新增列保留位数, "-2.7");
    rt::ui::setText(units::备注, "说明");
    rt::ui::setChecked(units::居中打印, true);
    userClick("线型3");
    userClick("自配色");
    userClick("打统计");
    // Ticked in reverse on purpose: the printed columns must come out in list order, as 1 and 3.
    tickColumns({3, 1});
    ASSERT_TRUE(addColumn("金额", "[单价]*[数量]"));
    printing_fixture::userShowPage(2);
    // The list now holds 测试项目, 数量 and 金额, so index 1 is 数量, the caption expected in the
    // statistics.
    rt::ui::checkListSetChecked(units::统计列表框, 1, true);
    // The answer must be queued before the click, because the click opens the font dialog that
    // takes it. Its size of 20 comes out as a titleSize of 66.
    rt::ui::queueFontAnswer(rt::ui::FontChoice{"黑体", 20, true, false, false, false, 0x0000ff});
    userClick("字体");

    const auto options = testmanage::CheckAndCollectPrintOptions();
    ASSERT_TRUE(options.has_value()) << (messageTexts().empty() ? "" : messageTexts()[0]);
    EXPECT_EQ(options->printList, kList);
    EXPECT_EQ(options->titleText, "标题");
    EXPECT_EQ(options->titleFaceName, "黑体");
    EXPECT_EQ(options->titleSize, 66);
    EXPECT_TRUE(options->titleBold);
    EXPECT_EQ(options->titleColour, 0x0000ff);
    EXPECT_EQ(options->headerParts, (std::vector<std::string>{"甲", "乙", ""}));
    EXPECT_TRUE(options->footerParts.empty());
    EXPECT_EQ(options->printedColumns, (std::vector<int>{1, 3}));
    EXPECT_EQ(options->rowsPerPage, 25);
    EXPECT_EQ(options->lineType, 3);
    EXPECT_EQ(options->paperIndex, -1);
    EXPECT_EQ(options->orientation, 1) << "neither radio checked";
    EXPECT_EQ(options->bodyFontSize, 29) << "9 points of the list's font";
    EXPECT_EQ(options->statistics, (std::vector<std::string>{"二", "数量"}));
    EXPECT_EQ(options->formulaDecimals, -2);
    EXPECT_EQ(options->pageNumberPosition, -1);
    // Each colour is packed with its first component in the lowest byte, the second times 256 and
    // the third times 65536, so 222, 223 and 206 make one number.
    EXPECT_EQ(options->colourScheme, (testmanage::ColourScheme{1, 222 + 256 * 223 + 65536 * 206,
                                                               239 + 256 * 239 + 65536 * 222, 0}));
    EXPECT_EQ(options->remarkText, "说明");
    // The options point at the global list and hold no copy, so later changes to g_formulaColumns
    // show through them.
    EXPECT_EQ(options->formulaColumns, &testmanage::g_formulaColumns);
    EXPECT_TRUE(options->centred);
}

// Converting a double that doesn't fit into an int is undefined in C++, so the limits must apply
// first. Rows stay within 0 to 100000 and the font size within 1 to 1000: -5 gives 0 rows and size
// 1, and 1e400, too large even for a double, still gives 100000 rows.
TEST_F(PrintingSettingsWindow, TypedNumbersAreClampedBeforeTheyBecomeInts) {
    struct Case {
        const char* rows;
        const char* fontSize;
        int rowsPerPage;
        int bodyFontSize;
    };
    const Case cases[] = {
        {"1e300", "1e300", 100000, 1000},
        {"-5", "-5", 0, 1},
        {"1e400", "abc", 100000, 1},
        {"", "12.9", 0, 12},
    };
    tickColumns({0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        rt::ui::setText(units::行数, c.rows);
        rt::ui::setText(units::字体大小, c.fontSize);
        const auto options = testmanage::CheckAndCollectPrintOptions();
        ASSERT_TRUE(options.has_value());
        EXPECT_EQ(options->rowsPerPage, c.rowsPerPage);
        EXPECT_EQ(options->bodyFontSize, c.bodyFontSize);
    }
}

TEST_F(PrintingSettingsWindow, CancelClosesAndASecondOpeningKeepsTheWindow) {
    tickColumns({2});
    // Opening while the window is loaded puts in the new title but doesn't refill the column list,
    // so the tick on column 2 must still be there.
    testmanage::OpenPrintSettings(kList, "题", "", "", "");
    rt::ui::processEvents();
    EXPECT_EQ(rt::ui::text(units::标题), "题");
    EXPECT_EQ(checkListStates(units::显示列表框), (std::vector<bool>{false, false, true, false}));
    userClick("取消");
    EXPECT_FALSE(rt::ui::isLoaded(kSettingsWindow));
}

}  // namespace
