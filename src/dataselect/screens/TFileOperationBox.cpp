/*
 * A dialog for choosing where data is saved or restored from, and, for the two file kinds, which
 * file. The constructor builds the controls and routes each button through AtEdge. Setup then
 * calls ApplySettings, which sets the texts from the public fields and refills the location list
 * from a new history object. OK goes through AcceptLocation, which checks the entry, sets
 * ResultPath, saves the history when UseHistory is 1 and closes with 1. Setup must run before OK
 * or the history-delete button is used, because history_ is created only in LoadHistory.
 */
#include "dataselect/screens/TFileOperationBox.h"

#include "controls/widgets/FileDialogLocale.h"

#include "controlrules/MessageBox2Info.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TxComboBox.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/LocationHistory.h"
#include "foundation/files/WriteGuard.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/FolderDialogs.h"
#include "foundation/text/StringUtils.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include <filesystem>

namespace {

// The base size of the form; the hint area and the OK and Cancel buttons are placed from it, and
// TFileOperationBoxEx1 places them again from its own size.
constexpr int FormWidth = 475;
constexpr int FormHeight = 267;

// The one name string is used both as the button's construction name and as its object name.
TxPlButton* Button(const char* name, const char* caption, QWidget* parent, QRect place)
{
    auto* button = new TxPlButton(QString::fromLatin1(name), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaptionA({QString::fromUtf8(caption)});
    button->setGeometry(place);
    return button;
}

QLabel* Label(const char* name, const char* caption, QWidget* parent, QRect place)
{
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

TFileOperationBox::TFileOperationBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("FileOperationBox"));
    resize(FormWidth, FormHeight);

    lblMain = Label("lblMain", "メッセージ", this, {24, 12, 427, 33});
    lblMain->setWordWrap(true);
    lblFileSelect = Label("lblFileSelect", "保存先の場所:", this, {24, 56, 300, 18});
    cmbFileSelect = new TxComboBox(this);
    cmbFileSelect->setObjectName(QStringLiteral("cmbFileSelect"));
    cmbFileSelect->setGeometry(24, 76, 291, 24);
    cmbFileSelect->setEditable(false);
    cmbFileSelect->setMaxVisibleItems(10);
    cmbFileSelect->DropDownWidth = 500;
    btnSansyo = Button("btnSansyo", "参照", this, {321, 74, 60, 28});
    btnSansyo->setFocusPolicy(Qt::NoFocus);
    btnHistDelete = Button("btnHistDelete", "履歴削除", this, {387, 74, 64, 28});
    lblFileName = Label("lblFileName", "ファイル名:", this, {24, 112, 300, 18});
    txtFileName = new TxEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setGeometry(24, 132, 427, 24);

    HintArea = new QPlainTextEdit(this);
    HintArea->setObjectName(QStringLiteral("HintArea"));
    HintArea->setReadOnly(true);
    HintArea->setFocusPolicy(Qt::NoFocus);
    // With the base size the hint area sits at y 267 - 96 = 171 and is 475 - 24 = 451 wide.
    HintArea->setGeometry(12, FormHeight - 96, FormWidth - 24, 48);
    btnOK = Button("btnOK", "OK", this, {FormWidth - 196, FormHeight - 40, 88, 30});
    btnCancel = Button("btnCancel", "キャンセル", this, {FormWidth - 100, FormHeight - 40, 88, 30});
    // Only Cancel closes through ModalResult, with 2. OK has no ModalResult and closes only
    // through AcceptLocation's done(1), after the checks pass.
    btnCancel->ModalResult = 2;

    FormCreate();
    CallMenuHook = false;
    SkipOtherScreensCheck = true;
    UseSizeMemory = false;
    ActivateHookFlag = false;
    KeepOnClose = true;
    HintMemo = HintArea;
    F12Button = btnOK;
    // This is only the default; a caller may set IniFolder before Setup, because the history
    // object reads it there.
    IniFolder = SystemDef.IniDir;
    MainMessageColor = palette().color(QPalette::WindowText);

    btnSansyo->OnClick = AtEdge([this] { btnSansyoClick(); });
    btnOK->OnClick = AtEdge([this] { btnOKClick(); });
    btnHistDelete->OnClick = AtEdge([this] { btnHistDeleteClick(); });
    // Set last, so that showEvent's CheckCreatedOK passes only once every control and handler
    // exists.
    CreatedOK = true;
}

TFileOperationBox::~TFileOperationBox() = default;

void TFileOperationBox::Setup(std::uint8_t value)
{
    // The value is kept only; the dialog behaves the same for every value.
    setupValue_ = value;
    ApplySettings();
}

void TFileOperationBox::ApplySettings()
{
    SetHints();
    // Kinds 0 and 1 are file kinds. The folder kinds hide the file name and empty it, so
    // CurrentFilePath is not used for them.
    const bool fileKind = IsFileKind();
    lblFileName->setVisible(fileKind);
    txtFileName->setVisible(fileKind);
    txtFileName->setText(fileKind ? Text(DefaultFileName) : QString());
    // The history-delete button shows only when the history is used; the list itself is always
    // loaded from the history file.
    btnHistDelete->setVisible(UseHistory == 1);
    setWindowTitle(Text(DialogCaption));
    lblMain->setText(Text(MainMessage));
    QPalette colours = lblMain->palette();
    colours.setColor(QPalette::WindowText, MainMessageColor);
    lblMain->setPalette(colours);
    lblFileSelect->setText(Text(LocationCaption));
    // The list is rebuilt from the history file on each Setup. A location that SelectHistoryFolder
    // inserted in an earlier run stays only if SaveHistory wrote it.
    cmbFileSelect->clear();
    LoadHistory();
}

void TFileOperationBox::SetHints()
{
    cmbFileSelect->setToolTip(Text(LocationHint));
    btnSansyo->setToolTip(Text(LocationHint));
    btnHistDelete->setToolTip(QStringLiteral("履歴を削除します。|履歴を削除します。"));
    txtFileName->setToolTip(Text(FileNameHint));
    btnOK->setToolTip(QStringLiteral("処理を確定します。"));
    btnCancel->setToolTip(QStringLiteral("処理をキャンセルします。"));
}

void TFileOperationBox::LoadHistory()
{
    // A new history object replaces the previous one. It reads IniFolder, IniFileName and
    // IniSection as they stand at this call.
    history_ = std::make_unique<TLocationHistory>(IniFolder, IniFileName, IniSection);
    history_->Load();
    for (const std::string& location : history_->Offered(DefaultFolder))
        cmbFileSelect->addItem(Text(location));
    // When the history offers nothing, no item is selected and Location() returns empty text.
    cmbFileSelect->SetItemIndex(cmbFileSelect->count() > 0 ? 0 : -1);
}

void TFileOperationBox::SaveHistory()
{
    // The location currently shown is handed to Promote before the file is written.
    history_->Promote(Location());
    history_->Save();
}

std::string TFileOperationBox::Location() const
{
    return cmbFileSelect->currentText().toStdString();
}

void TFileOperationBox::SelectHistoryFolder(const std::string& folder)
{
    // Both the search and the inserted item use the slash-stripped form of the folder, so a folder
    // given with or without a trailing slash finds the same item.
    const QString item = Text(LocationWithoutSlash(folder));
    int index = cmbFileSelect->findText(item);
    if (index < 0) {
        cmbFileSelect->insertItem(0, item);
        index = 0;
    }
    cmbFileSelect->SetItemIndex(index);
}

std::string TFileOperationBox::CurrentFilePath() const
{
    // The location is joined to the trimmed file name with "/". For example, location D:/backup
    // with name a.dat gives D:/backup/a.dat.
    return LocationWithoutSlash(Location()) + "/" + TrimZen(txtFileName->text().toStdString());
}

void TFileOperationBox::btnSansyoClick()
{
    // For the folder kinds the folder dialog opens on the current location. The chosen folder is
    // selected in the list, or inserted at its top.
    if (!IsFileKind()) {
        std::string folder = Location();
        if (SelectFolderDlg("フォルダの選択", folder))
            SelectHistoryFolder(folder);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("ファイルの選択"));
    QString filter = QStringLiteral("すべてのﾌｧｲﾙ(*.*) (*)");
    // With FilterName Backup and DefaultExt Dat, the filter becomes "Backup (*.dat *.DAT);;"
    // followed by the all-files entry. Both cases are listed so that either spelling matches.
    if (!FilterName.empty() && !DefaultExt.empty()) {
        const QString ext = Text(DefaultExt);
        filter = QStringLiteral("%1 (*.%2 *.%3);;").arg(Text(FilterName), ext.toLower(), ext.toUpper()) + filter;
    }
    ShowFileDialogInProgramLocale(dialog);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(Text(DefaultExt));
    const std::string current = CurrentFilePath();
    // An existing file is preselected in DefaultFolder. Otherwise the dialog only opens on the
    // chosen location.
    if (std::filesystem::is_regular_file(current)) {
        dialog.setDirectory(Text(DefaultFolder));
        dialog.selectFile(Text(current));
    } else {
        dialog.setDirectory(Text(Location()));
    }
    std::string chosen;
    // Kind 0 accepts only an existing file. Kind 1 uses save mode, and CheckSaveFileName fills
    // chosen and returns false when nothing is taken.
    if (OperationKind == 0) {
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        chosen = dialog.selectedFiles().first().toStdString();
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!CheckSaveFileName(dialog, chosen))
            return;
    }
    // Browsing never closes the dialog: the file's folder becomes the selected location and its
    // name goes into the file-name field.
    const QFileInfo file(Text(chosen));
    SelectHistoryFolder(file.absolutePath().toStdString());
    txtFileName->setText(file.fileName());
}

void TFileOperationBox::btnOKClick()
{
    AcceptLocation();
}

void TFileOperationBox::AcceptLocation()
{
    const std::string fileName = TrimZen(txtFileName->text().toStdString());
    // An empty name for a file kind shows the message and keeps the dialog open.
    if (IsFileKind() && fileName.empty()) {
        ShowUserMessage("ファイル名を入力または[参照]ボタンより選択して下さい。\r", TMsgDlgType::mtInformation,
                        {TMsgDlgBtn::mbYes});
        return;
    }
    // CheckWritableFolder works on a copy, because it may change the folder it is given.
    std::string checked = Location();
    if (!CheckWritableFolder(checked))
        return;
    // The guard may have put the documents folder in the root's place.
    if (LocationWithoutSlash(checked) != LocationWithoutSlash(Location()))
        SelectHistoryFolder(checked);
    // ResultPath is read from the list after any reselect above, so it carries the folder that
    // passed the check.
    ResultPath = IsFileKind() ? CurrentFilePath() : Location();
    if (UseHistory == 1)
        SaveHistory();
    done(1);
}

void TFileOperationBox::btnHistDeleteClick()
{
    TMessage2InfoRec info;
    // Only answer 1 from the message box goes on to delete the history.
    InitMessage2Info(3, info);
    info.Lines[0].Text = "履歴を削除します。よろしいですか？";
    if (ShowMessageBox2(info) != 1)
        return;
    // The current location is kept as the only item, so the dialog still has a location after the
    // delete.
    const QString current = cmbFileSelect->currentText();
    cmbFileSelect->clear();
    cmbFileSelect->addItem(current);
    cmbFileSelect->SetItemIndex(0);
    // After Clear, SaveHistory promotes the kept location and writes the file.
    history_->Clear();
    SaveHistory();
}

void TFileOperationBox::showEvent(QShowEvent* event)
{
    TBSDI::showEvent(event);
    if (!CheckCreatedOK())
        return;
    // The file name takes the focus when it is shown and enabled; otherwise the location list
    // takes it.
    if (txtFileName->isVisible() && txtFileName->isEnabled())
        txtFileName->setFocus();
    else
        cmbFileSelect->setFocus();
}
