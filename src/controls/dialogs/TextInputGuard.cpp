/*
 * Filters a line edit's input and holds it to a length limit, working as a child object that
 * watches the edit. before_ holds the text as it was before the latest user edit: text the program
 * sets updates it through textChanged, and after each typed edit Limit compares it with the new
 * text, cuts the insertion to the CP932 byte limit and makes the result the new baseline. A key
 * press that carries any refused character is dropped whole, while input-method commits are
 * filtered, sent on to the edit and then limited here.
 */
#include "controls/dialogs/TextInputGuard.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "controlrules/InputRules.h"
#include "platform/Cp932.h"

TextInputGuard::TextInputGuard(QLineEdit* edit) : QObject(edit), edit_(edit), before_(edit->text())
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this] { Limit(); });
    // Text the program sets is taken as it is.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // While Limit sets the text itself, the baseline is left alone and is set only once the
        // limit has been applied.
        if (!limiting_)
            before_ = text;
    });
}

QString TextInputGuard::Filtered(const QString& text) const
{
    QString kept;
    for (const char32_t c : text.toUcs4())
        if (InputCharPasses(filter_, c))
            kept += QString::fromUcs4(&c, 1);
    return kept;
}

void TextInputGuard::Limit()
{
    // Both texts go to LimitInsertion as UTF-8 strings, and cursor comes back as a byte offset
    // into the returned string.
    const std::string before = before_.toStdString();
    const std::string after = edit_->text().toStdString();
    std::size_t cursor = 0;
    QString limited;
    try {
        limited = QString::fromStdString(
            LimitInsertion(before, after, static_cast<std::size_t>(std::max(maxBytes_, 0)), cursor));
    } catch (const cp932::TextEncodingError&) {
        // Text that CP932 cannot encode undoes the whole edit and puts the cursor at the end of
        // the old text.
        limited = before_;
        cursor = before.size();
    }
    if (limited != edit_->text()) {
        limiting_ = true;
        edit_->setText(limited);
        // The byte offset is turned back into QString units: for "aあb" with cursor 4, the first
        // four bytes are "aあ", so the cursor goes to 2.
        edit_->setCursorPosition(QString::fromStdString(limited.toStdString().substr(0, cursor)).size());
        limiting_ = false;
    }
    before_ = limited;
}

bool TextInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || forwarding_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && filter_ != 0) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // A key whose text holds any refused character is swallowed whole, not trimmed.
        if (!text.isEmpty() && Filtered(text) != text)
            return true;
    } else if (event->type() == QEvent::InputMethod) {
        // A commit is filtered, handed to the edit and then held to the
        // limit here: the edit does not report it as typed text.
        auto* ime = static_cast<QInputMethodEvent*>(event);
        if (!ime->commitString().isEmpty()) {
            // The new event keeps the preedit, its attributes and the replacement range, so only
            // the committed text changes.
            QInputMethodEvent filtered(ime->preeditString(), ime->attributes());
            filtered.setCommitString(Filtered(ime->commitString()), ime->replacementStart(), ime->replacementLength());
            // forwarding_ lets the resent event pass through this filter untouched rather than
            // being filtered a second time.
            forwarding_ = true;
            QCoreApplication::sendEvent(edit_, &filtered);
            forwarding_ = false;
            Limit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
