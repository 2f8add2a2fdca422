#include "comm/webanalysis/WebAnalysisResult.h"

#include <map>

namespace webanalysis {

void GetResultText(const std::string& code, std::string& text)
{
    static const std::map<std::string, std::string> texts = {
        {"000", "正常終了"},
        {"001", "「qvaimu」データ無し"},
        {"002", "「qvaimu」データより、認証不許可"},
        {"003", "「FtpUsers」データ無し"},
        {"801", "通信IDなし"},
        {"802", "データリスト番号不正"},
        {"811", "SQLDumpファイル作成失敗"},
        {"812", "SQLDumpファイル作成失敗(結果0バイト)"},
        {"813", "SQLDumpファイルZip圧縮失敗"},
        {"814", "SQLDumpファイルZip圧縮失敗(結果0バイト)"},
        {"821", "FTP コネクト失敗"},
        {"822", "FTP ログアウト失敗"},
        {"823", "FTP ディレクトリ移動失敗"},
        {"824", "FTP アップロード失敗"},
        {"825", "FTP ダウンロード失敗"},
        {"831", "HTTP GET失敗"},
        {"900", "ユーザーエージェント不正"},
        {"901", "制御モード不明"},
        {"902", "通信ID不明"},
        {"903", "該当制御コード無し"},
        {"911", "データ管理番号不正"},
        {"912", "データバージョン不正"},
        {"913", "データバージョン内容不正"},
        {"921", "Zipオープン失敗"},
        {"922", "Zip解凍パスワード失敗"},
        {"923", "Zip展開失敗"},
        {"924", "SQLDumpファイル不明"},
        {"999", "サーバープログラム例外エラー"},
    };
    const auto found = texts.find(code);
    text = found != texts.end() ? found->second : "原因不明のエラー発生";
}

}  // namespace webanalysis
