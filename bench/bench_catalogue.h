#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The catalogue of a generated database: staff, category trees, 20 projects with 10 modules
// each, and one more module that holds the records of the delete benchmark.
namespace tmbench::catalogue {

inline constexpr int kProjectCount = 20;
inline constexpr int kModulesPerProject = 10;
inline constexpr int kModuleCount = kProjectCount * kModulesPerProject;
// The module index of the delete benchmark's module, after the 200 ordinary ones.
inline constexpr int kBigModule = kModuleCount;
inline constexpr int kStaffCount = 40;

struct TestType {
    std::string code;  // 类别编号, e.g. test_3
    std::string name;
    std::string parent;
    int weight;  // share of the records, in percent
};

// The test types a record can have (the root test_1 is only for error reports).
const std::vector<TestType>& testTypes();

std::string projectCode(int project);  // P01 .. P20
std::string moduleCode(int module);    // M001 .. M201
int projectOfModule(int module);       // the big module belongs to the last project
const std::string& staffName(int staff);
// 员工编号 of staff member i: 1001, 1002, ...
std::string staffNumber(int staff);

// Writes staff, categories, projects and modules (with the big module when asked).
bool writeCatalogue(std::int32_t connection, bool withBigModule);

}  // namespace tmbench::catalogue
