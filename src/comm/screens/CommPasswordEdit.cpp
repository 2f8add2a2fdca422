/*
 * Gives the password edits of the communication windows a key filter, a refusal of text with
 * blanks, and an event filter that runs a callback when the focus leaves the edit.
 */
#include "comm/screens/CommPasswordEdit.h"

#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/screens/LogonWidgets.h"
#include "foundation/text/StringUtils.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class ExitWatcher final : public QObject {
public:
    // Parented to the edit, so the watcher is deleted with it and WatchEditExit's bare new needs
    // no other owner.
    ExitWatcher(QLineEdit* edit, std::function<void()> onExit) : QObject(edit), edit_(edit), onExit_(std::move(onExit))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit_ && event->type() == QEvent::FocusIn)
            entered_ = true;
        // entered_ is cleared before onExit runs, so only the first focus-out of a stay triggers
        // it. A focus-out while the window is hidden is ignored.
        if (watched == edit_ && event->type() == QEvent::FocusOut && edit_->window()->isVisible() && entered_) {
            entered_ = false;
            RunAtEdge(onExit_);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* edit_;
    std::function<void()> onExit_;
    bool entered_ = false;
};

}  // namespace

bool IsCommTextKey(QChar c)
{
    return IsDigitOrLetterKey(c) || c == QChar(0x03) || c == QChar(0x16);
}

bool RefuseBlankPassword(QLineEdit* edit)
{
    const std::string text = edit->text().toStdString();
    // DelSpaceAll drops the blanks, so an unchanged length means there were none: "ab c" is 4
    // bytes long but 3 after.
    if (DelSpaceAll(text).size() == text.size())
        return false;
    ShowUserMessage("パスワードはスペース（空白）なしの英数６桁以内で入力して下さい。", TMsgDlgType::mtInformation,
                    {TMsgDlgBtn::mbYes});
    // Deferred to the event loop so the focus change under way ends first and cannot take the
    // focus back. With edit as context, the call is dropped if the edit is gone.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
    return true;
}

void WatchEditExit(QLineEdit* edit, std::function<void()> onExit)
{
    new ExitWatcher(edit, std::move(onExit));
}
