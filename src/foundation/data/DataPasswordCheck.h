#pragma once
// The data password of the open company data: asked through the prompt the
// screens install (DataPasswordPrompt.h), up to three entries.

class TDataPasswordCheck final {
public:
    // True at once for data without a password and for program kinds 1 and
    // 3; otherwise true when an entry matches. Without a prompt nobody
    // passes: a program without screens cannot ask, and an unasked password
    // must never count as known.
    static bool InputDataPassword();
};
