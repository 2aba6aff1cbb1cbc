#pragma once

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of MainWindow; its fields are bound at load and never change.
// Operations it gains, in slot order after destroy: InitMainWindow, RebuildTree, ExpandTreeNode,
// SelectTreeNode, DropDownFilterList, ApplyFilter, SelectModule, SelectProject, ShowTestRecord,
// RunToolbarCommand, SaveAttachmentAs, OpenAttachment, SearchRecords.
class MainWindowController {
  public:
    void destroy();
    // The start state of a freshly opened window: status panels, caption, pager bars, filter
    // items, document views.
    void InitMainWindow();
    // Navigation (main_window_navigation.cpp).
    void RebuildTree();
    void ExpandTreeNode(int item);
    void SelectTreeNode(int argument);
    // Filter (main_window_search.cpp).
    void DropDownFilterList();
    void ApplyFilter();
    // Navigation (main_window_navigation.cpp).
    void SelectModule();
    void SelectProject();
    // Record display (main_window_record_display.cpp).
    void ShowTestRecord();
    // Toolbar (main_window_toolbar.cpp).
    void RunToolbarCommand(int buttonIndex);
    // Attachments (main_window_record_display.cpp).
    void SaveAttachmentAs(rt::ui::ControlRef list);
    void OpenAttachment(rt::ui::ControlRef list);
    // Search (main_window_search.cpp).
    void SearchRecords();

    rt::ui::ControlRef toolbar;
    rt::ui::ControlRef queryBox;
    rt::ui::ControlRef tree;
    rt::ui::ControlRef groupingCombo;
    rt::ui::ControlRef filterCombo;
    rt::ui::ControlRef testList;
    rt::ui::ControlRef projectList;
    rt::ui::ControlRef testAttachmentList;
    rt::ui::ControlRef feedbackAttachmentList;
    rt::ui::ControlRef moduleList;
    rt::ui::ControlRef testDocument;
    rt::ui::ControlRef feedbackDocument;
    rt::ui::ControlRef fuzzyCheck;
    rt::ui::ControlRef searchButton;
    rt::ui::ControlRef filterButton;
    rt::ui::ControlRef contentTabs;
    rt::ui::ControlRef ownWindow;
    rt::ui::ControlRef settingsMenu;
    rt::ui::ControlRef statusBar;
    rt::ui::ControlRef fileDialog;
};

void InitMainWindowController(MainWindowController& controller);

}  // namespace testmanage
