#pragma once
// The communication settings of the open company data (the company database
// the caller hands in): the communication ID and password in ACCDEF1 row 1,
// the cash-book ID and password in TUSIN_ID row 1, the data's cloud-share
// area, and the web-analysis switch among the typed settings.
//
// Each load or save runs in a unit of work of its own, committed when it
// succeeds. A failure is rolled back and reported once (location "TUSIN_ID"
// with the caller's message); the caller then has nothing to take into its
// accounting information and goes on.
//
// IDs travel as the settings field holds them (CommIdText.h); ACCDEF1 keeps
// an incomplete ID with its blanks, TUSIN_ID keeps the cash-book ID trimmed.

#include <optional>
#include <string>

struct TACCINF;

namespace db {
class Database;
}

namespace comm {

// The settings kinds of the communication settings: the cash-book kind
// reads and writes TUSIN_ID, every other kind ACCDEF1.
constexpr int kCashBookSettings = 2;

struct TCommSettingValues final {
    std::string Password;
    std::string IdField;  // the field's text, "    -    -    " when empty
};

// Reads the settings of the kind; nothing (after the message "通信設定")
// when the statement failed, the empty field when there is no row.
std::optional<TCommSettingValues> LoadCommSettings(db::Database& company, int kind);

// What a save stored: the login of the cash-book ID or of the
// communication ID, the ID as stored.
struct TSavedCommLogin final {
    bool CashBook = false;
    std::string Password;
    std::string Id;
};

// Writes password and ID of the kind. With a cloud-share area the area is
// written too (ACCDEF1 only). Nothing after the message.
std::optional<TSavedCommLogin> SaveCommSettings(db::Database& company, int kind, const TCommSettingValues& values,
                                                std::optional<int> cloudLine, const char* message);

// Takes a saved login into the accounting information of the open data.
void ApplyCommLogin(const TSavedCommLogin& saved, TACCINF& info);

// The web-analysis switch: "クラウド区分" of "通信設定" (0 when unset;
// reading stores the default).
int ReadWebAnalysisSwitch();
void WriteWebAnalysisSwitch(int value);

}  // namespace comm
