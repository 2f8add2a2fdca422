/*
 * Reads one column of a query's current row from the raw row buffer and converts it to the type a
 * caller asks for. The As readers each reach a short-lived FieldReader, which finds the field's
 * description in the QueryState and then checks NULL before choosing a raw reading by the column's
 * Firebird type. The NULL check throws when there is no current row. Text columns arrive as CP932
 * bytes and leave as UTF-8, scaled integers are rescaled, and blobs are read through the
 * transaction that fetched the row. A conversion with no meaning for the column's type throws
 * FbError through Unconvertible, as do several that would overflow; the Optional readers give
 * nullopt where the As readers would give 0 or an empty string.
 */
#include "platform/db/Field.h"

#include "platform/AsciiText.h"
#include "platform/Cp932.h"
#include "platform/db/DbState.h"
#include "platform/db/FbConstants.h"
#include "platform/db/FbError.h"

#include <ibase.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace db {

namespace {

using detail::FieldInfo;
using detail::QueryState;

// Copies rather than casts, so an offset into the row buffer need not be aligned for T.
template <typename T>
T Read(const unsigned char* data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

bool IsInteger(unsigned type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool IsFloat(unsigned type)
{
    return type == SQL_FLOAT || type == SQL_DOUBLE || type == SQL_D_FLOAT;
}

bool IsText(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

// TIME counts here too, so AsDouble and AsDateTime accept a bare time of day.
bool IsDate(unsigned type)
{
    return type == SQL_TYPE_DATE || type == SQL_TIMESTAMP || type == SQL_TYPE_TIME;
}

TDateTime FromFirebirdTime(ISC_DATE date, ISC_TIME time, bool hasDate)
{
    // With no date part (a TIME), day is 0 and the result is only the fraction of the day.
    const double day = hasDate ? static_cast<double>(date) - detail::DaysFromFirebirdToDelphi : 0.0;
    // Ticks divided by TicksPerDay: a time of half of TicksPerDay gives 0.5, so day -2 with it
    // gives -2.5, not -1.5.
    const double fraction = static_cast<double>(time) / detail::TicksPerDay;
    // Before 1899-12-30 the fraction counts away from zero.
    return day >= 0 ? day + fraction : day - fraction;
}

// Repeated multiplication; an exponent of 0 or below gives 1, and only exponents up to 18 fit in
// 64 bits.
std::int64_t PowerOfTen(int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// A scaled integer as the shortest decimal text: "1.5", "100", "-0.0001".
// Every amount of a dump or an export passes here, so the digits are
// written once, with no string built per digit.
std::string ScaledToText(std::int64_t value, int scale)
{
    if (scale >= 0) {
        std::string text = std::to_string(value);
        // A zero gets no zeros appended, so scale 2 turns 15 into "1500" but 0 into "0".
        if (value != 0)
            text.append(static_cast<std::size_t>(scale), '0');
        return text;
    }
    // Digits of the magnitude, safe for the most negative value too.
    const bool negative = value < 0;
    // Negates in unsigned arithmetic, so INT64_MIN becomes 9223372036854775808 instead of
    // overflowing.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    // A 64-bit magnitude has at most 20 digits.
    char buffer[24];
    const std::string_view digits(
        buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr - buffer));
    const auto places = static_cast<std::size_t>(-scale);
    // Example: -15 at scale -4 has digits "15", places 4 and no whole digits, so the text is "-0",
    // then "." and 2 zeros and "15", giving "-0.0015".
    const std::size_t wholeDigits = digits.size() > places ? digits.size() - places : 0;
    std::string_view fraction = digits.substr(wholeDigits);
    // Trailing zeros go: 15000 at scale -4 gives whole "1" and fraction "5000" trimmed to "5", so
    // "1.5". A fraction of all zeros leaves no point at all.
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    std::string text;
    if (negative)
        text += '-';
    if (wholeDigits == 0)
        text += '0';
    else
        text += digits.substr(0, wholeDigits);
    if (!fraction.empty()) {
        text += '.';
        // The count uses the fraction's untrimmed length, so it adds exactly the digits missing
        // between the point and the first digit.
        text.append(places - (digits.size() - wholeDigits), '0');  // zeros between the point and the digits
        text += fraction;
    }
    return text;
}

// Throws when the Field has no query or its index lies past the query's current field list.
const FieldInfo& FieldAt(const QueryState* query, std::size_t index)
{
    if (query == nullptr || index >= query->fields.size())
        throw FbError("the field no longer belongs to the query's statement");
    return query->fields[index];
}

// The field's reading of the current row, shared by the public readers.
class FieldReader final {
public:
    // Holds references into the QueryState, so it lives only for the single reading that builds
    // it.
    FieldReader(const QueryState* query, std::size_t index) : query_(*query), field_(FieldAt(query, index)) {}

    const FieldInfo& Info() const { return field_; }

    // Every reading starts here: with no current row (nothing opened, an
    // empty result, a closed query) there is nothing to read, and a NULL
    // would pass for a real 0 or "".
    bool IsNull() const
    {
        if (!query_.hasRow)
            throw FbError("field " + field_.name + " is read with no current row");
        // A column typed SQL_NULL has no null indicator to read and is always NULL.
        if (field_.type == SQL_NULL)
            return true;
        // The null indicator is a 16-bit value at its own offset in the row; any nonzero value
        // means NULL.
        return Read<std::int16_t>(Data(field_.nullOffset)) != 0;
    }

    std::int64_t Integer() const
    {
        // Callers reach this only for the integer types, so the default case is SQL_INT64. The
        // column's scale is not applied here.
        switch (field_.type) {
        case SQL_SHORT:
            return Read<std::int16_t>(Data(field_.offset));
        case SQL_LONG:
            return Read<std::int32_t>(Data(field_.offset));
        default:
            return Read<std::int64_t>(Data(field_.offset));
        }
    }

    // A boolean is one byte, nonzero meaning true.
    bool Boolean() const { return Read<unsigned char>(Data(field_.offset)) != 0; }

    double Float() const
    {
        if (field_.type == SQL_FLOAT)
            return Read<float>(Data(field_.offset));
        return Read<double>(Data(field_.offset));
    }

    // The raw bytes of a text column (CP932 for the connection's columns).
    std::string Bytes() const
    {
        const unsigned char* data = Data(field_.offset);
        // A VARYING value starts with its 16-bit length, then that many bytes.
        if (field_.type == SQL_VARYING) {
            const auto length = Read<std::uint16_t>(data);
            return std::string(reinterpret_cast<const char*>(data + 2), length);
        }
        // A CHAR value fills its whole fixed width.
        const std::string_view bytes(reinterpret_cast<const char*>(data), field_.length);
        // Columns of other sets come back whole, padding included.
        if (field_.charSet != detail::CharsetSjis)
            return std::string(bytes);
        // The engine sizes a CHAR(n) of the connection's set for n characters
        // of two bytes and pads it with blanks to that width; a column of a
        // one-byte set (ASCII) comes converted to this set, sized and padded
        // the same way. The value is its first n characters.
        const std::size_t characters = field_.length / 2;
        // Example: a CHAR(3) is 6 bytes; "AB", one two-byte character and two blanks give 3
        // characters ending at byte 4, so the blanks are dropped.
        std::size_t pos = 0;
        for (std::size_t count = 0; count < characters && pos < bytes.size(); ++count)
            pos += cp932::CharLength(bytes, pos);
        return std::string(bytes.substr(0, pos));
    }

    TDateTime DateTime() const
    {
        const unsigned char* data = Data(field_.offset);
        switch (field_.type) {
        case SQL_TYPE_DATE:
            return FromFirebirdTime(Read<ISC_DATE>(data), 0, true);
        case SQL_TYPE_TIME:
            // A TIME has no date, so it becomes a fraction of one day.
            return FromFirebirdTime(0, Read<ISC_TIME>(data), false);
        default: {
            const auto stamp = Read<ISC_TIMESTAMP>(data);
            return FromFirebirdTime(stamp.timestamp_date, stamp.timestamp_time, true);
        }
        }
    }

    std::string Blob() const
    {
        const detail::TransactionState* transaction = query_.transaction;
        if (query_.database == nullptr || !query_.database->attachment)
            throw FbError("the database of field " + field_.name + " is not connected");
        // The blob id in the row is valid only through the transaction that fetched the row. A
        // handle gone or changed since then means that transaction has ended.
        if (transaction == nullptr || !transaction->handle || transaction->handle.get() != query_.rowTransaction)
            throw FbError("the transaction that read blob field " + field_.name + " has ended");

        // Text in another character set than the connection's comes
        // converted to it; SJIS_0208 and sets without rules come as stored.
        std::vector<unsigned char> bpb;
        // Conversion is asked only for text blobs whose set is neither raw nor the connection's
        // own; binary blobs and SJIS text are read as stored.
        if (field_.subType == isc_blob_text && !detail::IsRawCharset(field_.charSet) &&
            field_.charSet != detail::CharsetSjis)
            bpb = detail::TextBlobBpb(field_.charSet, detail::CharsetSjis);

        // A local copy of the id, since openBlob takes it through a non-const pointer.
        auto id = Read<ISC_QUAD>(Data(field_.offset));
        detail::Status status;
        detail::Handle<Firebird::IBlob> blob(query_.database->attachment->openBlob(
            &status, transaction->handle.get(), &id, static_cast<unsigned>(bpb.size()),
            bpb.empty() ? nullptr : bpb.data()));
        std::string bytes;
        std::vector<char> buffer(detail::BlobSegment);
        // Reads up to BlobSegment bytes at a time until no data is left. A segment longer than the
        // buffer arrives in pieces, each appended in turn.
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(&status, static_cast<unsigned>(buffer.size()), buffer.data(), &length);
            if (result == Firebird::IStatus::RESULT_NO_DATA)
                break;
            bytes.append(buffer.data(), length);
        }
        blob->close(&status);
        blob.Disown();
        return bytes;
    }

    // Turns an encoding failure into FbError naming the field, so callers still see only the
    // database layer's exception.
    std::string Utf8(const std::string& cp932) const
    {
        try {
            return cp932::ToUtf8(cp932);
        } catch (const cp932::TextEncodingError& error) {
            throw FbError("field " + field_.name + " holds text that is not CP932: " + error.what());
        }
    }

    // Never returns, which lets the public readers end on it without a return value.
    [[noreturn]] void Unconvertible(const char* target) const
    {
        throw FbError("field " + field_.name + " cannot be read as " + target);
    }

private:
    const unsigned char* Data(unsigned offset) const { return query_.row.data() + offset; }

    const QueryState& query_;
    const FieldInfo& field_;
};

bool ParseInt64(std::string_view text, std::int64_t& result)
{
    // Blanks around the number are ignored; an empty or all-blank text fails.
    const std::string_view trimmed = ascii::TrimBlanks(text);
    if (trimmed.empty())
        return false;
    std::size_t pos = 0;
    bool negative = false;
    if (trimmed[0] == '+' || trimmed[0] == '-') {
        negative = trimmed[0] == '-';
        pos = 1;
    }
    // A sign with no digits fails.
    if (pos == trimmed.size())
        return false;
    std::uint64_t magnitude = 0;
    // The negative bound is one larger, so "-9223372036854775808" parses while
    // "9223372036854775808" does not.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    for (; pos < trimmed.size(); ++pos) {
        const char c = trimmed[pos];
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Rejects before multiplying: after 922337203685477580, a digit 8 fails for a positive
        // number since (limit - 8) / 10 is 922337203685477579. For a negative one the bound is
        // 922337203685477580 and it passes.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negates in unsigned arithmetic, so a magnitude of 2^63 becomes INT64_MIN.
    result = negative ? static_cast<std::int64_t>(~magnitude + 1) : static_cast<std::int64_t>(magnitude);
    return true;
}

std::int64_t Truncated(double value, const FieldReader& reader, const char* target)
{
    // Cuts toward zero: 3.9 gives 3, -3.9 gives -3. NaN, infinities and anything outside [-2^63,
    // 2^63) are refused.
    const double cut = std::trunc(value);
    if (!std::isfinite(cut) || cut < -9.2233720368547758e18 || cut >= 9.2233720368547758e18)
        reader.Unconvertible(target);
    return static_cast<std::int64_t>(cut);
}

}  // namespace

std::string Field::Name() const
{
    // Building the reader checks that the field still belongs to its query.
    return FieldReader(query_, index_).Info().name;
}

bool Field::IsNull() const
{
    return FieldReader(query_, index_).IsNull();
}

std::string Field::AsString() const
{
    const FieldReader reader(query_, index_);
    // NULL reads as an empty string, the same as an empty value; OptionalString tells the two
    // apart.
    if (reader.IsNull())
        return {};
    const FieldInfo& info = reader.Info();
    if (IsText(info.type))
        return reader.Utf8(reader.Bytes());
    // A NUMERIC or DECIMAL keeps its scale: 150 at scale -2 gives "1.5".
    if (IsInteger(info.type))
        return ScaledToText(reader.Integer(), info.scale);
    if (IsFloat(info.type))
        return FloatToStr(reader.Float());
    if (info.type == SQL_TYPE_DATE)
        return DateToStr(reader.DateTime());
    if (info.type == SQL_TYPE_TIME)
        return TimeToStr(reader.DateTime());
    if (info.type == SQL_TIMESTAMP)
        return DateTimeToStr(reader.DateTime());
    // A blob is taken as CP932 text, so one holding other bytes throws here.
    if (info.type == SQL_BLOB)
        return reader.Utf8(reader.Blob());
    if (info.type == SQL_BOOLEAN)
        return reader.Boolean() ? "True" : "False";
    reader.Unconvertible("text");
}

// NULL reads as 0. A scaled integer loses its fraction; a float is truncated; text must be a plain
// integer.
std::int64_t Field::AsInt64() const
{
    const FieldReader reader(query_, index_);
    if (reader.IsNull())
        return 0;
    const FieldInfo& info = reader.Info();
    if (IsInteger(info.type)) {
        if (info.scale >= 0)
            return reader.Integer() * PowerOfTen(info.scale);
        // Any 64-bit magnitude is below 10^19, so dividing by 10^19 or more gives 0, and that
        // divisor would not fit anyway.
        if (info.scale < -18)
            return 0;
        // C++ division cuts toward zero: -155 at scale -2 gives -1.
        return reader.Integer() / PowerOfTen(-info.scale);  // cut toward zero
    }
    if (IsFloat(info.type))
        return Truncated(reader.Float(), reader, "an integer");
    if (IsText(info.type)) {
        std::int64_t value = 0;
        // Parsed strictly, so "1.5" or "12abc" throws instead of being cut.
        if (!ParseInt64(reader.Utf8(reader.Bytes()), value))
            reader.Unconvertible("an integer");
        return value;
    }
    reader.Unconvertible("an integer");
}

std::int32_t Field::AsInteger() const
{
    const std::int64_t value = AsInt64();
    // Checked after AsInt64, so the error names a value that read fine but needs more than 32
    // bits.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw FbError("the value of field " + Name() + " does not fit in 32 bits");
    return static_cast<std::int32_t>(value);
}

Currency Field::AsCurrency() const
{
    const FieldReader reader(query_, index_);
    if (reader.IsNull())
        return 0;
    const FieldInfo& info = reader.Info();
    if (IsInteger(info.type)) {
        const std::int64_t value = reader.Integer();
        // Currency keeps four decimal places; shift is how far the column's scale lies from that,
        // e.g. scale -2 gives shift 2, so 150 becomes 15000.
        const int shift = 4 + info.scale;
        if (shift >= 0) {
            Currency result = 0;
            // Refuses a shift whose power of ten would not fit, and a product that would overflow.
            if (shift > 18 || __builtin_mul_overflow(value, PowerOfTen(shift), &result))
                reader.Unconvertible("an amount");
            return result;
        }
        if (shift < -18)
            return 0;
        const std::int64_t divisor = PowerOfTen(-shift);
        std::int64_t quotient = value / divisor;
        // Example: 1234567 at scale -6 has shift -2, quotient 12345 and remainder 67. Since 134 is
        // at least 100, it rounds to 12346; -1234567 likewise gives -12346.
        const std::int64_t remainder = value % divisor;
        // Half away from zero.
        if (remainder * 2 >= divisor)
            ++quotient;
        else if (remainder * 2 <= -divisor)
            --quotient;
        return quotient;
    }
    if (IsFloat(info.type)) {
        // std::round also rounds halves away from zero, matching the integer case.
        const double scaled = std::round(reader.Float() * CurrencyScale);
        // The same bounds as Truncated: NaN, infinities and values outside [-2^63, 2^63) are
        // refused.
        if (!std::isfinite(scaled) || scaled < -9.2233720368547758e18 || scaled >= 9.2233720368547758e18)
            reader.Unconvertible("an amount");
        return static_cast<Currency>(scaled);
    }
    if (IsText(info.type)) {
        Currency value = 0;
        if (!TryStrToCurr(reader.Utf8(reader.Bytes()), value))
            reader.Unconvertible("an amount");
        return value;
    }
    reader.Unconvertible("an amount");
}

double Field::AsDouble() const
{
    const FieldReader reader(query_, index_);
    if (reader.IsNull())
        return 0;
    const FieldInfo& info = reader.Info();
    if (IsInteger(info.type)) {
        const auto value = static_cast<double>(reader.Integer());
        // The scale is applied in floating point, so a large scaled value may lose its last
        // digits.
        return info.scale >= 0 ? value * std::pow(10.0, info.scale) : value / std::pow(10.0, -info.scale);
    }
    if (IsFloat(info.type))
        return reader.Float();
    // A date, time or stamp comes as its TDateTime value, days and fraction of a day.
    if (IsDate(info.type))
        return reader.DateTime();
    if (IsText(info.type)) {
        double value = 0;
        if (!TryStrToFloat(reader.Utf8(reader.Bytes()), value))
            reader.Unconvertible("a number");
        return value;
    }
    reader.Unconvertible("a number");
}

TDateTime Field::AsDateTime() const
{
    const FieldReader reader(query_, index_);
    if (reader.IsNull())
        return 0;
    const FieldInfo& info = reader.Info();
    if (IsDate(info.type))
        return reader.DateTime();
    if (IsText(info.type)) {
        TDateTime value = 0;
        // Text is trimmed of blanks before parsing, since a CHAR arrives padded.
        if (!TryStrToDateTime(ascii::TrimBlanks(reader.Utf8(reader.Bytes())), value))
            reader.Unconvertible("a date");
        return value;
    }
    reader.Unconvertible("a date");
}

// Returns raw bytes with no UTF-8 conversion: blob bytes as the engine sends them, or a text
// column's CP932 bytes.
std::string Field::AsBlob() const
{
    const FieldReader reader(query_, index_);
    if (reader.IsNull())
        return {};
    const FieldInfo& info = reader.Info();
    if (info.type == SQL_BLOB)
        return reader.Blob();
    if (IsText(info.type))
        return reader.Bytes();
    reader.Unconvertible("a blob");
}

namespace {

// Asks IsNull first, so a NULL gives nullopt instead of the reader's 0 or empty string. With no
// current row it throws just as the reader would.
template <typename T, typename Read>
std::optional<T> UnlessNull(const Field& field, Read read)
{
    if (field.IsNull())
        return std::nullopt;
    return (field.*read)();
}

}  // namespace

std::optional<std::string> Field::OptionalString() const
{
    return UnlessNull<std::string>(*this, &Field::AsString);
}

std::optional<std::int32_t> Field::OptionalInteger() const
{
    return UnlessNull<std::int32_t>(*this, &Field::AsInteger);
}

std::optional<std::int64_t> Field::OptionalInt64() const
{
    return UnlessNull<std::int64_t>(*this, &Field::AsInt64);
}

std::optional<Currency> Field::OptionalCurrency() const
{
    return UnlessNull<Currency>(*this, &Field::AsCurrency);
}

std::optional<double> Field::OptionalDouble() const
{
    return UnlessNull<double>(*this, &Field::AsDouble);
}

std::optional<TDateTime> Field::OptionalDateTime() const
{
    return UnlessNull<TDateTime>(*this, &Field::AsDateTime);
}

std::optional<std::string> Field::OptionalBlob() const
{
    return UnlessNull<std::string>(*this, &Field::AsBlob);
}

}  // namespace db
