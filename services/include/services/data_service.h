/*
 * Gathers the routines that fill trees and lists, number test records, delete in cascade and
 * refresh the main lists behind one class without fields. Results travel in three ways: as the
 * return value, through non-const reference parameters, or straight into the control that the
 * caller passes in.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ui/control_ref.h"

namespace testmanage {

// The shared data routines; keeps no state of its own. Operations in slot order after destroy.
class DataService {
  public:
    void destroy();

    // Trees and numbering (data_service_trees.cpp, data_service_numbering.cpp).
    void GetTestYearRange(int& firstYear, int& lastYear);
    void BuildDateTree(rt::ui::ControlRef tree, const std::vector<int>& years);
    // Answers in two parts: the bool, and the rights vector, which the caller owns and passes in
    // for filling.
    bool GetAdministratorRights(const std::string& prefix, const std::string& administratorName,
                                std::vector<std::string>& rights);
    void LoadCategoryChildren(const std::string& parentCode, int parentIndex,
                              rt::ui::ControlRef tree, const std::string& kind);
    void AddExpandPlaceholder(const std::string& code, int itemIndex, rt::ui::ControlRef tree,
                              const std::string& kind);
    // The caller chooses connection and table here, whereas LoadCategoryChildren takes neither and
    // is told the parent row by code and tree index.
    void LoadCategoryRoots(std::int32_t connection, const std::string& table,
                           rt::ui::ControlRef tree, const std::string& kind);
    void ListTestRecordsByDate(rt::ui::ControlRef list, const std::string& datePrefix);
    std::string NextTestRecordNumber(std::int32_t moduleId, std::int32_t testTypeId);
    void LoadNameTree(std::int32_t connection, rt::ui::ControlRef tree, const std::string& table,
                      const std::string& field);

    // Cascaded deletes and refresh (data_service_deletes.cpp, data_service_refresh.cpp).
    bool DeleteModules(const std::vector<std::string>& moduleNumbers,
                       const std::vector<std::string>& projectNumbers);
    bool DeleteProjects(const std::vector<std::string>& projectNumbers);
    void DeleteProjectType(const std::string& code);
    void RefreshMainLists();
};

void InitDataService(DataService& service);

}  // namespace testmanage
