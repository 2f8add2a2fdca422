#include "controls/dialogs/HtmlHelp.h"

#include <QDesktopServices>
#include <QUrl>

#include "controls/core/HtmlHelpPath.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"

int OpenHtmlHelp(const std::string& page)
{
    const std::string path = HtmlHelpPath(SystemDef.HelpDir, ProgramKind, page);
    if (!path.empty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    return 0;
}
