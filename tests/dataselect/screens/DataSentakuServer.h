#pragma once
// Client/server mode for the data-selection screen's tests: the world's
// system database moved under a data root on the test's private server,
// with the server's file procedures, and the program connected to it
// through that server.

#include "dataselect/DataPlaces.h"
#include "foundation/FileProcModule.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/DatabaseMasters.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace dstest {

// worldFolder: the folder the DataSentakuWorld was made in; root: the data
// root on the server (made here), its "work" folder the server's
// temporary folder.
inline void MoveWorldOntoServer(const std::filesystem::path& worldFolder, const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    // The company master is built while the program is still in
    // stand-alone mode: the builder runs the updates on the local engine.
    dbtest::CompanyMasterFile("");
    dbtest::TestFirebird& firebird = dbtest::TestFirebird::Get();
    DM->IBDatabaseDEF.Detach();
    fs::create_directories(root);
    fs::copy_file(worldFolder / "sys" / "qhaccdef.fdb", root / "qhaccdef.fdb");
    dbtest::InstallFileProcModule(root / "qhaccdef.fdb");
    dbtest::Declare((root / "qhaccdef.fdb").string(), LEDRIX_FILEPROC_SQL);
    firebird.StartServer();
    firebird.SetUpServerLogin();
    SystemDef.SYSDIR = root.string();
    SystemDef.HOSTNAME = "127.0.0.1";
    SystemDef.ServerTempDir = (root / "work").string();
    ConnectionMode = 1;
    if (!DM->fnAccDefConnected("", true))
        throw std::runtime_error("the system database does not open through the server");
}

// Names a data place as its dialog does, which fills the place's list
// (DATALIST_EX) with blank rows under the place's folder.
inline void NameDataPlace(int place, const std::string& name)
{
    TDataPlaceStore store(DM->IBDatabaseDEF);
    if (!store.LoadPlaces(false))
        throw std::runtime_error("the data places do not load");
    TDataPlaceRec& rec = store.List.at(static_cast<std::size_t>(store.IndexOfDataPlaceRec(place)));
    rec.NAME = name;
    rec.State = TDataPlaceStore::StateNamed;
    store.SaveChanges();
}

}  // namespace dstest
