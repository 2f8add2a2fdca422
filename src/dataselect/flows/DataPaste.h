#pragma once
// Copying a data set onto another row of the list (F2 twice). The first F2
// keeps the current row's data set as the copy source (copy mode, the
// source's folder marked "copying"); the second F2 pastes it onto the
// current row: the whole data folder in stand-alone mode (only the
// database for a distributed-input target), a backup restored into the
// target's database on the data server in the server modes. The target
// then carries the source's data under the name "<source>～コピー", the
// source's update lock and read-only marks, and the source's distributed
// data when both are merged data.
//
// What a paste does beyond its bare steps, so that no data is lost and no
// state is left behind:
//   - the target is checked before it is marked "pasting", so a refusal
//     (a target inside the source's folder among them) never leaves it
//     marked;
//   - the copy goes beside the target (or the target's database is copied
//     aside on the server) and replaces it only when it went through: a
//     copy that fails leaves the target's data as it was;
//   - a failed copy stops the paste: the target keeps its name, its
//     settings and its row, and is free again, its row unlocked;
//   - every way out of a paste, and every refusal, frees the source and
//     ends copy mode;
//   - the source's mark and the paste's are journaled before they are
//     made, so that a program that never ends them (a kill, a power cut)
//     has them set back, the copy beside the target taken away and the
//     target's data as it was put back, at the next start
//     (DataStepJournal.h);
//   - both sides are held (DataStepHold.h) from the operator's consent
//     until the target's files stand and its marks are written: a program
//     that opened either side meanwhile refuses the paste before anything
//     changed.

#include "dataselect/flows/DataSentakuContext.h"

#include "dataselect/flows/DataStepHold.h"

#include <optional>

class TDataStepJournal;

enum class TDataPasteResult {
    CopyStarted,  // the first F2: copy mode on, the row is the source
    Refused,      // a check or the operator stopped it; nothing changed
    GivenUp,      // pasted onto the source itself: nothing but the end of copy mode
    Failed,       // the copy failed (reported); the target is as it was
    Pasted,
};

class TDataPaste final {
public:
    explicit TDataPaste(TDataSentakuContext& context) : ctx_(context) {}

    // Outside copy mode the row becomes the copy source; in copy mode the
    // source is pasted onto the row and copy mode ends, whatever happens.
    TDataPasteResult Run(int row);

    // The target row's list entry takes the source's distributed data when
    // both are merged data (the folders named under the target's path);
    // any other target loses its child rows.
    void CopyChildRecords(int row, const TDataCopySource& source);

private:
    TDataPasteResult Copy(int row);
    TDataPasteResult Paste(int row, const TDataCopySource& source);
    // The target's checks before anything is marked; true to go on.
    bool TargetAccepted(int row, const TDataCopySource& source, const std::string& target, bool damaged);
    // The operator's consent to the data going over the target.
    bool Consented(const TDataCopySource& source, const std::string& target, bool damaged);
    // The hold of the source and the target after the consent; nullopt
    // after the operator was told why not (another program holds one, or
    // the target's state changed meanwhile).
    std::optional<TDataStepHold> HoldBothSides(const TDataCopySource& source, const std::string& target);
    bool CopyLocally(int row, const TDataCopySource& source, const std::string& target);
    bool CopyOnServer(int row, const TDataCopySource& source, const std::string& target);
    // The target's row and data once the copy went through.
    void TakePastedData(int row, const TDataCopySource& source, const std::string& target, std::uint8_t kindBefore);

    TDataSentakuContext& ctx_;
    // The journal of the paste under way.
    TDataStepJournal* journal_ = nullptr;
    // The hold of the paste under way.
    TDataStepHold* hold_ = nullptr;
};
