#pragma once
// The processing kinds of data communication: what one use of the
// communication screen does. The values are the numbers the launchers'
// parameter lines ("SyoriType=") and the callers hand over, so a kind read
// as a number becomes this type at the screen and code below compares names.
//
// Kinds 1 to 10 go through the relay and cash-book folders of an ID, kinds
// from 20 through the cloud-share areas of the data's own line. Kinds 6, 7,
// 9 and 10 are the cash-book program's side of the cash-book exchange.
// The relay commands live at the lowest layer that needs the kinds, so the
// kinds live beside them.

namespace comm {

enum class ProcessKind : int {
    None = 0,                         // not set yet
    RelaySend = 1,                    // the folder list; sends the data in use into a folder
    RelayReceive = 2,                 // the folder list; receives a folder over the data in use
    CashBookSend = 3,                 // cash-book data into folder 02
    CashBookReceive = 4,              // cash-book data from folder 01
    MasterSend = 5,                   // master data into folder 03
    AutoReceive = 6,                  // cash-book side: from folder 03, else 02, without asking
    AutoSend = 7,                     // cash-book side: into folder 01, no completion message
    ServerCheck = 8,                  // the cash-book folders' state on the server
    CashBookSideSend = 9,             // cash-book side: into folder 01
    CashBookSideReceive = 10,         // cash-book side: from folder 03, else 02
    CloudShareSend = 20,              // the data into its cloud-share area
    CloudShareReceive = 21,           // the area over the data folder before use
    CloudShareReceiveForServer = 22,  // the area into the temporary receive folder
    CloudShareRelease = 23,           // clears an area's in-use mark
    AreaChoiceForSetting = 25,        // the area list of the cloud-share setting
    AreaChoiceForCommSettings = 26,   // the area list of the communication settings
};

constexpr int KindNumber(ProcessKind kind) noexcept
{
    return static_cast<int>(kind);
}

// A kind as the callers hand it over; numbers outside the list stay as they
// are (they run nothing, as before).
constexpr ProcessKind ToProcessKind(int number) noexcept
{
    return static_cast<ProcessKind>(number);
}

// The relay folder list of the communication ID (kinds 1 and 2).
constexpr bool IsRelayListKind(ProcessKind kind) noexcept
{
    return kind == ProcessKind::RelaySend || kind == ProcessKind::RelayReceive;
}

// Everything from the cloud-share send on works on the data's cloud-share
// areas rather than on the folders of an ID.
constexpr bool IsCloudShareKind(ProcessKind kind) noexcept
{
    return KindNumber(kind) >= KindNumber(ProcessKind::CloudShareSend);
}

// The kinds after the cloud-share send keep their received backup as
// "cpacc.fbk" rather than under the data's own backup name.
constexpr bool IsCloudShareAfterSend(ProcessKind kind) noexcept
{
    return KindNumber(kind) > KindNumber(ProcessKind::CloudShareSend);
}

// The area-list kinds: the screen shows the areas for a choice.
constexpr bool IsAreaChoiceKind(ProcessKind kind) noexcept
{
    return KindNumber(kind) >= KindNumber(ProcessKind::AreaChoiceForSetting);
}

// The cash-book program's own side of the exchange.
constexpr bool IsCashBookSideKind(ProcessKind kind) noexcept
{
    return kind == ProcessKind::AutoReceive || kind == ProcessKind::AutoSend || kind == ProcessKind::CashBookSideSend ||
           kind == ProcessKind::CashBookSideReceive;
}

// The kinds that send into a cash-book folder (the master send included).
constexpr bool IsCashBookSendKind(ProcessKind kind) noexcept
{
    return kind == ProcessKind::CashBookSend || kind == ProcessKind::MasterSend || kind == ProcessKind::AutoSend ||
           kind == ProcessKind::CashBookSideSend;
}

// The kinds that receive from a cash-book folder into the data in use.
constexpr bool IsCashBookReceiveKind(ProcessKind kind) noexcept
{
    return kind == ProcessKind::CashBookReceive || kind == ProcessKind::AutoReceive ||
           kind == ProcessKind::CashBookSideReceive;
}

}  // namespace comm
