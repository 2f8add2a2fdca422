// The shared-data windows saved as PNGs: the shared-data screen over a share
// drive with five areas (one taken out by an operator, one cloud-shared,
// one damaged, one holding books without their information file),
// the share-drive assignment, the details dialog of an area, the take-out
// choice, and the data-selection screen with a row linked to a share area.
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/DataListAccess.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/DemoPictures.h"
#include "dataselect/screens/ShareAreas.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "dataselect/screens/TDataSyosaiInfoBox.h"
#include "dataselect/screens/TServerSentakuBox.h"
#include "dataselect/screens/TShareDriveAssignBox.h"
#include "dataselect/screens/TWhichDataSetBox.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

#include <cstdlib>
#include <iostream>

namespace fs = std::filesystem;

namespace {

using dstest::SavePicture;

// Makes one share area: books under company and code A01, an information file with the given share
// status and cloud flag, then a SIWAKE count of 1250 added to the same qhacc.ini.
void DataArea(const fs::path& area, const std::string& company, int shareStatus, int cloud = 0)
{
    dstest::DataSentakuWorld::PutCompanyData(area.string(), {company, "A01", 1, 3});
    dstest::WriteAreaInformation(area, {company, "A01", "2024/04/01", shareStatus, cloud});
    IniFile((area / "qhacc.ini").string()).WriteInteger("DATAINFO", "SIWAKE", 1250);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // out is a stem, not a file name: each picture is saved as out plus its own suffix, such as
    // "-server.png".
    const std::string out = argc > 1 ? argv[1] : "shared_data_demo";
    // Failures are gathered with OR, so one picture that cannot be written leaves status at 1 for
    // good.
    int status = 0;
    try {
        dbtest::TestFirebird& firebird = dbtest::TestFirebird::Get();
        const fs::path folder = firebird.NewWorkFolder("shared-demo");
        fs::create_directories(folder / "registry");
        ::setenv("LEDRIX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
        {
            Registry reg(RootKey::HKEY_CURRENT_USER);
            // Drive Z maps to folder/share, so the areas made below appear as
            // Z:/ledrixzaimu/sv0001 to sv0005.
            reg.OpenKey("\\Network\\Z", true);
            reg.WriteString("RemotePath", (folder / "share").string());
        }
        DataArea(folder / "share" / "ledrixzaimu" / "sv0001", "株式会社青葉商事", 1);
        // sv0002 gets share status 2 where the others get 1; sv0003 below is the one with the
        // cloud flag.
        DataArea(folder / "share" / "ledrixzaimu" / "sv0002", "有限会社みどり工房", 2);
        DataArea(folder / "share" / "ledrixzaimu" / "sv0003", "合同会社ひかり", 1, 1);
        DataArea(folder / "share" / "ledrixzaimu" / "sv0004", "株式会社こわれ", 1);
        // STATUS 10 replaces the 1 that WriteAreaInformation had just written into sv0004's file.
        IniFile((folder / "share" / "ledrixzaimu" / "sv0004" / "qhacc.ini").string())
            .WriteInteger("DATASTS", "STATUS", 10);
        // Books copied onto the share without their information file.
        dstest::DataSentakuWorld::PutCompanyData((folder / "share" / "ledrixzaimu" / "sv0005").string(),
                                                 {"株式会社もちこみ", "A05", 1, 3});
        dstest::DataSentakuWorld world(folder);
        InstallDataModuleServices(*DM);
        world.AddRow({1, "A0101", "株式会社青葉商事", 1, 15});
        // The second row has an empty code and name, the blank row of the data list.
        world.AddRow({2, "", "", 0, 0, 0, 0, 1, false});
        {
            TServerSentakuBox box;
            box.DriveLetter = "Z";
            box.SetServerSentakuMode(1);
            box.show();
            box.PerfectGrid1->setFocus();
            // The cursor goes to grid row 1, column 3, and the keys are updated for that row
            // before the picture is taken.
            box.PerfectGrid1->MoveCursor(1, 3);
            box.UpdateFunctionKeys();
            status |= SavePicture(box, out + "-server.png") ? 0 : 1;
            TShareDriveAssignBox assign(&box);
            assign.edtFolder->setText(QStringLiteral("/srv/share"));
            assign.show();
            status |= SavePicture(assign, out + "-assign.png") ? 0 : 1;
            TDataSyosaiInfoBox details;
            details.ServerMode = 1;
            // The details dialog shows the first area of the screen's list, under the path and
            // name that area's record holds.
            details.Row = box.List().Areas().front().Data;
            details.DataPath = details.Row.PASNAME;
            details.DisplayName = details.Row.ENTTEXT;
            details.NameEditable = 0;
            details.SetDataSyosaiMode(1);
            details.show();
            status |= SavePicture(details, out + "-details.png") ? 0 : 1;
        }
        {
            TWhichDataSetBox which;
            which.TakenOut = 1;
            which.SetWhichDataSetMode(1);
            which.show();
            status |= SavePicture(which, out + "-which.png") ? 0 : 1;
        }
        {
            TDataSentakuBox box;
            // The form lives on this block's stack, so it is kept rather than freed when it
            // closes.
            box.KeepOnClose = true;
            box.SetParams({"SyoriType=0", "FormStyle=2"});
            box.PrepareSyoriType(true);
            box.show();
            box.PerfectGrid1->setFocus();
            box.PerfectGrid1->MoveCursor(1, 3);
            box.UpdateFunctionKeys();
            status |= SavePicture(box, out + "-dataselect.png") ? 0 : 1;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return status;
}
