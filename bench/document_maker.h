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

// A photo-like PNG: every pixel drawn at random, so it packs to about 3 bytes a pixel.
rt::Bytes noisePng(Rng& rng, int width, int height);

// A test document that stores (packed) to about `storedBytes`: an ordinary document with a large
// photo in it.
std::string largeTestDocument(Rng& rng, const std::string& date, std::size_t storedBytes);

struct Attachment {
    std::string fileName;
    rt::Bytes content;
};
// An attached file of a few KB: a log, a CSV of measurements or a screenshot.
Attachment attachment(Rng& rng, const std::string& date);

// A file of `bytes` random bytes (a recording or a dump, which no packing shrinks).
Attachment largeAttachment(Rng& rng, const std::string& fileName, std::size_t bytes);

// The size text of a set of pending attachments: the packed bundle (count, then length and
// content of each) in MB, rounded to 2 decimals; "0MB" for none.
std::string sizeText(const std::vector<rt::Bytes>& contents);

std::string base64(const rt::Bytes& bytes);

}  // namespace tmbench::documents
