#include "dataselect/flows/DataSentakuContext.h"

#include "foundation/companydata/DataInfomation.h"
#include "foundation/program/ProgramGlobals.h"

TDataSentakuContext::TDataSentakuContext(const TDataSentakuRequest& request, TChosenDataPath& chosen,
                                         TDataSentakuList& list, IDataSentakuRows& rows, IDataSentakuScreen& screen)
    : Request(request), Chosen(chosen), List(list), Rows(rows), Screen(screen)
{}

TDataSentakuContext::~TDataSentakuContext() = default;

TDataInfomation& TDataSentakuContext::DataInfomation()
{
    if (!dataInfomation_)
        dataInfomation_ = std::make_unique<TDataInfomation>();
    dataInfomation_->ConnectionMode = ConnectionMode;
    return *dataInfomation_;
}

bool IsServerMode()
{
    return ConnectionMode == 1 || ConnectionMode == 2;
}
