#pragma once

namespace testmanage::records {

// A save that stops before it has begun because the database did not answer: the user hears that
// nothing was stored and that the window still holds everything.
void TellNothingSaved();

}  // namespace testmanage::records
