/*
 * Builds the search-condition dialog in code at a fixed size and moves conditions between a
 * TDataKensakuRec and its controls. The constructor fills the data-kind list from DataKbns, the
 * operator list from a TUserList and the edition list from a TSeihinVersionList, each led by the
 * none entry. SetDataListKensakuMode then shows Record in them, and btnOKClick writes them back
 * and ends with result 1. DataKbnIndex and DataKbnKinds translate between a combo index and the
 * DATATYPE/CODETYPE pair. Record reads and writes go to a TDataListKensakuRecords on the DEF
 * database, which is given ListType before each reset or select.
 */
#include "dataselect/screens/TDataListKensakuBox.h"

#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/SystemDef.h"
#include "platform/Registry.h"

#include <QGroupBox>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int FormWidth = 524;
constexpr int FormHeight = 360;

// The data kinds offered, in combo order, with the kinds they stand for.
struct TDataKbn {
    const char* Name;
    std::int32_t DataType;
    std::int32_t CodeType;
};
// The index here is the combo's index and must agree with DataKbnIndex; DATATYPE 2 covers four
// entries that only CODETYPE tells apart.
constexpr TDataKbn DataKbns[] = {{"選択なし", 0, 0},     {"法人", 1, 1},     {"個人(一般)", 2, 1},
                                 {"個人(不動産)", 2, 2}, {"医療法人", 3, 1}, {"個人(クリニック)", 2, 3},
                                 {"個人(農業)", 2, 4}};

struct THint {
    const char* Control;
    const char* Hint;
};
// LoadHints finds each control by its object name with findChild, so the setObjectName calls below
// must match these keys.
constexpr THint Hints[] = {
    {"cmbDataKbn",
     "選択した区分に該当するデータを抽出して表示します。|選択した区分に該当するデータを抽出して表示します。"},
    {"txtCode",
     "入力したコードを前方一致（先頭一致）で抽出して表示します。|入力したコード前方一致（先頭一致）で抽出して表示します。"},
    {"txtListName", "入力した文字を含むデータを抽出して表示します。|入力した文字を含むデータを抽出して表示します。"},
    {"cmbTanto",
     "選択したｵﾍﾟﾚｰﾀが担当するデータを抽出して表示します。|選択したｵﾍﾟﾚｰﾀが担当するデータを抽出して表示します。"},
    {"cmbDataVer", "選択したﾊﾞｰｼﾞｮﾝのデータを抽出して表示します。| 選択したﾊﾞｰｼﾞｮﾝのデータを抽出して表示します。"},
    {"cboxYukou",
     "ここで設定した条件に該当するデータだけを常時表示させる場合にﾁｪｯｸします。| ここで設定した条件に該当するデータだけを常時表示させる場合にﾁｪｯｸします。"},
    {"btnOK", "設定した条件に該当するデータを表示します。| 設定した条件に該当するデータを表示します。"},
    {"btnCancel", "データの検索を中止します。| データの検索を中止します。"},
};

QLabel* Caption(const char* name, const char* text, QWidget* parent, int top)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    // Captions sit right-aligned in a 120-pixel column ending just left of the controls at x 152,
    // 3 pixels lower to centre on a 24-pixel box.
    label->setGeometry(24, top + 3, 120, 18);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

TxComboBox* DropDownList(const char* name, QWidget* parent, int top, int width)
{
    auto* combo = new TxComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Not editable: the operator picks from the list only.
    combo->setEditable(false);
    combo->setGeometry(152, top, width, 24);
    return combo;
}

TxEdit* Edit(const char* name, QWidget* parent, int top, int width, int maxLength)
{
    auto* edit = new TxEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(152, top, width, 24);
    edit->setMaxLength(maxLength);
    return edit;
}

TxPlButton* DialogButton(const char* name, const char* caption, int modalResult, QWidget* parent, int left)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    TxPlBtnCaption text = button->CaptionA();
    text.Caption = QString::fromUtf8(caption);
    button->SetCaptionA(text);
    button->ModalResult = modalResult;
    // Buttons sit 48 pixels above the form's foot: OK spans 300 to 400 and Cancel 412 to 512,
    // leaving 12 between them and 12 at the right edge.
    button->setGeometry(left, FormHeight - 48, 100, 32);
    return button;
}

// The leading entry of both lists: no operator, no edition.
constexpr const char* NoneLabel = "選択なし";

}  // namespace

TDataListKensakuBox::TDataListKensakuBox(QWidget* owner)
    : TBSDI(owner, bsDialog), records_(std::make_unique<TDataListKensakuRecords>(DM->IBDatabaseDEF))
{
    setObjectName(QStringLiteral("DataListKensakuBox"));
    setWindowTitle(QStringLiteral("検索条件の設定"));
    setFixedSize(FormWidth, FormHeight);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The group box runs from y 12 to 296, ending 16 pixels above the buttons at 312.
    GroupBox1->setGeometry(12, 12, FormWidth - 24, FormHeight - 76);

    lblCode = Caption("lblCode", "コード:", GroupBox1, 24);
    txtCode = Edit("txtCode", GroupBox1, 24, 100, 8);
    // Codes are typed with the input method off.
    txtCode->SetImeMode(imDisable);
    lblDataKbn = Caption("lblDataKbn", "データ区分:", GroupBox1, 68);
    cmbDataKbn = DropDownList("cmbDataKbn", GroupBox1, 68, 180);
    lblListName = Caption("lblListName", "データリスト名:", GroupBox1, 112);
    // Names are typed in Japanese: the edit leaves the input method on.
    txtListName = Edit("txtListName", GroupBox1, 112, 300, 40);
    lblTanto = Caption("lblTanto", "担当者:", GroupBox1, 156);
    cmbTanto = DropDownList("cmbTanto", GroupBox1, 156, 240);
    lblDataVer = Caption("lblDataVer", "データバージョン:", GroupBox1, 200);
    cmbDataVer = DropDownList("cmbDataVer", GroupBox1, 200, 180);
    cboxYukou = new TxCheckBox(QStringLiteral("この検索条件を毎回有効にする"), GroupBox1);
    cboxYukou->setObjectName(QStringLiteral("cboxYukou"));
    cboxYukou->setGeometry(152, 244, 300, 22);

    // OK has result 0, and its OnClick ends the dialog with 1 only after btnOKClick has filled
    // Record.
    btnOK = DialogButton("btnOK", "OK", 0, this, FormWidth - 224);
    btnOK->OnClick = [this](QObject*) { btnOKClick(); };
    btnCancel = DialogButton("btnCancel", "キャンセル", 2, this, FormWidth - 112);
    btnCancel->Cancel = true;

    // The flags set after FormCreate take the dialog out of the menu hook, the other-screens check
    // and size memory, and keep it alive on close so the owner can show it again.
    FormCreate();
    CallMenuHook = false;
    SkipOtherScreensCheck = true;
    UseSizeMemory = false;
    ActivateHookValue = 0;
    KeepOnClose = true;
    // F12 acts as the OK button.
    F12Button = btnOK;

    for (const TDataKbn& kbn : DataKbns)
        cmbDataKbn->addItem(QString::fromUtf8(kbn.Name));
    userList_.LeadingLabel = NoneLabel;
    userList_.GroupId = SystemDef.GROUPID;
    // Execute fills userList_.Lines for the logged-on group, after the leading label set above.
    userList_.Execute();
    for (const std::string& line : userList_.Lines)
        cmbTanto->addItem(QString::fromStdString(line));
    seihinList_.LeadingName = NoneLabel;
    try {
        // Only RegistryError is caught; any other exception leaves the constructor before
        // CreatedOK is set.
        seihinList_.BuildSeihinVersionList(0);
    } catch (const RegistryError&) {
        // An unreadable registry store leaves the editions this program knows.
    }
    for (const std::string& name : seihinList_.Names)
        cmbDataVer->addItem(QString::fromStdString(name));
    CreatedOK = true;
}

TDataListKensakuBox::~TDataListKensakuBox() = default;

// The reverse of DataKbns: DATATYPE 1 gives 1, DATATYPE 3 gives 4, and DATATYPE 2 with CODETYPE 1
// to 4 gives 2, 3, 5 or 6. For example, (2, 3) gives 5. Any other pair, an unknown CODETYPE under
// 2 included, gives 0, the none entry.
int TDataListKensakuBox::DataKbnIndex(std::int32_t dataType, std::int32_t codeType)
{
    if (dataType == 1)
        return 1;
    if (dataType == 3)
        return 4;
    if (dataType == 2) {
        switch (codeType) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 5;
        case 4:
            return 6;
        default:
            break;
        }
    }
    return 0;
}

void TDataListKensakuBox::DataKbnKinds(int index, std::int32_t& dataType, std::int32_t& codeType)
{
    // Index -1 (no item chosen) or one past the table gives 0 and 0, the same as the none entry.
    const bool known = index >= 0 && index < static_cast<int>(std::size(DataKbns));
    dataType = known ? DataKbns[index].DataType : 0;
    codeType = known ? DataKbns[index].CodeType : 0;
}

void TDataListKensakuBox::LoadHints()
{
    // Controls with no matching object name are skipped.
    for (const THint& hint : Hints)
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(hint.Control)))
            control->setToolTip(QString::fromUtf8(hint.Hint));
}

void TDataListKensakuBox::SetDataListKensakuMode(std::uint8_t mode)
{
    mode_ = mode;
    LoadHints();
    // The boxes bring back the item chosen through SetItemIndex whenever the
    // focus passes them; a plain index would be wiped on the first visit.
    cmbDataKbn->SetItemIndex(DataKbnIndex(Record.DATATYPE, Record.CODETYPE));
    txtCode->setText(QString::fromStdString(Record.DATACODE));
    txtListName->setText(QString::fromStdString(Record.DATANAME));
    // An operator or edition not found in its list (index -1) falls back to 0, the none entry.
    cmbTanto->SetItemIndex(std::max(0, userList_.IndexOfOpCode(Record.TANTO)));
    cmbDataVer->SetItemIndex(std::max(0, seihinList_.IndexOfSeihinName(Record.SEIHINNAME)));
    cboxYukou->setChecked(Record.JYOKENUSE != 0);
    PositionPending = true;
}

void TDataListKensakuBox::reject()
{
    // Uses the Cancel button's own result, so Esc and the button end alike with 2.
    done(btnCancel->ModalResult);
}

void TDataListKensakuBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    // Focus starts in the code box each time the dialog is shown, after the base class has handled
    // the show.
    txtCode->setFocus();
}

void TDataListKensakuBox::btnOKClick()
{
    DataKbnKinds(cmbDataKbn->currentIndex(), Record.DATATYPE, Record.CODETYPE);
    Record.DATACODE = txtCode->text().toStdString();
    Record.DATANAME = txtListName->text().toStdString();
    Record.TANTO = userList_.GetUserOpCode(cmbTanto->currentIndex());
    const int edition = cmbDataVer->currentIndex();
    Record.DATAVER = seihinList_.GetSeihinVersionStr(edition);
    // A single edition is searched for: the second version is cleared and the mode set to equal.
    Record.DATAVER2.clear();
    Record.VERMODE = VersionModeEqual;
    Record.SEIHINNAME = seihinList_.GetSeihinName(edition);
    Record.JYOKENUSE = cboxYukou->isChecked() ? 1 : 0;
    // Result 1 is what the owner takes as edited conditions in Record.
    done(1);
}

void TDataListKensakuBox::ResetRecord(TDataKensakuRec& rec)
{
    // ListType is copied in on each call because the owner may change it between uses of the same
    // dialog.
    records_->ListType = ListType;
    records_->ResetRecord(rec);
}

bool TDataListKensakuBox::SelectRecord(TDataKensakuRec& rec)
{
    records_->ListType = ListType;
    return records_->SelectRecord(rec);
}

std::int32_t TDataListKensakuBox::UpdateRecord(const TDataKensakuRec& rec)
{
    return records_->UpdateRecord(rec);
}

std::int32_t TDataListKensakuBox::UpdateRecordSortField(const TDataKensakuRec& rec)
{
    return records_->UpdateRecordSortField(rec);
}
