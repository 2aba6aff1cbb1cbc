#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_window.h"
#include "measurement.h"
#include "physical_floors.h"

namespace tmbench {

// What the steps need to know about the database under test.
struct StepSetting {
    std::int32_t connection = 0;  // the module's g_dbHandle
    std::int32_t admin = 0;       // a second connection for set-up and checks
    std::string employeeNo = "1001";
    std::string scheme = "041_001_default";
    std::string bigModule;   // 模块编号 of the module the delete removes; "" for none
    std::string bigProject;  // its 所属项目
    std::string numberingModule = "M001";
    std::string numberingType = "test_2";
    // Read before the steps run: the default schemes of the three lists, and the index hints of
    // the physical floors (" force index(…)" or "").
    floors::ListLayout testLayout;
    floors::ListLayout projectLayout;
    floors::ListLayout moduleLayout;
    std::string dateHint;
    std::string numberHint;
    std::string moduleHint;
    std::string typeHint;
    std::string searchedHint;  // an index over all three searched columns, if any
};

// Reads the layouts and hints; false when a default scheme is missing.
bool readFloorSetting(StepSetting& setting);

// The row values of a report list, in the order shown.
std::vector<std::int64_t> shownIds(rt::ui::ControlRef list);

// The benchmarked steps, in the order they run: the first and the last page of all records
// through 外部接口_刷新超表, the year range with the date tree, one day of the tree, the next
// record number, the renumbering of the big module in ModuleSettingsWindow, the delete of the big
// module. Steps keep what later steps need (the page count,
// the tree) in members.
class ModuleSteps {
  public:
    ModuleSteps(const StepSetting& setting, BenchWindow& window);

    // Up to the next record number; then the renumbering and the delete of the big module.
    std::vector<Operation> navigation();
    std::vector<Operation> deletion();
    void useConnections(std::int32_t connection, std::int32_t admin);
    // After the run: the big module's rows are back as the generator left them, also after a
    // renumbering.
    bool restoreBigModule();

  private:
    bool firstPage();
    bool lastPage();
    bool yearRangeAndTree();
    bool yearRange();
    bool dateTreeOnly();
    bool chooseDay();
    bool listDay();
    bool nextNumber();
    bool deleteBigModule();
    // The big module under its own number, shown in ModuleSettingsWindow with a new number typed.
    bool prepareRenumbering();
    bool renumberBigModule();
    std::string renumberedModule() const { return setting_.bigModule + "R"; }

    StepSetting setting_;
    BenchWindow& window_;
    std::int32_t pageCount_ = 0;
    std::vector<int> years_;
    std::string dayPrefix_;
    std::int32_t moduleId_ = 0;
    std::int32_t testTypeId_ = 0;
    std::string expectedNumber_;
    std::int64_t allRows_ = 0;  // rows of cs_gl, as the first page's floor counted them
};

}  // namespace tmbench
