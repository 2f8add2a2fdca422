#pragma once
// One key press acts on one window. The screens act on a key's release (the
// form's key-up handlers) while the own buttons and the toolkit's dialogs act
// on its press: a dialog that closes on Esc's press used to hand the release
// to the window under it, which then closed as well. The guard notes which
// window took each key's press and drops a release that arrives at another
// window (also one whose press window is gone by now). A release whose press
// it never saw passes as before.
//
// Install() puts the guard in front of the application's other event filters;
// the forms call it after installing their own so that it keeps seeing the
// events first.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>

class KeyReleaseGuard final : public QObject {
public:
    static void Install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyReleaseGuard(QObject* parent) : QObject(parent) {}

    struct Press {
        QPointer<QWidget> Window;
    };
    std::map<int, Press> presses_;
};
