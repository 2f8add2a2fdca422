#include "foundation/files/DataFileSetAside.h"
#include "foundation/files/FileIdentity.h"

#include "foundation/files/FileTree.h"
#include "foundation/files/WorkJournal.h"
#include "platform/ChildProcess.h"
#include "platform/HeldTemporary.h"
#include "support/PeerWait.h"
#include "support/RecordingMessagePresenter.h"
#include "support/RemountedIdentity.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The mode of a data file the engine and its group share.
constexpr fs::perms Shared =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write;

std::string Text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Every regular file below folder (links not followed) with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && !entry.is_symlink())
            files[entry.path().string()] = Text(entry.path());
    return files;
}

// The administrator reads every file whatever its mode: the thread that
// runs this gives up that right, so that a journal of mode 0 cannot be read.
void GiveUpReadingEverything()
{
    if (::geteuid() != 0)
        return;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ASSERT_EQ(0, ::syscall(SYS_capget, &header, data));
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ASSERT_EQ(0, ::syscall(SYS_capset, &header, data));
}

// A work folder, a data root "data" with the data folder "0001" holding a
// data file, and a folder outside the data.
class DataFileSetAsideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "setaside-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        fs::create_directories(Work());
        fs::create_directories(root_ / "data" / "0001");
        fs::create_directories(root_ / "outside");
        Write(DataFile(), "the books");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_);
    }

    std::string Work() const { return (root_ / "work").string(); }
    std::string DataRoot() const { return (root_ / "data").string(); }
    std::string DataFile() const { return (root_ / "data" / "0001" / "qhacc.fdb").string(); }
    std::string Kept() const { return (root_ / "data" / "0001" / "qhacc.rs_").string(); }
    std::string Outside(const std::string& name) const { return (root_ / "outside" / name).string(); }
    std::vector<fs::path> Journals() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Work()))
            found.push_back(entry.path());
        return found;
    }
    // As the data selection does, which knows every place data is kept.
    bool RecoverAll()
    {
        TJournalScope scope = SetAsideScopeOfRoot(Work(), DataRoot(), "qhacc.fdb");
        scope.Whole = true;
        return RecoverSetAsideData(Work(), scope, "qhacc.fdb");
    }
    // The journal a step that never ended leaves: written as a step writes
    // it (with the identity of the kept file it made), its writer gone.
    std::string LeaveJournal(std::vector<std::string> lines)
    {
        const std::string kept = lines.size() > 1 ? lines[1] : std::string();
        lines.insert(lines.begin() + std::min<std::size_t>(3, lines.size()), "end");
        if (const std::optional<TFileIdentity> id = FileIdentityOf(kept))
            lines.push_back("kept " + IdentityText(*id));
        std::string path;
        WriteNewWorkJournal(Work(), "qhzaside-", ".journal", lines, path);
        return path;
    }
    // A journal file with exactly these bytes.
    std::string PlantJournal(const std::string& name, const std::string& bytes)
    {
        const std::string path = Work() + "/" + name;
        Write(path, bytes);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        return path;
    }

    fs::path root_;
    RecordingMessagePresenter presenter;
};

// However a step ends (done, failed, or left without a word), the data file
// holds either the step's result or the data as it was, and nothing stays
// set aside.
TEST_F(DataFileSetAsideTest, AStepThatEndsLeavesItsResultOrTheDataAsItWas)
{
    struct Case {
        const char* name;
        TDataFileSetAside::TBy by;
        int end;  // 0 done, 1 put back, 2 left without either
        const char* expected;
    };
    for (const Case& c : {Case{"copy, done", TDataFileSetAside::TBy::Copy, 0, "restored"},
                          Case{"copy, put back", TDataFileSetAside::TBy::Copy, 1, "the books"},
                          Case{"move, left", TDataFileSetAside::TBy::Move, 2, "the books"}}) {
        SCOPED_TRACE(c.name);
        Write(DataFile(), "the books");
        fs::permissions(DataFile(), Shared);
        {
            TDataFileSetAside aside(Work(), DataFile(), Kept(), "データの復元", c.by);
            ASSERT_EQ(1u, Journals().size());
            EXPECT_EQ("the books", Text(Kept()));
            EXPECT_EQ(Shared, fs::status(Kept()).permissions() & fs::perms::all);
            Write(DataFile(), "restored");
            if (c.end == 0) {
                aside.Done();
            } else if (c.end == 1) {
                EXPECT_TRUE(aside.PutBack());
            }
        }
        EXPECT_EQ(c.expected, Text(DataFile()));
        EXPECT_FALSE(fs::exists(Kept()));
        EXPECT_TRUE(Journals().empty());
        EXPECT_TRUE(presenter.shown.empty());
    }
}

// What a running step set aside is its own; a journal whose step never set
// anything aside goes without touching the data; a left one is put back,
// also by the next step over the same file before it sets the data aside
// again.
TEST_F(DataFileSetAsideTest, OnlyWhatAStepLeftIsPutBack)
{
    {
        TDataFileSetAside running(Work(), DataFile(), Kept(), "データの復元", TDataFileSetAside::TBy::Copy);
        Write(DataFile(), "half written");
        EXPECT_TRUE(RecoverAll());
        EXPECT_EQ("half written", Text(DataFile()));
        EXPECT_TRUE(fs::exists(Kept()));
        running.Done();
    }

    LeaveJournal({DataFile(), Kept(), "データの復元"});
    EXPECT_TRUE(RecoverAll());
    EXPECT_EQ("half written", Text(DataFile()));
    EXPECT_TRUE(Journals().empty());
    EXPECT_TRUE(presenter.shown.empty());

    Write(Kept(), "the books");
    LeaveJournal({DataFile(), Kept(), "データの復元"});
    EXPECT_TRUE(RecoverSetAsideDataOf(Work(), (root_ / "data" / "0002" / "qhacc.fdb").string()));
    EXPECT_EQ("half written", Text(DataFile()));
    {
        TDataFileSetAside next(Work(), DataFile(), Kept(), "データの復元", TDataFileSetAside::TBy::Copy);
        EXPECT_EQ("the books", Text(Kept()));
        next.Done();
    }
    EXPECT_EQ("the books", Text(DataFile()));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("「データの復元」が中断されていたため、処理前のデータに戻しました。\r" + DataFile(),
              presenter.shown[0].Text);
}

// A journal that is not what a step writes is never applied, never waited
// on and never read beyond a journal's size: the data and every copy stay
// as they are, the journal stays (renamed aside), and the user is told what
// it would have protected.
TEST_F(DataFileSetAsideTest, AJournalThatIsNotAStepsIsNamedAndNeverApplied)
{
    struct Case {
        const char* name;
        // Lays the journals out; returns the texts the messages must name.
        std::function<std::vector<std::string>()> make;
        bool unreadable = false;  // recovered without the right to read every file
        bool goodBeside = false;  // a sound journal beside it is put back
    };
    const std::string step = "データの復元";
    const std::vector<Case> cases{
        {"absolute paths outside the data",
         [&] {
             Write(Kept(), "copy");
             Write(Outside("victim"), "victim");
             Write(Outside("source"), "hostile");
             LeaveJournal({Outside("victim"), Outside("source"), step});
             return std::vector<std::string>{"データファイルの名前が正しくありません", Kept()};
         }},
        {"a data folder's parent's parent",
         [&] {
             Write(Kept(), "copy");
             Write(Outside("qhacc.fdb"), "victim");
             Write(Outside("qhacc.rs_"), "hostile");
             const std::string up = DataRoot() + "/0001/../../outside/";
             LeaveJournal({up + "qhacc.fdb", up + "qhacc.rs_", step});
             return std::vector<std::string>{Kept()};
         }},
        {"a link to a journal",
         [&] {
             Write(Kept(), "copy");
             Write(Outside("lines"), DataFile() + "\n" + Kept() + "\n" + step + "\n");
             fs::create_symlink(Outside("lines"), Work() + "/qhzaside-Link01.journal");
             return std::vector<std::string>{"qhzaside-Link01.journal", Kept()};
         }},
        {"cut to one line",
         [&] {
             Write(Kept(), "copy");
             PlantJournal("qhzaside-Cut001.journal", DataFile() + "\n");
             return std::vector<std::string>{DataFile(), Kept()};
         }},
        {"cut to two lines",
         [&] {
             Write(Kept(), "copy");
             PlantJournal("qhzaside-Cut002.journal", DataFile() + "\n" + Kept() + "\n");
             return std::vector<std::string>{DataFile(), Kept()};
         }},
        {"a kept name cut short",
         [&] {
             Write(Kept(), "copy");
             Write(Kept().substr(0, Kept().size() - 2), "another");
             PlantJournal("qhzaside-Cut003.journal", DataFile() + "\n" + Kept().substr(0, Kept().size() - 2));
             return std::vector<std::string>{DataFile(), Kept()};
         }},
        {"an empty line",
         [&] {
             Write(Kept(), "copy");
             PlantJournal("qhzaside-Empty1.journal", DataFile() + "\n\n" + Kept() + "\n" + step + "\n");
             return std::vector<std::string>{DataFile(), Kept()};
         }},
        {"CR LF ends",
         [&] {
             Write(Kept(), "copy");
             PlantJournal("qhzaside-CrLf01.journal", DataFile() + "\r\n" + Kept() + "\r\n" + step + "\r\n");
             return std::vector<std::string>{DataFile(), Kept()};
         }},
        {"unreadable",
         [&] {
             Write(Kept(), "copy");
             const std::string path = LeaveJournal({DataFile(), Kept(), step});
             fs::permissions(path, fs::perms::none);
             return std::vector<std::string>{fs::path(path).filename().string(), Kept()};
         },
         true},
        {"a FIFO named like a journal, a sound one beside it",
         [&] {
             EXPECT_EQ(0, ::mkfifo((Work() + "/qhzaside-Fifo01.journal").c_str(), 0600));
             Write(Kept(), "copy");
             LeaveJournal({DataFile(), Kept(), step});
             return std::vector<std::string>{"qhzaside-Fifo01.journal"};
         },
         false, true},
        {"a kept file that is no longer the one the step made",
         [&] {
             Write(Kept(), "copy");
             LeaveJournal({DataFile(), Kept(), step});
             // The user's own file now stands at the kept name.
             Write(Kept(), "the user's own, longer");
             return std::vector<std::string>{"退避ファイルが処理の退避したものではありません", Kept()};
         }},
        {"a kept file written over in place since, at the same size",
         [&] {
             Write(Kept(), "copy");
             LeaveJournal({DataFile(), Kept(), step});
             const fs::file_time_type written = fs::last_write_time(Kept());
             Write(Kept(), "COPY");
             fs::last_write_time(Kept(), written + std::chrono::seconds(1));
             return std::vector<std::string>{"退避ファイルが処理の退避したものではありません", Kept()};
         }},
        {"a control character in the step's name",
         [&] {
             Write(Kept(), "copy");
             LeaveJournal({DataFile(), Kept(), step + "\r\x1b[2J"});
             return std::vector<std::string>{"記録に制御文字があります", DataFile(), Kept()};
         }},
        {"a data folder below the data root whose real path lies outside",
         [&] {
             fs::create_directories(root_ / "outside" / "books");
             Write(Outside("books/qhacc.fdb"), "victim");
             Write(Outside("books/qhacc.rs_"), "hostile");
             fs::create_directory_symlink(root_ / "outside", root_ / "data" / "linked");
             const std::string through = DataRoot() + "/linked/books/";
             LeaveJournal({through + "qhacc.fdb", through + "qhacc.rs_", step});
             return std::vector<std::string>{"データの場所の外を指しています"};
         }},
        {"another user's",
         [&] {
             Write(Kept(), "copy");
             const std::string path = LeaveJournal({DataFile(), Kept(), step});
             EXPECT_EQ(0, ::chown(path.c_str(), 65534, 65534)) << "the tests run as root";
             return std::vector<std::string>{"ほかのユーザー", fs::path(path).filename().string(), Kept()};
         }},
        {"a journal of 1 GiB",
         [&] {
             Write(Kept(), "copy");
             const std::string path = LeaveJournal({DataFile(), Kept(), step});
             fs::resize_file(path, std::uintmax_t{1} << 30);  // sparse
             return std::vector<std::string>{fs::path(path).filename().string(), Kept()};
         }},
        {"two journals for one data file",
         [&] {
             Write(Kept(), "copy");
             const std::string first = LeaveJournal({DataFile(), Kept(), step});
             fs::last_write_time(first, fs::last_write_time(first) - std::chrono::hours(1));
             const std::string received = DataFile() + ".keep";
             Write(received, "received before");
             LeaveJournal({DataFile(), received, "クラウドシェア受信"});
             // They disagree on which copy holds the data from before:
             // neither is applied, both copies are named.
             return std::vector<std::string>{"同じデータの記録がほかにもあります", DataFile(), Kept(), received};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Work());
        fs::remove_all(root_ / "outside");
        fs::remove_all(root_ / "data");
        fs::create_directories(Work());
        fs::create_directories(root_ / "outside");
        fs::create_directories(root_ / "data" / "0001");
        Write(DataFile(), "broken");
        presenter.shown.clear();
        const std::vector<std::string> named = c.make();
        const std::size_t entries = Journals().size();
        std::map<std::string, std::string> before = Files(root_ / "data");
        for (const auto& [path, bytes] : Files(root_ / "outside"))
            before[path] = bytes;

        auto recovery = std::async(std::launch::async, [&] {
            if (c.unreadable)
                GiveUpReadingEverything();
            return RecoverAll();
        });
        if (recovery.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Lets a reader that waits on the FIFO go (each time it opens
            // it), so the test can end.
            do
                for (const fs::path& entry : Journals())
                    ::close(::open(entry.c_str(), O_WRONLY | O_NONBLOCK));
            while (recovery.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready);
            ADD_FAILURE() << "the recovery waited";
            continue;
        }
        EXPECT_FALSE(recovery.get());

        std::map<std::string, std::string> after = Files(root_ / "data");
        for (const auto& [path, bytes] : Files(root_ / "outside"))
            after[path] = bytes;
        if (c.goodBeside) {
            // The oldest sound journal's copy went back over the data file.
            EXPECT_EQ("copy", Text(DataFile()));
            before[DataFile()] = before[Kept()];
            before.erase(Kept());
        }
        EXPECT_EQ(before, after);
        // Nothing went but what was put back.
        EXPECT_EQ(entries - (c.goodBeside ? 1 : 0), Journals().size());
        for (const std::string& text : named)
            EXPECT_TRUE(presenter.Shows(text)) << text;
        // Told once: the next start finds nothing more to say.
        presenter.shown.clear();
        EXPECT_TRUE(RecoverAll());
        EXPECT_TRUE(presenter.shown.empty());
    }
}

// A kill in the middle of a line the step adds to its journal leaves that
// line cut short: the step never reached it, and the journal is applied as
// it stood before.
TEST_F(DataFileSetAsideTest, AnEventCutShortByAKillIsDropped)
{
    Write(DataFile(), "half written");
    Write(Kept(), "the books");
    const std::string path = LeaveJournal({DataFile(), Kept(), "データの復元"});
    std::ofstream(path, std::ios::binary | std::ios::app) << "putb";
    EXPECT_TRUE(RecoverAll());
    EXPECT_EQ("the books", Text(DataFile()));
    EXPECT_FALSE(fs::exists(Kept()));
    EXPECT_TRUE(Journals().empty());
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("「データの復元」が中断されていたため、処理前のデータに戻しました。\r" + DataFile(),
              presenter.shown[0].Text);
}

// A receive restores a work copy of its data into the work folder its
// journals lie in, and sets aside the copy an earlier check left there:
// that journal is the program's own and is put back at the next start like
// any other. The work folder is no data folder for anything else: a folder
// below it, or another name in it, is still refused.
TEST_F(DataFileSetAsideTest, TheReceivesWorkCopyBesideTheJournalsIsPutBack)
{
    const std::string workData = Work() + "/qhacc.fdb";
    Write(workData, "half restored");
    Write(workData + ".keep", "work copy");
    LeaveJournal({workData, workData + ".keep", "データ受信"});
    EXPECT_TRUE(RecoverAll());
    EXPECT_EQ("work copy", Text(workData));
    EXPECT_FALSE(fs::exists(workData + ".keep"));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ("「データ受信」が中断されていたため、処理前のデータに戻しました。\r" + workData, presenter.shown[0].Text);

    for (const std::string& other : {Work() + "/receive/qhacc.fdb", Work() + "/other.fdb"}) {
        SCOPED_TRACE(other);
        fs::create_directories(fs::path(other).parent_path());
        Write(other, "half restored");
        Write(other + ".keep", "work copy");
        LeaveJournal({other, other + ".keep", "データ受信"});
        EXPECT_FALSE(RecoverAll());
        EXPECT_EQ("half restored", Text(other));
        EXPECT_EQ("work copy", Text(other + ".keep"));
    }
}

// A kept file that no journal names is never removed to make room for the
// next step's: it stays under a dated name, named to the user.
TEST_F(DataFileSetAsideTest, AKeptFileWithoutItsJournalIsKeptAside)
{
    Write(Kept(), "the only good copy");
    Write(DataFile(), "broken");
    {
        TDataFileSetAside next(Work(), DataFile(), Kept(), "データの復元", TDataFileSetAside::TBy::Copy);
        next.Done();
    }
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(root_ / "data" / "0001"))
        if (entry.path().filename().string().starts_with("qhacc.rs_."))
            aside.push_back(entry.path());
    ASSERT_EQ(1u, aside.size());
    EXPECT_EQ("the only good copy", Text(aside[0]));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find(aside[0].string()));
}

// A process killed right after it put the data back, before its journal
// went: the next start still tells the user that the data went back.
TEST_F(DataFileSetAsideTest, AKillAfterThePutBackIsStillTold)
{
    for (const std::string mode : {"start", "step"}) {
        SCOPED_TRACE(mode);
        Write(DataFile(), mode == "start" ? "broken" : "the books");
        if (mode == "start") {
            Write(Kept(), "the books");
            LeaveJournal({DataFile(), Kept(), "データの復元"});
        }
        presenter.shown.clear();
        proc::ChildProcess peer({SET_ASIDE_KILL_PEER, mode, Work(), DataRoot(), DataFile(), Kept()},
                                proc::ChildOptions());
        peer.Start();
        const std::optional<proc::ExitStatus> status = steptest::WaitForPeer(peer);
        ASSERT_TRUE(status) << "the peer neither died at its point nor ended";
        ASSERT_TRUE(status->KilledBySignal()) << status->Describe();
        ASSERT_EQ("the books", Text(DataFile()));
        ASSERT_EQ(1u, Journals().size());

        EXPECT_TRUE(RecoverAll());
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_EQ("「データの復元」が中断されていたため、処理前のデータに戻しました。\r" + DataFile(),
                  presenter.shown[0].Text);
        EXPECT_EQ("the books", Text(DataFile()));
        EXPECT_TRUE(Journals().empty());
    }
}

// The hidden copies that killed steps leave in data folders go at the next
// start and the next open of the data; a live step's, and files that are no
// step's, stay.
TEST_F(DataFileSetAsideTest, LeftTemporariesGoAndALiveStepsStay)
{
    const fs::path first = root_ / "data" / "0001";
    const fs::path child = first / "01";
    const fs::path second = root_ / "data" / "0002";
    fs::create_directories(child);
    fs::create_directories(second);
    // Only this program's own temporaries: what a killed copy, a rewritten
    // information file or a journal being written left.
    const std::vector<fs::path> left{first / ".qhztmp-Ab12Cd", child / ".qhztmp-Xy34Zw",
                                     fs::path(Work()) / ".qhztmp-Gone01"};
    // Files of the user and his other programs that look like temporaries:
    // a sync tool's file in progress, his own copies, notes.
    const std::vector<fs::path> others{first / ".qhacc.fdb.QETKak",   first / ".qhacc.fdb.backup",
                                       first / ".qhacc.rs_.before",   first / ".~notes1",
                                       first / ".qhztmp-TooLong7",    first / "qhacc.ini",
                                       fs::path(Work()) / ".~abcdef", root_ / "data" / ".qhztmp-Ab12Cd"};
    for (const fs::path& path : left)
        Write(path, "copy");
    for (const fs::path& path : others)
        Write(path, "not a step's");
    fs::create_symlink(Outside("x"), first / ".qhztmp-Link12");
    // A step that writes its copy now holds its temporary.
    std::string live = platform::OwnTemporaryPattern(first.string());
    const platform::UniqueFd held = platform::CreateHeldTemporary(live, 0, platform::THoldLock::Shared);
    ASSERT_TRUE(held);
    Write(second / ".qhztmp-Op56Qr", "copy");

    EXPECT_TRUE(RecoverAll());
    for (const fs::path& path : left)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const fs::path& path : others)
        EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::is_symlink(first / ".qhztmp-Link12"));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_FALSE(fs::exists(second / ".qhztmp-Op56Qr"));

    // The open of one data clears that data's folder.
    Write(first / ".qhztmp-Ab12Cd", "copy");
    Write(second / ".qhztmp-Zz11Yy", "copy");
    EXPECT_TRUE(RecoverSetAsideDataOf(Work(), (second / "qhacc.fdb").string()));
    EXPECT_FALSE(fs::exists(second / ".qhztmp-Zz11Yy"));
    EXPECT_TRUE(fs::exists(first / ".qhztmp-Ab12Cd"));
    EXPECT_TRUE(presenter.shown.empty());
}

// The file system a data folder lies on may come back under another device
// number (a USB disk or loop device takes whatever number is free, NFS and
// btrfs get a new one at each mount): the kept file is still the step's and
// goes back, also where the id recorded was only the old device number
// (XFS). A kept file whose inode, size, time or file system differ is not.
TEST_F(DataFileSetAsideTest, AKeptFileIsRecognisedAcrossARemount)
{
    struct Case {
        const char* name;
        TFileIdentity (*recorded)(TFileIdentity);  // how the journal's identity differs
        bool putBack;
    };
    const std::vector<Case> cases{
        {"another device", steptest::OnAnotherDevice, true},
        {"another device, written before file-system ids were", steptest::OnAnotherDeviceWithoutFileSystem, true},
        {"another device and another file system",
         [](TFileIdentity id) {
             id.FileSystem += 1;
             return steptest::OnAnotherDevice(id);
         },
         false},
        {"the same device, another file system",
         [](TFileIdentity id) {
             id.FileSystem += 1;
             return id;
         },
         false},
        {"another device and inode", steptest::AnotherInodeOnAnotherDevice, false},
        {"another device, the file system's id its device number", steptest::OnAnotherDeviceWhoseIdIsItsNumber, true},
        {"another device and time, the file system's id its device number",
         [](TFileIdentity id) {
             id.ModifiedNs += 1;
             return steptest::OnAnotherDeviceWhoseIdIsItsNumber(id);
         },
         false},
        {"another device and time, without file system",
         [](TFileIdentity id) {
             id.ModifiedNs += 1;
             return steptest::OnAnotherDeviceWithoutFileSystem(id);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Work());
        fs::create_directories(Work());
        Write(DataFile(), "half written");
        Write(Kept(), "the books");
        std::optional<TFileIdentity> id = FileIdentityOf(Kept());
        ASSERT_TRUE(id && id->FileSystem != 0) << "the test's file system names its id";
        id = c.recorded(*id);
        std::string journal;
        WriteNewWorkJournal(Work(), "qhzaside-", ".journal",
                            {DataFile(), Kept(), "データの復元", "end", "kept " + IdentityText(*id)}, journal);
        presenter.shown.clear();
        EXPECT_EQ(c.putBack, RecoverAll());
        EXPECT_EQ(c.putBack ? "the books" : "half written", Text(DataFile()));
        EXPECT_EQ(!c.putBack, fs::exists(Kept()));
        ASSERT_EQ(1u, presenter.shown.size());
        EXPECT_TRUE(presenter.Shows(c.putBack ? "処理前のデータに戻しました"
                                              : "退避ファイルが処理の退避したものではありません"));
    }
}

// Identities as journals of this and the earlier form write them.
TEST_F(DataFileSetAsideTest, IdentityTextsOfBothFormsAreRead)
{
    const std::optional<TFileIdentity> file = FileIdentityOf(DataFile());
    const std::optional<TFileIdentity> folder = FolderIdentityOf(DataRoot());
    ASSERT_TRUE(file && folder);
    EXPECT_EQ(file, IdentityFromText(IdentityText(*file)));
    EXPECT_EQ(file->FileSystem, IdentityFromText(IdentityText(*file))->FileSystem);
    EXPECT_EQ(folder->FileSystem, IdentityFromText(IdentityText(*folder))->FileSystem);
    EXPECT_TRUE(StillFolder(DataRoot(), *IdentityFromText(IdentityText(*folder))));
    const std::string earlierFile = std::to_string(file->Device) + ":" + std::to_string(file->Inode) + ":" +
                                    std::to_string(file->Size) + ":" + std::to_string(file->ModifiedNs);
    const std::string earlierFolder = std::to_string(folder->Device) + ":" + std::to_string(folder->Inode);
    EXPECT_TRUE(StillFile(DataFile(), *IdentityFromText(earlierFile)));
    EXPECT_TRUE(StillFolder(DataRoot(), *IdentityFromText(earlierFolder)));
    // A folder's inode alone does not name it on another device.
    TFileIdentity moved = *IdentityFromText(earlierFolder);
    moved.Device += 1;
    EXPECT_FALSE(StillFolder(DataRoot(), moved));
    for (const std::string& bad : {earlierFolder + ":0", earlierFile + ":0", earlierFile + ":1:2", earlierFile + ":x",
                                   std::string("1"), earlierFolder + ":"})
        EXPECT_FALSE(IdentityFromText(bad)) << bad;
}

// A link put at the kept name after the start checked the kept file and
// wrote that the data goes back, right before the rename: the link never
// stays the data file, and nothing outside is touched.
TEST_F(DataFileSetAsideTest, ALinkSwappedInBeforeThePutBacksRenameIsRefused)
{
    Write(DataFile(), "half written");
    Write(Kept(), "the books");
    Write(Outside("secret"), "outside the data");
    const std::string journal = LeaveJournal({DataFile(), Kept(), "データの復元"});
    static std::string s_kept;
    static std::string s_link;
    static std::string s_moved;
    s_kept = Kept();
    s_link = Outside("secret");
    s_moved = Outside("moved");
    const filetree::RenameFunction before = filetree::SetRename([](const char* from, const char* to) {
        if (s_kept == from) {
            ::rename(from, s_moved.c_str());
            ::symlink(s_link.c_str(), from);
        }
        return ::rename(from, to);
    });
    const bool recovered = RecoverAll();
    filetree::SetRename(before);
    EXPECT_FALSE(recovered);
    EXPECT_FALSE(fs::is_symlink(DataFile()));
    EXPECT_TRUE(fs::is_symlink(Kept()));
    EXPECT_EQ("outside the data", Text(Outside("secret")));
    EXPECT_EQ("the books", Text(Outside("moved")));
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_TRUE(presenter.Shows("退避ファイルが処理の退避したものではありません"));
    EXPECT_FALSE(fs::exists(journal)) << "renamed aside";
    EXPECT_EQ(1u, Journals().size());
}

// A work folder full of journals that cannot be used (a disk that lost
// them, another program's files): one message names them, the first few
// in full, and counts the rest.
TEST_F(DataFileSetAsideTest, ManyRefusedJournalsAreToldInOneMessage)
{
    Write(Kept(), "copy");
    constexpr int Planted = 265;
    for (int i = 0; i < Planted; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "qhzaside-Cut%03d.journal", i);
        PlantJournal(name, DataFile() + "\n");
    }
    EXPECT_FALSE(RecoverAll());
    ASSERT_EQ(1u, presenter.shown.size());
    const std::string& text = presenter.shown[0].Text;
    EXPECT_NE(std::string::npos, text.find("（265 件）")) << text;
    EXPECT_NE(std::string::npos, text.find("ほか 260 件")) << text;
    EXPECT_NE(std::string::npos, text.find("qhzaside-Cut000.journal")) << text;
    EXPECT_EQ(std::string::npos, text.find("qhzaside-Cut005.journal")) << text;
    EXPECT_EQ(static_cast<std::size_t>(Planted), Journals().size());
    EXPECT_EQ("copy", Text(Kept()));
}

}  // namespace
