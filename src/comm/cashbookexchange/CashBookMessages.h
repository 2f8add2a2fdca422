#pragma once
// The messages of the cash-book exchange, as the user reads them.

namespace comm::cashbook {

inline constexpr const char* kSenderErrorBefore = "　\r\nデータセンダーエラー1\r\n ";
inline constexpr const char* kSenderErrorAfter = "　\r\nデータセンダーエラー2\r\n ";
inline constexpr const char* kLoaderError = "　\r\n出納帳データローダーエラー\r\n ";

// Shown when a send finds master data in "/03" for the open fiscal start.
inline constexpr const char* kMasterDataWaiting =
    "　\r\n中継サーバーに未受信の全データが存在しますので送信できません。\r\n ";
inline constexpr const char* kReceiveFirst = "　\r\n受信処理を行ってから、マスター送信して下さい。\r\n ";
// Asked with Yes and No before a master send; only Yes goes on to delete "/02".
inline constexpr const char* kCashBookDataDeleted =
    "中継サーバーに現金出納帳データが存在します。\r\nこのままマスター送信をすると、削除されます。続行しますか？";
inline constexpr const char* kSendDone = "　\r\n送信処理が終了しました。\r\n　";
inline constexpr const char* kMasterSendDone = "　\r\n送信処理が終了しました。\r\n ";
// The exception heads end with a line break, so the exception report follows on its own line.
inline constexpr const char* kSendException = "送信処理中にエラーになりました。\r\n";

inline constexpr const char* kNoReceiveData = "　\r\n受信データがありません。\r\n ";
inline constexpr const char* kWrongPassword = "　\r\nパスワードが違います。\r\n ";
inline constexpr const char* kReceiveUnfinished = "　\r\n受信処理が正常に終了していません。\r\n ";
inline constexpr const char* kReceiveException = "受信処理中にエラーになりました。\r\n";

}  // namespace comm::cashbook
