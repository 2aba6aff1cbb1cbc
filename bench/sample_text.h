#pragma once

#include <string>

#include "rng.h"

// Phrases that defect reports are made of, combined at random into titles, sentences, table
// rows and log lines. Every phrase is plain GBK text without quotes or backslashes, so it can
// go into a statement as it is.
namespace tmbench::sample {

std::string title(Rng& rng);
// One to three sentences describing a scene, an action and what went wrong.
std::string paragraph(Rng& rng);
// A short answer of the developer who fixed the defect.
std::string feedbackParagraph(Rng& rng);
// Table cells: rows by "\n", cells by "|", the first row a header.
std::string tableCells(Rng& rng);
// One line of an application log, time of day from `secondOfDay`.
std::string logLine(Rng& rng, const std::string& date, int secondOfDay);
// The message of an error report that another module files.
std::string errorMessage(Rng& rng);

// True when the text can go between single quotes unescaped.
bool isLiteralSafe(const std::string& text);
// Checks every phrase list once (a phrase with a quote would break the statements).
bool phrasesAreLiteralSafe();

}  // namespace tmbench::sample
