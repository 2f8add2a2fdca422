// F5 on the data-selection screen takes only what belongs to the data: its
// own files, the data merged under it, and the folder only when that
// emptied it. Whatever else the folder holds (the office's papers, other
// rows' data folders, a file written while the consent stood open, a file
// system mounted below it) stays byte for byte, the other rows' data still
// opens, and a folder that stays is told in one line after a delete that
// succeeded. A folder registered through a link is worked on where the
// link leads.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "dataselect/screens/ImmutableFile.h"
#include "support/PrivateMountsRun.h"
#include "support/SystemDbStatements.h"

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;
using dstest::DataSentakuWorld;
using dstest::Hikari;

constexpr int Neighbour = 2;

std::string Text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's bytes as a short text: a failed comparison prints it, and a
// database printed whole is megabytes of text to compare.
std::string Fingerprint(const std::string& bytes)
{
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>{}(bytes));
}

void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Left(const std::string& folder)
{
    return "データを削除しました。データフォルダ「" + folder +
           "」にはデータ以外のものがあるため、フォルダは残しました。";
}

class DataSentakuDeleteTest : public dstest::MaintenanceScreenTest {
protected:
    // Every entry below the test's data places, relative to the test's
    // folder: a file by its bytes (Fingerprint), a folder, a link by where
    // it leads.
    using Tree = std::map<std::string, std::string>;
    Tree TreeNow() const
    {
        Tree tree;
        for (const char* top : {"home/data", "real"}) {
            std::error_code ec;
            for (fs::recursive_directory_iterator it(folder_ / top, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string at = it->path().lexically_relative(folder_).string();
                if (it->is_symlink())
                    tree[at] = "link to " + fs::read_symlink(it->path()).string();
                else if (it->is_directory())
                    tree[at] = "folder";
                else
                    tree[at] = Fingerprint(Text(it->path()));
            }
        }
        return tree;
    }
    std::string At(const std::string& relative) const { return (folder_ / relative).string(); }

    // A row with real data in the folder given (not its own numbered one).
    void RowAt(int rec, const std::string& company, const std::string& folder)
    {
        DataRow(rec, company);
        fs::remove_all(Folder(rec));
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET PASNAME='" + folder + "' WHERE REC=" + std::to_string(rec));
        DataSentakuWorld::PutCompanyData(folder, {company, "C" + std::to_string(rec), 1, 3, 0});
        IniFile(folder + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
    }
    // Merged data in the row's folder with a distributed child in each of
    // the sub-folders named, listed below it.
    void MergedRow(int rec, const std::vector<std::string>& children)
    {
        DataRow(rec, "合算本社", 1);
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=" + std::to_string(rec));
        int number = 0;
        for (const std::string& child : children) {
            const std::string folder = Folder(rec) + "/" + child;
            DataSentakuWorld::PutCompanyData(folder, {"事業所" + child, "C" + child, 1, 3, 10});
            IniFile(folder + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
            ++number;
            dbtest::ExecOnSystemDb(
                "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(" +
                std::to_string(rec) + "," + std::to_string(number) + ",10000,'事業所" + child + "','事業所" + child +
                "','" + folder + "',0,10)");
        }
    }

public:
    // The layouts: each lays out the row F5 deletes, beside the neighbour.
    void OfficePapers()
    {
        DataRow(1, Aoba);
        const fs::path f = Folder(1);
        Write(f / "見積書.pdf", "quote");
        Write(f / "notes.txt", "the office's notes");
        Write(f / "office" / "2024" / "3月.txt", "march");
        Write(f / "office" / "請求書" / "4月.pdf", "april");
        // The data's own beside its database: the copies set aside and a
        // restore's own folder. The office's backup beside it and a paper
        // named like the data's are the office's.
        Write(f / "qhacc.fbk", "backup");
        Write(f / "qhacc_memo.txt", "the office's memo");
        Write(f / "qhacc.rs_", "set aside");
        Write(f / "qhacc.fdb.keep", "kept");
        Write(f / ".qhzrestore-ef34gh" / "qhacc.fdb", "restoring");
    }
    void OtherRowsInside()
    {
        DataRow(3, "合同会社みなと");
        RowAt(4, "山田商店", Folder(3) + "/yamada");
        RowAt(5, "佐藤工務店", Folder(3) + "/sato");
    }
    void MergedWithChildren() { MergedRow(4, {"001", "002"}); }
    void MergedWithPapers()
    {
        MergedRow(4, {"001", "002"});
        Write(Folder(4) + "/memo/メモ.txt", "memo");
        Write(Folder(4) + "/002/写真.jpg", "photo");
    }
    void Linked(bool papers)
    {
        DataRow(6, "株式会社つばさ");
        fs::remove_all(Folder(6));
        fs::create_directories(At("real/books"));
        fs::create_directory_symlink(At("real/books"), Folder(6));
        DataSentakuWorld::PutCompanyData(Folder(6), {"株式会社つばさ", "C6", 1, 3, 0});
        IniFile(Folder(6) + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
        if (papers)
            Write(At("real/books/ledger.txt"), "the office's ledger");
    }
    void LinkedWithPapers() { Linked(true); }
    void LinkedDataOnly() { Linked(false); }
    void DataOnly() { DataRow(7, "株式会社はやて"); }

protected:
    struct Case {
        const char* what;
        void (DataSentakuDeleteTest::*lay)();
        int rec;
        std::vector<std::string> gone;  // relative to the test's folder
        std::string stays;              // the folder that stays, told after; empty: the folder goes
        std::string during = {};        // a file written while the consent is open
    };

    // Lays the case out afresh, deletes its row with F5 and checks it.
    void Check(const Case& c)
    {
        SCOPED_TRACE(c.what);
        form_.reset();
        dbtest::ExecOnSystemDb("DELETE FROM CHILD_DATALIST");
        dbtest::ExecOnSystemDb("DELETE FROM DATALIST");
        fs::remove_all(folder_ / "home" / "data");
        fs::remove_all(folder_ / "real");
        fs::create_directories(folder_ / "home" / "data");
        DataRow(Neighbour, Hikari);
        (this->*c.lay)();
        OpenMaintenance();
        presenter.shown.clear();

        Tree expected = TreeNow();
        for (const std::string& gone : c.gone)
            ASSERT_EQ(1u, expected.erase(gone)) << gone << " was not laid out";
        const std::string during = c.during.empty() ? std::string() : At(c.during);
        if (!during.empty())
            expected[c.during] = Fingerprint("written while the consent was open");
        WhenModalShows([this, during](QWidget* window) {
            auto* box = qobject_cast<TMessageBox*>(window);
            ASSERT_NE(nullptr, box);
            seen.text = box->lblMain->text();
            seen.lines = box->MessageArea->toPlainText();
            if (!during.empty())
                std::ofstream(during) << "written while the consent was open";
            box->cboxAgree->setChecked(true);
            box->btnOK->Click();
        });
        Press(c.rec, Qt::Key_F5);

        EXPECT_EQ(expected, TreeNow());
        EXPECT_EQ(QString(), form_->PerfectGrid1->CellText(RowOf(c.rec), dstest::Col::colName))
            << "the row is deleted from the list";
        EXPECT_EQ(Hikari, dstest::CompanyOf(Folder(Neighbour)));
        if (c.stays.empty()) {
            EXPECT_TRUE(presenter.shown.empty()) << presenter.shown.front().Text;
        } else {
            ASSERT_EQ(1u, presenter.shown.size());
            EXPECT_EQ(Left(At(c.stays)), presenter.shown[0].Text);
            EXPECT_EQ(TMsgDlgType::mtInformation, presenter.shown[0].Type);
        }
        if (!c.stays.empty() && c.during.empty()) {
            // The consent told what stays.
            EXPECT_TRUE(seen.text.endsWith(QStringLiteral("データ以外のファイルは削除せずに残します。")))
                << seen.text.toStdString();
        }
    }
};

// Some 40 seconds on a busy machine: each case lays out real company
// databases afresh (the other rows' data must still open) and opens the
// screen on them.
TEST_F(DataSentakuDeleteTest, F5TakesTheDataAndLeavesEverythingElseInItsFolder)
{
    const std::string d1 = "home/data/0001/";
    const std::string d3 = "home/data/0003/";
    const std::string d4 = "home/data/0004";
    const std::vector<Case> cases{
        {"a folder with the office's papers",
         &DataSentakuDeleteTest::OfficePapers,
         1,
         {d1 + "qhacc.fdb", d1 + "qhacc.ini", d1 + "qhacc.rs_", d1 + "qhacc.fdb.keep", d1 + ".qhzrestore-ef34gh",
          d1 + ".qhzrestore-ef34gh/qhacc.fdb"},
         "home/data/0001"},
        {"a folder holding two other rows' data folders",
         &DataSentakuDeleteTest::OtherRowsInside,
         3,
         {d3 + "qhacc.fdb", d3 + "qhacc.ini"},
         "home/data/0003"},
        {"merged data with its children",
         &DataSentakuDeleteTest::MergedWithChildren,
         4,
         {d4, d4 + "/qhacc.fdb", d4 + "/qhacc.ini", d4 + "/001", d4 + "/001/qhacc.fdb", d4 + "/001/qhacc.ini",
          d4 + "/002", d4 + "/002/qhacc.fdb", d4 + "/002/qhacc.ini"},
         ""},
        {"merged data with the office's files beside and in a child",
         &DataSentakuDeleteTest::MergedWithPapers,
         4,
         {d4 + "/qhacc.fdb", d4 + "/qhacc.ini", d4 + "/001", d4 + "/001/qhacc.fdb", d4 + "/001/qhacc.ini",
          d4 + "/002/qhacc.fdb", d4 + "/002/qhacc.ini"},
         d4},
        {"a linked folder with the office's ledger",
         &DataSentakuDeleteTest::LinkedWithPapers,
         6,
         {"real/books/qhacc.fdb", "real/books/qhacc.ini"},
         "real/books"},
        {"a linked folder with the data only",
         &DataSentakuDeleteTest::LinkedDataOnly,
         6,
         {"home/data/0006", "real/books", "real/books/qhacc.fdb", "real/books/qhacc.ini"},
         ""},
        {"a file that comes while the consent is open",
         &DataSentakuDeleteTest::DataOnly,
         7,
         {"home/data/0007/qhacc.fdb", "home/data/0007/qhacc.ini"},
         "home/data/0007",
         "home/data/0007/届いた請求書.pdf"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Check(cases[i]);
        if (i != 1)
            continue;
        // The other rows inside the deleted folder still open and stay
        // listed.
        EXPECT_EQ("山田商店", dstest::CompanyOf(Folder(3) + "/yamada"));
        EXPECT_EQ("佐藤工務店", dstest::CompanyOf(Folder(3) + "/sato"));
        EXPECT_TRUE(form_->PerfectGrid1->CellText(RowOf(4), dstest::Col::colName).contains(QStringLiteral("山田商店")));
        EXPECT_TRUE(
            form_->PerfectGrid1->CellText(RowOf(5), dstest::Col::colName).contains(QStringLiteral("佐藤工務店")));
    }
}

// The consent names where a link leads, and what stays in the folder.
TEST_F(DataSentakuDeleteTest, TheConsentNamesWhereALinkLeadsAndWhatStays)
{
    DataRow(Neighbour, Hikari);
    LinkedWithPapers();
    Write(At("real/books/scans/1.png"), "scan");
    OpenMaintenance();
    dstest::AnswerBox(false, seen, "delete-consent-linked.png");
    Press(6, Qt::Key_F5);
    EXPECT_EQ(QStringLiteral("選択したデータを削除します。\nデータ以外のファイルは削除せずに残します。"), seen.text);
    EXPECT_TRUE(seen.lines.endsWith(QStringLiteral("【データフォルダ】\n　") + QString::fromStdString(Folder(6)) +
                                    QStringLiteral("\n　リンク先：") + QString::fromStdString(At("real/books")) +
                                    QStringLiteral("\n\n【削除せずに残すもの】\n　ledger.txt、scans\n"
                                                   "　ファイル2個、フォルダ1個はデータフォルダに残ります。")))
        << seen.lines.toStdString();
    EXPECT_TRUE(fs::exists(At("real/books/qhacc.fdb")));
}

// Merged data in a folder of the office's, with another registered
// company in a sub-folder that a refresh recorded as a child as well: the
// delete takes the merged data and its own child, names the other
// company's folder among what stays, and that company keeps its data and
// its row.
TEST_F(DataSentakuDeleteTest, AMergedDeleteLeavesAnotherRowsFolderBelowIt)
{
    DataRow(Neighbour, Hikari);
    MergedRow(3, {"001"});
    const std::string group = Folder(3);
    Write(group + "/memo.txt", "the office's memo");
    RowAt(4, "山田商店", group + "/yamada");
    Write(group + "/yamada/請求書.txt", "invoice");
    dbtest::ExecOnSystemDb(
        "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(3,2,10000,"
        "'山田商店','山田商店','" +
        group + "/yamada',0,10)");
    OpenMaintenance();
    Tree expected = TreeNow();
    for (const char* gone : {"home/data/0003/qhacc.fdb", "home/data/0003/qhacc.ini", "home/data/0003/001",
                             "home/data/0003/001/qhacc.fdb", "home/data/0003/001/qhacc.ini"})
        ASSERT_EQ(1u, expected.erase(gone)) << gone;
    presenter.shown.clear();
    dstest::AnswerBox(true, seen);
    Press(3, Qt::Key_F5);

    EXPECT_TRUE(seen.lines.contains(QStringLiteral("【削除せずに残すもの】\n　memo.txt、yamada\n")))
        << seen.lines.toStdString();
    EXPECT_EQ(expected, TreeNow());
    EXPECT_EQ("山田商店", dstest::CompanyOf(group + "/yamada"));
    EXPECT_TRUE(form_->PerfectGrid1->CellText(RowOf(4), dstest::Col::colName).contains(QStringLiteral("山田商店")));
    EXPECT_TRUE(presenter.Shows(Left(group))) << (presenter.shown.empty() ? "" : presenter.shown[0].Text);
}

// The information file cannot go (immutable), the database can: the data
// is deleted and the row goes, and the operator is told which file stayed
// and why, never that the delete failed.
TEST_F(DataSentakuDeleteTest, AnInformationFileThatCannotGoIsToldAfterTheDataWent)
{
    DataRow(Neighbour, Hikari);
    DataOnly();
    const std::string ini = Folder(7) + "/qhacc.ini";
    OpenMaintenance();
    dstest::ImmutableFile pinned(ini);
    if (!pinned.Set())
        GTEST_SKIP() << "no immutable files here: " << pinned.Why();
    presenter.shown.clear();
    dstest::AnswerBox(true, seen);
    Press(7, Qt::Key_F5);

    EXPECT_FALSE(fs::exists(Folder(7) + "/qhacc.fdb"));
    EXPECT_TRUE(fs::exists(ini));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("データを削除しました。次のファイルは削除できずに残りました。\r" + ini + ": " + std::strerror(EPERM),
              presenter.shown[0].Text);
    EXPECT_EQ(TMsgDlgType::mtInformation, presenter.shown[0].Type);
    EXPECT_EQ(QString(), form_->PerfectGrid1->CellText(RowOf(7), dstest::Col::colName));
}

// A file system mounted below the data folder is never entered: a merged
// child on its own disk keeps its data. The mount is made in a mount
// namespace of the test's own: this suite runs again in a process that
// lives in a private namespace from its start (so that every thread of the
// screen and the engine sees the mount), held to a bounded memory and
// time, and nothing outside it sees the mount.
constexpr const char* InPrivateMounts = "LEDRIX_TEST_PRIVATE_MOUNTS";
constexpr int ChildSeconds = 300;

class DataSentakuDeleteAcrossMountsTest : public DataSentakuDeleteTest {
protected:
    // Runs this suite in a private mount namespace; its exit status, or
    // -1 when it did not end in time (then it is killed).
    static int RunInPrivateMounts(const std::string& skipFile)
    {
        return mounttest::RunFilteredInPrivateMounts("DataSentakuDeleteAcrossMountsTest.*", InPrivateMounts, skipFile,
                                                     ChildSeconds);
    }
};

TEST_F(DataSentakuDeleteAcrossMountsTest, AChildOnAnotherFileSystemKeepsItsData)
{
    const char* skipFile = std::getenv(InPrivateMounts);
    if (!skipFile) {
        const std::string reasons = (folder_ / "skip.txt").string();
        const int status = RunInPrivateMounts(reasons);
        if (fs::exists(reasons))
            GTEST_SKIP() << Text(reasons);
        ASSERT_EQ(0, status) << "the suite in a private mount namespace failed (its output is above)";
        return;
    }
    DataRow(Neighbour, Hikari);
    MergedRow(8, {});
    const std::string child = Folder(8) + "/001";
    fs::create_directories(child);
    if (::mount("tmpfs", child.c_str(), "tmpfs", 0, "size=64m") != 0) {
        std::ofstream(skipFile) << "no tmpfs could be mounted here: " << std::strerror(errno);
        GTEST_SKIP();
    }
    DataSentakuWorld::PutCompanyData(child, {"事業所001", "C001", 1, 3, 10});
    IniFile(child + "/qhacc.ini").WriteInteger("DATASTS", "STATUS", 1);
    Write(child + "/scans/1.png", "scan");
    dbtest::ExecOnSystemDb(
        "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) "
        "VALUES(8,1,10000,'事業所001','事業所001','" +
        child + "',0,10)");
    OpenMaintenance();
    Tree expected = TreeNow();
    for (const char* gone : {"home/data/0008/qhacc.fdb", "home/data/0008/qhacc.ini"})
        ASSERT_EQ(1u, expected.erase(gone)) << gone;
    presenter.shown.clear();
    dstest::AnswerBox(true, seen);
    Press(8, Qt::Key_F5);
    EXPECT_EQ(expected, TreeNow());
    EXPECT_TRUE(presenter.Shows(Left(Folder(8)))) << (presenter.shown.empty() ? "" : presenter.shown[0].Text);
    form_.reset();
    ::umount2(child.c_str(), MNT_DETACH);
}

}  // namespace
