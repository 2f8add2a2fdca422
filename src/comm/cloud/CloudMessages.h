#pragma once
// The messages of the relay send and receive, the cloud-share operations
// and the deletion of server data, as the user reads them.

namespace comm::cloud {

// Relay send.
inline constexpr const char* kSendQuestionHead = "　\r\n中継サーバーの No.";
inline constexpr const char* kSendQuestionTail = " フォルダに、現在利用中のデータを送信します。実行しますか？\r\n ";
inline constexpr const char* kSendDone = "　\r\nデータ送信処理が終了しました。\r\n ";

// Relay receive.
inline constexpr const char* kFolderEmpty = "　\r\n選択したフォルダには、データは存在しません。\r\n ";
inline constexpr const char* kFolderPassword =
    "　\r\n選択したデータと現在利用中のデータではパスワードが一致しません。\r\n ";
inline constexpr const char* kReceiveQuestion =
    "　\r\n受信処理を開始します。現在利用中のデータが中継サーバーのデータで上書きされます。実行しますか？\r\n ";
inline constexpr const char* kCloudPassword =
    "　\r\nクラウドデータと現在利用中のデータではパスワードが一致しません。\r\n ";
inline constexpr const char* kReceiveDone = "　\r\nデータ受信処理が終了しました。\r\n ";

// Cloud-share operations.
inline constexpr const char* kVersionUnreadable = "データバージョンが取得できません。";
inline constexpr const char* kSendNoArea = "クラウドシェア領域が選択されていません。";
inline constexpr const char* kReceiveNoArea = "クラウド領域を選択していません。";
inline constexpr const char* kReleaseNoArea = "クラウドシェア領域が設定されていません。";
inline constexpr const char* kAreaEmpty = "設定された領域にはデータがありません。 ";
inline constexpr const char* kSendFailureHead = "クラウドシェアデータ送信処理中にエラーになりました。\r\n";
inline constexpr const char* kReceiveFailureHead = "クラウドシェアデータ受信処理中にエラーになりました。\r\n";
inline constexpr const char* kInUseChoice = "現在使用中のため選択できません。";
inline constexpr const char* kInUseDeletion = "現在使用中のため削除できません。";
// A send of data the area's copy has moved on from, and the comparison's
// lines for a receive over data whose send did not complete.
inline constexpr const char* kSendOverNewer =
    "　\r\nクラウドのデータは、このデータの取得後に更新されています。\r\n"
    "送信するとクラウドのデータがこのデータで置き換えられます。送信しますか？\r\n ";
inline constexpr const char* kUnsentHead = "このデータには、クラウドへの送信が完了していない変更があります。";
inline constexpr const char* kUnsentSource = "　【復元元】：クラウドのデータ ";
inline constexpr const char* kUnsentTarget = "　【復元先】：送信未完了のデータ ";

// Deletion of server data.
inline constexpr const char* kDeleteQuestion = "　\r\n選択した中継サーバーのデータを削除します。実行しますか？\r\n ";
inline constexpr const char* kCloudDeleted = "　\r\nクラウドシェアのデータを削除しました。\r\n ";
inline constexpr const char* kRelayDeleted = "　\r\n中継サーバーのデータを削除しました。\r\n ";

}  // namespace comm::cloud
