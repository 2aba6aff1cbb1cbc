/*
 * Copies the print settings form into stored settings and back, with each value under its own key
 * below a shared folder. SavePrintSettings and RestorePrintSettings must agree on the key names
 * and on how each value is written. The value under ID decides whether the stored set counts:
 * saving writes 1, MarkPrintSettingsUnsaved writes 0, and restoring touches the form only on 1.
 * Restoring also runs the colour toggles of the settings window, so that the enabled pickers match
 * the ticked scheme.
 */
#include "printing/print_settings_store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/print_settings_window_units.h"
#include "printing/print_settings_window.h"
#include "runtime/settings.h"
#include "runtime/text.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"

namespace testmanage {

namespace {

namespace units = forms::print_settings_window;
using rt::ui::ControlRef;

constexpr std::string_view kFolder = "software/打印设置/";

bool put(std::string_view name, std::string_view value) {
    return rt::settings::write(PrintSettingKey(name), value);
}

bool putNumber(std::string_view name, long long value) {
    return put(name, std::to_string(value));
}

bool putLogical(std::string_view name, bool value) {
    return put(name, rt::text::fromLogical(value));
}

std::string get(std::string_view name) {
    return rt::settings::read(PrintSettingKey(name));
}

// A stored number that is none, or out of range, reads as the nearest one in range.
long long getNumber(std::string_view name, long long low, long long high) {
    // The clamp works on the double, because converting a double that does not fit to an integer
    // is undefined. With the range 0 to 1 a stored 7 gives 1, and 0.9 is cut toward zero and gives
    // 0.
    const double value = rt::text::toNumber(get(name));
    return static_cast<long long>(
        std::trunc(std::clamp(value, static_cast<double>(low), static_cast<double>(high))));
}

bool getLogical(std::string_view name) {
    return rt::text::toLogical(get(name));
}

struct ColourValue {
    std::string_view name;
    ControlRef picker;
};

// Saving and restoring both walk this table, which keeps a colour's key and picker paired. After a
// key is renamed, values stored under the old one are no longer read.
const ColourValue kColours[] = {
    {"行标", units::标题颜色},  {"奇行", units::奇行色}, {"偶行", units::偶行色},
    {"列标", units::标题颜色1}, {"奇列", units::奇列色}, {"偶列", units::偶列色},
};

constexpr long long kLargestColour = 0xffffff;

}  // namespace

// The folder ends in a slash, so the name is simply appended: ID becomes software/打印设置/ID.
std::string PrintSettingKey(std::string_view name) {
    std::string key(kFolder);
    key += name;
    return key;
}

// Each write is tried even after one has failed, because the call stands to the left of && saved.
// One failure makes the result false, while the values that were written stay stored.
bool SavePrintSettings() {
    using rt::ui::isChecked;
    using rt::ui::text;
    bool saved = putNumber("ID", 1);
    saved = put("标题", text(units::标题)) && saved;
    saved = put("页眉", text(units::页眉)) && saved;
    saved = put("页脚", text(units::页脚)) && saved;
    saved = put("备注", text(units::备注)) && saved;
    saved = putNumber("页号位置", rt::ui::comboIndex(units::页号位置)) && saved;
    saved = putNumber("纸张", rt::ui::comboIndex(units::纸张)) && saved;
    saved = put("字体大小", text(units::字体大小)) && saved;
    saved = put("每页行数", text(units::行数)) && saved;
    saved = putLogical("增加序号", isChecked(units::序号)) && saved;
    saved = putLogical("居中打印", isChecked(units::居中打印)) && saved;
    saved = putNumber("纸张方向", isChecked(units::纸张方向0) ? 0 : 1) && saved;
    saved = putLogical("默认色", isChecked(units::默认色)) && saved;
    saved = putLogical("自配色", isChecked(units::自配色)) && saved;
    saved = putLogical("自定义行", isChecked(units::自定义行)) && saved;
    saved = putLogical("自定义列", isChecked(units::自定义列)) && saved;
    for (const ColourValue& colour : kColours)
        saved = putNumber(colour.name, rt::ui::colorValue(colour.picker)) && saved;
    return saved;
}

// The other stored values stay as they are; the 0 alone makes RestorePrintSettings return false.
bool MarkPrintSettingsUnsaved() {
    return putNumber("ID", 0);
}

bool RestorePrintSettings() {
    if (getNumber("ID", 0, 1) != 1) return false;
    rt::ui::setText(units::标题, get("标题"));
    rt::ui::setText(units::页眉, get("页眉"));
    rt::ui::setText(units::页脚, get("页脚"));
    rt::ui::setText(units::备注, get("备注"));
    rt::ui::comboSetIndex(units::页号位置, static_cast<int>(getNumber("页号位置", -1, 1000)));
    rt::ui::comboSetIndex(units::纸张, static_cast<int>(getNumber("纸张", -1, 1000)));
    rt::ui::setText(units::字体大小, get("字体大小"));
    rt::ui::setText(units::行数, get("每页行数"));
    rt::ui::setChecked(units::序号, getLogical("增加序号"));
    // The low bound of -1 keeps a negative number from being clamped to 0 and read as portrait: -3
    // becomes -1 and picks 纸张方向1.
    const bool portrait = getNumber("纸张方向", -1, 1) == 0;
    rt::ui::setChecked(portrait ? units::纸张方向0 : units::纸张方向1, true);
    rt::ui::setChecked(units::居中打印, getLogical("居中打印"));

    // If both keys are true, 默认色 wins. The box is ticked before its toggle is called, because the
    // toggle does nothing while its own box is clear.
    if (getLogical("默认色")) {
        rt::ui::setChecked(units::默认色, true);
        ToggleDefaultColours();
    } else if (getLogical("自配色")) {
        rt::ui::setChecked(units::自配色, true);
        ToggleBuiltInColours();
    }
    // This comes after the two schemes above, so a stored row or column scheme takes over: its
    // toggle unticks 默认色 and 自配色.
    if (getLogical("自定义行")) {
        rt::ui::setChecked(units::自定义行, true);
        for (const ControlRef picker : {units::标题颜色, units::奇行色, units::偶行色})
            rt::ui::setEnabled(picker, true);
        ToggleRowColours();
    } else if (getLogical("自定义列")) {
        rt::ui::setChecked(units::自定义列, true);
        for (const ControlRef picker : {units::标题颜色1, units::奇列色, units::偶列色})
            rt::ui::setEnabled(picker, true);
        ToggleColumnColours();
    }
    // The colours return whichever scheme is ticked, so a disabled picker still holds its stored
    // colour. A stored 20000000 would be cut to 16777215.
    for (const ColourValue& colour : kColours) {
        rt::ui::setColorValue(
            colour.picker, static_cast<rt::ui::Color>(getNumber(colour.name, 0, kLargestColour)));
    }
    return true;
}

}  // namespace testmanage
