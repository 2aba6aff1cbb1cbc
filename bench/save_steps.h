#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document_maker.h"
#include "measurement.h"
#include "module_steps.h"
#include "runtime/bytes.h"
#include "runtime/db.h"

namespace tmbench {

// A large record saved through SubmitWindow: module and test type picked, a document of about
// 5 MB stored (HTML with a photo as a data: URL) and two 50 MB attachments pending, then
// 立即提交. Its physical floor inserts the same bytes through prepared statements on a
// connection of its own: the cs_gl row with its document, the two cs_fj rows with their
// contents, in one transaction. The parts of the save that send nothing are timed alone as
// details. Every run starts from the table without the rows of the run before.
class SaveSteps {
  public:
    SaveSteps(const StepSetting& setting, const rt::db::ConnectParams& server);
    ~SaveSteps();
    SaveSteps(const SaveSteps&) = delete;
    SaveSteps& operator=(const SaveSteps&) = delete;

    bool ready() const { return ready_; }
    void useConnections(std::int32_t connection, std::int32_t admin);
    std::vector<Operation> operations();

  private:
    struct FloorConnection;

    bool removeRuns();
    bool openWindow();
    bool prepareSave();
    bool windowFilled();
    bool save();
    bool floorConnected();
    bool floorInsert();
    bool rowsThenBlobs();
    std::string sameBytes() const;
    std::string digest(const std::string& number) const;

    StepSetting setting_;
    rt::db::ConnectParams server_;
    bool ready_ = false;
    std::int32_t moduleId_ = 0;
    std::int32_t typeId_ = 0;
    std::string prefix_;  // 模块编号_类别编号_
    std::string moduleCode_;
    std::string project_;
    std::string tester_;
    std::string html_;
    std::vector<documents::Attachment> files_;
    std::string sizeText_;
    std::string fileNames_;    // joined, in GBK
    rt::Bytes content_;        // the editor's content once loaded, as the save reads it
    rt::Bytes stored_;         // and as it is stored
    std::string number_;       // the number the window gave the record
    std::string floorNumber_;  // the one after it, which the floor's row takes
    std::unique_ptr<FloorConnection> floor_;
};

}  // namespace tmbench
