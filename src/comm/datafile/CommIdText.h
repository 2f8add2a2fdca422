#pragma once
// The communication ID as its settings field holds it. The ID is twelve
// half-width letters or digits, shown as three groups of four joined by
// "-" and stored without them. The settings count on the field's text as a
// masked edit gives it: always fourteen characters, the two hyphens kept
// and a blank at each position nobody filled ("    -    -    " when empty).

#include <string>

namespace comm {

// The empty field's text.
inline const std::string kEmptyCommIdField = "    -    -    ";

// The field's text for a stored ID: its twelve letters and digits in three
// groups, or the empty field when the stored ID (blanks not counted) is not
// twelve characters long.
std::string CommIdFieldText(const std::string& storedId);
// The stored form of a field's text: characters 1-4, 6-9 and 11-14, so
// the blanks of an incomplete ID stay.
std::string StoredCommId(const std::string& fieldText);
// Whether every position of the field is filled (14 characters without
// blanks).
bool IsCompleteCommIdField(const std::string& fieldText);
// The field's text from what a masked edit shows: its blank character at
// the unfilled positions becomes a blank, and a shorter text is filled up
// to the fourteen positions.
std::string MaskedCommIdField(const std::string& displayText, char blankChar);

}  // namespace comm
