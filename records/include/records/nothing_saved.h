#pragma once

#include "runtime/bytes.h"

namespace testmanage::records {

// A save that stops before it has begun because the database did not answer: the user hears that
// nothing was stored and that the window still holds everything.
void TellNothingSaved();

// The document cannot be stored (`why`); nothing was saved and the window keeps its content.
void TellDocumentNotSaved(const char* why);
// True, after telling the user, when the editor's content was too large to be stored: the
// stored form is then empty although the content is not.
bool DocumentTooLarge(const rt::Bytes& content, const rt::Bytes& stored);

}  // namespace testmanage::records
