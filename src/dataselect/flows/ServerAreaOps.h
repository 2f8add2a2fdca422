#pragma once
// The maintenance of a share drive's data areas on the shared-data screen:
// the state check of an area folder, copying a data set from one area into
// another (F2 marks the source, F2 on the target pastes, after the
// operator agreed to the differences), adding an empty area (F4) and
// deleting an area's data (F5).
//
// A paste is all or nothing for the target's identity: the nesting check
// runs before the target is marked "pasting", and a copy that fails is
// reported and leaves the target's information as it was. Every way out of
// a paste frees the source again. The marks of the source and the target
// are journaled before they are made, so that a program that never ends
// the copy or the paste (a kill, a power cut) has them set back at the next
// start, and the target's data put back where the paste had moved it
// (DataStepJournal.h).
//
// An area whose data is cloud-shared is copied from the cloud's newest
// copy: the copy step takes it into a receive folder through the local
// copy this computer holds of the area (which tells the cloud area) and
// gives the cloud area free again; the paste copies from there, with the
// copy's cloud-share setting cleared, so the target does not claim the
// cloud area too. Nothing is pasted into or deleted from a cloud-shared
// area: its data lives in the cloud.

#include "dataselect/CompanyDataLink.h"
#include "dataselect/ServerAreaList.h"
#include "dataselect/flows/CloudShareData.h"
#include "dataselect/flows/DataSentakuFacts.h"
#include "dataselect/flows/DataSentakuScreen.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class TDataStepJournal;
struct TDataStepRecord;

// What the copy step keeps for the paste step.
struct TAreaCopyState {
    bool Pending = false;
    std::string SourceFolder;
    TDataListRec SourceRow;
    std::string NewName;  // the source's name + "～コピー", at most 40 bytes
    std::int32_t SourceIndex = -1;
    // Where the copy step took a cloud-shared source's newest copy; empty
    // for any other source.
    std::string CloudFolder;
    // The journal of the source's mark while the copy is pending
    // (DataStepJournal.h).
    std::shared_ptr<TDataStepJournal> Journal;
};

// How the area operations reach cloud share.
struct TAreaCloudShare {
    // Whether cloud share works in this program and mode.
    bool Usable = false;
    // Data communication (may answer nullptr) and the screen's panels.
    TCloudShareAccess Access;
    // The company connection and database server the received copy is
    // opened with.
    ICompanyDataLink* Company = nullptr;
    std::string Host;
};

enum class TPasteResult {
    Cancelled,  // pasted onto the source itself: the copy is given up
    Refused,    // a check or the operator stopped it; nothing changed
    Failed,     // the copy failed (reported); the target kept its information
    Pasted,
};

enum class TAddAreaResult { Refused, Added };

class TServerAreaOps final {
public:
    TServerAreaOps(TServerAreaList& list, IDataSentakuScreen& screen, TAreaCopyState& copy, TDataSentakuFacts facts,
                   TAreaCloudShare cloud = {})
        : list_(list), screen_(screen), copy_(copy), facts_(std::move(facts)), cloud_(std::move(cloud))
    {}

    static constexpr std::int32_t MaxAreas = 2000;

    // The folder's state (0 no data). warn: a folder without data is
    // refused with its warning (0); show: a state other than free or
    // damaged is shown with its holder.
    std::uint8_t CheckFolderState(const std::string& folder, bool warn, bool show);

    // F2 on a free area: it becomes the source (state "copying"). False
    // when its state refused it, or its cloud copy could not be taken.
    bool CopyStep(std::int32_t areaIndex);
    // F2 on the target area.
    TPasteResult PasteStep(std::int32_t areaIndex);
    // Esc, closing, or a copy given up: the source is free again.
    void CancelCopy();
    // The consent to copy source over target ("貼り付け"); 1 go on, 0 stop.
    std::int32_t CompareDataInfo(const std::string& word, const std::string& source, const std::string& target);

    // The default name of a new area: "sv%.4d" after the highest one.
    std::string NewAreaName();
    // Adds the area named (lower-cased, trimmed) under the area root;
    // folder receives its path.
    TAddAreaResult AddDataArea(const std::string& typed, std::string& folder);
    // F5: the area's data goes after the operator agreed; true when it was
    // deleted. The list is read again from the folders.
    bool DeleteData(std::int32_t areaIndex, bool report);

private:
    TPasteResult Paste(TDataSentakuRec& target);
    bool IsCloudArea(const TDataListRec& row) const { return cloud_.Usable && row.CLOUD == 1; }
    // Takes the cloud area's newest copy of the row's data; false when it
    // was refused. received: where it went (empty without data
    // communication, when the area is copied as it is).
    bool ReceiveCloudCopy(TDataListRec& row, std::string& received);
    // The received copy, before it is pasted: no longer tied to the cloud
    // area, and opened once as data in use, as a data set taken over is.
    void TakeReceivedCopy(const std::string& folder);
    void CopyChildRows(TDataSentakuRec& target);
    // The journal of a mark on an area folder; an empty pointer where the
    // mode keeps no state in the folder, nullopt after telling why it could
    // not be written.
    std::optional<std::unique_ptr<TDataStepJournal>> JournalMark(TDataStepRecord record);
    void SetState(const std::string& folder, std::uint8_t state);

    TServerAreaList& list_;
    IDataSentakuScreen& screen_;
    TAreaCopyState& copy_;
    TDataSentakuFacts facts_;
    TAreaCloudShare cloud_;
};
