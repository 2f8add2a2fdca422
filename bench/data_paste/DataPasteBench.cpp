// The paste benchmark.
//
//   data_paste_bench [FOLDER] [FILES ...]
//
// In FOLDER (default: a new folder in the current one; give one on the disk
// the data lives on, not a memory file system, where a flush costs nothing)
// it lays out a data folder of a data file (4 MiB), its information file
// and a sub-folder of FILES receipts (32 KiB each; default 100 and 250), and
// a target folder that holds the same sub-folder and receipts of the same
// names, and the office's own files. Then, in turn, five rounds of:
//   - the paste: the whole road of a stand-alone paste below the screen,
//     its journal included (ReplaceFolderContents with a TDataStepJournal):
//     the copy beside the target, the entries recorded, moved in with what
//     they replace stepped aside, the copy said whole, the aside removed;
//   - the yardstick: a copy of the same folder into a new one that writes
//     and syncs each of its files (the copy a paste cannot do without).
// It prints the median and the fastest wall-clock times of each and their
// ratio. The goal: the paste within 1.5 times the copy, whatever the number
// of receipts.

#include "BenchTiming.h"

#include "dataselect/flows/FolderContentsReplace.h"
#include "foundation/companydata/DataInfoFile.h"
#include "foundation/companydata/DataStepJournal.h"
#include "foundation/files/FolderOps.h"
#include "foundation/files/WorkJournal.h"
#include "support/UniqueFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, std::size_t bytes, char fill)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string block(64 * 1024, fill);
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A data folder with receipts receipt-0000.pdf ... in 領収書.
void LayOutDataFolder(const fs::path& folder, int receipts, char fill)
{
    fs::remove_all(folder);
    fs::create_directories(folder / "領収書");
    WriteFile(folder / "qhacc.fdb", 4u << 20, fill);
    std::ofstream(folder / "qhacc.ini") << "[DATASTS]\nSTATUS=1\n";
    for (int n = 0; n < receipts; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "receipt-%04d.pdf", n);
        WriteFile(folder / "領収書" / name, 32u << 10, fill);
    }
}

// What was written so far reaches the disk before a timed run starts.
void SettleTheDisk()
{
    ::sync();
}

struct Result {
    TimingSummary paste;
    TimingSummary copy;
};

Result Measure(const fs::path& root, int receipts)
{
    const fs::path source = root / "0001";
    const fs::path target = root / "0002";
    const fs::path copied = root / "copy";
    const fs::path work = root / "work";
    fs::create_directories(work);
    LayOutDataFolder(source, receipts, 's');
    std::vector<Timing> pastes;
    std::vector<Timing> copies;
    constexpr int Rounds = 5;
    for (int round = 0; round < Rounds; ++round) {
        LayOutDataFolder(target, receipts, 't');
        std::ofstream(target / "見積書-2025.txt") << "the office's quotation";
        SettleTheDisk();
        pastes.push_back(TimeOnce([&] {
            TDataStepRecord record;
            record.StepName = "データの貼り付け";
            record.Folder = target.string();
            record.Status = DataStatusPasting;
            record.HadData = true;
            record.Kind = TDataStepKind::Paste;
            TDataStepJournal journal(work.string(), record);
            const TContentsReplaced pasted = ReplaceFolderContents(source.string(), target, &journal);
            if (!pasted.Done)
                throw std::runtime_error("the paste failed: " + pasted.Reason);
            journal.MarkDone();
        }));

        fs::remove_all(copied);
        SettleTheDisk();
        copies.push_back(TimeOnce([&] {
            if (!ShellCopyEx(IncludePathDelim(source.string()) + "*", copied.string(), FO_COPY))
                throw std::runtime_error("the copy failed");
        }));
    }
    return {Summarise(pastes), Summarise(copies)};
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const bool given = argc > 1;
        const bool made = !given || !fs::exists(argv[1]);
        const fs::path root =
            given ? fs::path(argv[1]) : testsupport::MakeUniqueFolder("data-paste-bench", fs::current_path());
        std::vector<int> counts;
        for (int i = 2; i < argc; ++i)
            counts.push_back(std::atoi(argv[i]));
        if (counts.empty())
            counts = {100, 250};
        fs::create_directories(root);
        std::printf("%-9s %12s %12s %12s %12s %7s\n", "receipts", "paste med s", "paste min s", "copy med s",
                    "copy min s", "ratio");
        for (const int receipts : counts) {
            const Result r = Measure(root, receipts);
            std::printf("%-9d %12.3f %12.3f %12.3f %12.3f %7.2f\n", receipts, r.paste.median.wall, r.paste.minimum.wall,
                        r.copy.median.wall, r.copy.minimum.wall, r.paste.median.wall / r.copy.median.wall);
        }
        if (made)
            fs::remove_all(root);
        else
            for (const char* name : {"0001", "0002", "copy", "work"})
                fs::remove_all(root / name);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "data_paste_bench: %s\n", e.what());
        return 1;
    }
}
