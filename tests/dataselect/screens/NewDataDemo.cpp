// Making new data in an empty place, saved as PNGs: the question when an
// empty folder is chosen in stand-alone mode, and, in client/server mode
// (the list on the test's private server), the screen while the
// basic-settings program runs (the row locked for this operator) and after
// it made the data. The test's launcher stands in for that program.
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/DataSentakuServer.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/DemoPictures.h"
#include "dataselect/screens/ShownScreen.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "foundation/hooks/HostHooks.h"
#include "support/SystemDbStatements.h"

#include <QApplication>
#include <QTest>

#include <iostream>

namespace {

using dstest::SaveNextBox;
using dstest::SavePicture;

void Press(TDataSentakuBox& box, int rec, Qt::Key key)
{
    box.activateWindow();
    if (!QTest::qWaitForWindowActive(&box))
        std::cerr << "the screen did not become active\n";
    box.PerfectGrid1->MoveCursor(dstest::GridRowOf(box, rec), 0);
    box.PerfectGrid1->setFocus();
    QTest::keyClick(box.PerfectGrid1, key);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::string out = argc > 1 ? argv[1] : "new_data_demo.png";
    const std::string stem = out.substr(0, out.rfind('.'));
    return dstest::RunDemo([&](dbtest::TestFirebird& firebird) {
        int status = 0;
        const std::filesystem::path folder = firebird.NewWorkFolder("new-data-demo");
        dstest::DataSentakuWorld world(folder);
        InstallScreenMessagePresenter();
        world.AddRow({1, "A0101", "株式会社青葉商事"});
        world.AddRow({2, "", "", 0, 0, 0, 0, 1, false});
        dstest::DataSentakuWorld::PutCompanyData(world.Folder(1), {"株式会社青葉商事", "A0101", 1, 5, 0});
        // The program is not there: the place stays empty.
        ProcessLauncherHook = [](const std::string&, std::int32_t, const std::string&) { return -1; };
        {
            auto box = dstest::ShownScreen({"SyoriType=0"});
            bool saved = false;
            SaveNextBox(stem + "_question.png", saved);
            Press(*box, 2, Qt::Key_F12);
            if (!saved)
                status = 1;
        }

        const std::filesystem::path root = folder / "srv" / "data";
        dstest::MoveWorldOntoServer(folder, root);
        dbtest::ExecOnSystemDb("UPDATE OR INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT) VALUES(1,10000,'" +
                               (root / "0001").string() + "','株式会社青葉商事') MATCHING (REC)");
        dbtest::ExecOnSystemDb("UPDATE OR INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT) VALUES(2,10000,'" +
                               (root / "0002").string() + "','') MATCHING (REC)");
        dstest::DataSentakuWorld::PutCompanyData((root / "0001").string(), {"株式会社青葉商事", "A0101", 1, 5, 0});
        auto box = dstest::ShownScreen({"SyoriType=0"});
        TDataSentakuBox* shown = box.get();
        ProcessLauncherHook = [&, shown](const std::string&, std::int32_t, const std::string&) {
            if (!SavePicture(*shown, stem + "_running.png"))
                status = 1;
            dstest::DataSentakuWorld::PutCompanyData((root / "0002").string(), {"株式会社新緑", "N0201", 1, 3, 0});
            dbtest::ExecOnSystemDb("UPDATE DATALIST SET ENTTEXT='新緑の本店',SHOUGOU='株式会社新緑' WHERE REC=2");
            return 1;
        };
        Press(*box, 2, Qt::Key_F3);
        ProcessLauncherHook = nullptr;
        if (!SavePicture(*box, out))
            status = 1;
        return status;
    });
}
