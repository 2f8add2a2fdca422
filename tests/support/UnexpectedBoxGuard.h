#pragma once
// A modal window that no test expects blocks the test in its modal loop
// until ctest's time-out, and says nothing of why. The GUI tests' main
// installs this guard: it watches the active modal window and, when one
// that no waiting WhenModalShows expects and no driver has acted on stays
// open, closes it and fails the running test with the window's text, so
// the fault shows in seconds.
//
// A message box is answered with one click, so ten seconds unanswered mean
// nobody will, even on a busy two-core machine where a test's own answering
// timer can be late; tests answer boxes within milliseconds otherwise. Any
// other modal dialog may be a screen at work (a progress window over a long
// run, a dialog a test drives step by step), so it gets a minute.

#include "support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace unexpected_box {

constexpr qint64 DialogGraceMs = 60000;

// The guard's own test shortens it.
inline qint64& MessageBoxGraceMs()
{
    static qint64 grace = 10000;
    return grace;
}

inline bool IsMessageBox(const QWidget* window)
{
    return window->inherits("TMessageBox2") || window->inherits("TMessageBox") || window->inherits("QMessageBox");
}

// What the user reads in the window: its caption, its labels and its text
// areas.
inline std::string WindowText(const QWidget* window)
{
    QStringList parts{window->windowTitle()};
    for (const QLabel* label : window->findChildren<QLabel*>())
        parts << label->text();
    for (const QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
        parts << edit->toPlainText();
    for (const QTextEdit* edit : window->findChildren<QTextEdit*>())
        parts << edit->toPlainText();
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" / ")).toStdString();
}

class Guard final : public QObject {
public:
    explicit Guard(QObject* parent) : QObject(parent)
    {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, &Guard::Check);
        timer_.start();
    }

private:
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        const bool expected = modal == nullptr || !modal->isVisible() ||
                              modal->property(modal_driver::ActedProperty).toBool() ||
                              modal_driver::PendingActions() > 0;
        if (expected) {
            watched_ = nullptr;
            return;
        }
        if (modal != watched_) {
            watched_ = modal;
            since_.start();
            return;
        }
        if (since_.elapsed() < (IsMessageBox(modal) ? MessageBoxGraceMs() : DialogGraceMs))
            return;
        watched_ = nullptr;
        const std::string kind = modal->metaObject()->className();
        const std::string text = WindowText(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        ADD_FAILURE() << "an unexpected " << kind << " stayed open and was closed: " << text;
    }

    QTimer timer_;
    QPointer<QWidget> watched_;
    QElapsedTimer since_;
};

// Ends the box actions a case left waiting, with the case, and fails the
// run naming them: a window they waited for never showed.
class CaseEnd final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        for (const std::string& what : modal_driver::EndWaitingActions())
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " ended with an action waiting: no "
                          << what << " showed";
    }
};

}  // namespace unexpected_box

// Called once the application object exists.
inline void InstallUnexpectedBoxGuard()
{
    new unexpected_box::Guard(QCoreApplication::instance());
    ::testing::UnitTest::GetInstance()->listeners().Append(new unexpected_box::CaseEnd);
}
