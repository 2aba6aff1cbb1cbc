#pragma once

namespace testmanage {

// While MainWindow is open its status bar says when the database cannot be reached, so that
// lists and documents left empty or unchanged by a failed read never pass for the data.
void WatchDatabaseLink();
void StopWatchingDatabaseLink();

}  // namespace testmanage
