// The program as main.cpp runs it, with one addition for tests that start it
// where nobody can answer a box (a child under limits the test sets): every
// dialog it shows has its texts written to standard error and is closed as
// soon as it is shown, as its Cancel would close it.

#include "app/main/WizardMain.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <csignal>
#include <iostream>

namespace {

class BoxAnswerer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog != nullptr && event->type() == QEvent::Show)
            QTimer::singleShot(0, dialog, [dialog] {
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    // A message box's line may show folded into rows; it
                    // is written as the program wrote it.
                    if (!label->text().isEmpty())
                        std::cerr << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName())
                                         .toStdString()
                                  << "\n";
                dialog->reject();
            });
        return false;
    }
};

// Runs as the program's QApplication is made.
void InstallBoxAnswerer()
{
    QCoreApplication::instance()->installEventFilter(new BoxAnswerer(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallBoxAnswerer)

int main(int argc, char** argv)
{
    std::signal(SIGXFSZ, SIG_IGN);
    return RunWizardProgram(argc, argv);
}
