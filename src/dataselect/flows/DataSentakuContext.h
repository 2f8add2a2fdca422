#pragma once
// What the selection screen's flows share while the screen is open: the
// caller's request, the list and the rows it shows, the screen's services,
// the program around the screen, the data the operator is choosing, and
// what the flows learnt on the way.
// The screen makes one and hands it to every flow it runs; a flow object
// lives for one run (but for the data places, which keep the names they
// offered).

#include "dataselect/flows/CloudShareData.h"
#include "dataselect/flows/DataCopySource.h"
#include "dataselect/flows/DataSentakuFacts.h"
#include "dataselect/flows/DataSentakuList.h"
#include "dataselect/flows/DataSentakuProgram.h"
#include "dataselect/flows/DataSentakuRequest.h"
#include "dataselect/flows/DataSentakuRows.h"
#include "dataselect/flows/DataSentakuScreen.h"
#include "foundation/data/DataInfomationRec.h"
#include "platform/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

class TDataInfomation;

// The data folder being chosen and the path it is registered under.
struct TChosenDataPath {
    std::string Path;
    std::string PasName;
    void Clear()
    {
        Path.clear();
        PasName.clear();
    }
};

// What the last restore's checks learnt of its backup.
struct TRestoreSourceRec {
    std::string SHOUGOU;
    TDateTime KISHU = 0;
    TDateTime KIMATU = 0;
    std::string VERSION;
    std::int32_t GASSAN = 0;
};

class TDataSentakuContext final {
public:
    TDataSentakuContext(const TDataSentakuRequest& request, TChosenDataPath& chosen, TDataSentakuList& list,
                        IDataSentakuRows& rows, IDataSentakuScreen& screen, IDataSentakuProgram& program);
    ~TDataSentakuContext();
    TDataSentakuContext(const TDataSentakuContext&) = delete;
    TDataSentakuContext& operator=(const TDataSentakuContext&) = delete;

    const TDataSentakuRequest& Request;
    TChosenDataPath& Chosen;
    TDataSentakuList& List;
    IDataSentakuRows& Rows;
    IDataSentakuScreen& Screen;
    IDataSentakuProgram& Program;

    // The information of the data folder read last, by a folder check or a
    // row's refresh; a save takes the summary its backup carries from it.
    TDataInfomationRec Info;
    TRestoreSourceRec RestoreSource;
    // Copy mode: the data set the first F2 keeps for the paste.
    TDataCopySource Copy;
    // The screen's data communication for cloud-shared data.
    TCloudShareAccess Cloud;

    // The program's facts now, and whether its data lies on a server.
    TDataSentakuFacts Facts() const { return Program.Facts(); }
    bool ServerMode() const { return Facts().ServerMode(); }
    // The folders and files of the data places in the connection mode of
    // now, and the program's connection to company data.
    std::unique_ptr<IDataServerFiles> ServerFiles() const { return Program.ServerFiles(Facts().Mode); }
    ICompanyDataLink& CompanyData() const { return Program.CompanyData(); }

    // The per-data information object, in the connection mode of now.
    TDataInfomation& DataInfomation();

private:
    std::unique_ptr<TDataInfomation> dataInfomation_;
};
