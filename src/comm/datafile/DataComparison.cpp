/*
 * Compares the facts of received data with the data it would replace, and lets a consent callback
 * decide whether the operation goes on. The two folder-based entry points first call ReadTarget,
 * which rejects an empty path, creates a missing folder, refuses data another process holds and
 * reads the target's facts. Only when ReadTarget reports Read do they call CompareDataInfo.
 * CompareDataInfo rejects facts that have no company name and no fiscal dates, then builds Lines
 * from Notice followed by the difference blocks from DataDifferenceLines. Each entry point clears
 * Lines first, so refusals never leave lines from an earlier comparison.
 */
#include "comm/datafile/DataComparison.h"

#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/ServerFileOperations.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/EraText.h"
#include "foundation/text/StringUtils.h"
#include "platform/DataFileLock.h"
#include "platform/NumberText.h"
#include "platform/db/Database.h"

namespace {

bool NoCompanyFacts(const TDataInfomationRec& rec)
{
    // Facts count as missing only when name, start and end are all empty; any one of them being
    // present passes.
    return rec.SHOUGOU.empty() && rec.KISHU.empty() && rec.KIMATU.empty();
}

void Warn(const std::string& text)
{
    // Every warning gets a trailing carriage return and offers a single Yes button.
    ShowUserMessage(text + "\r", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
}

// A stored date as the comparison shows it: in era form when the operator
// has the era display on, otherwise as stored.
std::string ShownDate(const std::string& stored, bool eraDates)
{
    if (!eraDates)
        return stored;
    // The stored text is parsed to a date and rendered in the "yy/mm/dd" era format.
    return WarekiDateText("yy/mm/dd", 2, TextToDateTime(stored), true);
}

void AddBlock(std::vector<std::string>& lines, const char* head, const std::string& kindText, const std::string& source,
              const std::string& target)
{
    // Each block is the heading, the source and target values labelled with the kind text plus 元
    // and 先, and an empty separator line.
    lines.push_back(head);
    lines.push_back("　【" + kindText + "元】：" + source);
    lines.push_back("　【" + kindText + "先】：" + target);
    lines.push_back("");
}

}  // namespace

std::vector<std::string> DataDifferenceLines(const std::string& kindText, const TDataInfomationRec& source,
                                             const TDataInfomationRec& target, bool eraDates)
{
    std::vector<std::string> lines;
    // Name, start and end are reported on any inequality, with dates shown in era form only when
    // eraDates is set.
    if (source.SHOUGOU != target.SHOUGOU)
        AddBlock(lines, "会社名に違いがありました。", kindText, source.SHOUGOU, target.SHOUGOU);
    if (source.KISHU != target.KISHU)
        AddBlock(lines, "期首に違いがありました。", kindText, ShownDate(source.KISHU, eraDates),
                 ShownDate(target.KISHU, eraDates));
    if (source.KIMATU != target.KIMATU)
        AddBlock(lines, "期末に違いがありました。", kindText, ShownDate(source.KIMATU, eraDates),
                 ShownDate(target.KIMATU, eraDates));
    // The journal count is reported only when it fell. For example, source 1200 against target
    // 1250 adds "1,200 件" and "1,250 件", while source 1300 against 1250 adds nothing.
    if (source.TOTALSIWAKE < target.TOTALSIWAKE)
        AddBlock(lines, "仕訳件数(修正・削除仕訳含む)が減っています。", kindText,
                 FormatFloat("#,##0", source.TOTALSIWAKE) + " 件", FormatFloat("#,##0", target.TOTALSIWAKE) + " 件");
    return lines;
}

bool TDataComparison::CompareDataInfo(const std::string& kindText, const TDataInfomationRec& source,
                                      const TDataInfomationRec& target)
{
    // Lines is cleared first, so a refusal below leaves no lines from an earlier call.
    Lines.clear();
    if (NoCompanyFacts(source)) {
        Warn(kindText + "処理元のデータ情報が不正です。");
        return false;
    }
    if (NoCompanyFacts(target)) {
        Warn(kindText + "処理先のデータ情報が不正です。");
        return false;
    }
    // Notice leads the list, so a non-empty Notice asks for consent even when the facts agree.
    Lines = Notice;
    const std::vector<std::string> differences = DataDifferenceLines(kindText, source, target, EraDates);
    Lines.insert(Lines.end(), differences.begin(), differences.end());
    // The comparison passes without asking only when there is no notice and no difference.
    if (Lines.empty())
        return true;
    // Without a Consent callback, any lines refuse.
    return Consent && Consent(kindText, Lines);
}

TDataComparison::TargetState TDataComparison::ReadTarget(TServerFileOperations& files, db::Database& company,
                                                         const std::string& kindText, const std::string& targetFolder,
                                                         TDataInfomationRec& target)
{
    if (targetFolder.empty()) {
        Warn(kindText + "処理先のデータパスが不正です。");
        return TargetState::Refused;
    }
    // The connection mode comes from Information and goes to every file-operation call; the local
    // file lock is tested only in mode 0.
    const std::uint8_t mode = Information.ConnectionMode;
    if (!files.ServerDirExists(targetFolder, mode))
        return files.ServerMkDir(targetFolder, mode) ? TargetState::Passes : TargetState::Refused;
    // A folder without the data file likewise passes uncompared.
    if (!files.ServerFileExists(DataDbFileOfFolder(targetFolder), mode))
        return TargetState::Passes;
    // Data another program has open on this computer is neither read here
    // nor replaced by what follows: its facts on file may be out of date,
    // and the other program goes on writing the file.
    if (mode == 0 &&
        platform::DataFileLock::Test(DataDbFileOfFolder(targetFolder)) == platform::DataFileHolder::AnotherProcess) {
        Warn("このデータは他のオペレータが使用中のため" + kindText + "処理を行うことが出来ません。");
        return TargetState::Refused;
    }
    // The facts are refreshed from the data file before the information file is read into target.
    Information.RefreshDataInfo(targetFolder, "");
    Information.ReadDataIni(targetFolder, target);
    // The restore that follows replaces the file the refresh opened.
    if (company.Connected())
        company.Detach();
    return TargetState::Read;
}

bool TDataComparison::CompareWithTrailerInfo(TServerFileOperations& files, db::Database& company,
                                             const std::string& kindText, const TDataInfomationRec& source,
                                             const std::string& targetFolder)
{
    Lines.clear();
    TDataInfomationRec target;
    const TargetState state = ReadTarget(files, company, kindText, targetFolder, target);
    // Refused and Passes end the comparison here: Passes returns true without asking for consent,
    // and Refused returns false.
    if (state != TargetState::Read)
        return state == TargetState::Passes;
    return CompareDataInfo(kindText, source, target);
}

bool TDataComparison::CompareWithRestoredCopy(TServerFileOperations& files, db::Database& company,
                                              const std::string& kindText, const std::string& sourceHost,
                                              const std::string& targetFolder, const std::string& sourceFolder)
{
    Lines.clear();
    // An empty source folder is refused before the target folder is checked or created.
    if (sourceFolder.empty()) {
        Warn(kindText + "処理元のデータパスが不正です。");
        return false;
    }
    TDataInfomationRec target;
    const TargetState state = ReadTarget(files, company, kindText, targetFolder, target);
    if (state != TargetState::Read)
        return state == TargetState::Passes;
    TDataInfomationRec source;
    // The source facts are read from the restored folder on sourceHost only after the target has
    // been read and the company connection detached.
    Information.ReadIniFile(sourceHost, sourceFolder, source);
    return CompareDataInfo(kindText, source, target);
}
