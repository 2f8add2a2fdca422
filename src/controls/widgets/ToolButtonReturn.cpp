/*
 * Installs one shared event filter on the window's tool buttons. The filter turns Return or Enter,
 * with no modifier except the keypad's, into a click of the watched button.
 */
#include "controls/widgets/ToolButtonReturn.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

class ToolButtonReturn final : public QObject {
public:
    explicit ToolButtonReturn(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QToolButton*>(watched);
        if (button->isEnabled())
            button->click();
        // The key is consumed even when the button is disabled, so it never reaches the dialog's
        // default button.
        return true;
    }
};

}  // namespace

void ReturnClicksToolButtons(QWidget& window)
{
    auto* filter = new ToolButtonReturn(&window);
    for (QToolButton* button : window.findChildren<QToolButton*>())
        button->installEventFilter(filter);
}
