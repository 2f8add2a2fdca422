#pragma once
// The communication's report of an unexpected exception: the operation's
// head text, the exception's class name as a reader knows it (not the
// compiler's mangled form) and its message.

#include <exception>
#include <string>
#include <string_view>

namespace comm {

std::string ExceptionReport(std::string_view head, const std::exception& e);

}  // namespace comm
