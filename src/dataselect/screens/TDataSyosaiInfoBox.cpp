/*
 * Shows a dialog with the details of one data folder: its management settings on the left and its
 * basic company information on the right. The caller fills DataPath, Row, ServerMode, UpdateLock,
 * ReadOnly, DisplayName and NameEditable before calling SetDataSyosaiMode, because that method
 * reads them. It loads the folder's info into info_, works out which actions are allowed
 * (nameReadOnly_, canClear_, canRebuild_), and fills the controls from these. OK copies the edited
 * values back into DisplayName, StatusClear, UpdateLock and ReadOnly and closes with result 1. F7
 * runs Rebuild while canRebuild_ holds; after a successful rebuild it refreshes the view through
 * SetDataSyosaiMode and sets Rebuilt.
 */
#include "dataselect/screens/TDataSyosaiInfoBox.h"

#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/FunctionKeyCaption.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/DataListRecords.h"
#include "dataselect/ServerAreaList.h"
#include "dataselect/flows/DataFolderCheck.h"
#include "dataselect/flows/DataRebuild.h"
#include "dataselect/flows/DataStepHold.h"
#include "dataselect/screens/DataSentakuProgramAdapter.h"
#include "dataselect/screens/DataSentakuScreenAdapter.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/EraText.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/StringUtils.h"
#include "foundation/text/VersionUtils.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>

namespace {

// Text shown in place of any empty or zero value in the labels, and what DataKindText returns when
// no pair matches.
constexpr const char* NotSet = "設定なし";
// Values compared against info_.STATUS; StateNone also stands for a folder with no data file,
// because SetDataSyosaiMode uses it then.
constexpr std::uint8_t StateNone = 0;
constexpr std::uint8_t StateFree = 1;
constexpr std::uint8_t StateInUse = 2;
constexpr std::uint8_t StateLocked = 3;
constexpr std::uint8_t StateDamaged = 10;

// Right-aligned label 20 px high; Qt's parent ownership deletes it with the group box, so callers
// may discard the pointer.
QLabel* Caption(const char* text, QWidget* parent, int left, int top, int width = 110)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(left, top, width, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Empty label, named for lookup, whose text SetDataSyosaiMode or ShowBasicInfo fills in later.
QLabel* Value(const char* name, QWidget* parent, int left, int top, int width = 300)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, top, width, 20);
    return label;
}

// The name is passed both as the button's construction text and as its object name; the visible
// caption is set separately.
TxPlButton* Button(const char* name, const char* caption, QWidget* parent, int left, int top, int width)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaptionA({QString::fromUtf8(caption)});
    button->setGeometry(left, top, width, 28);
    return button;
}

// Looks up the (dataKind, codeKind) pair, e.g. (2, 2) gives "個人(不動産)"; an unlisted pair such as
// (1, 2) gives NotSet.
std::string DataKindText(std::int32_t dataKind, std::int32_t codeKind)
{
    const struct {
        std::int32_t Data, Code;
        const char* Text;
    } kinds[] = {{1, 1, "法人"},     {2, 1, "個人(一般)"},       {2, 2, "個人(不動産)"},
                 {3, 1, "医療法人"}, {2, 3, "個人(クリニック)"}, {2, 4, "個人(農業)"}};
    for (const auto& kind : kinds)
        if (kind.Data == dataKind && kind.Code == codeKind)
            return kind.Text;
    return NotSet;
}

std::string OrNotSet(const std::string& text)
{
    return text.empty() ? std::string(NotSet) : text;
}

// Replaces every occurrence of the home directory with a bracketed program label. An empty HomeDir
// leaves the path unchanged instead of being used as a search pattern.
std::string ReplaceHome(std::string path)
{
    const std::string home = SystemDef.HomeDir;
    if (home.empty())
        return path;
    return ReplaceAll(std::move(path), home, "[" + SystemDef.ProgramTitle + "のデータ]");
}

}  // namespace

// BuildControls runs first because every later assignment here (HintMemo, F12Button, the OnClick
// handlers) needs the widgets it creates; CreatedOK is set last.
TDataSyosaiInfoBox::TDataSyosaiInfoBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("DataSyosaiInfoBox"));
    setWindowTitle(QStringLiteral("データの詳細情報"));
    BuildControls();
    FormCreate();
    SkipOtherScreensCheck = true;
    KeepOnClose = true;
    HintMemo = HintArea;
    F12Button = btnOK;
    btnOK->OnClick = AtEdge([this] { btnOKClick(); });
    F7->OnClick = AtEdge([this] { F1Click(F7); });
    // Shows the hint for a newly focused widget only when it belongs to this dialog, so focus
    // moving in other windows is ignored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            ShowControlHint(now, HintArea);
    });
    CreatedOK = true;
}

void TDataSyosaiInfoBox::BuildControls()
{
    setFixedSize(932, 457);
    auto* manage = new QGroupBox(QStringLiteral("管理情報"), this);
    manage->setGeometry(12, 8, 448, 300);
    Caption("データフォルダ:", manage, 8, 28);
    txtDataPath = new QPlainTextEdit(manage);
    txtDataPath->setObjectName(QStringLiteral("txtDataPath"));
    txtDataPath->setGeometry(124, 26, 312, 54);
    txtDataPath->setReadOnly(true);
    Caption("データの状態:", manage, 8, 92);
    lblStatus = Value("lblStatus", manage, 124, 92);
    cboxStatusClear = new TxCheckBox(QStringLiteral("データの状態を回復する"), manage);
    cboxStatusClear->setObjectName(QStringLiteral("cboxStatusClear"));
    cboxStatusClear->setGeometry(124, 116, 300, 22);
    cboxStatusClear->setStyleSheet(QStringLiteral("color: red;"));
    Caption("データの更新:", manage, 8, 150);
    cboxDataUpdateLock = new TxCheckBox(QStringLiteral("禁止する"), manage);
    cboxDataUpdateLock->setObjectName(QStringLiteral("cboxDataUpdateLock"));
    cboxDataUpdateLock->setGeometry(124, 150, 200, 22);
    Caption("仕訳の入力:", manage, 8, 180);
    cboxDataReadOnly = new TxCheckBox(QStringLiteral("禁止する"), manage);
    cboxDataReadOnly->setObjectName(QStringLiteral("cboxDataReadOnly"));
    cboxDataReadOnly->setGeometry(124, 180, 200, 22);
    imgDataSeigen = new QLabel(manage);
    imgDataSeigen->setObjectName(QStringLiteral("imgDataSeigen"));
    imgDataSeigen->setGeometry(16, 248, 24, 24);
    imgDataSeigen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));
    lblDataSeigenMessage = new QLabel(QStringLiteral("現在、オペレータ毎のデータ選択は制限されていません。"), manage);
    lblDataSeigenMessage->setObjectName(QStringLiteral("lblDataSeigenMessage"));
    lblDataSeigenMessage->setGeometry(44, 250, 392, 20);
    lblDataSeigenMessage->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

    auto* basic = new QGroupBox(QStringLiteral("基本情報"), this);
    basic->setGeometry(472, 8, 448, 300);
    const char* captions[] = {"コード:",   "データ区分:",   "会社名:",   "フリガナ:",   "データリスト名:", "会計年度:",
                              "会計期間:", "担当者コード:", "部門管理:", "本支店管理:", "仕訳件数:"};
    // The 11 caption rows are 25 px apart from top 24 and line up with the value labels below; row
    // 4 (top 124) holds the edit box, placed at 122 because it is 24 px high.
    for (int i = 0; i < 11; ++i)
        Caption(captions[i], basic, 8, 24 + 25 * i);
    lblCode = Value("lblCode", basic, 124, 24);
    lblDataKbn = Value("lblDataKbn", basic, 124, 49);
    lblName = Value("lblName", basic, 124, 74);
    lblKana = Value("lblKana", basic, 124, 99);
    txtListName = new TxEdit(basic);
    txtListName->setObjectName(QStringLiteral("txtListName"));
    txtListName->setGeometry(124, 122, 312, 24);
    txtListName->setMaxLength(40);
    lblNendo = Value("lblNendo", basic, 124, 149);
    lblKikan = Value("lblKikan", basic, 124, 174);
    lblTanto = Value("lblTanto", basic, 124, 199);
    lblBumonKanri = Value("lblBumonKanri", basic, 124, 224);
    lblSitenKanri = Value("lblSitenKanri", basic, 124, 249);
    lblSiwakeKensu = Value("lblSiwakeKensu", basic, 124, 274);

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setGeometry(12, 316, 908, 60);
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);

    // Pointers to the member pointers let the loop assign F1..F7; the lefts run 12 + 96*i, so F7
    // sits at 588 and leaves room for OK at 700.
    TxPlButton** keys[] = {&F1, &F2, &F3, &F4, &F5, &F6, &F7};
    for (int i = 0; i < 7; ++i) {
        *keys[i] = Button(("F" + std::to_string(i + 1)).c_str(), "", this, 12 + 96 * i, 416, 90);
        SetKeyCaption(*keys[i], QStringLiteral("F%1:").arg(i + 1));
    }
    btnOK = Button("btnOK", "OK", this, 700, 416, 106);
    btnCancel = Button("btnCancel", "キャンセル", this, 814, 416, 106);
    // Cancel closes through its modal result; OK closes through done(1) in btnOKClick after
    // checking the input.
    btnCancel->ModalResult = 2;
}

// Resets info_ and the outputs, reads the folder's info if a data file exists, and from the
// resulting state decides what may be edited, cleared or rebuilt. It then fills every control and
// arms re-centring for the next show.
void TDataSyosaiInfoBox::SetDataSyosaiMode(std::uint8_t mode)
{
    mode_ = mode;
    TDataInfomation information;
    information.ConnectionMode = ConnectionMode;
    info_ = TDataInfomationRec{};
    // In server mode the DM is asked whether the folder's database file exists; a null DM counts
    // as no data. Otherwise the local folder is checked.
    const bool hasData = TDataSentakuFacts::IsServerMode(ProgramConnectionMode())
                             ? (DM && DM->ServerFileExists(DataDbFileOfFolder(DataPath), ConnectionMode))
                             : HoldsDataFile(DataPath);
    if (hasData)
        information.ReadDataIni(DataPath, info_);
    // Without a data file, info_ keeps its default values and the state is StateNone.
    const std::uint8_t state = hasData ? info_.STATUS : StateNone;

    nameReadOnly_ = state == StateNone || state == StateLocked || Row.SHOUGOU.empty();
    // Outputs are cleared on every call, so a reused dialog does not carry over the previous
    // answer.
    StatusClear = 0;
    Rebuilt = 0;
    canRebuild_ = false;
    // A row without SHOUGOU never gets a rebuild. In local mode, KYOYULOCK and NETDRIVE must both
    // be 0 or both be 1 (a 1/0 mix gives false). In server mode only SHARE_STATUS 1 allows it.
    if (!Row.SHOUGOU.empty()) {
        if (ServerMode == 0)
            canRebuild_ = (Row.KYOYULOCK == 0 && Row.NETDRIVE == 0) || (Row.KYOYULOCK == 1 && Row.NETDRIVE == 1);
        else
            canRebuild_ = info_.SHARE_STATUS == 1;
    }
    lblStatus->setText(QString::fromStdString(GetDataStatusName(state)));
    txtDataPath->setPlainText(QString::fromStdString(ReplaceHome(DataPath)));

    // In server mode StateInUse counts as free, so no clear is offered for it.
    const bool free =
        state == StateFree || (TDataSentakuFacts::IsServerMode(ProgramConnectionMode()) && state == StateInUse);
    // Clearing is allowed when operators are unrestricted, or when the operator number stored with
    // the data equals the current one.
    const bool mayClear = TDM::IsOpeUnrestricted() || ProgramDataSentakuFacts().OperatorNumber(info_.OPCODE) ==
                                                          ProgramDataSentakuFacts().OperatorNumber(SystemDef.OPCODE);
    // Example: local mode, StateInUse, same operator, so canClear_ is true, the checkbox appears
    // and the list name becomes read-only.
    canClear_ = state != StateNone && !free && mayClear;
    if (canClear_)
        nameReadOnly_ = true;
    cboxStatusClear->setChecked(false);
    cboxStatusClear->setVisible(canClear_);

    cboxDataUpdateLock->setChecked(UpdateLock == 1);
    cboxDataReadOnly->setChecked(ReadOnly == 1);
    // With the facility rights switched off every operator may choose every
    // data set; the note says so.
    const bool unrestricted = SystemDef.FacilityRightsOff == 1;
    imgDataSeigen->setVisible(unrestricted);
    lblDataSeigenMessage->setVisible(unrestricted);

    ShowBasicInfo(state == StateLocked);
    // A display name already set by the caller wins over the company name read from the info.
    txtListName->setText(QString::fromStdString(DisplayName.empty() ? info_.SHOUGOU : DisplayName));

    // Builds the version from the first three VERSION1 entries, e.g. {12,1,3} gives "12.1.3",
    // which passes the "12.0.0" check.
    const std::string version = std::to_string(info_.VERSION1[0]) + "." + std::to_string(info_.VERSION1[1]) + "." +
                                std::to_string(info_.VERSION1[2]);
    cboxDataUpdateLock->setEnabled(true);
    cboxDataReadOnly->setEnabled(VersionAtLeast(version, "12.0.0"));
    // A read-only name also disables both checkboxes, whatever the version check allowed.
    const bool readOnlyName = nameReadOnly_ || NameEditable == 0;
    if (readOnlyName) {
        cboxDataUpdateLock->setEnabled(false);
        cboxDataReadOnly->setEnabled(false);
    }
    txtListName->setReadOnly(readOnlyName);
    txtListName->setFrame(!readOnlyName);
    txtListName->setFocusPolicy(readOnlyName ? Qt::NoFocus : Qt::StrongFocus);
    txtListName->setStyleSheet(readOnlyName ? QStringLiteral("background: palette(window);") : QString());

    // OK appears only when something can be saved, and never for StateNone or StateDamaged. A
    // damaged folder with canClear_ true therefore gets neither OK nor the checkbox.
    btnOK->setVisible((!readOnlyName || canClear_) && state != StateNone && state != StateDamaged);
    if (state == StateDamaged)
        cboxStatusClear->setVisible(false);

    // Each tooltip puts a short text before "|" and a longer one after it.
    txtDataPath->setToolTip(QString::fromStdString(DataPath + "|データの場所です。\r\n\r\n[" + SystemDef.ProgramTitle +
                                                   "のデータ]は、\"" + SystemDef.HomeDir + "\"です。"));
    cboxStatusClear->setToolTip(QStringLiteral(
        "データ状態を回復します。|「データ処理中にアプリケーションが異常終了した」等でデータが「使用中」になってしまった場合に、"
        "この項目にチェックを入れて［OK］を押すと次回よりデータの選択が可能となります。"));
    cboxDataUpdateLock->setToolTip(QStringLiteral(
        "データ更新の許可／禁止を設定します。|この項目にチェックを入れると、「データ選択」画面から古いバージョンのデータ"
        "（更新が必要なデータ）の選択を不可にします。\r\n※選択不可データはグレー表示されます。"));
    cboxDataReadOnly->setToolTip(QStringLiteral(
        "仕訳入力の許可／禁止を設定します。|この項目にチェックを入れると、仕訳の入力、訂正及び削除処理を禁止にします。"));
    txtListName->setToolTip(
        readOnlyName
            ? QStringLiteral("ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名です。|「データ選択」画面におけるﾃﾞｰﾀの表示名です。\r\n"
                             "決算書、試算表、元帳などの社名の印字は「基本設定」の「名称・期間」ﾀﾌﾞで変更します。")
            : QStringLiteral(
                  "ﾃﾞｰﾀ選択画面におけるﾃﾞｰﾀの表示名を変更できます。|「データ選択」画面におけるﾃﾞｰﾀの表示名を変更できます。\r\n"
                  "決算書、試算表、元帳などの社名の印字は「基本設定」の「名称・期間」ﾀﾌﾞで変更します。"));
    btnOK->setToolTip(QStringLiteral("内容を登録して画面を閉じます。|内容を登録して画面を閉じます。"));
    btnCancel->setToolTip(QStringLiteral("画面を閉じます。|画面を閉じます。"));
    // Must follow the canRebuild_ calculation, because the F7 caption depends on it.
    UpdateFunctionKeys();
    // The next showEvent centres the dialog once over its parent's window.
    PositionPending = true;
}

// When locked, kana, department, branch and journal count show "-", while code, kind, name, year,
// period and person in charge are still filled. A year of 0 or less, or either period date of 0,
// shows NotSet.
void TDataSyosaiInfoBox::ShowBasicInfo(bool locked)
{
    auto set = [](QLabel* label, const std::string& text) { label->setText(QString::fromStdString(text)); };
    set(lblCode, OrNotSet(info_.CODE));
    set(lblDataKbn, DataKindText(info_.DATAKBN, info_.CODEKBN));
    set(lblName, OrNotSet(info_.SHOUGOU));
    set(lblNendo, info_.NENDO > 0 ? std::to_string(info_.NENDO) + "期" : NotSet);
    const TDateTime from = TextToDateTime(info_.KISHU);
    const TDateTime to = TextToDateTime(info_.KIMATU);
    set(lblKikan, from != 0 && to != 0 ? GetKikanText(from, to) : NotSet);
    set(lblTanto, info_.TANTO != 0 ? std::to_string(info_.TANTO) : NotSet);
    if (locked) {
        set(lblKana, "-");
        set(lblBumonKanri, "-");
        set(lblSitenKanri, "-");
        set(lblSiwakeKensu, "-件");
        return;
    }
    set(lblKana, OrNotSet(info_.KANA));
    std::string bumon = NotSet;
    // BUMON 1 with BUMONCNT 3 gives "損益のみに3部門設定"; values other than 1 and 2 show NotSet.
    if (info_.BUMON == 1)
        bumon = "損益のみに" + std::to_string(info_.BUMONCNT) + "部門設定";
    else if (info_.BUMON == 2)
        bumon = "全科目に" + std::to_string(info_.BUMONCNT) + "部門設定";
    set(lblBumonKanri, bumon);
    set(lblSitenKanri, info_.SITEN == 1 ? std::to_string(info_.SITENCNT) + "支店設定" : NotSet);
    set(lblSiwakeKensu, std::to_string(info_.SIWAKE) + "件");
}

// Only F7 gets a label beyond its key number, and only while canRebuild_ holds.
void TDataSyosaiInfoBox::UpdateFunctionKeys()
{
    TxPlButton* keys[] = {F1, F2, F3, F4, F5, F6, F7};
    for (int i = 0; i < 6; ++i)
        SetKeyCaption(keys[i], QStringLiteral("F%1:").arg(i + 1));
    SetKeyCaption(F7, canRebuild_ ? QStringLiteral("F7:再構築") : QStringLiteral("F7:"));
}

// Focus goes to the list name when it can take focus (SetDataSyosaiMode sets NoFocus when it is
// read-only); otherwise it goes to Cancel.
void TDataSyosaiInfoBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    if (PositionPending && parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    PositionPending = false;
    if (txtListName->focusPolicy() != Qt::NoFocus)
        txtListName->setFocus();
    else
        btnCancel->setFocus();
}

// Handles F1–F8 releases only for the focused widget inside this dialog, or for the dialog itself
// when focus is elsewhere, so each release acts once. Auto-repeats pass through. F8 is consumed
// without an action, and F1–F7 map by key - Key_F1 (F7 gives index 6).
bool TDataSyosaiInfoBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        QWidget* focus = QApplication::focusWidget();
        const bool focusHere = focus && focus->window() == this;
        const int key = keyEvent->key();
        if (watched == (focusHere ? static_cast<QObject*>(focus) : this) && !keyEvent->isAutoRepeat() &&
            key >= Qt::Key_F1 && key <= Qt::Key_F8) {
            TxPlButton* const keys[] = {F1, F2, F3, F4, F5, F6, F7};
            if (key != Qt::Key_F8)
                RunAtEdge([this, button = keys[key - Qt::Key_F1]] { F1Click(button); });
            return true;
        }
    }
    return TBSDI::eventFilter(watched, event);
}

// Does nothing while OK is hidden, which is how SetDataSyosaiMode marks that nothing may be saved.
void TDataSyosaiInfoBox::btnOKClick()
{
    if (!btnOK->isVisible())
        return;
    const std::string name = txtListName->text().toStdString();
    // For a blank name, confirming copies the company name into the edit. Either way the dialog
    // stays open, so the user presses OK again.
    if (TrimZen(name).empty()) {
        if (ShowUserMessage("データリスト名が入力されていません。会社名を設定しますか？", TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) == mrOk)
            txtListName->setText(lblName->text());
        return;
    }
    DisplayName = name;
    // The checkbox counts only when canClear_ holds.
    StatusClear = canClear_ && cboxStatusClear->isChecked() ? 1 : 0;
    UpdateLock = cboxDataUpdateLock->isChecked() ? 1 : 0;
    ReadOnly = cboxDataReadOnly->isChecked() ? 1 : 0;
    done(1);
}

// Every key except F7 is ignored, and F7 is ignored too unless canRebuild_ holds.
void TDataSyosaiInfoBox::F1Click(TxPlButton* key)
{
    if (key == F7 && canRebuild_)
        Rebuild();
}

// Refuses while others are connected in server mode, asks for confirmation, and holds the folder.
// It then runs TDataRebuild under a progress dialog, reports the result, and refreshes on success.
void TDataSyosaiInfoBox::Rebuild()
{
    if (TDataSentakuFacts::IsServerMode(ProgramConnectionMode()) && DM &&
        DM->AccDatInConnection(1, SystemDef.HOSTNAME, DataPath, false)) {
        ShowUserMessage(
            "現在、他のユーザーがデータに接続中です。他のユーザーがデータに接続している間はデータの再構築は"
            "行えません。",
            TMsgDlgType::mtInformation);
        return;
    }
    std::string question =
        "データの再構築を行いますか？\r注意１）データサイズによりデータ再構築に時間がかかる場合があります。"
        "再構築中にコンピュータの電源は切らないで下さい。";
    // Damaged data gets an extra warning that the rebuild may not come out right.
    if (info_.STATUS == StateDamaged)
        question += "\r注意２）破損データの場合はデータ再構築が適正に行われない場合があります。";
    if (ShowUserMessage(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}) != mrOk)
        return;
    const TDataSentakuFacts facts = ProgramDataSentakuFacts();
    // The rebuild writes the data file anew: held from here until the new
    // file stands and its mark is written; data another program has open is
    // refused with the box naming its holder, and nothing of it changes.
    std::optional<TDataStepHold> hold =
        HoldStepData([](const TDataSentakuNotice& notice) { ShowDataSentakuNotice(notice); }, facts, {DataPath});
    // An empty hold means the data was refused; the notice callback has already told the user.
    if (!hold)
        return;
    TRebuildResult result = TRebuildResult::Failed;
    TDataRebuildRequest request;
    request.Folder = DataPath;
    // A share copy is requested only for ServerMode 1 folders that passed the rebuild check.
    request.ShareCopy = ServerMode == 1 && canRebuild_;
    request.Row = Row;
    request.PlaceNo = DataPlaceNo;
    request.ConnectionMode = facts.Mode;
    request.Host = facts.HostName;
    request.TempDir = facts.TempDir;
    request.Holder = facts.OperatorNumber(facts.OpCode);
    TDataRebuild rebuild(*DM, request);
    {
        TxAnimeProgressDialog progress(this);
        progress.SetCaption(QStringLiteral("再構築中"));
        progress.SetInfoLabel(QStringLiteral("再構築中、しばらくお待ちください…"));
        progress.SetAviFile(QString::fromStdString(SystemDef.ProgramDir + "/progress.avi"));
        progress.CancelBtnShow = false;
        progress.ShowProgressDialog(this);
        result = rebuild.Run();
        // Rebuilt or put back, the data file is another file now.
        hold->Renew(DataPath);
        progress.CloseProgressDialog();
    }
    // Brings this dialog back after the progress dialog.
    show();
    // On either failure the view is not refreshed and Rebuilt stays 0.
    if (result == TRebuildResult::CopyFailed) {
        ShowUserMessage("データ再構築の前処理（会計データのコピー）に失敗しました。", TMsgDlgType::mtInformation);
        return;
    }
    if (result == TRebuildResult::Failed) {
        ShowUserMessage("データ再構築の処理に失敗しました。", TMsgDlgType::mtInformation);
        return;
    }
    ShowUserMessage("データの再構築は適正に行われました。", TMsgDlgType::mtInformation);
    // Rereads the changed data. SetDataSyosaiMode resets Rebuilt to 0, so Rebuilt must be set
    // after this call.
    SetDataSyosaiMode(mode_);
    Rebuilt = 1;
}
