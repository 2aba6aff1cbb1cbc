/*
 * Opens the submit window in one of two modes and turns its events into calls on the shared
 * controller. The mode is put into g_submitMode before the modal load, because creating the window
 * runs the controller's set-up, which reads it. After that, toolbar clicks go by caption, and most
 * other controls reach a controller method through bindOperation. Destroying the window drops the
 * collected attachments, so the next opening starts without them.
 */
#include "records/submit_window.h"

#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/skin_pictures.h"
#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "records/submit_window_controller.h"
#include "runtime/files.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace units = forms::submit_window;
using rt::ui::Event;
using rt::ui::EventArgs;
constexpr int kWindow = forms::SubmitWindow;

void ApplySubmitWindowColours() {
    constexpr std::string_view kCode = "001_041_2002_003";
    reportLocation(kCode);
    // One colour is fetched and given to the window, its labels and its three toolbars, so they
    // look like one surface.
    const rt::ui::Color background = host::backgroundColor();
    reportLocation(kCode);
    for (const rt::ui::ControlRef control :
         {rt::ui::ControlRef(units::window), rt::ui::ControlRef(units::标签1),
          rt::ui::ControlRef(units::标签2), rt::ui::ControlRef(units::标签3),
          rt::ui::ControlRef(units::标签4), rt::ui::ControlRef(units::工具条),
          rt::ui::ControlRef(units::工具条_介面), rt::ui::ControlRef(units::工具条_表格)})
        rt::ui::setBackground(control, background);
}

// Prepares the look first and hands over to the controller last. By then the colours, the pictures
// and the editor's document and table objects are in place, and in modify mode the controller goes
// on to load a record.
void onCreated(EventArgs&) {
    constexpr std::string_view kCode = "001_041_2002_002";
    reportLocation(kCode);
    ApplySubmitWindowColours();
    reportLocation(kCode);
    ApplySuperButtonPictures(kWindow, units::超级按钮_附件, 123, 124, 125);
    ApplySuperButtonPictures(kWindow, units::超级按钮_模块类型, 33, 34, 35);
    ApplySuperButtonPictures(kWindow, units::超级按钮_测试类型, 33, 34, 35);
    reportLocation(kCode);
    const std::string groupPath = host::toolbarPictureGroupPath();
    reportLocation(kCode);
    // Our toolbar shows a new picture group at once; nothing needs handing back to it.
    if (!groupPath.empty()) {
        rt::ui::toolbarSetPictureGroup(units::工具条,
                                       rt::files::readAll(groupPath).value_or(rt::Bytes()));
    }
    reportLocation("001_041_2002_004");
    reportLocation(kCode);
    g_submitDocument = rt::ui::editorDocumentObject(units::办公组件_发送);
    g_submitTable = rt::ui::editorTableObject(units::办公组件_发送);
    if (g_submitWindowController) g_submitWindowController->InitSubmitWindow();
    reportLocation(kCode);
}

void onToolbarClicked(EventArgs& args) {
    constexpr std::string_view kCode = "001_041_2002_005";
    reportLocation(kCode);
    // The buttons are told apart by caption, so a changed caption in the form has to be changed
    // here too. A caption that matches none of the three does nothing.
    const std::string caption = rt::ui::toolbarCaption(units::工具条, args.index);
    if (caption == "立即提交") {
        if (g_submitWindowController) g_submitWindowController->SubmitTestRecord();
    } else if (caption == "修改") {
        if (g_submitWindowController) g_submitWindowController->SaveRecordChanges();
    } else if (caption == "退出") {
        rt::ui::unload(kWindow);
    }
    // A finished save has already unloaded the window by now, so nothing after the branches may
    // use its controls.
    reportLocation(kCode);
}

// A handler that runs one operation of the controller between two reports of its own code.
void bindOperation(int unit, Event event, std::string_view code,
                   void (SubmitWindowController::*operation)()) {
    // The handler outlives this call and keeps copies of its captures. The code is only a view, so
    // callers must pass text that lasts as long as the binding, such as the literals used below.
    rt::ui::bind(kWindow, unit, event, [code, operation](EventArgs&) {
        reportLocation(code);
        // The controller is looked up at each event, not when binding, so the handlers can be
        // bound before it exists.
        if (g_submitWindowController) (g_submitWindowController.get()->*operation)();
        reportLocation(code);
    });
}

// A press outside the dropped-down picker closes it; one inside belongs to the tree.
void onPickerPressed(EventArgs& args) {
    reportLocation("001_041_2002_016");
    const rt::ui::ControlRef tree = units::树型框_选择类别;
    // Positions count from 1 inside the tree: with a width of 200, x = 1 and x = 200 are inside,
    // while 0 and 201 close it. Presses outside get here because the open picker holds the mouse
    // capture.
    if (args.x < 1 || args.x > rt::ui::width(tree) || args.y < 1 || args.y > rt::ui::height(tree)) {
        rt::ui::setVisible(tree, false);
        rt::ui::releaseCapture();
    }
}

// Runs however the window goes away, after a save or on leaving. The capture is released too,
// since the picker may still be open.
void onDestroying(EventArgs&) {
    reportLocation("001_041_2002_014");
    g_pendingAttachments.clear();
    rt::ui::releaseCapture();
}

}  // namespace

void OpenSubmitWindow() {
    reportLocation("001_041_2003_031");
    // Has to come before the load: InitSubmitWindow reads the mode while the window is being
    // created.
    g_submitMode = 0;
    rt::ui::loadModal(kWindow);
}

void OpenModifyWindow() {
    constexpr std::string_view kCode = "001_041_2003_032";
    reportLocation(kCode);
    // LoadRecordForEdit takes its record from the current row of this same list, so without one
    // the window is not opened at all.
    if (rt::ui::listCurrentRow(forms::main_window::超级列表框_BUG显示) < 0) {
        host::showMessage(g_dbHandle, "001_041_00005");
        reportLocation(kCode);
        return;
    }
    g_submitMode = 1;
    rt::ui::loadModal(kWindow);
}

// Ties the window's events to their handlers. Unit 0 is used for the window's own events, the
// named units for those of its controls.
void BindSubmitWindowEvents() {
    rt::ui::bind(kWindow, 0, Event::Created, onCreated);
    rt::ui::bind(kWindow, 0, Event::Destroying, onDestroying);
    rt::ui::bind(kWindow, units::工具条, Event::Clicked, onToolbarClicked);
    bindOperation(units::超级按钮_测试类型, Event::Clicked, "001_041_2002_006",
                  &SubmitWindowController::ShowTestTypePicker);
    bindOperation(units::超级按钮_模块类型, Event::Clicked, "001_041_2002_007",
                  &SubmitWindowController::ShowModulePicker);
    bindOperation(units::编辑框_模块类型, Event::TextChanged, "001_041_2002_011",
                  &SubmitWindowController::OnModuleChanged);
    bindOperation(units::编辑框_测试类型, Event::TextChanged, "001_041_2002_012",
                  &SubmitWindowController::OnTestTypeChanged);
    // A click on an item, or Enter on the current one, picks it; moving through the tree
    // only takes the mouse back.
    bindOperation(units::树型框_选择类别, Event::Clicked, "001_041_2002_013",
                  &SubmitWindowController::AcceptPickerItem);
    // Bound by hand, because the controller needs the index of the opened item and bindOperation
    // passes no arguments.
    rt::ui::bind(kWindow, units::树型框_选择类别, Event::Expanding, [](EventArgs& args) {
        reportLocation("001_041_2002_015");
        if (g_submitWindowController) g_submitWindowController->ExpandTestTypeNode(args.index);
        reportLocation("001_041_2002_015");
    });
    rt::ui::bind(kWindow, units::树型框_选择类别, Event::MousePressed, onPickerPressed);
    rt::ui::bind(kWindow, units::树型框_选择类别, Event::ItemChosen, [](EventArgs&) {
        reportLocation("001_041_2002_017");
        rt::ui::setCapture(units::树型框_选择类别);
    });
    rt::ui::bind(kWindow, units::超级按钮_附件, Event::Clicked, [](EventArgs&) {
        reportLocation("001_041_2002_001");
        // Set before the load, since the modal call does not return until that window is closed.
        g_attachmentOpener = 1;
        rt::ui::loadModal(forms::AttachmentListWindow);
        reportLocation("001_041_2002_001");
    });
    BindEditorEvents(kWindow);
}

}  // namespace testmanage
