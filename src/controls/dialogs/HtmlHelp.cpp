#include "controls/dialogs/HtmlHelp.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>

#include "controlrules/HtmlHelpPath.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

int OpenHtmlHelp(const std::string& page)
{
    const std::string path = HtmlHelpPath(SystemDef.HelpDir, ProgramKind, page);
    if (path.empty())
        return 0;
    // The browser would open an error page of its own, or nothing at all
    // where no launcher is found; the user is told here instead.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        ShowUserMessage("ヘルプファイルが見つかりません。\r" + path, TMsgDlgType::mtWarning);
        return 0;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))))
        ShowUserMessage(
            "ヘルプを表示するブラウザを起動できませんでした。\r"
            "ブラウザ（xdg-open で開くプログラム）を設定してください。\r" +
                path,
            TMsgDlgType::mtWarning);
    return 0;
}
