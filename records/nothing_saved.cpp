/*
 * Tells the user that a save stopped with nothing stored and the window's content intact. The
 * wording depends on whether the database can be reached, or on a reason that the caller passes
 * in.
 */
#include "records/nothing_saved.h"

#include <string>

#include "frame/module_state.h"
#include "runtime/db.h"
#include "runtime/ui/message_box.h"

namespace testmanage::records {

void TellNothingSaved() {
    const char* const text =
        rt::db::reachable(g_dbHandle)
            ? "数据库没有给出保存所需的数据，本次没有保存任何内容。窗口中的内容仍在，请稍后再试。"
            : "无法连接数据库，本次没有保存任何内容。窗口中的内容仍在，请在数据库恢复后再试。";
    rt::ui::messageBox("提示", text, rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
}

void TellDocumentNotSaved(const char* why) {
    rt::ui::messageBox("提示", std::string(why) + "，本次没有保存任何内容。窗口中的内容仍在。",
                       rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
}

bool DocumentTooLarge(const rt::Bytes& content, const rt::Bytes& stored) {
    // Empty stored bytes mean "too large" only when there was content: an empty document passes,
    // while a filled one that came back empty warns and returns true.
    if (content.empty() || !stored.empty()) return false;
    TellDocumentNotSaved("文档大于 64 MB，无法保存");
    return true;
}

}  // namespace testmanage::records
