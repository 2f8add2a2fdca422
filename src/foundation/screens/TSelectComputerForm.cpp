/*
 * Builds a fixed-size dialog that asks for a computer name through an editable combo box filled
 * from KnownComputers. Callers set the prompt with SetInstructions, may preset a name with
 * SetComputerName, and read the trimmed result from ComputerName after exec. OK accepts and キャンセル
 * rejects. Once a name is typed or preset, OK is open only while the text is not blank.
 */
#include "foundation/screens/TSelectComputerForm.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>

#include "platform/SpecialFolders.h"

TSelectComputerForm::TSelectComputerForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("SelectComputerForm"));
    setFixedSize(360, 164);
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInstructions->setGeometry(16, 12, 328, 40);
    auto* label = new QLabel(QStringLiteral("コンピュータ名"), this);
    label->setGeometry(16, 60, 328, 20);
    cmbComputer = new QComboBox(this);
    cmbComputer->setObjectName(QStringLiteral("cmbComputer"));
    cmbComputer->setEditable(true);
    // NoInsert keeps typed names out of the list, so it only ever holds what KnownComputers found.
    cmbComputer->setInsertPolicy(QComboBox::NoInsert);
    cmbComputer->addItems(KnownComputers());
    cmbComputer->setGeometry(16, 84, 328, 24);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(176, 124, 80, 26);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(264, 124, 80, 26);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing chosen, nothing to confirm.
    connect(cmbComputer, &QComboBox::editTextChanged, this,
            [this](const QString& text) { btnOK->setEnabled(!text.trimmed().isEmpty()); });
}

QStringList TSelectComputerForm::KnownComputers(const QString& hostsFile)
{
    QStringList names;
    const QString self = QString::fromStdString(folders::ComputerName());
    // This computer's own name comes first, when it is known.
    if (!self.isEmpty())
        names << self;
    QFile file(hostsFile);
    // If the file cannot be read, only this computer's own name is offered.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&file);
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        while (!in.atEnd()) {
            const QString line = in.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
            const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
            // A line needs an address plus at least one name.
            if (fields.size() < 2)
                continue;
            const QString& address = fields.first();
            // Lines whose address is ::1 or starts with 127., ff0 or fe00 are skipped along with
            // all their names.
            if (address.startsWith(QStringLiteral("127.")) || address == QStringLiteral("::1") ||
                address.startsWith(QStringLiteral("ff0")) || address.startsWith(QStringLiteral("fe00")))
                continue;
            for (qsizetype i = 1; i < fields.size(); ++i)
                if (!names.contains(fields[i]))
                    names << fields[i];
        }
    }
    return names;
}

void TSelectComputerForm::SetInstructions(const QString& text)
{
    setWindowTitle(text);
    lblInstructions->setText(text);
}

void TSelectComputerForm::SetComputerName(const QString& name)
{
    cmbComputer->setEditText(name);
    // The OK state is set directly here as well, so it matches the preset name.
    btnOK->setEnabled(!name.trimmed().isEmpty());
}

QString TSelectComputerForm::ComputerName() const
{
    return cmbComputer->currentText().trimmed();
}
