/*
 * Turns the state of the print settings window into one PrintOptions value and passes it to the
 * report builder. The decimals and the header and footer parts are checked first, and only when
 * they pass are the settings saved or marked unsaved. The checks for chosen columns follow, so a
 * refusal there comes after that step. Each failed check shows a message, switches to the tab page
 * concerned and yields nullopt, which keeps the preview from starting.
 */
#include "printing/print_preview_start.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "forms/print_settings_window_units.h"
#include "frame/module_state.h"
#include "printing/print_settings_store.h"
#include "printing/print_settings_window.h"
#include "printing/report_preview.h"
#include "runtime/text.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"

namespace testmanage {

namespace {

namespace units = forms::print_settings_window;
using rt::ui::ControlRef;
using rt::ui::MessageButtons;
using rt::ui::MessageIcon;

constexpr double kDecimalsLimit = 3;
// Lets a value such as 3.00000001 pass as 3; the later clamping brings it back to the limit.
constexpr double kTolerance = 0.0000001;
constexpr int kMaxParts = 3;
// Ranges that a typed number is clamped to before it becomes an int.
constexpr double kMaxRowsPerPage = 100000;
constexpr double kMinFontSize = 1;
constexpr double kMaxFontSize = 1000;
constexpr double kPointsToUnits = 3.3;

constexpr rt::ui::Color rgb(int red, int green, int blue) {
    // For example, rgb(222, 223, 206) is 222 + 57088 + 13500416 = 13557726.
    return red + 256 * green + 65536 * blue;
}

double numberIn(ControlRef box) {
    return rt::text::toNumber(rt::ui::text(box));
}

// The clamp must come before the cast, because converting a double that does not fit an int is
// undefined. The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
int truncated(double value, double low, double high) {
    return static_cast<int>(std::trunc(std::clamp(value, low, high)));
}

bool decimalsInRange(ControlRef box) {
    const double value = numberIn(box);
    return value <= kDecimalsLimit + kTolerance && value >= -kDecimalsLimit - kTolerance;
}

// The message first, then the page and the focus, once the box has closed.
void refuse(std::string_view title, std::string_view text, MessageIcon icon, int page,
            ControlRef focus = {}) {
    rt::ui::messageBox(title, text, MessageButtons::Ok, icon);
    rt::ui::tabSetIndex(units::选择夹1, page);
    // A unit of 0 stands for no field to focus, as when no column was ticked.
    if (focus.unit != 0) rt::ui::setFocus(focus);
}

std::vector<int> checkedIndexes(ControlRef list) {
    std::vector<int> indexes;
    for (int i = 0; i < rt::ui::checkListCount(list); ++i) {
        if (rt::ui::checkListChecked(list, i)) indexes.push_back(i);
    }
    return indexes;
}

// Answers the position of the ticked button plus one, so the third gives 3. With none ticked it is
// 1, which is also the default in PrintOptions.
int lineType() {
    const ControlRef radios[] = {units::线型1, units::类别2, units::线型3, units::线型4};
    for (int i = 0; i < 4; ++i) {
        if (rt::ui::isChecked(radios[i])) return i + 1;
    }
    return 1;
}

// Answers at least one element in every case, which lets the caller use front() without a check. A
// lone "二" means that totals by column were asked for but no column was ticked.
std::vector<std::string> statistics() {
    if (rt::ui::isChecked(units::打统计)) {
        std::vector<std::string> words{"二"};
        for (const int i : checkedIndexes(units::统计列表框))
            words.push_back(rt::ui::checkListText(units::统计列表框, i));
        return words;
    }
    return {rt::ui::isChecked(units::打合计) ? "一" : "零"};
}

// The first ticked button in this order decides. Mode 1 has fixed colours, while modes 2 and 3
// each read their own three pickers; with nothing ticked the result is mode 0, as for 默认色.
ColourScheme colourScheme() {
    if (rt::ui::isChecked(units::默认色)) return {};
    if (rt::ui::isChecked(units::自配色)) return {1, rgb(222, 223, 206), rgb(239, 239, 222), 0};
    if (rt::ui::isChecked(units::自定义行)) {
        return {2, rt::ui::colorValue(units::标题颜色), rt::ui::colorValue(units::奇行色),
                rt::ui::colorValue(units::偶行色)};
    }
    if (rt::ui::isChecked(units::自定义列)) {
        return {3, rt::ui::colorValue(units::标题颜色1), rt::ui::colorValue(units::奇列色),
                rt::ui::colorValue(units::偶列色)};
    }
    return {};
}

int bodyFontSize() {
    const std::string typed = rt::ui::text(units::字体大小);
    // An empty box falls back on the list's own font: 9 points give 29.7, cut to 29. A typed
    // number is used as it is, without the factor, and a typed 0 is raised to 1.
    const double size = typed.empty() ? rt::ui::fontPointSize(g_printList) * kPointsToUnits
                                      : rt::text::toNumber(typed);
    return truncated(size, kMinFontSize, kMaxFontSize);
}

// Fills the fields that lead to no refusal while being read; font sizes and the row count are
// clamped here without a message.
void collectTheRest(PrintOptions& options) {
    const rt::ui::FontChoice& font = TitleFontChoice();
    options.printList = g_printList;
    options.titleText = rt::ui::text(units::标题);
    options.titleFaceName = font.face;
    options.titleColour = font.color;
    options.titleBold = font.bold;
    // A 12 point title gives 39.6, stored as 39.
    options.titleSize = truncated(font.size * kPointsToUnits, 0, kMaxFontSize);
    options.serialColumn = rt::ui::isChecked(units::序号);
    const std::string rows = rt::ui::text(units::行数);
    // An empty box and any number below 1 both end as 0, which means automatic page breaks.
    options.rowsPerPage = rows.empty() ? 0 : truncated(numberIn(units::行数), 0, kMaxRowsPerPage);
    options.lineType = lineType();
    options.paperIndex = rt::ui::comboIndex(units::纸张);
    options.orientation = rt::ui::isChecked(units::纸张方向0) ? 0 : 1;
    options.bodyFontSize = bodyFontSize();
    options.statistics = statistics();
    options.statisticsDecimals =
        truncated(numberIn(units::统计行保留位数), -kDecimalsLimit, kDecimalsLimit);
    options.statisticsThousands = rt::ui::isChecked(units::统计千分符选择框);
    options.formulaDecimals =
        truncated(numberIn(units::新增列保留位数), -kDecimalsLimit, kDecimalsLimit);
    options.formulaThousands = rt::ui::isChecked(units::列千分符选择框);
    options.pageNumberPosition = rt::ui::comboIndex(units::页号位置);
    options.colourScheme = colourScheme();
    options.remarkText = rt::ui::text(units::备注);
    // Points at the global vector, so a later change to the formula columns shows through these
    // options.
    options.formulaColumns = &g_formulaColumns;
    options.centred = rt::ui::isChecked(units::居中打印);
}

}  // namespace

std::optional<PrintOptions> CheckAndCollectPrintOptions() {
    PrintOptions options;
    // Split at each bar: "a|b|c" gives three parts and passes, "a|b|c|d" gives four and is refused
    // below.
    options.headerParts = rt::text::split(rt::ui::text(units::页眉), "|");
    options.footerParts = rt::text::split(rt::ui::text(units::页脚), "|");
    if (!decimalsInRange(units::统计行保留位数)) {
        refuse("提示", "统计行保留位数的设置范围为-3到3之间！", MessageIcon::Information, 2,
               units::统计行保留位数);
        return std::nullopt;
    }
    if (!decimalsInRange(units::新增列保留位数)) {
        refuse("提示", "新增列保留位数的设置范围为-3到3之间！", MessageIcon::Information, 1,
               units::新增列保留位数);
        return std::nullopt;
    }
    // Three parts pass; the messages speak of more than three bars, yet a third bar is refused.
    // The texts stay as the system has them.
    if (options.headerParts.size() > kMaxParts) {
        refuse("提示", "页眉中设置的“|”不能多于3个！", MessageIcon::Information, 0, units::页眉);
        return std::nullopt;
    }
    if (options.footerParts.size() > kMaxParts) {
        refuse("提示", "页脚中设置的“|”不能多于3个！", MessageIcon::Information, 0, units::页脚);
        return std::nullopt;
    }
    // Placed after the checks above, so decimals out of range are not saved.
    if (rt::ui::isChecked(units::保存配置)) {
        SavePrintSettings();
    } else {
        MarkPrintSettingsUnsaved();
    }
    options.printedColumns = checkedIndexes(units::显示列表框);
    if (options.printedColumns.empty()) {
        refuse("错误", "没有选择要进行打印的列！", MessageIcon::Error, 1);
        return std::nullopt;
    }
    collectTheRest(options);
    // Possible only once collectTheRest has filled the statistics. The size alone would not do,
    // since "零" and "一" stand alone by design.
    if (options.statistics.front() == "二" && options.statistics.size() == 1) {
        refuse("错误", "没有选择要进行统计的列！", MessageIcon::Error, 2);
        return std::nullopt;
    }
    return options;
}

void StartPrintPreview() {
    // The options outlive the call, so the builder can work with references to them while it runs.
    if (const auto options = CheckAndCollectPrintOptions()) BuildReportPreview(*options);
}

}  // namespace testmanage
