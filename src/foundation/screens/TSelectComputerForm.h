#pragma once
// The computer browser: the computers this one knows by name (itself and
// those its hosts file names), one of which may be chosen or a name typed.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TSelectComputerForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectComputerForm(QWidget* owner = nullptr);

    // The names the list offers: this computer first, then the names of the
    // hosts file (the file's path for tests), each once, loopback-only
    // names left out.
    static QStringList KnownComputers(const QString& hostsFile = QStringLiteral("/etc/hosts"));

    // What the operator is asked to choose: the window's title and, because
    // window managers cut long titles, the line above the list too.
    void SetInstructions(const QString& text);
    void SetComputerName(const QString& name);
    QString ComputerName() const;

    QLabel* lblInstructions;
    QComboBox* cmbComputer;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
