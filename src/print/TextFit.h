#pragma once
// The text of a TEXT record as the writer fits it into its field.

#include <string>

namespace fol {

// CP932 bytes in and out: ";" becomes ":" (it would end the field), CR, LF
// and CR LF one space (they would end the record), then the text is fitted
// to byteWidth by the upper-case alignment: "RIGHT" keeps the last bytes
// and pads in front, any other but "CENTER" keeps the first bytes and pads
// behind; width 0 or "CENTER" leave it as it is.
std::string FitText(std::string sjis, const std::string& upperAlignment, int byteWidth);

}  // namespace fol
