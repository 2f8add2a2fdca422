/*
 * Reads and stores the web-meeting settings, mostly as typed ACCREG settings through GetAccReg and
 * PutAccReg, and builds the texts the settings page and the start prompt show. The start date-time
 * is read straight from ACCREG, since its "no date" text does not pass the typed date-time read;
 * StoreStartDate writes that text for any start of 0 or less. The communication ID and password go
 * to ACCDEF1 row 1 in a write unit of their own, after the typed settings are already stored. The
 * other helpers are pure text and time conversions: checks, ID formatting and service URLs.
 */
#include "comm/meeting/MeetingSettings.h"

#include "foundation/errors/ErrorHandling.h"
#include "foundation/stores/AccRegStore.h"
#include "foundation/text/StringUtils.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <cctype>
#include <cstdio>

namespace {

const std::string Group = "ＷＥＢ会議設定";
const std::string UseCode = "ＷＥＢ会議を行う";
const std::string UrlCode = "ＵＲＬ";
const std::string ChoiceCode = "開催日時を指定";
const std::string DateCode = "開催日時";
const std::string NoDateText = "0.0";

std::int32_t ReadInteger(const std::string& group, const std::string& code, const std::string& defaultText)
{
    AccRegValue value;
    GetAccReg(group, code, "整数", defaultText, value);
    // A stored value that is not an integer reads as 0, not as the default text.
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

// The start date-time. Its stored "no date" is the text "0.0", which the
// typed reading of a date-time refuses; it, and any other text that is not
// a date-time, reads as 0. A missing setting is stored as "0.0".
TDateTime ReadStartDate(db::Database& data)
{
    bool found = false;
    std::string text;
    {
        db::ReadSnapshot snapshot(data);
        db::Query query(snapshot.Db(), snapshot.Tx(), "SELECT ATEXT FROM ACCREG WHERE AGROUP=:AGROUP AND ACODE=:ACODE");
        query.ParamByName("AGROUP").SetString(Group);
        query.ParamByName("ACODE").SetString(DateCode);
        query.Open();
        found = !query.Eof();
        if (found)
            text = query.FieldByName("ATEXT").OptionalString().value_or("");
    }
    if (!found) {
        // The snapshot's block has already ended, so the missing setting is stored outside the
        // read.
        PutAccReg(Group, DateCode, "日時", NoDateText);
        return 0;
    }
    try {
        const AccRegValue value = SettingFromText(text, "日時", TSettingTypes{true, false});
        const auto* date = std::get_if<AccRegDate>(&value);
        return date ? date->value : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void StoreStartDate(TDateTime start)
{
    // The stored form of "no date" is the text "0.0", as other installations
    // of the data write it.
    if (start > 0)
        PutAccReg(Group, DateCode, "日時", AccRegDate{start});
    else
        PutAccReg(Group, DateCode, "日時", NoDateText);
}

}  // namespace

const char* const CommunicationIdMessage =
    "通信ＩＤを設定する場合はスペース無しの英数12桁で入力してください。(-を含めると14桁)";

TMeetingSettings LoadMeetingSettings(db::Database& data)
{
    TMeetingSettings settings;
    settings.MeetingUse = ReadInteger(Group, UseCode, "0");
    AccRegValue url;
    GetAccReg(Group, UrlCode, "文字", "", url);
    if (const auto* text = std::get_if<std::string>(&url))
        settings.MeetingUrl = TrimZen(*text);
    settings.DateChoice = ReadInteger(Group, ChoiceCode, "2");
    settings.StartDate = ReadStartDate(data);
    settings.WebAnalysisSwitch = ReadInteger("通信設定", "クラウド区分", "0");
    return settings;
}

bool AnnouncesMeeting(const TMeetingSettings& settings)
{
    return settings.WebAnalysisSwitch == 1 && settings.MeetingUse == 1 && !settings.MeetingUrl.empty();
}

void ResetMeetingDate(const TMeetingSettings& settings)
{
    if (!AnnouncesMeeting(settings))
        return;
    // Runs only for data that announces a meeting; other data keeps its choice and date.
    PutAccReg(Group, ChoiceCode, "整数", std::int32_t{mdAnnouncedLater});
    StoreStartDate(0);
}

bool SaveMeetingSettings(db::Database& data, bool use, const std::string& url, bool notify,
                         const std::string& communicationId, const std::string& password)
{
    // These typed settings are stored before the unit opens and stay stored when the ACCDEF1
    // update fails.
    PutAccReg(Group, UseCode, "整数", std::int32_t{BoolToInt(use)});
    PutAccReg(Group, UrlCode, "文字", url);
    PutAccReg("通信設定", "クラウド区分", "整数", std::int32_t{BoolToInt(notify)});

    try {
        db::WriteUnit unit(data);
        db::Query update(unit.Db(), unit.Tx(),
                         "UPDATE ACCDEF1 SET PASWORD=:PASWORD,WEB_HOLDER=:WEB_HOLDER\nWHERE REC=:REC");
        update.ParamByName("REC").SetInteger(1);
        update.ParamByName("PASWORD").SetString(password);
        update.ParamByName("WEB_HOLDER").SetString(communicationId);
        update.ExecSQL();
        update.Close();
        unit.Commit();
        return true;
    } catch (const db::FbError& e) {
        HandleIBError(e, "TMeetingToolSettingBox.btnOKClick", "設定情報の更新に失敗しました。");
    } catch (...) {
        // Any other failure is rolled back without a word; the dialog still
        // closes with OK.
    }
    return false;
}

void SaveMeetingDate(TMeetingDateChoice choice, TDateTime start)
{
    PutAccReg(Group, ChoiceCode, "整数", std::int32_t{choice});
    // Any choice other than mdGiven stores "no date" whatever start is passed.
    StoreStartDate(choice == mdGiven ? start : 0);
}

bool IncompleteCommunicationId(const std::string& idText)
{
    // Counted after DelSpaceAll: "abcd-1234-5678" is 14 and passes, while a 12-character ID
    // without hyphens counts as incomplete.
    return DelSpaceAll(idText).size() != 14;
}

TMeetingCheck CheckMeetingSettings(bool use, const std::string& url, bool idEditable, const std::string& idText)
{
    const std::string trimmed = TrimZen(url);
    // The checks return at the first failure, so the URL is checked before the ID.
    if (use && trimmed.empty())
        return {TMeetingField::Url, "Web会議のURLが入力されていません。"};
    // The scheme test runs on the trimmed URL and is case-sensitive.
    if (use && !trimmed.starts_with("https://") && !trimmed.starts_with("http://"))
        return {TMeetingField::Url, "Web会議のURLが \"https://\" 又は \"http://\" で始まっていません。"};
    if (idEditable && IncompleteCommunicationId(idText))
        return {TMeetingField::CommunicationId, CommunicationIdMessage};
    return {};
}

std::string CommunicationIdForEdit(const std::string& stored)
{
    const std::string id = DelSpaceAll(stored);
    if (id.size() != 12)
        return {};
    // Worked case: "abcd1234efgh" becomes "abcd-1234-efgh".
    return id.substr(0, 4) + "-" + id.substr(4, 4) + "-" + id.substr(8, 4);
}

std::string CommunicationIdFromEdit(const std::string& edited)
{
    std::string id;
    // Only hyphens are removed; any other character, blanks included, is kept.
    for (char c : edited)
        if (c != '-')
            id += c;
    return id;
}

TDateTime PromptStartDate(TDateTime stored)
{
    // A start of 0 or less is kept as 0, meaning no date.
    if (stored <= 0)
        return 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(stored, hour, minute, second, millisecond);
    // Truncation keeps the whole days. Worked case: a stored time of 09:30:45.500 becomes the same
    // day at 09:30:01.000.
    return static_cast<double>(static_cast<long long>(stored)) + EncodeTime(hour, minute, 1, 0);
}

std::string MeetingGuideUrl(const std::string& host)
{
    return "https://" + host + "/web_meeting_guide.html";
}

std::string MailAccountUrl(const std::string& host, const std::string& communicationId)
{
    static const std::string Kept = "-._~/?=&:";
    std::string url = "https://";
    // Host and ID are encoded together, character by character; the characters in Kept pass
    // unchanged so the URL keeps its structure.
    for (unsigned char c : host + "/QvMailAccountEdit?fname=" + communicationId) {
        // The c < 0x80 test keeps only ASCII letters and digits, whatever std::isalnum accepts
        // under the current locale.
        if (std::isalnum(c) && c < 0x80) {
            url += static_cast<char>(c);
        } else if (Kept.find(static_cast<char>(c)) != std::string::npos) {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            // Writes a percent sign and two uppercase hex digits, for example a space becomes
            // "%20"; the four-byte buffer holds the three characters and the terminator.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}
