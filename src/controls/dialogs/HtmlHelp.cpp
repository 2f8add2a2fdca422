#include "controls/dialogs/HtmlHelp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <filesystem>

#include "controlrules/HtmlHelpPath.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

namespace {

// The desktop's opener of files and addresses; it answers with its exit
// status whether it found a program for the page.
constexpr const char* DesktopOpener = "xdg-open";

void ShowNoBrowser(const std::string& path)
{
    ShowUserMessage(
        "ヘルプを表示するブラウザを起動できませんでした。\r"
        "ブラウザ（xdg-open で開くプログラム）を設定してください。\r" +
            path,
        TMsgDlgType::mtWarning);
}

// Runs the opener without waiting for it: a browser it starts in the
// foreground keeps it running as long as the browser runs. The user hears
// of it only when it could not start or ended with a failure (no browser
// set up: "no method available").
void OpenWithDesktop(const std::string& path)
{
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QString::fromLatin1(DesktopOpener));
    opener->setArguments(QStringList{QString::fromStdString(path)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener, AtEdge([opener, path](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             ShowNoBrowser(path);
                     }));
    QObject::connect(opener, &QProcess::errorOccurred, opener, AtEdge([opener, path](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         opener->deleteLater();
                         ShowNoBrowser(path);
                     }));
    opener->start();
}

}  // namespace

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
    OpenWithDesktop(path);
    return 0;
}
