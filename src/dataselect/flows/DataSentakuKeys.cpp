/*
 * Works out the function-key captions and the share and cloud buttons of the selection screen from
 * the current row, copy mode, whether the grid is usable, the kind of work and the connection
 * mode. DataSentakuKeys starts from every key's full caption and lets RowKeys and RowButtons blank
 * or relabel keys for the kind of row. The steps after those only blank keys, so an unusable grid
 * and a restrictive kind of work take away whatever the row offered.
 */
#include "dataselect/flows/DataSentakuKeys.h"

#include "dataselect/DataListRecords.h"
#include "dataselect/flows/DataSentakuFacts.h"

namespace {

// Positions in Captions, in the same order; kF12 is index 9.
enum KeyIndex { kEsc, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF12 };

// Cuts the caption after its colon, e.g. "F2:コピー" becomes "F2:". A caption that is already bare
// stays the same when blanked again.
void Blank(TDataSentakuKeyState& keys, int index)
{
    std::string& text = keys.Captions[static_cast<std::size_t>(index)];
    text = text.substr(0, text.find(':') + 1);
}

bool IsFreeAreaName(const std::string& name)
{
    return name == FreeAreaText || name == NewAreaText;
}

// A blank row has no data to copy, delete or save; in copy mode it may
// still take the data pasted.
void BlankForBlankRow(TDataSentakuKeyState& keys, const TDataSentakuKeyInput& input)
{
    // In copy mode F2 is the paste key, and a blank row can still take the paste.
    if (!input.CopyMode)
        Blank(keys, kF2);
    Blank(keys, kF5);
    Blank(keys, kF6);
}

// The keys of the current row, by the kind of row.
void RowKeys(TDataSentakuKeyState& keys, const TDataSentakuKeyInput& input)
{
    const TDataListRec& rec = *input.Row;
    const TDataListRec* parent = input.Parent;
    const bool named = !rec.ENTTEXT.empty();
    // A child row of merged data has kind 10.
    const bool child = rec.GASSAN == 10;
    // In the server modes a named row cannot get new data, but client/server offers F3 for
    // carrying the data out; a blank row loses its data keys.
    if (TDataSentakuFacts::IsServerMode(input.ConnectionMode)) {
        if (named) {
            Blank(keys, kF3);
            if (input.ConnectionMode == db::ConnectionMode::ClientServer)
                keys.Captions[kF3] = "F3:持ち出し";
        } else {
            BlankForBlankRow(keys, input);
        }
    } else if (rec.NETDRIVE != 0 && rec.KYOYULOCK == 0) {
        for (int k : {kF2, kF3, kF5, kF7})
            Blank(keys, k);
        if (child)
            Blank(keys, kF4);
        if (input.AutoShareData == 0)
            Blank(keys, kF12);
    } else if (rec.NETDRIVE != 0) {
        for (int k : {kF3, kF4, kF5})
            Blank(keys, k);
        // A free area counts only on a row of kind 2 or below; a new area counts on any row.
        if ((rec.ENTTEXT == FreeAreaText && rec.GASSAN <= 2) || rec.ENTTEXT == NewAreaText) {
            keys.Captions[kF3] = "F3:新規作成";
            keys.Captions[kF4] = "F4:割当解除";
        }
        if (rec.GASSAN == 1)
            keys.Captions[kF3] = "F3:分散追加";
        if (parent && parent->GASSAN == 1)
            keys.Captions[kF5] = "F5:ﾃﾞｰﾀ削除";
    } else {
        Blank(keys, kF4);
        if (named)
            Blank(keys, kF3);
        if (rec.GASSAN == 1)
            keys.Captions[kF3] = "F3:分散追加";
        if (parent && parent->GASSAN == 2)
            Blank(keys, kF5);
        if (!named)
            BlankForBlankRow(keys, input);
    }
}

// The share and cloud buttons of the current row.
void RowButtons(TDataSentakuKeyState& keys, const TDataSentakuKeyInput& input)
{
    const TDataListRec& rec = *input.Row;
    // While the automatic sharing box is ticked both buttons stay unset (nullopt), so the screen
    // leaves them as they are.
    if (!input.AutoShareTicked) {
        const bool named = !rec.ENTTEXT.empty();
        if (rec.NETDRIVE == 0) {
            // A local row offers taking shared data only when it is a blank place.
            keys.ShareTake = !named;
            keys.ShareStore = false;
        } else if (named && !IsFreeAreaName(rec.ENTTEXT)) {
            keys.ShareTake = rec.KYOYULOCK == 0;
            keys.ShareStore = rec.KYOYULOCK == 1;
        } else {
            keys.ShareTake = false;
            keys.ShareStore = false;
        }
    }
    keys.Cloud = true;
    // Damaged data (DATA_STATUS not 0) cannot be copied, created, unassigned, saved, chosen,
    // stored back or sent to the cloud.
    if (rec.DATA_STATUS != 0) {
        for (int k : {kF2, kF3, kF4, kF6, kF12})
            Blank(keys, k);
        keys.ShareStore = false;
        keys.Cloud = false;
    }
    // Data without a major version gets no cloud button.
    if (rec.VER_MAJOR == 0)
        keys.Cloud = false;
}

}  // namespace

TDataSentakuKeyState DataSentakuKeys(const TDataSentakuKeyInput& input)
{
    const bool server = TDataSentakuFacts::IsServerMode(input.ConnectionMode);
    TDataSentakuKeyState keys;
    keys.Captions = {"ESC:ｷｬﾝｾﾙ",   "F1:ヘルプ", "F2:コピー", "F3:新規作成", server ? "F4:領域追加" : "F4:割当解除",
                     "F5:ﾃﾞｰﾀ削除", "F6:保存",   "F7:復元",   "F8:印刷",     "F12:選択"};
    // Kinds that look for an empty place never create data there.
    if (WantsEmptyPlace(input.SyoriType))
        Blank(keys, kF3);
    if (input.Row && input.CopyMode) {
        // The paste may go onto damaged data too; the share buttons wait
        // until copy mode ends.
        keys.KeyState = 2;
        keys.Captions[kF2] = "F2:貼り付け";
        RowKeys(keys, input);
        // Damaged data may take a paste, but is no more saved or chosen
        // than outside copy mode.
        if (input.Row->DATA_STATUS != 0)
            for (int k : {kF3, kF4, kF6, kF12})
                Blank(keys, k);
        // Copy mode turns both share buttons off but keeps the cloud button on, whatever the row
        // holds.
        keys.ShareTake = false;
        keys.ShareStore = false;
        keys.Cloud = true;
    } else if (input.Row) {
        keys.KeyState = 1;
        RowKeys(keys, input);
        RowButtons(keys, input);
    } else {
        // With no current row, KeyState stays 0, so F2 to F7 are blanked below as well.
        keys.ShareTake = false;
        keys.ShareStore = false;
        keys.Cloud = false;
    }
    // An unusable grid forces KeyState 0, which blanks F2 to F7 as well as F8 and F12.
    if (!input.Usable) {
        keys.KeyState = 0;
        Blank(keys, kF8);
        Blank(keys, kF12);
    }
    if (keys.KeyState == 0)
        for (int k = kF2; k <= kF7; ++k)
            Blank(keys, k);
    // Only ESC and F12 keep their function here; the carrying kind does the same but leaves the
    // search buttons on.
    if (input.SyoriType == TSyoriType::ChooseOnly) {
        for (int k = kF1; k <= kF8; ++k)
            Blank(keys, k);
        keys.SearchOff = true;
    } else if (input.SyoriType == TSyoriType::PlainEmptyPlace) {
        for (int k : {kF1, kF2, kF3, kF6, kF7, kF8})
            Blank(keys, k);
    } else if (input.SyoriType == TSyoriType::Carry) {
        for (int k = kF1; k <= kF8; ++k)
            Blank(keys, k);
    }
    return keys;
}
