#pragma once

namespace testmanage {

// Sets the three state pictures of a super button to pictures i1, i2 and i3 of the host's
// super-button picture group.
void ApplySuperButtonPictures(int window, int unit, int i1, int i2, int i3);

}  // namespace testmanage
