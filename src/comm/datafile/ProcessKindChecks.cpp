/*
 * Runs the checks that must pass before a processing kind starts, in a fixed order, and shows each
 * refusal to the user before returning a TKindCheck. Cloud-share refusals come first, and then the
 * management program's kind is forced to relay receive. Relay list kinds need only the
 * communication ID and password. Every other kind then faces the open-screen, cash-book ID and
 * password, approved-journal and merged-data checks, plus the send confirmation. The optional
 * callbacks in the facts count as false or zero when unset, and each is called only when its check
 * is reached.
 */
#include "comm/datafile/ProcessKindChecks.h"

#include "foundation/hooks/UserMessage.h"
#include "platform/AsciiText.h"

namespace comm {

namespace {

constexpr const char* NoId = "　\r\n通信IDが設定されてません。通信設定で設定して下さい。\r\n ";
constexpr const char* NoPassword = "　\r\nパスワードが設定されてません。通信設定で設定して下さい。\r\n ";

// A text made only of blanks and control characters counts as missing, just as an empty one does.
bool Blank(const std::string& text)
{
    return ascii::TrimBlanksAndControls(text).empty();
}

void Warn(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
}

void Inform(const std::string& text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
}

// A refusal with its message.
TKindCheck Stop(const TKindFacts& facts, int result)
{
    // The kind comes from the local copy, so a refusal reports the kind as it stood when the check
    // stopped.
    return TKindCheck{false, result, facts.Kind};
}

}  // namespace

std::string ProcessWord(int editionFlag)
{
    // Edition flags 1 and 2 get the send/receive wording, and any other flag, such as 0 or 3, gets
    // the general wording.
    return editionFlag == 1 || editionFlag == 2 ? "データ送受信" : "データ通信";
}

TKindCheck CheckProcessKind(const TKindFacts& given)
{
    // Copying lets the management program's kind be rewritten below without changing the caller's
    // facts.
    TKindFacts facts = given;
    if (facts.ProgramKind == 2 && facts.CloudLine != 0) {
        Inform("クラウドシェアデータでは利用できません。");
        return Stop(facts, 0);
    }
    // Relay receive on cloud-share data is refused only outside server-based mode, and it returns
    // -1 where the refusal above returns 0.
    if (facts.ConnectionMode != db::ConnectionMode::ServerBased && facts.CloudLine != 0 &&
        facts.Kind == ProcessKind::RelayReceive) {
        Inform("クラウドシェアデータでデータ受信は実行できません。");
        return Stop(facts, -1);
    }
    // The management program only ever receives.
    if (facts.ProgramKind == 2)
        facts.Kind = ProcessKind::RelayReceive;
    const ProcessKind kind = facts.Kind;
    if (IsRelayListKind(kind)) {
        if (Blank(facts.CommId)) {
            Warn(NoId);
            return Stop(facts, -1);
        }
        if (Blank(facts.CommPassword)) {
            Warn(NoPassword);
            return Stop(facts, -1);
        }
        return TKindCheck{true, -1, kind};
    }
    // AutoSend skips this check, and an unset OpenScreens counts as no other screens open.
    if (kind != ProcessKind::AutoSend && facts.OpenScreens && facts.OpenScreens() > 0) {
        Warn("　\r\n現在メニュー以外の画面を表示中なので、" + ProcessWord(facts.EditionFlag) +
             "処理は行えません。\r\n ");
        return Stop(facts, -1);
    }
    // The automatic receive of the cash-book side ends quietly with 0.
    const int missingResult = kind == ProcessKind::AutoReceive ? 0 : -1;
    if (Blank(facts.CashBookId)) {
        Warn(NoId);
        return Stop(facts, missingResult);
    }
    if (Blank(facts.CashBookPassword)) {
        Warn(NoPassword);
        return Stop(facts, missingResult);
    }
    // ProgramKind 3 treats every kind as cash-book data, so even AutoSend faces the
    // approved-journal check.
    const bool cashBookData = facts.ProgramKind == 3 || kind == ProcessKind::CashBookSend ||
                              kind == ProcessKind::CashBookReceive || kind == ProcessKind::MasterSend ||
                              kind == ProcessKind::ServerCheck;
    if (cashBookData && facts.HasApprovedJournals && facts.HasApprovedJournals()) {
        Warn("現在ご利用中のデータは承認済み仕訳が含まれます。\r\n現金出納帳通信処理は行えません。");
        return Stop(facts, -1);
    }
    const bool merged = facts.MergedKind == 1 || facts.MergedKind == 2;
    if (IsCashBookSendKind(kind)) {
        if ((kind == ProcessKind::CashBookSend || kind == ProcessKind::MasterSend) && merged) {
            Warn("現在選択中のデータは合算データのため、現金出納帳の送信処理は行えません。\r\n ");
            return Stop(facts, -1);
        }
        // An open updater window stops the run with -1 and shows no message here.
        if (facts.CashBookUpdaterOpen && facts.CashBookUpdaterOpen())
            return Stop(facts, -1);
        // Any answer other than Yes refuses with -1.
        if (ShowUserMessage("  \r\n中継サーバーにデータを送信します。\r\n ", TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
            return Stop(facts, -1);
    }
    // Merged means MergedKind 1 or 2, so distributed data (10) may still be received.
    if (kind == ProcessKind::CashBookReceive && merged) {
        Warn("現在選択中のデータは合算データのため、現金出納帳の受信処理は行えません。\r\n ");
        return Stop(facts, -1);
    }
    // A passing check still carries -1 as its result, and only Go tells the caller to proceed.
    return TKindCheck{true, -1, kind};
}

}  // namespace comm
