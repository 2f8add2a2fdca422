#pragma once
// Sending the open company data onto the relay server: into the relay
// folder chosen on the list (kind 1, after the operator's consent) or into
// the data's cloud-share area (kind 20, without questions, after the
// cloud-share checks). The answer is 0 when the data was sent, 1 when not;
// every failure has shown its message.
//
// A cloud-share send marks the data unsent before anything else (a mark it
// cannot write stops the send before the area is taken), then takes the
// area with its start command and writes the start's stamp into the data:
// from then on the data is the area's newest state, so a receive on this
// computer keeps it (its stamp is the area's) and a receive anywhere that
// would replace it asks first; a stamp write that fails, or a process that
// ends between the start command and that write, leaves the mark, so the
// receive asks then too. The data is packed and uploaded (the server
// information asked again right before the upload); the completion
// command's stamp becomes the data's cloud time and clears the mark. Any
// end after the start command releases the area again, also when the
// server has gone; a start the server gives to another holder takes
// nothing and releases nothing (the mark stays: the data's work is still
// not in the area).

// A send of kind 1 first lets the operator give the web meeting's start
// (stopping there answers 0 with nothing sent), and after the relay send
// uploads the analysis dump when the data's web-analysis switch is on
// (not in the management-analysis program); a failed upload answers 1
// although the relay folder holds the data. A finished send resets the
// meeting's start for the next one.
//
// The stamp a cloud-share send writes into the data is its result as well:
// CloudTime() holds the last one written, for the caller to keep as the
// open data's.

#include <functional>
#include <optional>
#include <string>

#include "comm/cloud/TransferParts.h"
#include "comm/relay/RelayCommands.h"
#include "comm/webanalysis/TFtpWebDbSqlDump.h"

namespace comm {

struct TSendSource final {
    std::string DataPath;        // the data folder sent
    std::string BackupFileName;  // the relay kinds' backup name
    std::string Caption;         // kind 20: the progress window's caption, when not empty
    int VersionMajor = 0, VersionMinor1 = 0, VersionMinor2 = 0;  // kind 20: the data file's version
    // Kind 1: the data's web-analysis switch (1: the analysis dump follows
    // the relay send, into the service's folder of the same number) and
    // the service it goes to.
    int WebAnalysisSwitch = 0;
    webanalysis::TWebAnalysisSettings WebAnalysis;
    webanalysis::TDumpSource WebDump;
    // The data sent, as its accounting information describes it.
    TOpenDataFacts Data;
    // Kind 1, after a finished send: the meeting's start asked afresh next time.
    std::function<void()> ResetMeetingDate;
};

class TRelayDataSend final {
public:
    TRelayDataSend(TRelayCommands& relay, const TTransferParts& parts) : relay_(relay), parts_(parts) {}

    int SendRelayData(const TSendSource& source);
    const std::optional<TDateTime>& CloudTime() const { return cloudTime_; }

private:
    int Send(const TSendSource& source, int folder, bool& areaTaken);
    bool SendsAnalysis(const TSendSource& source) const;
    // The unsent mark, the start command of kind 20 and its stamp.
    bool TakeArea(const TSendSource& source, int folder, bool& areaTaken);
    bool Complete(const TSendSource& source, int folder, bool& areaTaken);
    void ShowSentRow(const TSendSource& source, int row, const std::string& sentAt);
    bool WriteCloudState(const TSendSource& source, TDateTime stamp, bool unsent, const char* failure);

    TRelayCommands& relay_;
    TTransferParts parts_;
    TTransferScreen& screen_ = parts_.Screen;
    std::optional<TDateTime> cloudTime_;
};

// The period column of a relay folder's row after a send: the data's first
// and last day, "yyyy/mm/dd" each, or with the era display the send is
// handed in era form ("R 06/04/01"), joined by " ～ ".
std::string SentPeriodText(TDateTime kishu, TDateTime kimatu, bool eraDates);

// Clears the in-use mark of an area a transfer took and could not finish;
// a server that cannot be reached leaves the mark for the next release.
void ReleaseTakenArea(TRelayCommands& relay, int area);

}  // namespace comm
