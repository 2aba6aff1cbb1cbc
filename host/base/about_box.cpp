// The host's about box for a module.
#include <cstdint>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/ui/message_box.h"

// Shows an information box titled with the caption, its text being the caption, a line break, "版本"
// and the version. The call is journalled first, so it is recorded even when an argument does not
// convert and no box appears.
HOST_ROUTINE void 外部接口_关于(std::int32_t conn, const char* caption, const char* version) {
    hostsupport::journal::record("外部接口_关于",
                                 {hostsupport::journalInt(conn), hostsupport::journalText(caption),
                                  hostsupport::journalText(version)});
    const std::optional<std::string> title = hostsupport::utf8Argument(caption);
    const std::optional<std::string> moduleVersion = hostsupport::utf8Argument(version);
    if (!title || !moduleVersion) return;
    rt::ui::messageBox(*title, *title + "\n版本 " + *moduleVersion, rt::ui::MessageButtons::Ok,
                       rt::ui::MessageIcon::Information);
}
