#pragma once
// The data-selection screen with its maintenance keys, for the tests of
// its commands: the world of DataSentakuWorld.h with a work folder, rows
// of real company data or blank areas, the screen shown (not modal) in
// the kind a test asks for, and the keys pressed on a row as the operator
// presses them. Messages are recorded (and answered) by the presenter,
// boxes read into `seen`.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/DataSetProbes.h"
#include "dataselect/screens/ShownScreen.h"
#include "dataselect/screens/TFileOperationBoxEx1.h"
#include "controls/widgets/TxComboBox.h"
#include "foundation/program/IniSections.h"
#include "foundation/program/SystemDef.h"
#include "platform/IniFile.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace dstest {

namespace fs = std::filesystem;
using Col = TDataSentakuBox::Column;

constexpr const char* Aoba = "株式会社青葉商事";
constexpr const char* Hikari = "合同会社ひかり";

class MaintenanceScreenTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        world_ = std::make_unique<DataSentakuWorld>(folder_);
        SystemDef.TempDir = (folder_ / "home" / "temp").string();
        fs::create_directories(SystemDef.TempDir);
    }
    void TearDown() override
    {
        form_.reset();
        world_.reset();
    }

    DataSentakuWorld& World() { return *world_; }
    std::string Folder(int rec) const { return world_->Folder(rec); }
    std::string Carry() const { return (folder_ / "carry").string(); }
    // A named row with real company data, or a blank area.
    void DataRow(int rec, const std::string& company, int gassan = 0)
    {
        world_->AddRow({rec, "C" + std::to_string(rec), company});
        DataSentakuWorld::PutCompanyData(Folder(rec), {company, "C" + std::to_string(rec), 1, 3, gassan});
    }
    void BlankRow(int rec) { world_->AddRow({rec, "", "", 0, 0, 0, 0, 1, false}); }

    // Kind 5 as the carry-out starts it, shown but not modal.
    TDataSentakuBox& Open(const std::string& what, const std::string& folder)
    {
        form_ = dstest::ShownScreen({"SyoriType=5", "OnlySA_Syori=" + what, "OnlySA_BackupPath=" + folder});
        return *form_;
    }
    // Kind 0, where the maintenance keys work, shown but not modal.
    TDataSentakuBox& OpenMaintenance() { return OpenKind(0); }
    // The kind of work asked for (kind 5 saves into the carry folder),
    // shown but not modal.
    TDataSentakuBox& OpenKind(int kind)
    {
        SystemDef.IniDir = (folder_ / "ini").string();
        SystemDef.DocumentsDir = (folder_ / "documents").string();
        fs::create_directories(SystemDef.IniDir);
        form_ = dstest::ShownScreen(
            {"SyoriType=" + std::to_string(kind), "OnlySA_Syori=Backup", "OnlySA_BackupPath=" + Carry()});
        return *form_;
    }
    // The key pressed on the row.
    void Press(int rec, Qt::Key key)
    {
        // A modal dialog closed just before leaves no window active; a busy
        // two-core machine can be slow to make the screen active again.
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get(), 60000));
        form_->PerfectGrid1->MoveCursor(RowOf(rec), 0);
        form_->PerfectGrid1->setFocus();
        QTest::keyClick(form_->PerfectGrid1, key);
    }
    // Answers the next location dialog with the folder (choice 1), or with
    // the default place when the folder is empty and the dialog offers it.
    void AnswerLocation(const std::string& folder, QStringList* offered = nullptr,
                        qint64 deadlineMs = modal_driver::ShowDeadlineMs)
    {
        WhenModalShows(
            [folder, offered](QWidget* window) {
                auto* box = qobject_cast<TFileOperationBox*>(window);
                ASSERT_NE(nullptr, box);
                if (offered)
                    for (int i = 0; i < box->cmbFileSelect->count(); ++i)
                        offered->append(box->cmbFileSelect->itemText(i));
                if (auto* ex1 = qobject_cast<TFileOperationBoxEx1*>(box); ex1 && folder.empty())
                    ex1->SetChoice(2);
                else
                    box->SelectHistoryFolder(folder);
                box->btnOK->Click();
            },
            deadlineMs);
    }
    std::string History() const { return ReadIniSection(SystemDef.IniDir + "/history.ini", "DataBackFolder"); }

    int RowOf(int rec) const { return dstest::GridRowOf(*form_, rec); }
    // F12 on the row; the screen's result (0 while it stays open).
    int Choose(int rec)
    {
        form_->setResult(0);
        form_->PerfectGrid1->MoveCursor(RowOf(rec), 0);
        form_->PerfectGrid1->setFocus();
        QTest::keyClick(form_->PerfectGrid1, Qt::Key_F12);
        return form_->result();
    }
    // A backup of the row's data in the carry folder, made by the screen.
    void SaveToCarry(int rec)
    {
        Open("Backup", Carry());
        ASSERT_EQ(1, Choose(rec));
        form_.reset();
    }
    static int StatusOf(const std::string& folder)
    {
        return IniFile(folder + "/qhacc.ini").ReadInteger("DATASTS", "STATUS", -1);
    }

    RecordingMessagePresenter presenter;
    std::unique_ptr<TDataSentakuBox> form_;
    dstest::SeenBox seen;

private:
    std::unique_ptr<DataSentakuWorld> world_;
};

}  // namespace dstest
