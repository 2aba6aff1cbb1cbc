#include "records/editor_toolbars.h"

#include "frame/trace.h"

namespace testmanage {

void EditorToolbars::destroy() {
    reportLocation("001_041_1006_033");
}

void InitEditorToolbars(EditorToolbars& /*toolbars*/) {
    reportLocation("001_041_1006_032");
}

}  // namespace testmanage
