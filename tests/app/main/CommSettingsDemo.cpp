// The communication settings and the data-selection screen with the
// program's data communication installed, saved as PNGs: the settings in
// the cloud-share layout, the plain layout and the cash-book layout, the
// information check's progress window with its animation, and the
// selection list with its cloud column.
//
//   comm_settings_demo OUT-FOLDER PROGRAM-FOLDER

#include "app/main/CloudShareSettingInstall.h"
#include "comm/screens/TfmWaitMess.h"
#include "comm/screens/TfrmTusinSettei.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxMaskEdit.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "support/UniqueFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>

#include <iostream>

namespace fs = std::filesystem;

namespace {

// Pending events are run first, so the widget is laid out and painted before it is grabbed.
void Save(QWidget& widget, const std::string& file)
{
    QApplication::processEvents();
    widget.grab().save(QString::fromStdString(file));
    // Each saved path is printed, one per line.
    std::cout << file << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Needs two arguments, the output folder and the program folder, and returns 2 without them.
    if (argc < 3) {
        std::cerr << "usage: comm_settings_demo OUT-FOLDER PROGRAM-FOLDER\n";
        return 2;
    }
    const std::string out = argv[1];
    // All data lives in a fresh folder that is removed at the end.
    const fs::path work = testsupport::MakeUniqueFolder("comm_settings_demo");
    {
        dstest::DataSentakuWorld world(work);
        world.AddRow({.Rec = 1, .Code = "A1", .Name = "東京商事"});
        world.AddRow({.Rec = 2, .Code = "B2", .Name = "大阪商事"});
        // Row 3 has neither code nor name, so the list also shows an empty row.
        world.AddRow({.Rec = 3, .Code = "", .Name = ""});
        dstest::DataSentakuWorld::PutCompanyData(world.Folder(1), {.Shougou = "東京商事", .Code = "A1"});
        {
            db::Transaction tr(DM->IBDatabaseDEF);
            tr.Start();
            // Row 2 is marked for cloud sharing, so the list's cloud column shows a set flag.
            db::Query(DM->IBDatabaseDEF, tr, "UPDATE DATALIST SET CLOUD=1 WHERE REC=2").ExecSQL();
            tr.Commit();
        }
        // The cloud-share setting is installed before any screen is built.
        InstallCloudShareSetting();
        SystemDef.DataDir = world.Folder(1);
        SystemDef.ProgramDir = argv[2];
        // The settings screens work on row 1's company data while they are connected; it is
        // disconnected after the loop.
        DM->fnAccDatConnected("", world.Folder(1), false);
        // One settings picture is taken per SyoriType value, each in a new dialog that is hidden
        // after its save.
        for (const int mode : {5, 1, 2}) {
            TfrmTusinSettei settings;
            settings.SetParams({"SyoriType=" + std::to_string(mode)});
            // Only SyoriType 5 is given a chosen area, area 3; the others have none.
            settings.ChosenArea = mode == 5 ? 3 : 0;
            settings.Execute(false);
            settings.Setup(true);
            // A sample ID and password are filled in so the fields are not blank in the picture.
            settings.txtConID->setText(QStringLiteral("abcd-1234-5678"));
            settings.txtConPasswd->setText(QStringLiteral("ABC123"));
            Save(settings, out + "/tusinsettei-mode" + std::to_string(mode) + ".png");
            settings.hide();
        }
        DM->fnAccDatDisConnected(world.Folder(1), false, false);
        {
            TfmWaitMess wait;
            // The first text group is empty and its line is hidden, so the picture starts with the
            // authentication check.
            wait.SetTexts({{},
                           {QStringLiteral("認証チェック　実行中"), QStringLiteral("認証チェック　実行中"),
                            QStringLiteral("認証チェック　終了")},
                           {QStringLiteral("クラウドシェア情報確認"), QStringLiteral("クラウドシェア情報確認　実行中"),
                            QStringLiteral("クラウドシェア情報確認　終了")}});
            wait.Lines[0]->hide();
            wait.setFixedSize(435, 194);
            wait.show();
            // Step 2 is finished and step 3 is still running, so the picture shows the check
            // partway through.
            wait.Step(2, comm::TProgressStep::Done);
            wait.Step(3, comm::TProgressStep::Running);
            Save(wait, out + "/waitmess-check.png");
        }
        {
            TDataSentakuBox box;
            // KeepOnClose is set on the list box before it is shown and hidden.
            box.KeepOnClose = true;
            box.SetParams({"SyoriType=1", "FormStyle=2"});
            // Loads the list for SyoriType 1 before it is shown.
            box.PrepareSyoriType(true);
            box.show();
            Save(box, out + "/datasentaku-cloud.png");
            box.hide();
        }
    }
    // Removes the work folder and all data made in it.
    fs::remove_all(work);
    return 0;
}
