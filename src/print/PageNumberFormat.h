#pragma once
// The page-number text of a print: a format with one or two "%d"
// placeholders (page, then pages) and "%%" for a percent sign.

#include <string>

namespace fol {

// The number of "%d" (or "%D") placeholders in the format.
int CountPageNumberPlaceholders(const std::string& format);

// Formats a page-number text; false when the format does not take the given
// integers (only "%d" placeholders and "%%" are allowed).
bool FormatPageNumber(const std::string& format, int page, int pages, std::string& out);

}  // namespace fol
