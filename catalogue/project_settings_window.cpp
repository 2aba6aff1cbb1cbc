// ProjectSettingsWindow's handlers: creation, the mode toolbar, the row display and the picker.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/project_settings_controller.h"
#include "catalogue/settings_form.h"
#include "forms/project_settings_window_units.h"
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

namespace testmanage {
namespace {

namespace units = forms::project_settings_window;
using rt::ui::Event;
using rt::ui::EventArgs;

constexpr std::string_view kPrepareCode = "001_041_2005_001";
constexpr std::string_view kLoadCode = "001_041_2005_006";

// Toolbar and labels that follow the host's background colour; the window itself is set
// separately. The count is part of the type and has to grow with the list.
constexpr std::array<rt::ui::ControlRef, 11> kBackgroundUnits = {
    units::工具条_项目设置, units::标签1, units::标签2, units::标签3, units::标签4,  units::标签5,
    units::标签6,           units::标签7, units::标签8, units::标签9, units::标签10,
};

// Looked up anew by each handler instead of being stored, because the global owner may be empty
// when an event arrives. Callers test for null.
ProjectSettingsController* controller() {
    return g_projectSettingsController.get();
}

// Part of the preparation at window creation. The background needs no file, whereas the toolbar
// pictures come from a path that the host may leave empty.
void applySkin() {
    const rt::ui::Color background = host::backgroundColor();
    reportLocation(kPrepareCode);
    rt::ui::setBackground(units::window, background);
    for (const rt::ui::ControlRef& unit : kBackgroundUnits)
        rt::ui::setBackground(unit, background);
    const std::string pictures = host::toolbarPictureGroupPath();
    reportLocation(kPrepareCode);
    if (!pictures.empty()) {
        // If the file cannot be read, the toolbar gets an empty group and the preparation goes on.
        rt::ui::toolbarSetPictureGroup(units::工具条_项目设置,
                                       rt::files::readAll(pictures).value_or(rt::Bytes()));
    }
    ApplySuperButtonPictures(forms::ProjectSettingsWindow, units::超级按钮_添加, 78, 79, 80);
    ApplySuperButtonPictures(forms::ProjectSettingsWindow, units::超级按钮_修改, 30, 31, 32);
    ApplySuperButtonPictures(forms::ProjectSettingsWindow, units::超级按钮_删除, 21, 22, 23);
    ApplySuperButtonPictures(forms::ProjectSettingsWindow, units::超级按钮_类型, 33, 34, 35);
}

// The category name of a type code; nullopt when no category has that code.
std::optional<std::string> typeName(const std::string& typeCode) {
    // The code comes from a stored project row, so it is quoted before it goes into the query. If
    // quoting fails, the answer is the same nullopt as for an unknown code.
    const std::optional<std::string> literal = rt::db::quote(g_dbHandle, typeCode);
    if (!literal) return std::nullopt;
    std::string name = host::querySingle(
        g_dbHandle, "select `类别名称` from personmanage_sort where `类别编号`=" + *literal,
        "类别名称");
    reportLocation(kLoadCode);
    if (name == host::kWrong) return std::nullopt;
    return name;
}

// Converts to the MySQL form that the date box takes.
void setDate(rt::ui::ControlRef box, const std::optional<rt::DateTime>& value) {
    if (value) rt::ui::setDateValue(box, rt::datetime::toMysql(*value));
}

// A handler that reports its code, runs a controller operation and reports again.
template <typename Operation>
void delegate(std::string_view code, Operation operation) {
    reportLocation(code);
    ProjectSettingsController* c = controller();
    // A null controller ends the handler quietly; the event is then simply without effect.
    if (c == nullptr) return;
    operation(*c);
    // The operation has reported its own codes by now, AddProject for example, so the handler's
    // code is put back as the latest one.
    reportLocation(code);
}

}  // namespace

// Fills this window's list using the employee's default scheme for it. With no scheme the list
// stays as it is. The changes in this window call it too, passing their own code, so the trace
// shows on whose behalf the reload ran.
void ReloadProjectList(std::string_view code) {
    const std::string scheme =
        host::defaultScheme(g_dbHandle, rules::kProjectListKey, g_employeeNo);
    reportLocation(code);
    if (scheme.empty()) return;
    // The first page only: this list has no navigation bar.
    host::refreshList(g_dbHandle, rt::ui::handleOf(units::超级列表框1), scheme,
                      catalogue::kProjectListStatement, 1, 1, g_employeeNo);
    reportLocation(code);
}

// Puts a newly created window into its starting state. Skin and list are set up even without a
// controller, while the controller's own step and the hiding of buttons without rights need one.
void PrepareProjectWindow() {
    reportLocation(kPrepareCode);
    applySkin();
    if (ProjectSettingsController* c = controller()) {
        c->InitProjectWindow();
        reportLocation(kPrepareCode);
    }
    // Whatever mode the window was closed in, it opens in the view state.
    g_projectWindowMode = catalogue::kViewMode;
    ReloadProjectList(kPrepareCode);
    if (ProjectSettingsController* c = controller())
        catalogue::HideMissingRights(c->form(), {"19", "20", "21"});
}

// Hands the button index to the shared switching helper, with LoadSelectedProject as the callback
// that shows the chosen row. The helper therefore relies on that function's bool result.
void SwitchProjectMode(int buttonIndex) {
    reportLocation("001_041_2005_005");
    if (ProjectSettingsController* c = controller())
        catalogue::SwitchSettingsMode(c->form(), buttonIndex, LoadSelectedProject);
}

// Shows the list's current project on the form. It returns true when a project was shown or when
// add mode makes that unnecessary, and false when there is no controller, no current row, no
// readable project, or no category for its type. In the last three cases the form is cleared, so
// no earlier project stays visible under a different row.
bool LoadSelectedProject() {
    reportLocation(kLoadCode);
    ProjectSettingsController* c = controller();
    if (c == nullptr) return false;
    // In add mode the boxes hold a new project being typed; choosing a row must not replace it.
    if (g_projectWindowMode == catalogue::kAddMode) return true;
    const catalogue::SettingsForm form = c->form();
    const std::optional<std::int64_t> id = catalogue::CurrentRowId(c->projectList);
    if (!id) {
        catalogue::ClearRecordForm(form);
        return false;
    }

    // Filled completely before any box is touched. The type name still has to be looked up after
    // the row is read, and a failure there must not leave half a project on the form.
    catalogue::ProjectRow row;
    std::optional<rt::DateTime> start;
    std::optional<rt::DateTime> end;
    {
        // Kept in its own block so that the record set is gone before typeName runs another query
        // on the same database handle.
        rt::db::RecordSet set(host::queryRecordSet(g_dbHandle, catalogue::ProjectRowById(*id)));
        reportLocation(kLoadCode);
        // Gone since the list was filled, or unreadable: nothing of it can be shown.
        if (!set.valid() || rt::db::atEnd(set.handle())) {
            catalogue::ClearRecordForm(form);
            return false;
        }
        const std::int32_t h = set.handle();
        row.name = rt::db::fieldText(h, "名称");
        row.customer = rt::db::fieldText(h, "客户");
        row.typeCode = rt::db::fieldText(h, "类型");
        row.number = rt::db::fieldText(h, "编号");
        row.manager = rt::db::fieldText(h, "负责人");
        row.cost = rt::db::fieldText(h, "费用");
        start = rt::db::fieldDateTime(h, "起始时间");
        end = rt::db::fieldDateTime(h, "结束时间");
        row.remark = catalogue::RemarkText(rt::db::fieldBytes(h, "备注"));
    }
    // The row stores the type's code and the form shows its name. A project whose code has no
    // category is reported and not shown, unlike a vanished row, which is cleared without a
    // message.
    const std::optional<std::string> name = typeName(row.typeCode);
    if (!name) {
        catalogue::ClearRecordForm(form);
        catalogue::ShowCatalogueMessage(kLoadCode, "001_041_00010");
        return false;
    }
    rt::ui::setText(c->costBox, row.cost);
    rt::ui::setText(c->customerBox, row.customer);
    rt::ui::setText(c->managerBox, row.manager);
    rt::ui::setText(c->numberBox, row.number);
    rt::ui::setText(c->nameBox, row.name);
    rt::ui::setText(c->typeBox, *name);
    // rowOfForm reads the type from this tag when the project is saved. Setting only the text
    // would save the type of the project shown before.
    rt::ui::setTag(c->typeBox, row.typeCode);
    setDate(c->startDateBox, start);
    setDate(c->endDateBox, end);
    rt::ui::setText(c->remarkBox, row.remark);
    // Comes last, because the mode's action may act on the form only once a whole project is on
    // it.
    catalogue::EnableModeAction(form);
    return true;
}

// Connects the window's events to the functions above and to the controller. Each handler fetches
// the controller when it runs, so the bindings hold no pointer that could go stale.
void BindProjectSettingsWindowEvents() {
    const int w = forms::ProjectSettingsWindow;
    rt::ui::bind(w, 0, Event::Created, [](EventArgs&) { PrepareProjectWindow(); });
    rt::ui::bind(w, 0, Event::Destroying, [](EventArgs&) {
        // The window may be closed while its picker is open. The capture is let go only if the
        // tree is the holder, so that another control does not lose it.
        if (rt::ui::captureHolder() == rt::ui::ControlRef(units::树型框_项目类别))
            rt::ui::releaseCapture();
    });
    rt::ui::bind(w, units::工具条_项目设置, Event::Clicked,
                 [](EventArgs& args) { SwitchProjectMode(args.index); });
    rt::ui::bind(w, units::超级列表框1, Event::ItemChosen,
                 [](EventArgs&) { LoadSelectedProject(); });
    rt::ui::bind(w, units::超级按钮_类型, Event::Clicked, [](EventArgs&) {
        delegate("001_041_2005_003", [](auto& c) { c.ShowProjectTypePicker(); });
    });
    rt::ui::bind(w, units::超级按钮_添加, Event::Clicked,
                 [](EventArgs&) { delegate("001_041_2005_007", [](auto& c) { c.AddProject(); }); });
    rt::ui::bind(w, units::超级按钮_修改, Event::Clicked, [](EventArgs&) {
        delegate("001_041_2005_008", [](auto& c) { c.ModifyProject(); });
    });
    rt::ui::bind(w, units::超级按钮_删除, Event::Clicked, [](EventArgs&) {
        delegate("001_041_2005_009", [](auto& c) { c.DeleteProject(); });
        // The deletion has reloaded the list, so the form is brought in line with the row that is
        // current now, or cleared if there is none. The load reports its own code, hence the extra
        // report after it.
        LoadSelectedProject();
        reportLocation("001_041_2005_009");
    });
    rt::ui::bind(w, units::树型框_项目类别, Event::Expanding, [](EventArgs& args) {
        // The index is copied out so that the inner lambda can carry it by value; the operation
        // itself receives nothing but the controller.
        const int item = args.index;
        delegate("001_041_2005_002", [item](auto& c) { c.ExpandProjectTypeNode(item); });
    });
    // The tree reports a change of its current item, which is also the pick.
    rt::ui::bind(w, units::树型框_项目类别, Event::ItemChosen, [](EventArgs&) {
        reportLocation("001_041_2005_010");
        // The capture is set to the tree before the pick is examined. AcceptProjectType ends it by
        // closing the picker, but only once the category code has been found.
        rt::ui::setCapture(units::树型框_项目类别);
        delegate("001_041_2005_004", [](auto& c) { c.AcceptProjectType(); });
    });
    // The current item, which a change cannot pick again.
    rt::ui::bind(w, units::树型框_项目类别, Event::DoubleClicked, [](EventArgs& args) {
        // With a negative index the double click hit no item. AcceptProjectType reads the tree's
        // current item, not the index, and would otherwise accept a type the user did not click.
        if (args.index < 0) return;
        delegate("001_041_2005_004", [](auto& c) { c.AcceptProjectType(); });
    });
    rt::ui::bind(w, units::树型框_项目类别, Event::MousePressed, [](EventArgs& args) {
        reportLocation("001_041_2005_011");
        // While the tree holds the capture it also receives presses outside its own area, so the
        // helper needs the position as well as the form.
        if (ProjectSettingsController* c = controller())
            catalogue::PickerPressed(c->form(), args.x, args.y);
    });
}

}  // namespace testmanage
