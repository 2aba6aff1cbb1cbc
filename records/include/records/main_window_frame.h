#pragma once

namespace testmanage {

// Binds MainWindow's own events: created, resized and the splitters, about to be destroyed,
// activated, the pane buttons and both pager bars. registerWindows calls it once.
void BindMainWindowEvents();

}  // namespace testmanage
