#pragma once
// The processing log of the cash-book import and the cash-book sender: one
// item per finding, in order, and the run's result read from it.
//
// The result is the code of the first error item; without one, the code of
// the first item whose code is 1 (the final item of a successful run);
// without one either, the code of the last item; 0 for an empty log. So an
// error logged after the final item still makes the run a failure.

#include <cstdint>
#include <string>
#include <vector>

// Kinds of an item.
inline constexpr std::uint8_t SyoriKindNone = 0;
inline constexpr std::uint8_t SyoriKindInformation = 1;
inline constexpr std::uint8_t SyoriKindWarning = 2;
inline constexpr std::uint8_t SyoriKindError = 3;

struct TZorvathSyoriInfo {
    std::string ProcessName;
    std::uint8_t Kind = SyoriKindNone;
    std::int32_t Code = 0;
    std::string Message;
};

class TZorvathSyoriLog final {
public:
    void Clear() { items_.clear(); }
    void Add(TZorvathSyoriInfo item) { items_.push_back(std::move(item)); }
    const std::vector<TZorvathSyoriInfo>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }
    // The result rule above.
    std::int32_t Result() const;
    bool HasCode(std::int32_t code) const;

private:
    std::vector<TZorvathSyoriInfo> items_;
};

// "情報", "警告", "エラー", or empty for kind 0 and unknown kinds.
std::string SyoriKindText(std::uint8_t kind);

// The log as a Shift-JIS text file: per item its kind text, its code and
// its message, each written quote, value, quote, separator, then CR LF and
// an empty line. A CSV file quotes with "'" and separates with ","; a text
// file separates with a tab and does not quote. Throws std::runtime_error
// when the file cannot be written.
void WriteSyoriLogFile(const std::string& path, const TZorvathSyoriLog& log, bool csv);
