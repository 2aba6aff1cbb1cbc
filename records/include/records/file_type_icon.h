#pragma once

#include <initializer_list>
#include <string_view>

#include "runtime/ui/control_ref.h"

namespace testmanage::records {

// Adds the icon of the file type of `path` to the image list of every list in `lists`, which
// share their images that way: lists whose image lists were emptied together keep the same
// index for the same picture. Every lookup adds an image, also for a type met before. Answers
// the new image's index, -1 when it could not be added.
int GetFileTypeIcon(std::string_view path, std::initializer_list<rt::ui::ControlRef> lists);

}  // namespace testmanage::records
