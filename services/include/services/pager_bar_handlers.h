#pragma once

namespace testmanage {

// Binds the page buttons (previous, next, last) and the jump combo of MainWindow's two
// navigation bars to g_moduleListPager and g_testListPager. The first-page buttons reload their
// lists themselves and are bound with the list selections.
void BindPagerBarEvents();

}  // namespace testmanage
