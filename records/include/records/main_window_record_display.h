#pragma once

namespace testmanage {

// Binds the record display of MainWindow: the test list's row choice, the attachment lists'
// right click and the items of the 附件 menu.
void BindRecordDisplayEvents();

}  // namespace testmanage
