/*
 * Describes a small fixed-size window that shows one centred waiting text. Behind the text it
 * carries a hidden grid of zero size and a timer. The shared width and height constants make the
 * label fill the whole window, so the two are resized together.
 */
#include <string>

#include "forms/report_grid_window_units.h"
#include "forms/window_definitions.h"

namespace testmanage::forms {

namespace {

namespace units = report_grid_window;
using rt::ui::ControlKind;
using rt::ui::UnitDef;

constexpr int kWidth = 260;
constexpr int kHeight = 24;

}  // namespace

rt::ui::WindowDef reportGridWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = ReportGridWindow;
    window.name = "ReportGridWindow";
    window.geometry = {0, 0, kWidth, kHeight};
    window.resizable = false;
    auto& u = window.units;
    // UnitDef is filled by position, so the values must keep the order of its fields.
    u.push_back(UnitDef{units::标签1.unit,
                        std::string(units::标签1.name),
                        ControlKind::Label,
                        0,
                        {0, 0, kWidth, kHeight},
                        {{"caption", "正在生成预览，请稍等... ..."}, {"alignment", "center"}}});
    // The grid is never looked at on this window: the preview shows it.
    u.push_back(UnitDef{units::表格1.unit,
                        std::string(units::表格1.name),
                        ControlKind::ReportGrid,
                        0,
                        {0, 0, 0, 0},
                        {{"visible", "0"}}});
    // Empty geometry and no properties: no interval is set for the timer here.
    u.push_back(
        UnitDef{units::时钟1.unit, std::string(units::时钟1.name), ControlKind::Timer, 0, {}, {}});
    return window;
}

}  // namespace testmanage::forms
