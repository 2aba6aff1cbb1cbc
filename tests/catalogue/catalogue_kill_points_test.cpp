// The catalogue's modifies that renumber, with their cascades into modules, records and
// attachments, with the server cut at each statement they send: all or nothing.
#include <gtest/gtest.h>

#include <string>

#include "catalogue_session.h"
#include "runtime/ui/controls.h"
#include "testsupport/kill_points.h"

namespace {

using namespace catalogue_session;
namespace forms = testmanage::forms;

// Renumbers one project and one module through their settings windows, with the server cut at
// successive statements, and expects either the whole change or none of it. The kill-point table
// gets two steps: one brings a fresh window up to the filled-in modify form, the other presses the
// modify button. Keeping them apart leaves the press as the only thing under test.
class CatalogueKillPoints : public CatalogueTest {
  protected:
    // Each run opens the window afresh, chooses the row and changes its number.
    void expectRenumberAllOrNothing(const std::string& name, int window, ControlRef list,
                                    const std::string& where, ControlRef toolbar,
                                    const char* modifyCaption, ControlRef number,
                                    const char* newNumber, ControlRef modifyButton) {
        // Looked up once, before the runs, since the change replaces the number that the condition
        // names while the id stays the same.
        const std::int64_t id =
            idOf(window == forms::ProjectSettingsWindow ? "cs_item" : "cs_mklb", where);
        testsupport::KillPointTable table(db_);
        ASSERT_TRUE(table.ready()) << table.why();
        testsupport::expectAllOrNothing(name, table.run(
                                                  [&](std::int32_t connection) {
                                                      if (rt::ui::isLoaded(window))
                                                          rt::ui::unload(window);
                                                      rt::ui::processEvents();
                                                      // Swapped after the old window has gone and before
                                                      // the new one loads, so whatever the load reads
                                                      // through this handle uses the run's own connection.
                                                      testmanage::g_dbHandle = connection;
                                                      if (!rt::ui::loadNonModal(window))
                                                          return false;
                                                      rt::ui::processEvents();
                                                      choose(list, id);
                                                      clickToolbar(toolbar, modifyCaption);
                                                      rt::ui::setText(number, newNumber);
                                                      return true;
                                                  },
                                                  [&] { press(modifyButton); }));
        // A run unloads only the window left by the run before it, so the last one is closed here.
        if (rt::ui::isLoaded(window)) rt::ui::unload(window);
    }
};

// P7 is free in the seed, so no duplicate stops the change. P1 brings two modules, three records
// and two attachments.
TEST_F(CatalogueKillPoints, ProjectRenumbered) {
    expectRenumberAllOrNothing("project renumbered", forms::ProjectSettingsWindow,
                               project::超级列表框1, "`编号`='P1'", project::工具条_项目设置,
                               "修改项目", project::编辑框_项目编号, "P7", project::超级按钮_修改);
}

// M1 exists under P1 and P2, hence the condition on both columns. The module of P1 has two records
// and one attachment to carry.
TEST_F(CatalogueKillPoints, ModuleRenumbered) {
    expectRenumberAllOrNothing("module renumbered", forms::ModuleSettingsWindow,
                               module::超级列表框_模块列表, "`模块编号`='M1' and `所属项目`='P1'",
                               module::工具条_模块设置, "修改模块", module::编辑框_模块编号, "M3",
                               module::超级按钮_修改);
}

}  // namespace
