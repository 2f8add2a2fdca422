#pragma once
// The result codes of the web-analysis upload: "000" success, the 8xx
// codes the upload sets itself, the others from the service's "X-Status".

#include <string>

namespace webanalysis {

// The Japanese text of a code; codes are compared exactly.
void GetResultText(const std::string& code, std::string& text);

}  // namespace webanalysis
