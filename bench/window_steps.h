#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measurement.h"
#include "module_steps.h"

namespace tmbench {

// The steps a user takes in the module's own MainWindow: the newest year, month and day of the
// date tree chosen, each search scope with and without 模糊查询, the test list loaded whole
// (its page combo filled), the refresh after a delete, and the big record opened, one of its
// attachments saved as a file and opened. Each comes with its physical floor.
class WindowSteps {
  public:
    explicit WindowSteps(const StepSetting& setting);
    ~WindowSteps();
    WindowSteps(const WindowSteps&) = delete;
    WindowSteps& operator=(const WindowSteps&) = delete;

    // False when the window or the data the steps need are missing.
    bool ready() const { return ready_; }
    void useConnections(std::int32_t connection, std::int32_t admin);

    std::vector<Operation> navigation();
    // Right after the big module's delete, which leaves it deleted.
    std::vector<Operation> afterDelete();
    // Empty when the database holds no big record (tm-bench-generate --big-record).
    std::vector<Operation> bigRecord();

  private:
    struct Search {
        std::string name;
        int grouping = 0;
        int scope = -1;  // 组合框_查找范围 in 项目类型 mode
        bool fuzzy = false;
        std::string text;
    };

    bool useGrouping(int grouping);
    Operation datePick(const std::string& name, std::int32_t nodeValue, const std::string& text,
                       const std::string& prefix);
    Operation search(const Search& search);
    std::vector<std::string> searchFloor(const Search& search) const;
    std::string listFloorCheck(const FloorAnswer& answer) const;
    std::string idCondition(const std::string& table, const std::string& column,
                            const std::string& text, const std::string& comparison) const;
    bool showBigRecordPrepared();
    bool attachmentChosen();
    bool attachmentFloor(const std::string& path, FloorAnswer& answer) const;

    StepSetting setting_;
    bool ready_ = false;
    std::string latest_;     // the newest 测试提交时间
    std::string number_;     // 编号 of a record in the middle of the table
    std::string fragment_;   // a part of it, for the contains searches
    std::string bigRecord_;  // 编号 of the big record, "" for none
    std::int64_t bigRecordId_ = 0;
    std::vector<std::int64_t> bigAttachmentIds_;
    std::string folder_;  // where the benchmark saves attachments
};

}  // namespace tmbench
