#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench_window.h"
#include "measurement.h"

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
};

// The benchmarked steps, in the order they run: the first and the last page of all records
// through 外部接口_刷新超表, the year range with the date tree, one day of the tree, the next
// record number, the delete of the big module. Steps keep what later steps need (the page count,
// the tree) in `state`.
class ModuleSteps {
  public:
    ModuleSteps(const StepSetting& setting, BenchWindow& window);

    std::vector<Operation> operations();
    // After the run: the big module's rows are back as the generator left them.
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

    StepSetting setting_;
    BenchWindow& window_;
    std::int32_t pageCount_ = 0;
    std::vector<int> years_;
    std::string dayPrefix_;
    std::int32_t moduleId_ = 0;
    std::int32_t testTypeId_ = 0;
    std::string expectedNumber_;
};

}  // namespace tmbench
