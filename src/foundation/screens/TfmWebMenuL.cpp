/*
 * Builds the modal list of the other operators who are logged on. The constructor lays out the
 * grid, the memo and the keys. It then reads LOGONUSERLIST, leaving out the current operator, and
 * fetches each operator's name from OPERATOR into LoginUsers, and ShowList fills the grid from
 * that list. Execute shows the dialog only when that read found somebody, and its 1 or 0 tells the
 * starter whether anyone else is on; F12 closes the dialog as accepted. LoginCount and LoginUsers
 * are the state that the read, the grid fill and Execute share, so the read must run before
 * ShowList and Execute.
 */
#include "foundation/screens/TfmWebMenuL.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/VclColors.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FbError.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

constexpr int FormWidth = 392;
constexpr int FormHeight = 392;
constexpr const char* Location = "TfmWebMenuL.fnDBConect_OP";

TxPlButton* KeyButton(const char* name, const char* caption, QWidget* parent, int left, int top)
{
    auto* button = new TxPlButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Every key is 96 by 26 pixels; callers give only its position.
    button->setGeometry(left, top, 96, 26);
    return button;
}

}  // namespace

void RegisterWebMenuLProcess()
{
    // Registers a factory that builds this form, so the process registry can create it by the name
    // WebMenuL.
    RegisterProcessClass(&CreateProcessForm<TfmWebMenuL>, WebMenuLProcessName);
}

TfmWebMenuL::TfmWebMenuL(QWidget* parent) : TBSDI(parent, bsDialog)
{
    setObjectName(QStringLiteral("fmWebMenuL"));
    setWindowTitle(QStringLiteral("ログインユーザー"));
    setFixedSize(FormWidth, FormHeight);

    pnlClient = new QWidget(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    pnlClient->setGeometry(0, 0, FormWidth, 236);
    PerfectGrid1 = new TPerfectGrid(pnlClient);
    PerfectGrid1->setObjectName(QStringLiteral("PerfectGrid1"));
    PerfectGrid1->setGeometry(12, 12, FormWidth - 24, 220);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, 236, FormWidth, FormHeight - 236);
    Memo1 = new QPlainTextEdit(pnlBottom);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(12, 4, FormWidth - 24, 104);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(
        QStringLiteral("他のオペレーターがLedrix財務を利用中のため、バ\n"
                       "ージョンアップができません。\n"
                       "他のオペレータの利用がない状態で、管理者権限に\n"
                       "て、バージョンアップを実行してください。"));
    // The bottom panel is 392 - 236 = 156 high, so the keys sit at 156 - 38 = 118, and their
    // 26-pixel height leaves 156 - 144 = 12 pixels below them.
    const int keysTop = FormHeight - 236 - 38;
    ESC = KeyButton("ESC", "ESC:ｷｬﾝｾﾙ", pnlBottom, 12, keysTop);
    F1 = KeyButton("F1", "F1:ヘルプ", pnlBottom, 112, keysTop);
    // 392 - 108 = 284 puts F12's right edge at 380, which gives the same 12-pixel margin as ESC
    // has on the left.
    F12 = KeyButton("F12", "F12:閉じる", pnlBottom, FormWidth - 108, keysTop);
    // ESC and F1 are built but hidden, so F12 is the only key the operator sees.
    ESC->hide();
    F1->hide();

    FormCreate();
    HintMemo = nullptr;  // the memo keeps its fixed text
    F12Button = F12;
    F12->OnClick = AtEdge([this] { F12Click(); });

    // The operator's list colours, one background for every row, the
    // disabled cells in the system's grey text and the green line.
    TPerfectGrid* grid = PerfectGrid1;
    SetPerfectGridColors(grid, 0);
    grid->OddRowBackColor = grid->BackColor;
    grid->setAlternatingRowColors(false);
    grid->ThruBorderColor = QColor(0, 128, 0);
    grid->DisabledColor = vcl::clGrayText;
    grid->AllowSelCol = false;
    grid->AllowSelRow = false;
    grid->ApplyColors();
    grid->SetCols(3);
    // The three widths add up to 274 of the grid's 368 pixels (392 - 24).
    const int widths[] = {50, 70, 154};
    const char* headers[] = {"No", "コード", "オペレータ名"};
    grid->SetColWidth(-1, 0);
    for (int col = 0; col < 3; ++col) {
        grid->SetColWidth(col, widths[col]);
        grid->SetColAlignment(col, col == 0 ? 2 : 0);
        grid->SetHeaderText(col, QString::fromUtf8(headers[col]));
    }

    // A failed read leaves the form unready: Execute reports it.
    RunAtEdge([this] {
        LoginCount = 0;
        // A false result (nobody else logged on) marks the dialog rejected; ShowList still runs
        // and leaves the grid empty.
        if (!fnDBConect_OP())
            setResult(QDialog::Rejected);
        ShowList();
        // CreatedOK is set even when nobody else is logged on; Execute tells that case apart by
        // LoginCount.
        CreatedOK = true;
    });
}

bool TfmWebMenuL::fnDBConect_OP()
{
    db::Transaction& transaction = DM->IBTransactionDEF;
    // started records whether this call opened the transaction, so the error paths commit only a
    // transaction of their own and leave a caller's running one alone.
    const bool started = !transaction.InTransaction();
    try {
        if (started)
            transaction.Start();
        // Slot 0 is reset to an empty entry, so a second call starts from an empty list instead of
        // appending to the first one.
        LoginUsers.assign(1, TLoginUserR{});
        LoginCount = 0;
        db::Query query(DM->IBDatabaseDEF, transaction, "SELECT * FROM LOGONUSERLIST ");
        for (query.Open(); !query.Eof(); query.Next()) {
            // The current operator's own logon is skipped, so the list holds only the others.
            if (query.FieldByName("OPCODE").AsInteger() == SystemDef.OPCODE)
                continue;
            // The list grows with the logons: a fixed room would drop (or
            // overrun) the operators past it.
            TLoginUserR user;
            user.OperatorCode = query.FieldByName("OPERATORCODE").AsInteger();
            user.GroupId = query.FieldByName("GROUPID").AsInteger();
            LoginUsers.push_back(user);
            ++LoginCount;
        }
        query.Close();
        query.SetSQL("SELECT * FROM OPERATOR WHERE GROUPID =:GROUPID and OPCODE =:OPCODE ");
        // The second pass does one lookup per operator, rebinding the same statement's parameters;
        // an operator without an OPERATOR row keeps an empty name, which shows as a blank cell.
        for (int i = 1; i <= LoginCount; ++i) {
            TLoginUserR& user = LoginUsers[static_cast<std::size_t>(i)];
            query.ParamByName("GROUPID").SetInteger(user.GroupId);
            query.ParamByName("OPCODE").SetInteger(user.OperatorCode);
            query.Open();
            if (!query.Eof())
                user.OperatorName = query.FieldByName("OPNAME").AsString();
            query.Close();
        }
        // True only when at least one other operator was found.
        return LoginCount > 0;
    } catch (const db::FbError& error) {
        // Engine errors are reported here and then rethrown, so the caller still sees the failure.
        HandleIBError(error, Location, "");
        if (started && transaction.InTransaction())
            transaction.Commit();
        throw;
    } catch (...) {
        if (started && transaction.InTransaction())
            transaction.Commit();
        throw;
    }
}

void TfmWebMenuL::ShowList()
{
    // The grid is cleared and rebuilt from scratch; row i - 1 shows entry i, so with two operators
    // rows 0 and 1 show No 1 and 2.
    PerfectGrid1->DeleteRows(0, PerfectGrid1->Rows());
    PerfectGrid1->InsertRows(0, LoginCount);
    for (int i = 1; i <= LoginCount; ++i) {
        const TLoginUserR& user = LoginUsers[static_cast<std::size_t>(i)];
        PerfectGrid1->SetCellText(i - 1, 0, QString::number(i));
        PerfectGrid1->SetCellText(i - 1, 1, QString::number(user.OperatorCode));
        PerfectGrid1->SetCellText(i - 1, 2, QString::fromStdString(user.OperatorName));
    }
}

void TfmWebMenuL::SetParams(const TProcessParams& params)
{
    // SyoriType is derived from the new parameters, and its current value is passed along to
    // ProcessSyoriType.
    params_ = params;
    SyoriType = ProcessSyoriType(params, SyoriType);
}

void TfmWebMenuL::SetModal(bool value)
{
    Modal = value;
    PositionPending = false;
}

std::int32_t TfmWebMenuL::Execute(bool modal)
{
    // Pops every stacked override cursor, so a busy cursor set by the starter, even one set
    // several times, does not stay over the dialog.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    // A non-modal start only shows the form and reports 1, skipping the checks below and the
    // logged-on count.
    if (!modal) {
        show();
        return 1;
    }
    // A positive answer from the menu hook to code 10 refuses the start, unless
    // SkipOtherScreensCheck is set.
    if (!SkipOtherScreensCheck && MenuCallbackHook && MenuCallbackHook(10, "") > 0) {
        ShowUserMessage("メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。",
                        TMsgDlgType::mtWarning, {TMsgDlgBtn::mbYes});
        return 0;
    }
    if (!CreatedOK) {
        ShowUserMessage(windowTitle().toStdString() + "画面の初期化に失敗しました。\r処理を終了します。",
                        TMsgDlgType::mtError, {TMsgDlgBtn::mbYes});
        return 0;
    }
    const int count = LoginCount;
    // Nobody else is logged on: there is nothing to show or wait for.
    if (count > 0) {
        SetFormPosition(0, 0, 0, 0, 3);
        SetModal(true);
        exec();
    }
    // The result depends only on the count read at construction, not on how the dialog was closed.
    return count > 0 ? 1 : 0;
}

void TfmWebMenuL::F12Click()
{
    done(QDialog::Accepted);
}
