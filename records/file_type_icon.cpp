#include "records/file_type_icon.h"

#include "frame/trace.h"
#include "runtime/bytes.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/report_list.h"

namespace testmanage::records {
namespace {

// The size of the display's icon list; a list scales its images into its own cells.
constexpr int kIconSize = 32;

}  // namespace

int GetFileTypeIcon(std::string_view path, std::initializer_list<rt::ui::ControlRef> lists) {
    reportLocation("001_041_2007_001");
    // The runtime falls back to a generic page itself, so the icon is never missing.
    const rt::Bytes icon = rt::ui::fileTypeIcon(path, kIconSize);
    int index = -1;
    bool first = true;
    for (const rt::ui::ControlRef& list : lists) {
        const int added = rt::ui::listAddImage(list, icon);
        if (first) index = added;
        first = false;
        // Lists out of step would show another picture for the same index.
        if (added != index) return -1;
    }
    return index;
}

}  // namespace testmanage::records
