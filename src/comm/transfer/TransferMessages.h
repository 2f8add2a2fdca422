/*
 * Holds the fixed texts that the send and receive roads show in their failure dialogs, one
 * constant for each step that can fail. Some steps have a separate cash-book variant where that
 * family's wording or padding differs.
 */
#pragma once
// The messages of the transfer road, as the user reads them.

namespace comm::road {

inline constexpr const char* kSendFolder = "送信用フォルダの作成に失敗しました。";
// Unlike kSendFolder, this text has a full-width space and CRLF before it and CRLF plus a space
// after it; the road picks it only for the cash-book family.
inline constexpr const char* kSendFolderCashBook = "　\r\n送信用フォルダの作成に失敗しました。\r\n ";
inline constexpr const char* kOldBackup = "旧バックアップファイルが削除出来ません。";
inline constexpr const char* kOldArchive = "旧圧縮ファイルが削除出来ません。";
inline constexpr const char* kBackupMissing = "　\r\nバックアップファイルが見つかりません。\r\n ";
inline constexpr const char* kPackResult = "圧縮エラー";
inline constexpr const char* kPackResultCashBook = "圧縮失敗";
// Shown both when the archive fails its check after packing and when the uploaded part file's size
// does not match the local file.
inline constexpr const char* kSendFailed =
    "送信処理に失敗しました。ウイルス対策ソフトを実行中の場合は、終了してから再度送信を行ってください。";
inline constexpr const char* kPackException = "圧縮失敗";
inline constexpr const char* kPackExceptionCashBook = "　\r\n圧縮失敗\r\n ";
inline constexpr const char* kArchiveMissing = "　\r\n圧縮ファイルが見つかりません。\r\n ";
inline constexpr const char* kOldWorkFile = "旧ワークファイルが削除出来ません。";
inline constexpr const char* kCipherException = "　\r\n暗号失敗\r\n ";
inline constexpr const char* kCipherMissing = "　\r\n暗号化ファイルが見つかりません。\r\n ";
inline constexpr const char* kFtpConnect = "　\r\nサーバーの接続に失敗しました。\r\n ";
inline constexpr const char* kFtpFolder = "　\r\n転送先のディレクトリが存在しません。\r\n ";
inline constexpr const char* kFtpSend = "　\r\nデータの送信に失敗しました。\r\n ";

inline constexpr const char* kReceiveFolder = "　\r\n受信用フォルダの作成に失敗しました。\r\n ";
// Here the padding is the other way round: the general receive message is framed and the cash-book
// one is bare.
inline constexpr const char* kReceiveFolderCashBook = "受信用フォルダの作成に失敗しました。";
inline constexpr const char* kDownloadMissing = "　\r\nダウンロードファイルが見つかりません。\r\n ";
inline constexpr const char* kDownloadFailed = "　\r\nデータの受信に失敗しました。\r\n ";
inline constexpr const char* kReceivedMissing = "　\r\n受信ファイルが見つかりません。\r\n ";
inline constexpr const char* kDecipherException = "　\r\n暗号解読失敗\r\n ";
inline constexpr const char* kDecipheredMissing = "　\r\n解読ファイルが見つかりません。\r\n ";
inline constexpr const char* kOldRestoreFile = "旧復元ファイルが削除出来ません。";
inline constexpr const char* kUnpackException = "　\r\n解凍失敗\r\n ";
inline constexpr const char* kUnpackedMissing = "　\r\n解凍ファイルが見つかりません。\r\n ";
// Chosen instead of kUnpackedMissing only outside the cash-book family, and only when the
// request's program kind is 3.
inline constexpr const char* kUnpackedMissingCashProgram =
    "解凍ファイルが見つかりません。\r\nプログラムの更新を実行して下さい。\r\n ";

}  // namespace comm::road
