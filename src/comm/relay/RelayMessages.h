#pragma once
// The messages of the relay commands, as the user reads them.

namespace comm {

inline constexpr const char* kMsgCannotConnect = "　\r\nサーバーに接続出来ません。\r\n ";
inline constexpr const char* kMsgCheckCommId = "　\r\nサーバーに接続出来ません、通信IDを確認して下さい。\r\n ";
inline constexpr const char* kMsgServerErrorHead = "　\r\nサーバーエラー(";
inline constexpr const char* kMsgErrorTail = ")\r\n ";
inline constexpr const char* kMsgComputerNameHead = "コンピュータ名取得エラー\r\n";
inline constexpr const char* kMsgCloudTimeWrite = "ローカルデータの最終更新日付更新エラー";
inline constexpr const char* kMsgSendTimeWrite = "ローカルデータの送信時間更新エラー";

// The three messages of a command sent inside a transfer.
struct TCommandMessages final {
    const char* CannotConnect;
    const char* ServerErrorHead;  // followed by the code and kMsgErrorTail
    const char* IoError;
};

// 1810, 1820 and 1823.
inline constexpr TCommandMessages kSendCompletionMessages{"　\r\nサーバーに接続出来ません。(完了処理)\r\n ",
                                                          kMsgServerErrorHead, "　\r\n送信エラー\r\n "};
// 1830, and 1833 as the stamp after a receive check.
inline constexpr TCommandMessages kReceiveCompletionMessages{"　\r\nサーバーに接続出来ません。(完了処理)\r\n ",
                                                             "　\r\n完了処理サーバーエラー(",
                                                             "　\r\n受信完了処理エラー\r\n "};
// 1833 before a send.
inline constexpr TCommandMessages kSendStartMessages{"　\r\nサーバーに接続出来ません。(送信開始処理)\r\n ",
                                                     "　\r\n送信開始処理サーバーエラー(",
                                                     "　\r\n送信開始処理エラー\r\n "};
// 1833 before a receive.
inline constexpr TCommandMessages kReceiveStartMessages{"　\r\nサーバーに接続出来ません。(受信開始処理)\r\n ",
                                                        "　\r\n受信開始処理サーバーエラー(",
                                                        "　\r\n受信開始処理エラー\r\n "};

}  // namespace comm
