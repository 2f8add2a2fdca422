#pragma once
// While it lives, no modal window is expected: a step that must end in a
// message of its own (a refusal the test's presenter records) shows none.
// A window that shows all the same is closed at once and fails the running
// test with its text, so that a step that went on where it should have
// stopped ends its case in moments, instead of waiting out the
// unexpected-box guard's minute in each dialog it opens.

#include "support/UnexpectedBoxGuard.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

class NoModalWindowExpected final {
public:
    NoModalWindowExpected()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { CloseAnyModal(); });
        timer_.start();
    }
    NoModalWindowExpected(const NoModalWindowExpected&) = delete;
    NoModalWindowExpected& operator=(const NoModalWindowExpected&) = delete;

private:
    void CloseAnyModal()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        // One failure for each window, however long it takes to go.
        if (modal != closed_) {
            closed_ = modal;
            ADD_FAILURE() << "a " << modal->metaObject()->className()
                          << " showed where none was expected: " << unexpected_box::WindowText(modal);
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    QTimer timer_;
    QPointer<QWidget> closed_;
};
