// The host's messages: text, buttons and icon per message code, from host_message. A text that
// cannot be read gives a built-in one naming the code: a box must not vanish with the database.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"
#include "runtime/ui/message_box.h"

namespace {

struct HostMessage {
    std::string text;
    rt::ui::MessageButtons buttons = rt::ui::MessageButtons::Ok;
    rt::ui::MessageIcon icon = rt::ui::MessageIcon::Information;
};

rt::ui::MessageIcon iconOf(std::int64_t code) {
    switch (code) {
        case 1:
            return rt::ui::MessageIcon::Warning;
        case 2:
            return rt::ui::MessageIcon::Error;
        case 3:
            return rt::ui::MessageIcon::Question;
        default:
            return rt::ui::MessageIcon::Information;
    }
}

const char* titleOf(rt::ui::MessageIcon icon) {
    switch (icon) {
        case rt::ui::MessageIcon::Question:
            return "询问";
        case rt::ui::MessageIcon::Error:
            return "错误";
        default:
            return "提示";
    }
}

// nullopt when the table cannot be read; an unknown code gives a warning naming the code.
std::optional<HostMessage> lookUp(std::int32_t conn, const std::string& code) {
    const std::optional<std::string> quoted = rt::db::quote(conn, code);
    if (!quoted) return std::nullopt;
    rt::db::RecordSet set(rt::db::query(
        conn, "select text, buttons, icon from host_message where code = " + *quoted));
    if (!set.valid()) return std::nullopt;
    if (rt::db::atEnd(set.handle())) {
        return HostMessage{code + "\n（未定义的信息）", rt::ui::MessageButtons::Ok,
                           rt::ui::MessageIcon::Warning};
    }
    HostMessage message;
    message.text = rt::db::fieldText(set.handle(), "text");
    message.buttons = rt::db::fieldInt(set.handle(), "buttons") == 2
                          ? rt::ui::MessageButtons::OkCancel
                          : rt::ui::MessageButtons::Ok;
    message.icon = iconOf(rt::db::fieldInt(set.handle(), "icon"));
    return message;
}

// Asks nothing, so its answer is never a confirmation.
std::int32_t showUnreadMessage(std::int32_t conn, const std::string& code,
                               const std::string& more) {
    const bool unreachable = !rt::db::isConnection(conn) || !rt::db::reachable(conn);
    std::cerr << "hostcommon: message " << code << " could not be read: "
              << (rt::db::isConnection(conn) ? rt::db::lastError(conn) : "no connection") << '\n';
    std::string text = unreachable ? "无法连接数据库，信息 " + code + " 的内容无法读取。"
                                   : "信息 " + code + " 的内容无法从数据库读取。";
    if (!more.empty()) text += "\n" + more;
    const rt::ui::MessageAnswer answer =
        rt::ui::messageBox("错误", text, rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
    return answer == rt::ui::MessageAnswer::NotShown ? 2 : 1;
}

}  // namespace

// 0 only when the person confirmed: a box that could not be shown must never pass for a "yes"
// to a question such as a delete confirmation.
HOST_ROUTINE std::int32_t 外部接口_信息框(std::int32_t conn, const char* messageCode,
                                          const char* extra) {
    hostsupport::journal::record(
        "外部接口_信息框", {hostsupport::journalInt(conn), hostsupport::journalText(messageCode),
                            hostsupport::journalText(extra)});
    const std::optional<std::string> code = hostsupport::utf8Argument(messageCode);
    const std::optional<std::string> more = hostsupport::utf8Argument(extra);
    if (!code || !more) return 2;
    std::optional<HostMessage> message = lookUp(conn, *code);
    if (!message) return showUnreadMessage(conn, *code, *more);
    if (!more->empty()) message->text += "\n" + *more;
    const rt::ui::MessageAnswer answer =
        rt::ui::messageBox(titleOf(message->icon), message->text, message->buttons, message->icon);
    switch (answer) {
        case rt::ui::MessageAnswer::Ok:
            return 0;
        case rt::ui::MessageAnswer::Cancel:
            return 1;
        default:
            return 2;
    }
}
