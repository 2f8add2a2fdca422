/*
 * Counts and expands page-number formats. Each "%d" or "%D" takes the next of page, then pages,
 * and "%%" gives one percent sign. Any other use of "%" makes formatting fail.
 */
#include "print/PageNumberFormat.h"

namespace fol {

int CountPageNumberPlaceholders(const std::string& format)
{
    int count = 0;
    for (std::size_t i = 0; i + 1 < format.size(); ++i)
        if (format[i] == '%' && (format[i + 1] == 'd' || format[i + 1] == 'D'))
            ++count;
    return count;
}

bool FormatPageNumber(const std::string& format, int page, int pages, std::string& out)
{
    const int args[2] = {page, pages};
    int used = 0;
    out.clear();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A lone trailing "%", another letter, or a third placeholder fails, since there are only
        // two arguments. For example, "%d/%d/%d" returns false with out left partly built.
        if (i + 1 >= format.size() || (format[i + 1] != 'd' && format[i + 1] != 'D') || used >= 2)
            return false;
        out += std::to_string(args[used++]);
        ++i;
    }
    return true;
}

}  // namespace fol
