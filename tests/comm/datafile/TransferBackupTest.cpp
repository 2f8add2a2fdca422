#include "comm/datafile/TransferBackupFixture.h"
#include "support/CutBackup.h"

#include "comm/datafile/TransferBackup.h"
#include "dataselect/DataListAccess.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/files/BackupTrailer.h"
#include "platform/IniFile.h"
#include "platform/PeerProcess.h"
#include "platform/db/Query.h"
#include "support/FileAsHeld.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using commtest::TransferBackupTest;

TEST_F(TransferBackupTest, SentBackupCarriesItsTrailerAndReceivingItRestoresOverTheData)
{
    SendBackup();
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(Sent().string(), false));
    EXPECT_EQ(companyName_, trailer.SHOUGOU);
    EXPECT_EQ("15.1.2", trailer.DATAVARSION);
    EXPECT_EQ(1, Status());

    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','送信後')");
    Exec("UPDATE ACCDEF1 SET CLOUD_LINE=6 WHERE REC=1");
    backup.SyoriType = 2;
    ASSERT_TRUE(backup.RestoreReceivedData(Sent().string()))
        << (presenter.shown.empty() ? "" : presenter.shown.back().Text);
    EXPECT_EQ("(none)", Marker());
    EXPECT_EQ(1, Status());
    EXPECT_TRUE(TempHoldsNoBackup());
    EXPECT_FALSE(fs::exists(Data() / "qhacc.fdb.keep"));
    EXPECT_TRUE(fs::exists(Sent()));
    // The data list's row follows the restored data.
    EXPECT_EQ(Data().string(), Single("SELECT PASNAME FROM DATALIST WHERE REC=1"));
    EXPECT_EQ("東京商事 第1期", Single("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
    EXPECT_TRUE(presenter.shown.empty());
}

// The trailer counts the valid entries and, as its total, those with the
// corrected and deleted ones, as the data's own information counts them:
// the same data received back is then taken without a question.
TEST_F(TransferBackupTest, TheTrailerCountsTheValidAndAllEntriesAsTheDataDoes)
{
    for (int rec = 1; rec <= 3; ++rec)
        Exec(
            "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH, NUK, "
            "ZEI) VALUES (" +
            std::to_string(rec) + ", " + std::to_string(rec) + ", " + std::to_string(rec) +
            ", 0, 1, ' ', '1101', ' ', ' ', 4, 0, 100, 0)");
    Exec("UPDATE SIWAKE SET DELFLG=1 WHERE REC=2");
    const int valid = std::stoi(CompanySingle("SELECT COALESCE(SUM(SIWAKECOUNT), 0) FROM SISETUMST"));
    const int changed = std::stoi(CompanySingle("SELECT COUNT(*) FROM SIWAKE WHERE DELFLG IN (1,2) AND TAISHAKU=1"));
    ASSERT_EQ(1, changed);

    SendBackup();
    TBackupTrailerValues trailer;
    ASSERT_TRUE(trailer.GetBackupFileInfo(Sent().string(), false));
    EXPECT_EQ(valid, trailer.SIWAKE);
    EXPECT_EQ(valid + changed, trailer.TOTALSIWAKE);

    std::vector<std::string> asked;
    backup.Comparison.Consent = [&](const std::string&, const std::vector<std::string>& lines) {
        asked = lines;
        return false;
    };
    backup.SyoriType = 2;
    EXPECT_TRUE(backup.RestoreReceivedData(Sent().string()));
    EXPECT_EQ(std::vector<std::string>{}, asked);
}

TEST_F(TransferBackupTest, AFailedRestoreLeavesTheDataFolderAsItWas)
{
    // A damaged backup whose trailer names the same company.
    const fs::path damaged = folder_ / "ComR" / "qhacc.fbk";
    fs::create_directories(damaged.parent_path());
    std::ofstream(damaged, std::ios::binary) << std::string(4096, 'x');
    TBackupTrailerValues trailer;
    trailer.SHOUGOU = companyName_;
    trailer.KISHU = kishu_;
    trailer.KIMATU = kimatu_;
    trailer.AppendBackupTrailer(damaged.string());
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','受信前')");

    backup.SyoriType = 2;
    EXPECT_FALSE(backup.RestoreReceivedData(damaged.string()));
    EXPECT_EQ("受信前", Marker());
    EXPECT_FALSE(fs::exists(Data() / "qhacc.fdb.keep"));
    EXPECT_EQ(1, Status());
    EXPECT_TRUE(TempHoldsNoBackup());
    // The restore's failure is told (by the job and by the receive).
    EXPECT_FALSE(presenter.shown.empty());
}

// The engine ends a restore from a backup cut short as a service that
// succeeded; the receive must still fail and keep the data it would have
// replaced, for the communication receive (2) and the cloud receive (21).
TEST_F(TransferBackupTest, AReceivedBackupCutShortFailsAndKeepsTheData)
{
    SendBackup();
    testsupport::CutBackupBody(Sent().string(), 60);
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','受信前')");
    for (const int kind : {2, 21}) {
        SCOPED_TRACE(kind);
        presenter.shown.clear();
        backup.SyoriType = kind;
        EXPECT_FALSE(backup.RestoreReceivedData(Sent().string()));
        EXPECT_EQ("受信前", Marker());
        EXPECT_FALSE(fs::exists(Data() / "qhacc.fdb.keep"));
        EXPECT_EQ(1, Status());
        ASSERT_FALSE(presenter.shown.empty());
        EXPECT_NE(std::string::npos, presenter.shown.front().Text.find("データベースのリストアに失敗しました。"))
            << presenter.shown.front().Text;
    }
}

TEST_F(TransferBackupTest, MergedDataRefusesOrdinaryDataWithoutRestoring)
{
    SendBackup();
    Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATEXT) VALUES('試験','印','送信後')");
    mergedKind_ = 1;
    backup.SyoriType = 2;
    EXPECT_FALSE(backup.RestoreReceivedData(Sent().string()));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("現在の処理データは、合算データですが、受信したデータは、通常データなので、復元出来ません。",
              presenter.shown[0].Text);
    EXPECT_EQ("送信後", Marker());
    EXPECT_EQ(1, Status());
    EXPECT_TRUE(TempHoldsNoBackup());
}

struct MergedKindCase {
    int current;
    int received;
    const char* refusal;  // empty: the data may be taken
};

void PrintTo(const MergedKindCase& c, std::ostream* os)
{
    *os << c.current << " <- " << c.received;
}

class MergedKindRefusalTest : public ::testing::TestWithParam<MergedKindCase> {};

TEST_P(MergedKindRefusalTest, MergedDataTakesOnlyItsOwnKind)
{
    EXPECT_EQ(GetParam().refusal, MergedKindRefusal(GetParam().current, GetParam().received));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MergedKindRefusalTest,
    ::testing::Values(
        MergedKindCase{0, 1, ""}, MergedKindCase{10, 2, ""}, MergedKindCase{1, 1, ""}, MergedKindCase{2, 2, ""},
        MergedKindCase{1, 0,
                       "現在の処理データは、合算データですが、受信したデータは、通常データなので、復元出来ません。"},
        MergedKindCase{
            1, 2, "現在の処理データは、合算データですが、受信したデータは、合算本支店データなので、復元出来ません。"},
        MergedKindCase{
            2, 10, "現在の処理データは、合算本支店データですが、受信したデータは、分散データなので、復元出来ません。"},
        // A kind the data cannot name is not refused.
        MergedKindCase{2, 5, ""}));

TEST_F(TransferBackupTest, AMissingBackupOrAMissingRowIsRefused)
{
    backup.SyoriType = 2;
    EXPECT_FALSE(backup.RestoreReceivedData((folder_ / "ComR" / "qhacc.fbk").string()));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("この場所には、バックアップファイル(qhacc.fbk)がありませんでした。\r", presenter.shown[0].Text);
    backup.GridRow = -1;
    EXPECT_FALSE(backup.RestoreReceivedData((folder_ / "ComR" / "qhacc.fbk").string()));
    EXPECT_EQ(1u, presenter.shown.size());
}

// A receive into a data path that is, or holds, a guarded place (the data
// root, the work folder, the user's or the program's folder, the file
// system's root) is refused in the program's words before anything is
// marked or restored there; the data folders inside them receive as before.
TEST_F(TransferBackupTest, AReceiveRefusesADataPathThatHoldsMoreThanData)
{
    SendBackup();
    for (const char* made : {"user", "program"})
        fs::create_directories(folder_ / made);
    for (const fs::path& place :
         {folder_ / "data", folder_ / "temp", folder_ / "user", folder_ / "program", folder_, fs::path("/")}) {
        SCOPED_TRACE(place.string());
        const bool sentinel = place != "/";
        if (sentinel)
            std::ofstream(place / "notes.txt") << "the office's notes";
        presenter.shown.clear();
        backup.DataPath = place.string();
        backup.SyoriType = 2;
        EXPECT_FALSE(backup.RestoreReceivedData(Sent().string()));
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("このフォルダはデータフォルダではないため受信は行えません。", presenter.shown[0].Text);
        if (sentinel) {
            EXPECT_TRUE(fs::exists(place / "notes.txt"));
            EXPECT_FALSE(fs::exists(place / "qhacc.fdb"));
            EXPECT_FALSE(fs::exists(place / "qhacc.ini"));
        }
    }
    EXPECT_EQ(1, Status());
}

// Another installation on this computer (its own home and engine) opens
// the data while the receive's comparison asks the operator: the receive
// holds the data from the answer on, so it is refused with the data as
// that program has it, its file, its mark, and it goes on reading it.
TEST_F(TransferBackupTest, DataAnotherInstallationOpensWhileTheReceiveAsksStaysAsThatProgramHasIt)
{
    SendBackup();
    Exec("UPDATE ACCDEF1 SET SHOUGOU='別の会社' WHERE REC=1");
    const fs::path file = Data() / "qhacc.fdb";
    const auto asHeld = [&file] { return testsupport::FileAsHeld(file); };
    std::unique_ptr<testing_support::PeerProcess> other;
    std::string held;
    std::vector<std::string> asked;
    backup.Comparison.Consent = [&](const std::string&, const std::vector<std::string>& lines) {
        asked = lines;
        const ScopedEnv user("ISC_USER", dbtest::User);
        const ScopedEnv password("ISC_PASSWORD", dbtest::Password);
        other = std::make_unique<testing_support::PeerProcess>(
            LEDRIX_DATA_OPEN_PEER, std::vector<std::string>{(folder_ / "other-home").string(), Data().string(), "7"});
        EXPECT_EQ("open", other->ReadLine(std::chrono::seconds(60)));
        held = asHeld();
        return true;
    };
    backup.SyoriType = 2;
    presenter.shown.clear();
    EXPECT_FALSE(backup.RestoreReceivedData(Sent().string()));
    ASSERT_FALSE(asked.empty()) << "the receive asked nothing";
    ASSERT_NE("", held);
    EXPECT_TRUE(held == asHeld()) << "the data file the other program holds was replaced";
    EXPECT_FALSE(fs::exists(Data() / "qhacc.fdb.keep"));
    EXPECT_EQ(2, Status());
    EXPECT_EQ("7", IniFile(DataInfoFileOfFolder(Data().string())).ReadString("DATASTS", "OPCODE", ""));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("このデータは他のオペレータが使用中です。 ", presenter.shown[0].Text);
    ASSERT_TRUE(other->WriteLine("read"));
    EXPECT_EQ("read 別の会社", other->ReadLine(std::chrono::seconds(60)));
}

}  // namespace
