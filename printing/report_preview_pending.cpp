// The report grid engine is not built yet: the preview says so instead of showing a grid, and the
// settings window stays open with its entries.
#include <cstdio>

#include "printing/report_preview.h"
#include "runtime/ui/message_box.h"

namespace testmanage {

void BuildReportPreview(const PrintOptions& options) {
    std::fprintf(stderr, "report preview: not built yet (%zu columns asked for)\n",
                 options.printedColumns.size());
    rt::ui::messageBox("提示", "打印预览尚未实现。", rt::ui::MessageButtons::Ok,
                       rt::ui::MessageIcon::Information);
}

}  // namespace testmanage
