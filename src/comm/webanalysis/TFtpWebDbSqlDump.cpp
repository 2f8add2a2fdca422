/*
 * Carries one upload of the company dump to the web-analysis service through fixed steps, where
 * each step gives a three-digit code and "000" means go on. UploadDump strips hyphens from the
 * communication ID and lets Run write and zip the dump, ask the web server for the FTP host and
 * password, put the zip into the numbered folder and send the completion request. Afterwards it
 * removes the dump and zip files, whether Run returned or threw. Run stores the headers, the FTP
 * login and the meeting settings in members, so ZipDump, Transfer and CompletionQuery rely on Run
 * having filled them first.
 */
#include "comm/webanalysis/TFtpWebDbSqlDump.h"

#include "comm/relay/RelaySettings.h"
#include "comm/transfer/FtpClient.h"
#include "comm/webanalysis/AccZip.h"
#include "foundation/program/AppInfo.h"
#include "foundation/stores/AccRegStore.h"

#include <cstdio>
#include <filesystem>
#include <tuple>

namespace fs = std::filesystem;

namespace webanalysis {

namespace {

constexpr const char* MeetingGroup = "ＷＥＢ会議設定";

std::int32_t IntSetting(const char* code)
{
    AccRegValue value;
    // A missing setting, or one that is not an integer, reads as 0 because get_if finds no int32.
    GetAccReg(MeetingGroup, code, "整数", "0", value);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

std::string TextSetting(const char* code)
{
    AccRegValue value;
    GetAccReg(MeetingGroup, code, "文字", "", value);
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

// "0.0", the stored default, is no date yet: it reads as 0.
double DateSetting(const char* code)
{
    AccRegValue value;
    try {
        // A read that throws also reads as 0, so the upload never stops over this setting.
        GetAccReg(MeetingGroup, code, "日時", "0.0", value);
    } catch (const std::exception&) {
        return 0;
    }
    const auto* date = std::get_if<AccRegDate>(&value);
    return date ? date->value : 0;
}

std::int64_t FileSize(const std::string& path)
{
    std::error_code error;
    if (!fs::exists(path, error))
        return error ? -1 : 0;
    const auto size = fs::file_size(path, error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string WithoutHyphens(std::string text)
{
    std::erase(text, '-');
    return text;
}

// "m月d日　hh：nn", as the service shows the meeting.
std::string MeetingDateText(double date)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(date, year, month, day);
    DecodeTime(date, hour, minute, second, msec);
    return std::to_string(month) + "月" + std::to_string(day) + "日　" + TwoDigits(hour) + "：" + TwoDigits(minute);
}

// The data's version as the service knows it: 8.0.0 before 8.0.2, else
// major.minor1.0.
std::string ServiceVersionText(const TVersionNumbers& v)
{
    // The comparison is lexicographic. Example: 7.9.9, 8.0.1 and 8.0.2 all give 8.0.0, while 8.1.3
    // gives 8.1.0.
    if (std::tie(v.MAJOR, v.MINOR1, v.MINOR2) < std::make_tuple(8, 0, 2))
        return "8.0.0";
    return std::to_string(v.MAJOR) + "." + std::to_string(v.MINOR1) + ".0";
}

}  // namespace

TWebAnalysisSettings ProgramWebAnalysisSettings()
{
    const comm::TRelaySettings& relay = comm::ProgramRelaySettings();
    return TWebAnalysisSettings{
        TServerEndpoint{AppInfo.Application.WebNavigoreServer, relay.CaFile, relay.TimeoutSeconds}, relay.Serial};
}

TFtpWebDbSqlDump::TFtpWebDbSqlDump(TWebAnalysisSettings settings, TDumpSource source)
    : settings_(std::move(settings)),
      dump_(std::move(source)),
      dataVersion_(ServiceVersionText(dump_.Source().DataVersion))
{}

void TFtpWebDbSqlDump::UploadDump(const std::string& communicationId, std::int32_t dataListNumber,
                                  std::string& resultCode)
{
    bool dumpWritten = false;
    // zipPath_ is cleared so that cleanUp deletes a zip only when ZipDump of this run has named
    // one.
    zipPath_.clear();
    // The zip goes too: its password is the same for every installation, so
    // left in the temporary folder it would hand the company's books to
    // whoever reads it there.
    const auto cleanUp = [&] {
        std::error_code ignored;
        if (dumpWritten)
            fs::remove(dump_.DumpPath(), ignored);
        if (!zipPath_.empty())
            fs::remove(zipPath_, ignored);
    };
    try {
        resultCode = Run(WithoutHyphens(communicationId), dataListNumber, dumpWritten);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

std::string TFtpWebDbSqlDump::Run(const std::string& id, std::int32_t number, bool& dumpWritten)
{
    // Each member Run reads is reset before the checks, so an early return never leaves the
    // previous upload's values behind. Example: ID 12345 and number 3 give navigo_d_12345_3.
    databaseName_ = "navigo_d_" + id + "_" + std::to_string(number);
    ftpHost_.clear();
    ftpPassword_.clear();
    meetingSwitch_ = IntSetting("ＷＥＢ会議を行う");
    meetingUrl_ = TextSetting("ＵＲＬ");
    meetingDateSwitch_ = IntSetting("開催日時を指定");
    meetingDate_ = DateSetting("開催日時");
    headers_.Clear();
    // The local codes are grouped: 80x for bad arguments, 81x for the dump and zip, 82x for the
    // FTP steps and 831 for a failed web request. Any other code is the server's X-Status.
    if (id.empty())
        return "801";
    if (number < 1 || number > 10)
        return "802";

    dump_.DatabaseName = databaseName_;
    if (!dump_.DumpAccData())
        return "811";
    dumpWritten = true;
    // dumpWritten is set before the size check, so even an empty dump file is deleted afterwards.
    if (FileSize(dump_.DumpPath()) <= 0)
        return "812";
    if (std::string code = ZipDump(); code != "000")
        return code;

    try {
        headers_ = GetRequest(settings_.Server, "pmd=1000&" + QueryText({{"fnm", id}}));
    } catch (const std::exception&) {
        return "831";
    }
    // The host and password are kept even when X-Status reports a failure. Transfer only runs
    // after "000".
    ftpHost_ = headers_.Value("X-Add");
    ftpPassword_ = headers_.Value("X-Pas");
    if (std::string code = headers_.Value("X-Status"); code != "000")
        return code;

    if (std::string code = Transfer(id, number); code != "000")
        return code;

    try {
        headers_ = GetRequest(settings_.Server, CompletionQuery(id, number));
    } catch (const std::exception&) {
        return "831";
    }
    return headers_.Value("X-Status");
}

std::string TFtpWebDbSqlDump::ZipDump()
{
    const fs::path dumpPath = dump_.DumpPath();
    const fs::path folder = dumpPath.parent_path();
    // Example: a dump at <temp>/LedrixNavigore_Sql/qhacc.sql gives qhacc.zip beside it.
    zipPath_ = (folder / dumpPath.filename().replace_extension(".zip")).string();
    std::string code = "000";
    try {
        std::error_code ignored;
        // The old zip is removed first, so a zip left over from an earlier run cannot pass the
        // size test when ZipFiles fails.
        fs::remove(zipPath_, ignored);
        fs::create_directories(folder);
        // With -j the archive stores the dump without its folders. Both paths are wrapped in
        // double quotes so that spaces survive.
        const int result = ZipFiles(std::string("-D -P ") + WebAnalysisZipPassword + " -q -j", "\"" + zipPath_ + "\"",
                                    "\"" + dumpPath.string() + "\"");
        if (result != 0)
            code = "813";
    } catch (const std::exception&) {
        code = "813";
    }
    // An empty zip archive is 22 bytes long.
    if (FileSize(zipPath_) <= 22)
        code = "814";
    return code;
}

std::string TFtpWebDbSqlDump::Transfer(const std::string& id, std::int32_t number)
{
    comm::FtpClient ftp(comm::TFtpLogin{ftpHost_, id, ftpPassword_, settings_.Server.TimeoutSeconds});
    // The remote folder is the number in two digits: 3 gives /03 and 10 gives /10.
    const std::string folder = "/" + TwoDigits(number);
    try {
        ftp.Connect();
    } catch (const comm::FtpError&) {
        return "821";
    }
    try {
        ftp.ChangeFolder(folder);
    } catch (const comm::FtpError&) {
        return "823";
    }
    try {
        ftp.Put(zipPath_, folder + "/" + fs::path(zipPath_).filename().string());
    } catch (const comm::FtpError&) {
        return "824";
    }
    return "000";
}

std::string TFtpWebDbSqlDump::CompletionQuery(const std::string& id, std::int32_t number) const
{
    std::vector<std::pair<std::string, std::string>> parameters = {
        {"fnm", id}, {"dno", std::to_string(number)}, {"dvr", dataVersion_}, {"fpa", WebAnalysisZipPassword}};
    // Meeting parameters are sent only when meetings are on and the date switch is non-zero. A
    // switch other than 1 sends an empty meeting_date.
    if (meetingSwitch_ == 1 && meetingDateSwitch_ != 0) {
        parameters.emplace_back("meeting_url", meetingUrl_);
        parameters.emplace_back("meeting_date", meetingDateSwitch_ == 1 ? MeetingDateText(meetingDate_) : "");
        parameters.emplace_back("active_id", WithoutHyphens(settings_.InstallationId));
    }
    return "pmd=1100&" + QueryText(parameters);
}

}  // namespace webanalysis
