/*
 * Runs one upload of the company dump to the web-analysis service and turns its three-digit result
 * code into true, or into an error message that holds the code and its text.
 */
#include "comm/webanalysis/NavigoreCloudSend.h"

#include "comm/webanalysis/WebAnalysisResult.h"
#include "foundation/hooks/UserMessage.h"

namespace webanalysis {

bool SendToNavigoreCloud(const TWebAnalysisSettings& settings, const TDumpSource& source,
                         const std::string& communicationId, std::int32_t folderNumber)
{
    std::string code;
    std::string text;
    {
        TFtpWebDbSqlDump upload(settings, source);
        upload.UploadDump(communicationId, folderNumber, code);
        GetResultText(code, text);
    }
    if (code == "000")
        return true;
    ShowUserMessage("経営Navigoreクラウドデータを送信できません。 エラー : " + code + " " + text + "\r\n" +
                        "経営Navigoreクラウドサーバーメンテナンス中の可能性もあります。",
                    TMsgDlgType::mtError, {TMsgDlgBtn::mbYes});
    return false;
}

}  // namespace webanalysis
