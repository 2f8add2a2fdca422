/*
 * Holds the selection screen's hint texts and picks among them. Each text is a tool tip and the
 * hint-area text joined by "|". DataSentakuGridHint chooses the grid's text by processing kind
 * first and then by connection mode. OtherVersionsHintLine builds a line about data left out for
 * its version, and HintWithLine puts such a line into the hint-area part of a hint. The texts are
 * constants, and nothing else is shared.
 */
#include "dataselect/screens/DataSentakuHints.h"

#include <algorithm>

namespace {

// The choose sentence serves as the tool tip and as the first hint-area line of every grid hint,
// so HintWithLine puts its line right after it.
#define CHOOSE_LINE "［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で選択します。"

// Used for the default connection mode. The Empty variant, for the empty-place kind, drops the
// blank-row sentence and the F3 offer.
constexpr const char* Mode0Choose = CHOOSE_LINE
    "|" CHOOSE_LINE
    "\r\n空白行は選択できません。［F3］で新規にﾃﾞｰﾀを作成するか、又は［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n"
    "選択ﾃﾞｰﾀを削除する場合は［F5］、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。\r\n"
    "共有ﾃﾞｰﾀを処理する場合は［共有取得］、取得した共有ﾃﾞｰﾀを他のｵﾍﾟﾚｰﾀが使えるようにする場合は［共有保管］をｸﾘｯｸします。";
constexpr const char* Mode0Empty = CHOOSE_LINE
    "|" CHOOSE_LINE
    "\r\n［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n"
    "選択ﾃﾞｰﾀを削除する場合は［F5］、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。\r\n"
    "共有ﾃﾞｰﾀを処理する場合は［共有取得］、取得した共有ﾃﾞｰﾀを他のｵﾍﾟﾚｰﾀが使えるようにする場合は［共有保管］をｸﾘｯｸします。";
// Client/server mode. Its Empty text ends in "\r\n", so HintWithLine still finds the end of the
// first line and puts its line before that break.
constexpr const char* Mode1Choose = CHOOSE_LINE "|" CHOOSE_LINE "\r\n空白行は選択できません。";
constexpr const char* Mode1Empty = CHOOSE_LINE "|" CHOOSE_LINE "\r\n";
constexpr const char* Mode2Choose = CHOOSE_LINE
    "|" CHOOSE_LINE
    "\r\n空白行は選択できません。［F3］で新規にﾃﾞｰﾀを作成するか、又は［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n"
    "選択ﾃﾞｰﾀを削除する場合は［F5］を、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。";
constexpr const char* Mode2Empty =
    CHOOSE_LINE "|" CHOOSE_LINE
                "\r\n［F7］で作成済みのﾃﾞｰﾀを復元してください。\r\n"
                "選択ﾃﾞｰﾀを削除する場合は［F5］を、ﾌﾗｯｼｭﾒﾓﾘなどのﾒﾃﾞｨｱに保存する場合は［F6］を押します。";
// The tool tip is the usual choose sentence, but the hint area asks for an empty row.
constexpr const char* Kind4 = CHOOSE_LINE "|［ENTER］又はﾀﾞﾌﾞﾙｸﾘｯｸ又は［F12］で空いている行を選択します。\r\n";

#undef CHOOSE_LINE

}  // namespace

// An entry ending in "|" has an empty hint-area text. For btnDataInfo and btnListUpdate, the hint
// area says more than the tool tip does.
const TDataSentakuControlHint DataSentakuControlHints[9] = {
    {"cboxKyoyuDataAuto",
     "ﾁｪｯｸを入れると取得・保管ﾎﾞﾀﾝを使わずに共有ﾃﾞｰﾀを処理できます。空白行に共有ﾃﾞｰﾀを割り当てる場合やLANから切り離して"
     "ﾃﾞｰﾀ持ち出す場合はﾁｪｯｸを外してください。|"},
    {"btnKyoyuDataUp", "選択した共有ﾃﾞｰﾀを他のPCで使用可能にします。保管を行うと［共有］欄にｱｲｺﾝが付きます。|"},
    {"btnKyoyuDataDown",
     "空白行を選択してｸﾘｯｸすると［共有ﾃﾞｰﾀの選択］画面が開きます。共有ﾃﾞｰﾀ行を選択してｸﾘｯｸすると選択可能になります。"
     "（［共有］欄のｱｲｺﾝが外れます。）|"},
    {"btnSearchCancel", "検索状態を解除します。|"},
    {"btnSearch", "［検索条件の設定］画面を開きます。一定条件に該当するﾃﾞｰﾀを抽出表示する場合に使用します。|"},
    {"btnDataInfo",
     "「ﾃﾞｰﾀの詳細情報」画面を開きます。入力済み仕訳件数や部門・本支店の設定状況など、選択ﾃﾞｰﾀの基本情報を表示します。|"
     "「ﾃﾞｰﾀの詳細情報」画面を開きます。入力済み仕訳件数や部門・本支店の設定状況など、選択ﾃﾞｰﾀの基本情報を表示します。"
     "\r\nﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名を変更することも可能です。"},
    {"btnListUpdate",
     "ﾃﾞｰﾀﾘｽﾄを更新します。［F5：ﾃﾞｰﾀ削除］や［F7：復元］などの機能を使わずに移行したﾃﾞｰﾀを再表示します。|"
     "ﾃﾞｰﾀﾘｽﾄを更新します。入力済み仕訳件数や部門・本支店の設定状況など、選択ﾃﾞｰﾀの基本情報を表示します。\r\n"
     "ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名を変更することも可能です。"},
    {"cmbDataMan",
     "データの場所を選択します。|データの場所をドロップダウンリストより選択します。選択された場所のデータリストが表示されます。"},
    {"btnDataMan", "データの場所を設定します。|データの場所を設定する画面が開きます。"},
};

const char* DataSentakuGridHint(db::ConnectionMode connectionMode, TSyoriType syoriType)
{
    // Checked before Carry and before the connection mode, so this kind gets the same text in
    // every mode.
    if (syoriType == TSyoriType::PlainEmptyPlace)
        return Kind4;
    // nullptr tells the caller to leave the grid's current hint in place.
    if (syoriType == TSyoriType::Carry)
        return nullptr;
    // Every kind other than EmptyPlace gets the Choose variant.
    const bool empty = syoriType == TSyoriType::EmptyPlace;
    switch (connectionMode) {
    case db::ConnectionMode::ClientServer:
        return empty ? Mode1Empty : Mode1Choose;
    case db::ConnectionMode::ServerBased:
        return empty ? Mode2Empty : Mode2Choose;
    // Any mode not named above, not only one particular mode, gets the default texts.
    default:
        return empty ? Mode0Empty : Mode0Choose;
    }
}

const char* const DataSentakuCopyModeHint =
    "貼り付け先を選択して［F2］を押します。|貼り付け先を選択して［F2］を押します。\r\nｺﾋﾟｰ処理を中断する場合は［ESC］を押します。";

std::string OtherVersionsHintLine(const std::vector<TOtherVersionRow>& rows)
{
    if (rows.empty())
        return {};
    // At most three rows are named. With five rows, the line counts 5, names the first three and
    // ends the list with "…".
    constexpr std::size_t Named = 3;
    std::string names;
    for (std::size_t i = 0; i < rows.size() && i < Named; ++i)
        names += (i == 0 ? "" : "、") + ("No." + std::to_string(rows[i].Rec)) +
                 (rows[i].Name.empty() ? "" : " " + rows[i].Name) + " " + rows[i].Version;
    if (rows.size() > Named)
        names += "…";
    // Only older data becomes selectable by an update; newer data never
    // does here, and the line must not send its owner to update it.
    const auto newer = [](const TOtherVersionRow& row) { return row.Newer; };
    // The count covers all rows, including those not named.
    std::string line =
        "ﾊﾞｰｼﾞｮﾝが異なるため表示していないﾃﾞｰﾀが" + std::to_string(rows.size()) + "件あります（" + names + "）。";
    // Added when at least one row is older. Rows that are all newer get only the second sentence,
    // and a mix gets both sentences.
    if (!std::all_of(rows.begin(), rows.end(), newer))
        line += "古いﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀは「ﾃﾞｰﾀの更新」を行うと選択できます。";
    if (std::any_of(rows.begin(), rows.end(), newer))
        line += "このﾌﾟﾛｸﾞﾗﾑより新しいﾊﾞｰｼﾞｮﾝのﾃﾞｰﾀは、このﾌﾟﾛｸﾞﾗﾑでは使用できません。";
    return line;
}

std::string HintWithLine(const std::string& hint, const std::string& line)
{
    // With an empty line, the hint comes back unchanged.
    if (line.empty())
        return hint;
    // Without "|", the search starts at 0, so the line goes after the tool tip's first line.
    const std::size_t bar = hint.find('|');
    const std::size_t start = bar == std::string::npos ? 0 : bar + 1;
    // Example: for the hint "A|A\r\nB" and the line L, bar is 1, start is 2 and end is 3. The
    // result is "A|A\r\nL\r\nB".
    const std::size_t end = hint.find("\r\n", start);
    // If no line break follows the start, the line is appended at the end behind a new break.
    if (end == std::string::npos)
        return hint + "\r\n" + line;
    return hint.substr(0, end) + "\r\n" + line + hint.substr(end);
}
