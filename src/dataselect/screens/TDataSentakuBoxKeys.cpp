// The data-selection screen: function-key captions, button states, hints
// and the key handling.

#include "dataselect/screens/TDataSentakuBox.h"

#include "controls/dialogs/HtmlHelp.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/screens/DataSentakuHints.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"

#include <QPlainTextEdit>

#include <array>

namespace {

// Page handed to OpenHtmlHelp by F1Click.
constexpr const char* HelpPage = "file01.html";

// The captions the keys show; a key without a function shows its bare
// label ("F2:"), which is its caption up to the colon.
struct TKeyCaptions {
    // One caption per key, indexed by KeyIndex; the order ESC, F1 to F8, F12 must match that enum
    // and the button list at the end of UpdateFunctionKeys.
    std::array<std::string, 10> Text;  // ESC, F1 ... F8, F12
    void Blank(int index)
    {
        std::string& text = Text[static_cast<std::size_t>(index)];
        // Keeps the text up to and including the first colon: for "F2:..." find gives 2, so
        // substr(0, 3) leaves "F2:". Blanking twice changes nothing. A caption with no colon gives
        // npos, and npos + 1 wraps to 0, which empties it.
        text = text.substr(0, text.find(':') + 1);
    }
};

// kF12 is 9 and directly follows kF8, so loops from kF2 to kF7 or kF1 to kF8 cover only those
// contiguous keys.
enum KeyIndex { kEsc, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF12 };

// True for either area name that the list shows in place of a data name.
bool IsFreeAreaName(const std::string& name)
{
    return name == FreeAreaText || name == NewAreaText;
}

}  // namespace

void TDataSentakuBox::SetCaption(TxPlButton* button, const char* caption)
{
    button->SetCaptionA({QString::fromUtf8(caption)});
}

// A key counts as bare when its caption ends in a colon, which is exactly what Blank leaves. The
// click handlers return early on bare keys, so the caption text also serves as the key's enabled
// state.
bool TDataSentakuBox::IsBare(const TxPlButton* button) const
{
    return button->CaptionA().Caption.endsWith(QLatin1Char(':'));
}

void TDataSentakuBox::SetHints()
{
    // Hints are matched to child widgets by object name; table entries whose widget is not found
    // are skipped.
    for (const TDataSentakuControlHint& hint : DataSentakuControlHints)
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(hint.Control)))
            control->setToolTip(QString::fromUtf8(hint.Hint));
    // The grid gets a hint only when one exists for this ConnectionMode and syoriType_.
    if (const char* grid = DataSentakuGridHint(ConnectionMode, syoriType_))
        PerfectGrid1->setToolTip(QString::fromUtf8(grid));
}

// Rebuilds all ten captions on every call, starting from the full set and blanking in order: by
// syoriType_, by the record under the grid cursor, by panel state, then by syoriType_ again. It
// also sets keyState_ and the share and cloud buttons. Later steps blank or relabel what earlier
// ones left, so their order matters.
void TDataSentakuBox::UpdateFunctionKeys()
{
    const bool server = ConnectionMode == 1 || ConnectionMode == 2;
    TKeyCaptions keys{{"ESC:ｷｬﾝｾﾙ", "F1:ヘルプ", "F2:コピー", "F3:新規作成", server ? "F4:領域追加" : "F4:割当解除",
                       "F5:ﾃﾞｰﾀ削除", "F6:保存", "F7:復元", "F8:印刷", "F12:選択"}};
    if (syoriType_ == 2 || syoriType_ == 4)
        keys.Blank(kF3);
    // keyState_ becomes 1 only when the focused grid's current row maps to a record. While it
    // stays 0, F2 to F7 are blanked further down.
    keyState_ = 0;

    const TDataListRec* rec = nullptr;
    // The form's active control, also while a message box is in front.
    if (focusWidget() == PerfectGrid1) {
        SetHints();
        const int row = PerfectGrid1->CurRow();
        // NoRow, or a row with no record, leaves rec null and keyState_ at 0.
        rec = row == TPerfectGrid::NoRow ? nullptr : GetRowRecord(row);
        if (rec) {
            keyState_ = 1;
            const bool named = !rec->ENTTEXT.empty();
            // For a child row (GASSAN 10), the parent's record decides F5 in the branches below.
            const bool child = rec->GASSAN == 10;
            const TDataListRec* parent = child ? GetRowRecord(GetParentRow(row)) : nullptr;
            // In modes 1 and 2, a named record loses F3 (mode 1 gives it another caption), and an
            // unnamed one loses F2, F5 and F6.
            if (server) {
                if (named) {
                    keys.Blank(kF3);
                    if (ConnectionMode == 1)
                        keys.Text[kF3] = "F3:持ち出し";
                } else {
                    keys.Blank(kF2);
                    keys.Blank(kF5);
                    keys.Blank(kF6);
                }
            } else if (rec->NETDRIVE != 0 && rec->KYOYULOCK == 0) {
                // This branch takes network records with KYOYULOCK 0, so the next branch only sees
                // network records with a nonzero KYOYULOCK.
                for (int k : {kF2, kF3, kF5, kF7})
                    keys.Blank(k);
                if (child)
                    keys.Blank(kF4);
                // F12 stays only while SystemDef.AutoShareData is nonzero.
                if (SystemDef.AutoShareData == 0)
                    keys.Blank(kF12);
            } else if (rec->NETDRIVE != 0) {
                for (int k : {kF3, kF4, kF5})
                    keys.Blank(k);
                // Area rows get back the F3 and F4 captions that the loop above blanked.
                if ((rec->ENTTEXT == FreeAreaText && rec->GASSAN <= 2) || rec->ENTTEXT == NewAreaText) {
                    keys.Text[kF3] = "F3:新規作成";
                    keys.Text[kF4] = "F4:割当解除";
                }
                // GASSAN 1 relabels F3 after the area case, so it wins when both apply.
                if (rec->GASSAN == 1)
                    keys.Text[kF3] = "F3:分散追加";
                if (parent && parent->GASSAN == 1)
                    keys.Text[kF5] = "F5:ﾃﾞｰﾀ削除";
            } else {
                keys.Blank(kF4);
                if (named)
                    keys.Blank(kF3);
                if (rec->GASSAN == 1)
                    keys.Text[kF3] = "F3:分散追加";
                // Under a GASSAN 2 parent, F5 is blanked; an unnamed record then also loses F2, F5
                // and F6.
                if (parent && parent->GASSAN == 2)
                    keys.Blank(kF5);
                if (!named) {
                    keys.Blank(kF2);
                    keys.Blank(kF5);
                    keys.Blank(kF6);
                }
            }
        }
        ShowControlHint(PerfectGrid1, HintArea);
    }

    // Share buttons follow the record only when the grid had focus and a record was found.
    // Otherwise both are disabled, and the cloud button is enabled only for keyState_ 2.
    if (keyState_ == 1 && rec) {
        // While the auto box is checked, the two share buttons keep their previous state.
        if (!cboxKyoyuDataAuto->isChecked()) {
            const bool named = !rec->ENTTEXT.empty();
            // Non-network record: Down only when unnamed, Up never. Named non-area network record:
            // KYOYULOCK 0 enables Down and 1 enables Up. Any other case disables both.
            if (rec->NETDRIVE == 0) {
                btnKyoyuDataDown->setEnabled(!named);
                btnKyoyuDataUp->setEnabled(false);
            } else if (named && !IsFreeAreaName(rec->ENTTEXT)) {
                btnKyoyuDataDown->setEnabled(rec->KYOYULOCK == 0);
                btnKyoyuDataUp->setEnabled(rec->KYOYULOCK == 1);
            } else {
                btnKyoyuDataDown->setEnabled(false);
                btnKyoyuDataUp->setEnabled(false);
            }
        }
        btnCloudShare->setEnabled(true);
        // A nonzero DATA_STATUS overrides the above, even where Up or cloud was just enabled; Down
        // is left as set.
        if (rec->DATA_STATUS != 0) {
            for (int k : {kF2, kF3, kF4, kF6, kF12})
                keys.Blank(k);
            btnKyoyuDataUp->setEnabled(false);
            btnCloudShare->setEnabled(false);
        }
        if (rec->VER_MAJOR == 0)
            btnCloudShare->setEnabled(false);
    } else {
        btnKyoyuDataDown->setEnabled(false);
        btnKyoyuDataUp->setEnabled(false);
        btnCloudShare->setEnabled(keyState_ == 2);
    }
    // A disabled grid or bottom panel forces keyState_ to 0, so the next step also blanks F2 to
    // F7; together with F8 and F12, only ESC and F1 remain.
    if (!PerfectGrid1->isEnabled() || !pnlBottom->isEnabled()) {
        keyState_ = 0;
        keys.Blank(kF8);
        keys.Blank(kF12);
    }
    if (keyState_ == 0)
        for (int k = kF2; k <= kF7; ++k)
            keys.Blank(k);
    // syoriType_ 3 and 5 leave only ESC and F12; 3 also disables both search buttons.
    if (syoriType_ == 3) {
        for (int k = kF1; k <= kF8; ++k)
            keys.Blank(k);
        btnSearch->setEnabled(false);
        btnSearchCancel->setEnabled(false);
    } else if (syoriType_ == 4) {
        // Added to the F3 blanked at the start for type 4, this leaves ESC, F4, F5 and F12.
        for (int k : {kF1, kF2, kF3, kF6, kF7, kF8})
            keys.Blank(k);
    } else if (syoriType_ == 5) {
        for (int k = kF1; k <= kF8; ++k)
            keys.Blank(k);
    }

    // Same order as KeyIndex, so caption k lands on the k-th pointer.
    TxPlButton* buttons[] = {ESC, F1, F2, F3, F4, F5, F6, F7, F8, F12};
    for (int k = 0; k < 10; ++k)
        SetCaption(buttons[k], keys.Text[static_cast<std::size_t>(k)].c_str());
}

// ESC, F8 and F12 consume the key by zeroing it. F1 runs its handler but leaves the key set, and
// every other key passes through unchanged.
void TDataSentakuBox::DataFormKeyUp(int& key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_Escape:
        ESCClick();
        key = 0;
        break;
    case Qt::Key_F1:
        F1Click();
        break;
    case Qt::Key_F8:
        // F8 runs PrintDataList through RunAtEdge directly, not through a bare-caption check.
        RunAtEdge([this] { PrintDataList(); });
        key = 0;
        break;
    case Qt::Key_F12:
        F12Click();
        key = 0;
        break;
    default:
        break;
    }
}

void TDataSentakuBox::ESCClick()
{
    // Closes with result 2 and cancelled_ set, unless the ESC caption is bare or the bottom panel
    // is disabled.
    if (IsBare(ESC) || !pnlBottom->isEnabled())
        return;
    cancelled_ = true;
    done(2);
}

void TDataSentakuBox::F1Click()
{
    if (IsBare(F1))
        return;
    OpenHtmlHelp(HelpPage);
    // Captions depend on the focused widget, so they are recomputed after the help call.
    UpdateFunctionKeys();
}
