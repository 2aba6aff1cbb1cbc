// ModuleSettingsWindow's handlers: creation and closing, the mode toolbar, the row display, the
// picker, and the main window's module pager that the window's list borrows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/module_settings_controller.h"
#include "catalogue/settings_form.h"
#include "forms/module_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/skin_pictures.h"
#include "frame/trace.h"
#include "rules/main_window_keys.h"
#include "runtime/datetime.h"
#include "runtime/db.h"
#include "runtime/files.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "services/catalogue_tables.h"
#include "services/list_pager.h"

namespace testmanage {
namespace {

namespace units = forms::module_settings_window;
using rt::ui::Event;
using rt::ui::EventArgs;

constexpr std::string_view kPrepareCode = "001_041_2008_001";
constexpr std::string_view kLoadCode = "001_041_2008_003";

// The units that take the host's background colour along with the window itself. The array size is
// fixed, so a label added to the form needs both an entry here and a larger count.
constexpr std::array<rt::ui::ControlRef, 11> kBackgroundUnits = {
    units::工具条_模块设置, units::标签1, units::标签2, units::标签3, units::标签4,  units::标签5,
    units::标签6,           units::标签7, units::标签8, units::标签9, units::标签10,
};

// The query the module pager served before this window borrowed it.
struct LentPager {
    std::int32_t dbHandle = 0;
    std::int32_t listHandle = 0;
    std::string scheme;
    std::string statement;
    // Handed back unchanged as the last argument of LoadQuery when the pager is returned.
    std::int32_t flag = 0;
    std::int32_t page = 0;
};
// Empty while nothing is lent. ReloadModuleList fills it, ReturnModulePager empties it.
std::optional<LentPager> g_lentPager;

// A plain pointer into the global owner, which keeps the ownership. It is null while no controller
// exists, so callers test it before use.
ModuleSettingsController* controller() {
    return g_moduleSettingsController.get();
}

// Runs on each creation of the window, before its list is filled. The location is reported again
// after each host call so that the trace names this step once more.
void applySkin() {
    const rt::ui::Color background = host::backgroundColor();
    reportLocation(kPrepareCode);
    rt::ui::setBackground(units::window, background);
    for (const rt::ui::ControlRef& unit : kBackgroundUnits)
        rt::ui::setBackground(unit, background);
    const std::string pictures = host::toolbarPictureGroupPath();
    reportLocation(kPrepareCode);
    if (!pictures.empty()) {
        // A picture file that cannot be read gives an empty byte block instead of stopping the
        // preparation; an empty path skips the call altogether.
        rt::ui::toolbarSetPictureGroup(units::工具条_模块设置,
                                       rt::files::readAll(pictures).value_or(rt::Bytes()));
    }
    ApplySuperButtonPictures(forms::ModuleSettingsWindow, units::超级按钮_添加, 78, 79, 80);
    ApplySuperButtonPictures(forms::ModuleSettingsWindow, units::超级按钮_修改, 30, 31, 32);
    ApplySuperButtonPictures(forms::ModuleSettingsWindow, units::超级按钮_删除, 21, 22, 23);
    ApplySuperButtonPictures(forms::ModuleSettingsWindow, units::超级按钮_项目, 33, 34, 35);
}

// The name of the project with that number; nullopt when there is none.
std::optional<std::string> projectName(const std::string& number) {
    // No statement could be built for this number, which callers see as the same nullopt as a
    // project that was not found.
    const std::optional<std::string> sql = catalogue::ProjectNameByNumber(g_dbHandle, number);
    if (!sql) return std::nullopt;
    std::string name = host::querySingle(g_dbHandle, *sql, "名称");
    reportLocation(kLoadCode);
    if (name == host::kWrong) return std::nullopt;
    return name;
}

// The box takes the date in its MySQL form, hence the conversion.
void setDate(rt::ui::ControlRef box, const std::optional<rt::DateTime>& value) {
    if (value) rt::ui::setDateValue(box, rt::datetime::toMysql(*value));
}

// Runs a controller operation for an event handler. The operation reports codes of its own,
// ShowProjectPicker for example, so the handler's code is reported again afterwards. Without a
// controller the operation is skipped.
template <typename Operation>
void delegate(std::string_view code, Operation operation) {
    reportLocation(code);
    ModuleSettingsController* c = controller();
    if (c == nullptr) return;
    operation(*c);
    reportLocation(code);
}

}  // namespace

// Shows a statement's rows in this window's list by pointing the main window's module pager at it.
// Nothing happens without a display scheme or a pager. The first call after the pager served
// another list also records what it was serving, for ReturnModulePager.
void ReloadModuleList(std::string_view code, std::string_view statement) {
    const std::string scheme = host::defaultScheme(g_dbHandle, rules::kModuleListKey, g_employeeNo);
    reportLocation(code);
    ListPager* pager = g_moduleListPager.get();
    if (scheme.empty() || pager == nullptr) return;
    const std::int32_t list = rt::ui::handleOf(units::超级列表框_模块列表);
    // Recorded only while the pager still serves another list. If that list has handle 40 and this
    // one 70, the first reload saves the query of 40; a second reload finds 70 and keeps that
    // record. Without the test the second reload would save this window's own query as the one to
    // give back.
    if (pager->listHandle != list) {
        g_lentPager = LentPager{pager->dbHandle,  pager->listHandle,  pager->scheme,
                                pager->statement, pager->refreshFlag, pager->currentPage};
    }
    pager->LoadQuery(g_dbHandle, list, scheme, statement, 1);
    reportLocation(code);
}

// Gives the pager back to the list it served before, and is called while the window is being
// destroyed. It does nothing when no query was recorded or no pager exists, so a second call is
// harmless.
void ReturnModulePager() {
    ListPager* pager = g_moduleListPager.get();
    if (!g_lentPager || pager == nullptr) return;
    // Copied out and cleared before any return below, so that a record is used once at most and
    // cannot leak into the next opening of the window.
    const LentPager lent = *g_lentPager;
    g_lentPager.reset();
    // A change already gave the pager back through the main window's refresh.
    if (pager->listHandle != rt::ui::handleOf(units::超级列表框_模块列表)) return;
    // Nothing can be restored when the pager had no query before or its former list no longer
    // exists. The pager must then drop this window's query, since the list it points at is about
    // to go.
    if (lent.statement.empty() || !rt::ui::refOfHandle(lent.listHandle)) {
        pager->ForgetQuery();
        return;
    }
    pager->LoadQuery(lent.dbHandle, lent.listHandle, lent.scheme, lent.statement, lent.flag);
    // A recorded page 3 is reached by a further step after the reload; pages 0 and 1 need none.
    if (lent.page > 1) pager->GoToPage(lent.page);
}

// Brings a newly created window into its starting state: skin, view mode, list, then the buttons
// the employee has rights for. Skin and list do not depend on the controller; the rights step is
// skipped without one.
void PrepareModuleWindow() {
    reportLocation(kPrepareCode);
    applySkin();
    // Whatever mode the window was closed in, it opens in the view state.
    g_moduleWindowMode = catalogue::kViewMode;
    ReloadModuleList(kPrepareCode, catalogue::kModuleListOnOpenStatement);
    if (ModuleSettingsController* c = controller())
        catalogue::HideMissingRights(c->form(), {"16", "17", "18"});
}

// The shared helper does the switching and gets LoadSelectedModule as its callback for showing the
// chosen row. That callback's bool result is thus part of the contract with the helper.
void SwitchModuleMode(int buttonIndex) {
    reportLocation("001_041_2008_002");
    if (ModuleSettingsController* c = controller())
        catalogue::SwitchSettingsMode(c->form(), buttonIndex, LoadSelectedModule);
}

// Shows the list's current row in the form. True means that the form is fit for the current mode:
// a row was loaded, or add mode needs none. False means that there is no controller or that the
// form was cleared because the row or its project could not be read.
bool LoadSelectedModule() {
    reportLocation(kLoadCode);
    ModuleSettingsController* c = controller();
    if (c == nullptr) return false;
    // Adding starts from what the user types, so a row chosen meanwhile must not overwrite the
    // boxes.
    if (g_moduleWindowMode == catalogue::kAddMode) return true;
    const catalogue::SettingsForm form = c->form();
    const std::optional<std::int64_t> id = catalogue::CurrentRowId(c->moduleList);
    if (!id) {
        catalogue::ClearRecordForm(form);
        return false;
    }

    // Everything is read into locals first. The boxes are written only once the project's name is
    // known too, so a failure cannot leave a mix of two modules on the form.
    catalogue::ModuleRow row;
    std::optional<rt::DateTime> start;
    std::optional<rt::DateTime> end;
    {
        // The block ends the record set's life before projectName sends the next query over the
        // same database handle.
        rt::db::RecordSet set(host::queryRecordSet(g_dbHandle, catalogue::ModuleRowById(*id)));
        reportLocation(kLoadCode);
        // A failed query is reported to the user, while a query that worked but found no row
        // clears the form silently.
        if (!set.valid()) {
            catalogue::ClearRecordForm(form);
            catalogue::ShowCatalogueMessage(kLoadCode, "001_041_00045");
            return false;
        }
        // Deleted since the list was filled.
        if (rt::db::atEnd(set.handle())) {
            catalogue::ClearRecordForm(form);
            return false;
        }
        const std::int32_t h = set.handle();
        row.name = rt::db::fieldText(h, "模块名称");
        row.tester = rt::db::fieldText(h, "测试人员");
        row.projectNumber = rt::db::fieldText(h, "所属项目");
        row.number = rt::db::fieldText(h, "模块编号");
        row.manager = rt::db::fieldText(h, "负责人员");
        row.version = rt::db::fieldText(h, "版本号");
        start = rt::db::fieldDateTime(h, "起始时间");
        end = rt::db::fieldDateTime(h, "结束时间");
        row.remark = catalogue::RemarkText(rt::db::fieldBytes(h, "备注"));
    }
    // The row stores the project's number, but the form shows its name. A module whose project
    // cannot be found is not shown at all.
    const std::optional<std::string> name = projectName(row.projectNumber);
    if (!name) {
        catalogue::ClearRecordForm(form);
        catalogue::ShowCatalogueMessage(kLoadCode, "001_041_00046");
        return false;
    }
    rt::ui::setText(c->versionBox, row.version);
    rt::ui::setText(c->testerBox, row.tester);
    rt::ui::setText(c->managerBox, row.manager);
    rt::ui::setText(c->numberBox, row.number);
    rt::ui::setText(c->nameBox, row.name);
    rt::ui::setText(c->projectBox, *name);
    // The number stays beside the displayed name, just as after a pick in AcceptProject.
    rt::ui::setTag(c->projectBox, row.projectNumber);
    setDate(c->startDateBox, start);
    setDate(c->endDateBox, end);
    rt::ui::setText(c->remarkBox, row.remark);
    // Reached only with a complete row on the form; the failing paths above leave without it.
    catalogue::EnableModeAction(form);
    return true;
}

// Connects the window's events to the functions above. The lambdas capture nothing and look the
// controller up when they run, so binding does not need one to exist yet.
void BindModuleSettingsWindowEvents() {
    const int w = forms::ModuleSettingsWindow;
    rt::ui::bind(w, 0, Event::Created, [](EventArgs&) { PrepareModuleWindow(); });
    rt::ui::bind(w, 0, Event::Destroying, [](EventArgs&) {
        // Capture is released only if this picker tree holds it; another control's capture is left
        // alone. The pager goes back in the same handler, while the handle of this window's list
        // can still be compared.
        if (rt::ui::captureHolder() == rt::ui::ControlRef(units::树型框_项目名))
            rt::ui::releaseCapture();
        ReturnModulePager();
    });
    rt::ui::bind(w, units::工具条_模块设置, Event::Clicked,
                 [](EventArgs& args) { SwitchModuleMode(args.index); });
    rt::ui::bind(w, units::超级列表框_模块列表, Event::ItemChosen,
                 [](EventArgs&) { LoadSelectedModule(); });
    rt::ui::bind(w, units::超级按钮_添加, Event::Clicked,
                 [](EventArgs&) { delegate("001_041_2008_004", [](auto& c) { c.AddModule(); }); });
    rt::ui::bind(w, units::超级按钮_修改, Event::Clicked, [](EventArgs&) {
        delegate("001_041_2008_005", [](auto& c) { c.ModifyModule(); });
    });
    rt::ui::bind(w, units::超级按钮_项目, Event::Clicked, [](EventArgs&) {
        delegate("001_041_2008_006", [](auto& c) { c.ShowProjectPicker(); });
    });
    rt::ui::bind(w, units::超级按钮_删除, Event::Clicked, [](EventArgs&) {
        // The form is filled again from whatever row is current after the deletion. That load
        // reports its own code, which is why the handler's code is reported once more at the end.
        delegate("001_041_2008_008", [](auto& c) { c.DeleteModule(); });
        LoadSelectedModule();
        reportLocation("001_041_2008_008");
    });
    // The tree reports a change of its current item, which is also the pick.
    rt::ui::bind(w, units::树型框_项目名, Event::ItemChosen, [](EventArgs&) {
        reportLocation("001_041_2008_010");
        // The tree takes the capture again before the pick is judged. A successful pick gives it
        // up when AcceptProject closes the picker; a refused one does not get that far.
        rt::ui::setCapture(units::树型框_项目名);
        delegate("001_041_2008_007", [](auto& c) { c.AcceptProject(); });
    });
    // The current item, which a change cannot pick again.
    rt::ui::bind(w, units::树型框_项目名, Event::DoubleClicked, [](EventArgs& args) {
        // A negative index is a double click that hit no item, so the current item must not be
        // taken for it.
        if (args.index < 0) return;
        delegate("001_041_2008_007", [](auto& c) { c.AcceptProject(); });
    });
    rt::ui::bind(w, units::树型框_项目名, Event::MousePressed, [](EventArgs& args) {
        reportLocation("001_041_2008_009");
        // The helper gets the position of the press, because the capture also brings in presses
        // that fall outside the tree.
        if (ModuleSettingsController* c = controller())
            catalogue::PickerPressed(c->form(), args.x, args.y);
    });
}

}  // namespace testmanage
