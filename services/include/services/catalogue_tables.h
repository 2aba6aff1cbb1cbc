#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/datetime.h"
#include "runtime/ui/control_ref.h"

// How the catalogue tables cs_item (projects) and cs_mklb (modules) are written and read: the
// stored date text and the statements the settings windows run on them. Every text goes in as
// a string literal escaped on the connection; a statement builder answers nullopt when a text
// holds a character that the connection's GBK cannot carry, and the caller then runs nothing.
namespace testmanage::catalogue {

// The project list, after every change and in the main window's refresh.
inline constexpr std::string_view kProjectListStatement = "select * from cs_item where id>0";
// The module list when the module window opens, and after every change (and in the refresh).
inline constexpr std::string_view kModuleListOnOpenStatement = "select * from cs_mklb where `id`>0";
inline constexpr std::string_view kModuleListStatement = "select * from cs_mklb where id>0";
// `id` and `名称` of every project, in the server's order (the module window's project picker).
inline constexpr std::string_view kProjectPickerStatement = "select `id`,`名称` from cs_item";

// The nine columns after `id`, in table order, as the edit boxes hold them (not trimmed); the
// two dates are catalogue date texts.
struct ProjectRow {
    std::string name;       // 名称
    std::string customer;   // 客户
    std::string typeCode;   // 类型: 类别编号 of an 'item' category
    std::string number;     // 编号
    std::string manager;    // 负责人
    std::string cost;       // 费用
    std::string startDate;  // 起始时间
    std::string endDate;    // 结束时间
    std::string remark;     // 备注
};

struct ModuleRow {
    std::string name;           // 模块名称
    std::string tester;         // 测试人员
    std::string projectNumber;  // 所属项目: a cs_item.编号
    std::string number;         // 模块编号
    std::string manager;        // 负责人员
    std::string version;        // 版本号
    std::string startDate;      // 起始时间
    std::string endDate;        // 结束时间
    std::string remark;         // 备注
};

// The stored form of 起始时间 and 结束时间: year-month-day without leading zeros, the time of
// day dropped ("2006-12-30", "2006-1-5").
std::string FormatCatalogueDate(const rt::DateTime& value);
// The same from a date box's value; "" when the box holds no date-time.
std::string FormatCatalogueDate(rt::ui::ControlRef dateBox);

// A 备注 as shown: the text its bytes hold up to the first zero byte (stored in GBK).
std::string RemarkText(const rt::Bytes& stored);

// Every column of one row.
std::string ProjectRowById(std::int64_t id);
std::string ModuleRowById(std::int64_t id);

// Whether a project with that number exists (adding a project).
std::optional<std::string> ProjectNumberExists(std::int32_t connection, std::string_view number);
// `编号` and `id` of the projects with that number; `编号` of the project with that id
// (modifying a project, choosing a module's project).
std::optional<std::string> ProjectsWithNumber(std::int32_t connection, std::string_view number);
std::string ProjectNumberById(std::int64_t id);
// `名称` of the project with that number (showing a module's project).
std::optional<std::string> ProjectNameByNumber(std::int32_t connection, std::string_view number);

// `模块编号` and `id` of the modules with that pair; `模块编号` and `所属项目` of the module
// with that id (modifying a module).
std::optional<std::string> ModulesWithPair(std::int32_t connection, std::string_view moduleNumber,
                                           std::string_view projectNumber);
std::string ModulePairById(std::int64_t id);

// Insert one row with the nine columns; update those nine columns of the row with that id.
std::optional<std::string> InsertProject(std::int32_t connection, const ProjectRow& row);
std::optional<std::string> UpdateProject(std::int32_t connection, std::int64_t id,
                                         const ProjectRow& row);
std::optional<std::string> InsertModule(std::int32_t connection, const ModuleRow& row);
std::optional<std::string> UpdateModule(std::int32_t connection, std::int64_t id,
                                        const ModuleRow& row);

}  // namespace testmanage::catalogue
