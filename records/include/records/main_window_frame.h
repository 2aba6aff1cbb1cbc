#pragma once

namespace testmanage {

// Binds MainWindow's own window events (at present: about to be destroyed, which clears the
// signed-in user's state). registerWindows calls it once.
void BindMainWindowEvents();

}  // namespace testmanage
