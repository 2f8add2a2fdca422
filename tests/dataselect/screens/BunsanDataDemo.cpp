// Adding a distributed child to merged data (F3 "分散追加"), saved as PNGs:
// the question before it, the progress window while the child is made, the
// screen with the new child below its merged data, and the refusal of a
// hundredth child.
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/screens/DataSentakuProgress.h"
#include "dataselect/screens/DataSentakuWorld.h"
#include "dataselect/screens/DemoPictures.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "support/SystemDbStatements.h"

#include <QApplication>
#include <QTest>

#include <iostream>

namespace {

using dstest::SaveNextBox;
using dstest::SavePicture;

// Returns the grid row whose colNo cell shows rec, or 0 when no row does, so a missing rec lands
// on the first row.
int Row(TDataSentakuBox& box, int rec)
{
    for (int r = 0; r < box.PerfectGrid1->Rows(); ++r)
        if (box.PerfectGrid1->CellText(r, TDataSentakuBox::colNo) == QString::number(rec))
            return r;
    return 0;
}

// A box closed just before leaves no window active.
void Activate(TDataSentakuBox& box)
{
    box.activateWindow();
    // A failure is only reported; the demo carries on.
    if (!QTest::qWaitForWindowActive(&box))
        std::cerr << "the screen did not become active\n";
}

void PressF3(TDataSentakuBox& box, int rec)
{
    Activate(box);
    // The cursor goes to rec's row and the grid takes focus, so F3 acts on that row.
    box.PerfectGrid1->MoveCursor(Row(box, rec), 0);
    box.PerfectGrid1->setFocus();
    QTest::keyClick(box.PerfectGrid1, Qt::Key_F3);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The stem drops the extension for the extra picture names. Without a '.', rfind gives npos
    // and the whole name is kept.
    const std::string out = argc > 1 ? argv[1] : "bunsan_demo.png";
    const std::string stem = out.substr(0, out.rfind('.'));
    return dstest::RunDemo([&](dbtest::TestFirebird& firebird) {
        int status = 0;
        dstest::DataSentakuWorld world(firebird.NewWorkFolder("bunsan-demo"));
        InstallScreenMessagePresenter();
        // Only rows 1 and 4 get company data, while rows 4 and 5 are both marked GASSAN=1 below.
        world.AddRow({1, "A0101", "株式会社青葉商事"});
        world.AddRow({4, "G0401", "合算本社"});
        world.AddRow({5, "G0501", "合算上限"});
        dstest::DataSentakuWorld::PutCompanyData(world.Folder(1), {"株式会社青葉商事", "A0101", 1, 5, 0});
        dstest::DataSentakuWorld::PutCompanyData(world.Folder(4), {"合算本社", "G0401", 1, 5, 1});
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC IN (4,5)");
        // Rec 5 gets 99 children in folders "001" to "099"; child 7 gives "1007", whose substr(1)
        // is "007". A further F3 on rec 5 asks for a hundredth child.
        for (int child = 1; child <= 99; ++child)
            dbtest::ExecOnSystemDb(
                "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(5," +
                std::to_string(child) + ",10000,'支店','支店','" + world.Folder(5) + "/" +
                std::to_string(1000 + child).substr(1) + "',0,10)");

        TDataSentakuBox box;
        box.KeepOnClose = true;
        box.SetParams({"SyoriType=0", "FormStyle=2"});
        box.PrepareSyoriType(true);
        box.show();
        {
            // The progress window exists only inside this block and is pictured while it is shown.
            // A missing handle or a failed save sets status 1.
            TDataSentakuProgress step(box, "分散データの追加", "分散データの作成中…", false);
            if (!box.xAnimeProgressDialog1 || !box.xAnimeProgressDialog1->Handle() ||
                !SavePicture(*box.xAnimeProgressDialog1->Handle(), stem + "_progress.png"))
                status = 1;
        }
        bool saved = false;
        // SaveNextBox is set up before F3 so that the question the key raises is saved and saved
        // becomes true.
        SaveNextBox(stem + "_question.png", saved);
        PressF3(box, 4);
        // The new child as the operator sees it, with its keys.
        Activate(box);
        box.PerfectGrid1->setFocus();
        // After the add, the new child is the row just below rec 4's.
        box.PerfectGrid1->MoveCursor(Row(box, 4) + 1, 0);
        if (!saved || !SavePicture(box, out))
            status = 1;
        // saved is cleared and the capture set up again before the second F3, so the refusal is
        // caught on its own.
        saved = false;
        SaveNextBox(stem + "_limit.png", saved);
        PressF3(box, 5);
        if (!saved)
            status = 1;
        // The status is 0 only when every picture was saved.
        return status;
    });
}
