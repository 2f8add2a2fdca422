/*
 * Joins the head text, the exception's class name demangled through the Itanium C++ ABI (the
 * mangled name when that fails) and its what() message into one report.
 */
#include "comm/relay/ExceptionReport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace comm {

std::string ExceptionReport(std::string_view head, const std::exception& e)
{
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangled buffer is allocated with malloc, so the unique_ptr releases it with std::free
    // on return.
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    std::string text(head);
    text += status == 0 && readable ? readable.get() : mangled;
    text += " error , with message : ";
    text += e.what();
    return text;
}

}  // namespace comm
