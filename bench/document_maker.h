#pragma once

#include <string>
#include <vector>

#include "rng.h"
#include "runtime/bytes.h"

// Contents as the module stores them: editor documents (HTML in UTF-8 with images as data:
// URLs), error-report texts and attached files.
namespace tmbench::documents {

// A test record's document before packing: a heading, paragraphs, at times a table, a log
// excerpt or a screenshot. `date` is the submission day (YYYY-MM-DD), used in log lines.
std::string testDocument(Rng& rng, const std::string& date);
// The developer's answer: shorter, at times with a table.
std::string feedbackDocument(Rng& rng);
// The plain text of an error report (UTF-8; stored in GBK).
std::string errorReportText(Rng& rng);

// A small valid PNG that looks like a cut-out of a window: flat areas, text-like noise.
rt::Bytes screenshotPng(Rng& rng, int width, int height);

struct Attachment {
    std::string fileName;
    rt::Bytes content;
};
// An attached file of a few KB: a log, a CSV of measurements or a screenshot.
Attachment attachment(Rng& rng, const std::string& date);

// The size text of a set of pending attachments: the packed bundle (count, then length and
// content of each) in MB, rounded to 2 decimals; "0MB" for none.
std::string sizeText(const std::vector<rt::Bytes>& contents);

std::string base64(const rt::Bytes& bytes);

}  // namespace tmbench::documents
