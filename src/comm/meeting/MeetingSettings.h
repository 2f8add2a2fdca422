#pragma once
// The web meeting that the web analysis service announces to the client by
// mail: its address, whether one is used, and how its start is announced,
// kept as typed settings of the open company data ("ＷＥＢ会議設定"). The
// notification switch is the web-analysis switch ("通信設定" / "クラウド区分");
// the communication ID and password are ACCDEF1's. The screens keep copies
// of all three with the open data's information: they take what a load
// reads and what a save stores from here and keep their copies themselves.
//
// A start date-time of 0 means none; it is stored as the text "0.0", which
// reads back as 0.

#include "platform/DateTime.h"

namespace db {
class Database;
}

#include <cstdint>
#include <string>

// How the meeting's start is given in the notification mail.
enum TMeetingDateChoice : std::int32_t { mdNoMeeting = 0, mdGiven = 1, mdAnnouncedLater = 2 };

struct TMeetingSettings {
    std::int32_t MeetingUse = 0;  // 1: a web meeting is used
    std::string MeetingUrl;       // trimmed
    std::int32_t DateChoice = mdAnnouncedLater;
    TDateTime StartDate = 0;
    std::int32_t WebAnalysisSwitch = 0;  // 1: the meeting is announced by mail
};

// Reads the settings of the company data open on data (a missing one is
// stored with its default) with the web-analysis switch.
TMeetingSettings LoadMeetingSettings(db::Database& data);

// Whether the data announces a meeting by mail: the notification switch on,
// a meeting used and its address set. Only then is the start asked before a
// send and reset after it.
bool AnnouncesMeeting(const TMeetingSettings& settings);

// After a successful send of data that announces a meeting: the next send
// asks afresh ("announced later", no date).
void ResetMeetingDate(const TMeetingSettings& settings);

// Stores the settings page: use, address and notification switch as typed
// settings, then ID and password into ACCDEF1 row 1 of the data open on
// data, in a unit of its own (rolled back on any error). A database error
// is reported and false; the typed settings stay stored.
bool SaveMeetingSettings(db::Database& data, bool use, const std::string& url, bool notify,
                         const std::string& communicationId, const std::string& password);

// Stores the prompt's answer: the choice, and the date only with mdGiven.
void SaveMeetingDate(TMeetingDateChoice choice, TDateTime start);

// The settings page's checks in order; the message or empty when all pass.
enum class TMeetingField { None, Url, CommunicationId };
struct TMeetingCheck {
    TMeetingField Field = TMeetingField::None;
    std::string Message;
};
// idText is the ID field as shown ("abcd-1234-5678", blanks where empty);
// it is checked only while the field can be edited.
TMeetingCheck CheckMeetingSettings(bool use, const std::string& url, bool idEditable, const std::string& idText);
// An ID field that is not a full ID (12 characters and the two hyphens).
bool IncompleteCommunicationId(const std::string& idText);
extern const char* const CommunicationIdMessage;

// The stored ID shown as "abcd-1234-5678", or empty when it is not 12
// characters long once blanks are removed.
std::string CommunicationIdForEdit(const std::string& stored);
// The ID field's text as stored: every "-" removed (blanks of an incomplete
// ID stay).
std::string CommunicationIdFromEdit(const std::string& edited);

// The start as the prompt holds it: date, hour and minute of the stored
// value with the seconds 1, so it never reads as a whole-minute 0.
TDateTime PromptStartDate(TDateTime stored);

// The page of the web analysis service that shows how a meeting address is
// issued (for a Zoom meeting).
std::string MeetingGuideUrl(const std::string& host);

// The service's page where the client registers the mail address for the
// communication ID, percent-encoded.
std::string MailAccountUrl(const std::string& host, const std::string& communicationId);
