// The data-selection screen of the client/server mode saved as PNGs: the
// list of a named data place with one data set locked, and the places
// dialog over it. The list is read through the local engine; the pictures
// need no server.
#include "dataselect/screens/DataSentakuWorld.h"
#include "controls/widgets/TPerfectGrid.h"
#include "dataselect/DataPlaces.h"
#include "dataselect/screens/TDataPlaceBox.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>

#include <iostream>

namespace {

// Processes pending events first so the widget is laid out and painted before it is grabbed, then
// prints the file name, with "cannot write " in front when the save fails.
bool Save(QWidget& widget, const std::string& file)
{
    QApplication::processEvents();
    const bool saved = widget.grab().save(QString::fromStdString(file));
    std::cout << (saved ? "" : "cannot write ") << file << "\n";
    return saved;
}

// Runs one statement in its own committed transaction on the system database; the statements below
// are built by concatenation, so the names they carry must hold no quote.
void Exec(const std::string& sql)
{
    db::Transaction tr(DM->IBDatabaseDEF);
    tr.Start();
    db::Query(DM->IBDatabaseDEF, tr, sql).ExecSQL();
    tr.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The dialog's picture takes the same name before its last dot: "list.png" gives
    // "list_dialog.png", and "list" gives "list_dialog.png".
    const std::string out = argc > 1 ? argv[1] : "dataselect_places_demo.png";
    int status = 0;
    try {
        dbtest::TestFirebird& firebird = dbtest::TestFirebird::Get();
        {
            // The inner block ends the world, which drops the data module and restores the
            // globals, before the engine is torn down.
            dstest::DataSentakuWorld world(firebird.NewWorkFolder("places"));
            // Set after the world has connected through the local engine, so that connection keeps
            // serving the list while the globals describe client/server mode.
            SystemDef.SYSDIR = "/srv/ledrixzaimu/data";
            ConnectionMode = 1;
            Exec("DELETE FROM DATAPLACEMAN");
            TDataPlaceStore places(DM->IBDatabaseDEF);
            places.LoadPlaces(false);
            const std::pair<int, const char*> named[] = {{3, "大阪支店"}, {7, "決算済み（令和5年度）"}};
            for (const auto& [rec, name] : named) {
                // A negative index becomes huge in the cast, so at() throws and the catch below
                // ends the run with 1.
                TDataPlaceRec& place = places.List.at(static_cast<std::size_t>(places.IndexOfDataPlaceRec(rec)));
                place.NAME = name;
                place.State = TDataPlaceStore::StateNamed;
            }
            places.SaveChanges();
            const char* names[] = {"株式会社青葉商事", "有限会社みどり工房", "医療法人社団さくら会", "合同会社ひかり"};
            // Fills the blank rows of place 3 with four companies; only row 2 gets DATALOCK=1.
            for (int rec = 1; rec <= 4; ++rec)
                Exec("UPDATE DATALIST_EX SET ENTTEXT='" + std::string(names[rec - 1]) + "',SHOUGOU='" + names[rec - 1] +
                     "',DATATYPE=1,NENDO=3,KISHU='2024/04/01',KIMATU='2025/03/31',VER_MAJOR=15,VER_TEXT='15版',"
                     "DATACODE='B0" +
                     std::to_string(rec) + "',DATALOCK=" + (rec == 2 ? "1" : "0") +
                     " WHERE DATAPLACEREC=3 AND REC=" + std::to_string(rec));
            // Makes place 3, whose rows were just filled, the one the screen lists.
            SystemDef.DataPlaceNo = 3;

            TDataSentakuBox box;
            box.KeepOnClose = true;
            box.SetParams({"SyoriType=0", "FormStyle=2"});
            box.PrepareSyoriType(true);
            box.show();
            box.PerfectGrid1->setFocus();
            box.PerfectGrid1->MoveCursor(1, 0);
            if (!Save(box, out))
                status = 1;

            box.DataPlaceBox->SetDataPlaceMode(1);
            box.DataPlaceBox->show();
            box.DataPlaceBox->PerfectGrid1->setFocus();
            if (!Save(*box.DataPlaceBox, out.substr(0, out.rfind('.')) + "_dialog.png"))
                status = 1;
        }
        firebird.TearDown();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return status;
}
