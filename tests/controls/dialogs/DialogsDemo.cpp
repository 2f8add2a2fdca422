// Draws each dialog (and the foundation's computer and folder browsers) to
// a PNG for looking at them: run under `xvfb-run -a dialogs_demo <folder>`.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QTimer>
#include <cstdio>

#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/dialogs/TInputDlgBox.h"
#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/ToolkitTranslations.h"
#include "foundation/program/AppInfo.h"
#include "foundation/data/OperatorLogon.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/TAppIniCreateBox.h"
#include "foundation/screens/TLogonBox.h"
#include "foundation/screens/TSelectComputerForm.h"
#include "foundation/screens/TUpPasswordBox.h"
#include "platform/DateTime.h"

namespace {

// Shows the widget, lets the event loop run twenty passes so that layout and painting settle
// before the grab, and saves the grabbed pixmap under the folder, with QPixmap choosing the PNG
// format from the name. It prints whether the file was saved, hides the widget and returns the
// result, which main folds into its exit status.
bool Save(QWidget* w, const QString& folder, const QString& name)
{
    w->show();
    w->activateWindow();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const bool ok = w->grab().save(QDir(folder).filePath(name));
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(name));
    w->hide();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As the program does at start: the toolkit's own dialogs in Japanese.
    LoadToolkitTranslations();
    // The font is set for the whole application before any dialog is made, so every picture uses
    // the same Japanese font.
    app.setFont(QFont(QStringLiteral("IPAGothic"), 10));
    // The output folder comes from the first argument, decoded in the locale's encoding, or is the
    // current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Each Save result is combined with &=, so ok stays true only while every picture saves.
    bool ok = true;

    {
        TMessage2InfoRec info;
        // A catalogue message chosen by its id, with AgreeMode 1 adding the agree check box that
        // holds the first button until it is ticked.
        info.MessageId = 0x10003011;
        info.AgreeMode = 1;
        info.AgreeText = "内容を確認しました";
        TMessageBox2 box;
        box.SetupMessage(info);
        ok &= Save(&box, folder, QStringLiteral("messagebox2-catalogue.png"));
    }
    {
        TMessage2InfoRec info;
        InitMessage2Info(1, info);
        for (int i = 0; i < 9; ++i)
            info.Lines[static_cast<std::size_t>(i)].Text = "エラーの行 " + std::to_string(i + 1);
        // The fifth line gets an address, so it is drawn as a link.
        info.Lines[4].Link = "https://example.com";
        info.Buttons = Msg2Bit(mb2Yes) | Msg2Bit(mb2No) | Msg2Bit(mb2Cancel);
        // The buttons stand as Yes, No, Cancel, so the middle caption goes to the No button.
        info.ButtonCaptions = {"", "データを選択し直す(&R)", ""};
        TMessageBox2 box;
        box.SetupMessage(info);
        ok &= Save(&box, folder, QStringLiteral("messagebox2-nine-lines.png"));
    }
    {
        TMessage2InfoRec info;
        InitMessage2Info(2, info);
        info.Lines[0].Text = "一行目";
        // Only the first and fifth lines have text, to show how the empty lines between them are
        // laid out.
        info.Lines[4].Text = "五行目（間の行は空白）";
        TMessageBox2 box;
        box.SetupMessage(info);
        ok &= Save(&box, folder, QStringLiteral("messagebox2-gap.png"));
    }
    {
        // A paste's copy onto a full disk, as the program shows it: the
        // cause first, then the paths, long, folded into rows.
        const std::string root = "/home/yamada-taro/Documents/clients/yamada/LedrixZaimu/data";
        TUserMessage message;
        message.Type = TMsgDlgType::mtError;
        message.Text = "ディスクの空き容量が足りません。\r\"" + root + "/0003/*\" を \"" + root +
                       "/.qhzpaste-Ab12Cd\" へ複写できませんでした。\r\r[詳細情報]\r" +
                       "filesystem error: cannot write: No space left on device [" + root +
                       "/.qhzpaste-Ab12Cd/.qhztmp-x1Y2z3]";
        // The box record is built from the user message rather than filled in by hand, the same
        // way as in the next case.
        TMessage2InfoRec info = MessageBoxRecordOf(message);
        TMessageBox2 box;
        box.SetupMessage(info);
        ok &= Save(&box, folder, QStringLiteral("messagebox2-long-paths.png"));
    }
    {
        // A restore refused because a killed process left the engine's lock
        // taken, as the program shows it.
        TUserMessage message;
        message.Type = TMsgDlgType::mtError;
        // EngineStuckText leads the text, followed by the restore failure and its details.
        message.Text = std::string(EngineStuckText) +
                       "\rデータベースのリストアに失敗しました。\r\r[詳細情報]\r"
                       "the database engine's shared memory /home/yamada-taro/.local/share/ledrix/firebird/lock/"
                       "fb_user_mapping is locked by thread 48213, which ended without giving it back; the engine "
                       "cannot go on until every process of its root has ended";
        TMessage2InfoRec info = MessageBoxRecordOf(message);
        TMessageBox2 box;
        box.SetupMessage(info);
        ok &= Save(&box, folder, QStringLiteral("messagebox2-engine-stuck.png"));
    }
    {
        TMessageInfoRec info;
        // The older message box, set up through SetupMessageBox with a caption, a label, a list of
        // lines and an agree text.
        info.Kind = 2;
        info.Caption = "確認";
        info.LabelText = "次のデータを削除します。よろしいですか？";
        info.Lines = {"001 株式会社サンプル", "002 有限会社テスト"};
        info.AgreeText = "削除に同意する";
        TMessageBox box;
        box.SetupMessageBox(info);
        ok &= Save(&box, folder, QStringLiteral("messagebox.png"));
    }
    // One picture per input kind, 0 to 4, named by the file; each pass makes a fresh dialog, so
    // nothing set for one kind carries over to the next.
    const std::pair<int, const char*> kinds[] = {{0, "inputdlg-text.png"},
                                                 {1, "inputdlg-password.png"},
                                                 {2, "inputdlg-combo.png"},
                                                 {3, "inputdlg-amount.png"},
                                                 {4, "inputdlg-dates.png"}};
    for (const auto& [kind, name] : kinds) {
        TInputDlgBox dlg;
        dlg.InputKind = kind;
        dlg.DlgCaption = "データパスワード";
        dlg.Prompt = "データパスワードを入力して下さい。";
        dlg.InputHint = "パスワード|データを開くためのパスワードを入力します。";
        // Kind 3 gets digits, kind 2 one of the combo items, and the other kinds a password-like
        // text.
        dlg.Value = kind == 3 ? "1234567" : kind == 2 ? "002:普通預金" : "secret12";
        dlg.ComboItems = {"001:現金", "002:普通預金"};
        TryEncodeDate(2024, 4, 1, dlg.Date1);
        TryEncodeDate(2025, 3, 31, dlg.Date2);
        dlg.SetupInputDlg(true);
        ok &= Save(&dlg, folder, QString::fromUtf8(name));
    }
    {
        // The owner window is shown first, because ShowProgressDialog is given an owner; the
        // picture is taken of the widget that Handle returns, and the dialog is then closed.
        QWidget owner;
        owner.resize(500, 300);
        owner.show();
        TxAnimeProgressDialog progress;
        progress.SetCaption(QStringLiteral("連動データの作成"));
        progress.SetInfoLabel(QStringLiteral("科目残高を計算しています..."));
        progress.ShowProgressDialog(&owner);
        ok &= Save(progress.Handle(), folder, QStringLiteral("progress.png"));
        progress.CloseProgressDialog();
    }
    {
        TSelectComputerForm form;
        form.setWindowTitle(QStringLiteral("コンピュータを選択して下さい"));
        form.SetComputerName(QStringLiteral("accsrv"));
        ok &= Save(&form, folder, QStringLiteral("select-computer.png"));
    }
    {
        QFileDialog dialog(nullptr, QStringLiteral("フォルダを選択して下さい"));
        // A dialog that is not native is a Qt widget that grab can draw; Directory mode together
        // with ShowDirsOnly makes it a folder picker that starts in the home folder.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setDirectory(QDir::homePath());
        ok &= Save(&dialog, folder, QStringLiteral("select-folder.png"));
    }
    {
        // The logon's dialogs read the application ini; without one they
        // show its defaults.
        SystemDef.ProgramTitle = "Ledrix財務";
        AppInfo.Zaimu.ServerDir = "/ledrixzaimu/data";
        // The ini path points at a file in the output folder and is set before the boxes are made.
        SystemDef.AppIniPath = QDir(folder).filePath(QStringLiteral("demo-missing.ini")).toStdString();
        TLogonBox logon;
        ok &= Save(&logon, folder, QStringLiteral("logon.png"));
        TAppIniCreateBox settings;
        ok &= Save(&settings, folder, QStringLiteral("server-settings.png"));
        TUpPasswordBox password;
        // One password box is drawn twice: with a current password and then with none, for the
        // change and set pictures.
        password.SetCurrentPassword("Abc1");
        ok &= Save(&password, folder, QStringLiteral("password-change.png"));
        password.SetCurrentPassword("");
        ok &= Save(&password, folder, QStringLiteral("password-set.png"));
        TMessage2InfoRec info;
        InitMessage2Info(2, info);
        info.Caption = "情報";
        // An engine error is built from its codes and message, and ConnectionFailureLines turns it
        // into the lines the logon shows; each line is copied into the record in turn.
        const db::FbError stopped(335544721, -902, "Unable to complete network request to host \"127.0.0.1\".");
        const auto serverLines = ConnectionFailureLines(&stopped, "", 1, 0);
        for (std::size_t i = 0; i < serverLines.size(); ++i)
            info.Lines[i].Text = serverLines[i];
        TMessageBox2 box;
        box.SetupMessage(info);
        ok &= Save(&box, folder, QStringLiteral("logon-server-stopped.png"));
    }
    // The exit status is 1 if any picture failed to save.
    return ok ? 0 : 1;
}
