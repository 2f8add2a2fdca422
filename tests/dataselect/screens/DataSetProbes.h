#pragma once
// What the data-selection screens' tests read and answer around a screen:
// the company name inside a data set's database, and the comparison or
// agreement box a command shows.

#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/CompanyDbStatements.h"
#include "support/FileAsHeld.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QString>

#include <cstdlib>
#include <string>

namespace dstest {

// The company name (ACCDEF1.SHOUGOU) of the data set in the folder.
inline std::string CompanyOf(const std::string& folder)
{
    return dbtest::SingleFromCompanyDb(folder, "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1");
}

// The data file of folder as a program holds it (support/FileAsHeld.h).
inline std::string FileAsHeld(const std::string& folder)
{
    return testsupport::FileAsHeld(folder + "/qhacc.fdb");
}

inline void RenameCompany(const std::string& folder, const std::string& name)
{
    db::Database database;
    database.Attach(folder + "/qhacc.fdb", dbtest::User, dbtest::Password);
    db::Transaction tr(database);
    tr.Start();
    db::Query q(database, tr, "UPDATE ACCDEF1 SET SHOUGOU=:S WHERE REC=1");
    q.ParamByName("S").SetString(name);
    q.ExecSQL();
    tr.Commit();
}

// What a message box showed.
struct SeenBox {
    QString caption;
    QString text;
    QString lines;
    QString agree;  // the agree box's caption, empty when it had none
};

// Reads the next message box into `seen` and answers it: OK (ticking the
// agree box first when it has one) or cancel. picture: the PNG's name the
// box is saved under first, in the folder LEDRIX_SCREENSHOT_DIR names.
inline void AnswerBox(bool ok, SeenBox& seen, const char* picture = nullptr)
{
    WhenModalShows([&seen, ok, picture](QWidget* window) {
        auto* box = qobject_cast<TMessageBox*>(window);
        ASSERT_NE(nullptr, box);
        if (const char* dir = std::getenv("LEDRIX_SCREENSHOT_DIR"); dir && picture)
            box->grab().save(QString::fromUtf8(dir) + QStringLiteral("/") + QString::fromLatin1(picture));
        seen.caption = box->windowTitle();
        seen.text = box->lblMain->text();
        seen.lines = box->MessageArea->toPlainText();
        seen.agree = box->cboxAgree->isVisible() ? box->cboxAgree->text() : QString();
        if (!ok) {
            box->btnCancel->Click();
            return;
        }
        if (box->cboxAgree->isVisible())
            box->cboxAgree->setChecked(true);
        box->btnOK->Click();
    });
}

}  // namespace dstest
