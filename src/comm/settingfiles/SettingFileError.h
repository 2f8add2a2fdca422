#pragma once
// A setting file that cannot be read or written: missing, unreadable,
// not Shift-JIS text, or a record with too few fields. The text is the
// message the user is shown.

#include <stdexcept>

class TSettingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
