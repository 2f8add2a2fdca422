/*
 * Tests the search-condition dialog of the data list: what its three combos offer, how stored
 * conditions in Record show in the controls, and how OK, F12, Cancel and Esc take or leave the
 * operator's input. Each test runs on a Firebird test database with a data-selection world and a
 * registry folder redirected through an environment variable. SetUp seeds editions in the registry
 * and operators in the system database before any dialog is built, since the first test reads the
 * lists straight after construction. Modal runs are driven by callbacks queued with WhenModalShows
 * before exec.
 */
#include "dataselect/screens/TDataListKensakuBox.h"

#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "platform/Registry.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "support/ScopedEnv.h"
#include "support/UserKeys.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DataListKensakuBoxTest : public dbtest::FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        // The registry writes below land in the test's own folder, not the machine's registry, so
        // this must come before the first Registry is opened.
        registryDir_ = std::make_unique<ScopedEnv>("LEDRIX_REGISTRY_DIR", (folder_ / "registry").string());
        world_ = std::make_unique<dstest::DataSentakuWorld>(folder_);
        AppInfo.Application.RegKey = "\\SOFTWARE\\NORVEL";
        AppInfo.Zaimu.RegKey = "LedrixZaimu";
        Registry registry(RootKey::HKEY_LOCAL_MACHINE);
        // Only this key, with a three-part version, is expected to add an edition ("15版") to
        // cmbDataVer.
        registry.OpenKey("\\SOFTWARE\\NORVEL\\LedrixZaimu15_0", true);
        registry.WriteString("Version", "15.0.1");
        registry.WriteString("Type", "15版");
        // A version of two parts is no recorded edition; another product's
        // key is not this product's.
        registry.OpenKey("\\SOFTWARE\\NORVEL\\LedrixZaimu14_0", true);
        registry.WriteString("Version", "14.0");
        registry.WriteString("Type", "14版");
        // Its type "ナビ" must never appear among the editions.
        registry.OpenKey("\\SOFTWARE\\NORVEL\\Navigore7", true);
        registry.WriteString("Version", "7.0.0");
        registry.WriteString("Type", "ナビ");

        db::Transaction tr(DM->IBDatabaseDEF);
        tr.Start();
        // The operator list names only operators whose level has a name.
        db::Query(DM->IBDatabaseDEF, tr, "INSERT INTO LEVELNAME(LEVELNO,NAME) VALUES(1,'一般')").ExecSQL();
        db::Query(DM->IBDatabaseDEF, tr,
                  "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(10000,20,'経理担当',1)")
            .ExecSQL();
        // Level 5 has no LEVELNAME row, so operator 30 is left out of cmbTanto while operator 20
        // shows as "20:経理担当".
        db::Query(DM->IBDatabaseDEF, tr,
                  "INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME,JOBLEVEL) VALUES(10000,30,'無名の階級',5)")
            .ExecSQL();
        tr.Commit();
    }
    void TearDown() override
    {
        // The world goes before the environment is restored, the reverse of the order SetUp made
        // them in.
        world_.reset();
        registryDir_.reset();
    }

    // Collects the combo's item texts in order, so a whole list can be compared at once.
    static QStringList Items(const TxComboBox* combo)
    {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        return items;
    }

    RecordingMessagePresenter presenter;

private:
    std::unique_ptr<ScopedEnv> registryDir_;
    std::unique_ptr<dstest::DataSentakuWorld> world_;
};

TEST_F(DataListKensakuBoxTest, OffersTheKindsTheOperatorsAndTheEditions)
{
    TDataListKensakuBox box;
    EXPECT_EQ(QStringLiteral("検索条件の設定"), box.windowTitle());
    EXPECT_EQ(
        (QStringList{"選択なし", "法人", "個人(一般)", "個人(不動産)", "医療法人", "個人(クリニック)", "個人(農業)"}),
        Items(box.cmbDataKbn));
    EXPECT_EQ((QStringList{"選択なし", "10:管理者", "20:経理担当"}), Items(box.cmbTanto));
    EXPECT_EQ((QStringList{"選択なし", "09版", "10版", "11版", "15版"}), Items(box.cmbDataVer));
    EXPECT_EQ(8, box.txtCode->maxLength());
    EXPECT_EQ(40, box.txtListName->maxLength());
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(DataListKensakuBoxTest, ShowsStoredConditionsInTheControls)
{
    struct Case {
        std::int32_t dataType, codeType;
        const char* kind;
        std::int32_t tanto;
        const char* operatorLine;
        const char* edition;
        const char* editionShown;
    };
    const Case cases[] = {
        {1, 4, "法人", 20, "20:経理担当", "11版", "11版"},
        {3, 9, "医療法人", 10, "10:管理者", "15版", "15版"},
        {2, 3, "個人(クリニック)", 0, "選択なし", "", "選択なし"},
        {2, 5, "選択なし", 99, "選択なし", "12版", "選択なし"},
    };
    TDataListKensakuBox box;
    for (const Case& c : cases) {
        // Clearing Record keeps one case's fields from leaking into the next.
        box.Record = {};
        box.Record.DATATYPE = c.dataType;
        box.Record.CODETYPE = c.codeType;
        box.Record.DATACODE = "A1";
        box.Record.DATANAME = "商事";
        box.Record.TANTO = c.tanto;
        box.Record.SEIHINNAME = c.edition;
        // Only the case with operator 20 sets JYOKENUSE, so cboxYukou must be checked there and
        // unchecked in the other three.
        box.Record.JYOKENUSE = c.tanto == 20 ? 1 : 0;
        box.SetDataListKensakuMode(1);
        EXPECT_EQ(QString::fromUtf8(c.kind), box.cmbDataKbn->currentText()) << c.dataType << "/" << c.codeType;
        EXPECT_EQ(QString::fromUtf8(c.operatorLine), box.cmbTanto->currentText()) << c.tanto;
        EXPECT_EQ(QString::fromUtf8(c.editionShown), box.cmbDataVer->currentText()) << c.edition;
        EXPECT_EQ(QStringLiteral("A1"), box.txtCode->text());
        EXPECT_EQ(QStringLiteral("商事"), box.txtListName->text());
        EXPECT_EQ(c.tanto == 20, box.cboxYukou->isChecked());
    }
    EXPECT_EQ(1, box.Mode());
}

TEST_F(DataListKensakuBoxTest, OkTakesTheConditionsAndCancelLeavesThem)
{
    TDataListKensakuBox box;
    // Neither field has a control; they must come through OK untouched (7 and 4).
    box.Record.OPCODE = 7;
    box.Record.SORTCOL = 4;
    box.SetDataListKensakuMode(1);
    int result = 0;
    WhenModalShows([&box](QWidget*) {
        QTest::keyClicks(box.txtCode, "b2");
        // Japanese comes through the input method, not as key strokes.
        box.txtListName->insert(QStringLiteral("デモ"));
        // Index 3 is "個人(不動産)", which OK writes back as DATATYPE 2 and CODETYPE 2; index 2 of
        // cmbTanto is "20:経理担当" and index 4 of cmbDataVer is "15版".
        box.cmbDataKbn->setCurrentIndex(3);
        box.cmbTanto->setCurrentIndex(2);
        box.cmbDataVer->setCurrentIndex(4);
        box.cboxYukou->setChecked(true);
        // F12 in a field closes the dialog as OK does, so exec returns 1.
        QTest::keyClick(box.txtCode, Qt::Key_F12);
    });
    result = box.exec();
    EXPECT_EQ(1, result);
    const TDataKensakuRec& rec = box.Record;
    EXPECT_EQ(2, rec.DATATYPE);
    EXPECT_EQ(2, rec.CODETYPE);
    EXPECT_EQ("b2", rec.DATACODE);
    EXPECT_EQ("デモ", rec.DATANAME);
    EXPECT_EQ(20, rec.TANTO);
    // The edition's label and its version are stored apart: "15版" goes to SEIHINNAME and "15.0" to
    // DATAVER.
    EXPECT_EQ("15.0", rec.DATAVER);
    EXPECT_EQ("15版", rec.SEIHINNAME);
    EXPECT_EQ(VersionModeEqual, rec.VERMODE);
    EXPECT_EQ(1, rec.JYOKENUSE);
    EXPECT_EQ(7, rec.OPCODE);
    EXPECT_EQ(4, rec.SORTCOL);

    // "選択なし" of the editions is no version; Cancel changes nothing.
    box.SetDataListKensakuMode(1);
    WhenModalShows([&box](QWidget*) {
        box.cmbDataVer->setCurrentIndex(0);
        box.btnOK->Click();
    });
    EXPECT_EQ(1, box.exec());
    EXPECT_EQ("", box.Record.DATAVER);
    EXPECT_EQ("選択なし", box.Record.SEIHINNAME);
    box.SetDataListKensakuMode(1);
    WhenModalShows([&box](QWidget*) {
        box.txtCode->clear();
        box.cmbDataKbn->setCurrentIndex(1);
        QTest::keyClick(box.txtCode, Qt::Key_Escape);
    });
    // Esc returns 2, and the cleared code and changed kind are dropped: Record still holds "b2"
    // and DATATYPE 2 from the first run.
    EXPECT_EQ(2, box.exec());
    EXPECT_EQ("b2", box.Record.DATACODE);
    EXPECT_EQ(2, box.Record.DATATYPE);
}

// Enter walks the fields; each combo the walk passes keeps the item the
// stored conditions chose, 「選択なし」 included.
TEST_F(DataListKensakuBoxTest, EnterThroughTheFieldsKeepsTheChosenItems)
{
    TDataListKensakuBox box;
    box.SetDataListKensakuMode(1);
    QList<QWidget*> visited;
    WhenModalShows([&box, &visited](QWidget*) {
        // Eight presses are enough for the focus to pass each combo; visited records where it was
        // before each press.
        for (int i = 0; i < 8; ++i) {
            visited << QApplication::focusWidget();
            UserKeyClick(Qt::Key_Return);
        }
        for (TxComboBox* combo : {box.cmbDataKbn, box.cmbTanto, box.cmbDataVer})
            EXPECT_EQ(QStringLiteral("選択なし"), combo->currentText()) << combo->objectName().toStdString();
        box.reject();
    });
    box.exec();
    // Each of the three combos must have held the focus at some point of the walk, or the check on
    // their items inside the callback proves nothing.
    for (QWidget* combo : {box.cmbDataKbn, box.cmbTanto, box.cmbDataVer})
        EXPECT_TRUE(visited.contains(combo)) << combo->objectName().toStdString();
}

}  // namespace
