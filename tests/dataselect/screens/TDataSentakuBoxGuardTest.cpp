// Rows registered at a folder that holds more than data (the user's home
// folder, the data root or a folder holding it, the program's, the
// system's, the documents or the work folder, the engine's root, another
// row's data folder): every step of the screen that writes, replaces or
// removes in the row's folder refuses it in the program's words, shows no
// window, and nothing in the folder or in the data list changes. The
// delete's consent names what stays in a data folder.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "support/NoModalWindowExpected.h"
#include "support/ScopedEnv.h"
#include "support/SystemDbStatements.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;

constexpr int Source = 1;
constexpr int Guarded = 5;

std::string Text(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One guarded place: what it is, and where it lies in the test's folder;
// the engine's root is the one the program names to the engine.
struct Place {
    const char* what;
    std::string (*at)(const fs::path& folder);
    bool engineRoot = false;
};

const std::vector<Place>& Places()
{
    static const std::vector<Place> places{
        {"the user's home folder", [](const fs::path& f) { return (f / "user").string(); }},
        {"a link to the user's home folder", [](const fs::path& f) { return (f / "to-user").string(); }},
        {"the data root's parent", [](const fs::path& f) { return f.string(); }},
        {"the data root", [](const fs::path& f) { return (f / "sys").string(); }},
        {"the program folder", [](const fs::path& f) { return (f / "program" / "bin").string(); }},
        {"the installation's folder", [](const fs::path& f) { return (f / "program").string(); }},
        {"the system folder", [](const fs::path& f) { return (f / "system").string(); }},
        {"the work folder", [](const fs::path& f) { return (f / "home" / "temp").string(); }},
        {"the application's home folder", [](const fs::path& f) { return (f / "home").string(); }},
        {"the documents folder", [](const fs::path& f) { return (f / "documents").string(); }},
        {"the engine's root", [](const fs::path& f) { return (f / "engine").string(); }, true},
    };
    return places;
}

class DataSentakuGuardTest : public dstest::MaintenanceScreenTest {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        home_.emplace("HOME", (folder_ / "user").string());
        SystemDef.ProgramDir = (folder_ / "program" / "bin").string();
        SystemDef.ProgramParentDir = (folder_ / "program").string();
        SystemDef.WinSystemDir = (folder_ / "system").string();
        for (const char* made : {"user", "program/bin", "system", "documents", "engine"})
            fs::create_directories(folder_ / made);
        fs::create_directory_symlink(folder_ / "user", folder_ / "to-user");
    }
    void TearDown() override
    {
        MaintenanceScreenTest::TearDown();
        home_.reset();
    }

    // The guarded row at the place, blank or with real data, and the
    // office's own files beside it.
    void GuardedRow(const std::string& place, bool withData)
    {
        dbtest::ExecOnSystemDb("DELETE FROM DATALIST WHERE REC=" + std::to_string(Guarded));
        if (withData)
            DataRow(Guarded, "合同会社みなと");
        else
            BlankRow(Guarded);
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET PASNAME='" + place + "' WHERE REC=" + std::to_string(Guarded));
        fs::remove(place + "/qhacc.fdb");
        if (withData)
            dstest::DataSentakuWorld::PutCompanyData(place, {"合同会社みなと", "C5", 1, 3, 0});
        IniFile(place + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
        std::ofstream(place + "/notes.txt") << "the office's notes";
        fs::create_directories(place + "/office");
        std::ofstream(place + "/office/ledger.txt") << "the office's ledger";
    }

    // What the step may not change: the folder's files and the data list.
    struct State {
        std::vector<std::string> entries;
        std::string ini;
        std::string notes;
        std::string ledger;
        std::string row;
        bool operator==(const State&) const = default;
    };
    State StateOf(const std::string& place) const
    {
        State s;
        for (const fs::directory_entry& e : fs::directory_iterator(place))
            s.entries.push_back(e.path().filename().string());
        std::sort(s.entries.begin(), s.entries.end());
        s.ini = Text(place + "/qhacc.ini");
        s.notes = Text(place + "/notes.txt");
        s.ledger = Text(place + "/office/ledger.txt");
        s.row = dbtest::SingleFromSystemDb(
            "SELECT ENTTEXT || '|' || PASNAME || '|' || NENDO || '|' || DATATYPE FROM DATALIST WHERE REC=" +
            std::to_string(Guarded));
        return s;
    }

public:
    // The steps, as the operator takes them on the guarded row.
    void Paste()
    {
        Press(Source, Qt::Key_F2);
        Press(Guarded, Qt::Key_F2);
    }
    void Restore() { Press(Guarded, Qt::Key_F7); }
    void NewData()
    {
        presenter.answers.push_back(mrYes);
        Choose(Guarded);
    }
    void Delete() { Press(Guarded, Qt::Key_F5); }

protected:
    std::optional<ScopedEnv> home_;
};

// A step as the operator takes it on the guarded row, with what it is
// refused in.
struct Step {
    const char* what;
    bool withData;
    const char* told;
    void (DataSentakuGuardTest::*run)();
    bool fillsTheFolder;  // writes into the folder what another row's data would be lost under
};

const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps{
        {"paste onto a blank place", false, "このフォルダはデータフォルダではないため貼り付けは行えません。",
         &DataSentakuGuardTest::Paste, true},
        {"paste over data", true, "このフォルダはデータフォルダではないため貼り付けは行えません。",
         &DataSentakuGuardTest::Paste, true},
        {"restore into a blank place", false, "このフォルダはデータフォルダではないため復元処理は行えません。",
         &DataSentakuGuardTest::Restore, true},
        {"restore over data", true, "このフォルダはデータフォルダではないため復元処理は行えません。",
         &DataSentakuGuardTest::Restore, true},
        {"new data", false, "このフォルダはデータフォルダではないため新規作成は行えません。",
         &DataSentakuGuardTest::NewData, true},
        {"delete", true, "このフォルダはデータフォルダではないため削除は行えません。", &DataSentakuGuardTest::Delete,
         false},
    };
    return steps;
}

// Each step on a row at each guarded place: refused with its message, the
// folder and the row as they were. (Every place by every step, each on a
// screen opened afresh: well over a minute on a busy machine, since a
// place the guard missed shows only in the step that writes there.)
TEST_F(DataSentakuGuardTest, EveryStepRefusesARowAtAPlaceThatHoldsMoreThanData)
{
    DataRow(Source, Aoba);
    for (const Place& place : Places()) {
        const std::string at = place.at(folder_);
        for (const Step& step : Steps()) {
            SCOPED_TRACE(std::string(step.what) + " on " + place.what);
            GuardedRow(at, step.withData);
            OpenMaintenance();
            presenter.shown.clear();
            const State before = StateOf(at);
            {
                // Only the guarded place's own engine root is named to the
                // steps; the engine itself was started long before.
                std::optional<ScopedEnv> engine;
                if (place.engineRoot)
                    engine.emplace("FIREBIRD", at);
                const NoModalWindowExpected refusedOnly;
                (this->*step.run)();
            }
            EXPECT_EQ(step.told, presenter.shown.empty() ? std::string() : presenter.shown.back().Text);
            EXPECT_TRUE(before == StateOf(at));
            form_.reset();
        }
    }
}

// A folder that holds the data folder of another row (one not merged
// under it, here also reached through a link) takes in no paste, restore
// or new data: that row's data would go under what the step writes. The
// row's own merged children lie in its folder by right.
TEST_F(DataSentakuGuardTest, StepsThatFillAFolderRefuseOneHoldingAnotherRowsData)
{
    constexpr int Other = 6;
    constexpr int Merged = 7;
    DataRow(Source, Aoba);
    const std::string at = (folder_ / "clients").string();
    fs::create_directories(at);
    DataRow(Other, "株式会社やまだ");
    const std::string other = at + "/yamada";
    fs::rename(Folder(Other), other);
    fs::create_directory_symlink(other, folder_ / "to-yamada");
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET PASNAME='" + (folder_ / "to-yamada").string() +
                           "' WHERE REC=" + std::to_string(Other));
    for (const Step& step : Steps()) {
        if (!step.fillsTheFolder)
            continue;
        SCOPED_TRACE(step.what);
        GuardedRow(at, step.withData);
        OpenMaintenance();
        presenter.shown.clear();
        const State before = StateOf(at);
        {
            const NoModalWindowExpected refusedOnly;
            (this->*step.run)();
        }
        EXPECT_EQ(step.told, presenter.shown.empty() ? std::string() : presenter.shown.back().Text);
        EXPECT_TRUE(before == StateOf(at));
        EXPECT_EQ("株式会社やまだ", dstest::CompanyOf(other));
        form_.reset();
    }

    constexpr int MergedSource = 8;
    DataRow(MergedSource, Aoba, 1);
    DataRow(Merged, dstest::Hikari, 1);
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC IN (" + std::to_string(Merged) + "," +
                           std::to_string(MergedSource) + ")");
    const std::string child = Folder(Merged) + "/01";
    dstest::DataSentakuWorld::PutCompanyData(child, {"ひかり 本店", "C7", 1, 3, 10});
    dbtest::ExecOnSystemDb(
        "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(" +
        std::to_string(Merged) + ",1,10000,'ひかり 本店','ひかり 本店','" + child + "',0,10)");
    OpenMaintenance();
    presenter.shown.clear();
    Press(MergedSource, Qt::Key_F2);
    dstest::AnswerBox(false, seen);
    Press(Merged, Qt::Key_F2);
    EXPECT_EQ(QStringLiteral("データ照合チェックの結果"), seen.caption) << seen.text.toStdString();
    EXPECT_FALSE(presenter.Shows("データフォルダではない"));
    form_.reset();

    // Another row's merged child is another row's data too: a row
    // registered at its folder takes in nothing.
    for (const Step& step : Steps()) {
        if (!step.fillsTheFolder)
            continue;
        SCOPED_TRACE(std::string(step.what) + " at another row's merged child");
        GuardedRow(child, step.withData);
        OpenMaintenance();
        presenter.shown.clear();
        const State before = StateOf(child);
        {
            const NoModalWindowExpected refusedOnly;
            (this->*step.run)();
        }
        EXPECT_EQ(step.told, presenter.shown.empty() ? std::string() : presenter.shown.back().Text);
        EXPECT_TRUE(before == StateOf(child));
        form_.reset();
    }
}

}  // namespace

namespace {

// The delete takes the data only: what else its folder holds is named in
// the consent as staying, with how many files and folders stay, the
// office's backup beside the data among them; a folder holding only the
// data's own files (its database, its information file, a copy set aside)
// adds nothing.
TEST_F(DataSentakuGuardTest, TheDeletesConsentNamesWhatStaysInTheFolder)
{
    DataRow(1, Aoba);
    DataRow(2, dstest::Hikari);
    std::ofstream(Folder(1) + "/qhacc.rs_") << "a copy set aside";
    std::ofstream(Folder(2) + "/qhacc.fbk") << "a backup saved beside the data";
    std::ofstream(Folder(2) + "/notes.txt") << "the office's notes";
    fs::create_directories(Folder(2) + "/office/2024");
    std::ofstream(Folder(2) + "/office/ledger.txt") << "the office's ledger";
    std::ofstream(Folder(2) + "/office/2024/march.txt") << "march";
    std::ofstream(Folder(2) + "/zeikin.xlsx") << "taxes";
    std::ofstream(Folder(2) + "/見積書.pdf") << "quote";
    OpenMaintenance();

    dstest::AnswerBox(false, seen);
    Press(1, Qt::Key_F5);
    EXPECT_EQ(QStringLiteral("選択したデータを削除します。"), seen.text);
    EXPECT_TRUE(seen.lines.endsWith(QStringLiteral("【データフォルダ】\n　") + QString::fromStdString(Folder(1))))
        << seen.lines.toStdString();

    dstest::AnswerBox(false, seen, "delete-consent-foreign.png");
    Press(2, Qt::Key_F5);
    EXPECT_TRUE(seen.lines.endsWith(QString::fromStdString(Folder(2)) +
                                    QStringLiteral("\n\n【削除せずに残すもの】\n"
                                                   "　notes.txt、office、qhacc.fbk ほか\n"
                                                   "　ファイル6個、フォルダ2個はデータフォルダに残ります。")))
        << seen.lines.toStdString();
    EXPECT_EQ(QStringLiteral("選択したデータを削除します。\nデータ以外のファイルは削除せずに残します。"), seen.text);
    EXPECT_TRUE(fs::exists(Folder(2) + "/notes.txt"));
}

}  // namespace
