/*
 * Holds references to what the screen supplies and makes the per-data information object on first
 * use, setting its connection mode from the program's facts on every call, so a changed mode is
 * picked up.
 */
#include "dataselect/flows/DataSentakuContext.h"

#include "foundation/companydata/DataInfomation.h"

TDataSentakuContext::TDataSentakuContext(const TDataSentakuRequest& request, TChosenDataPath& chosen,
                                         TDataSentakuList& list, IDataSentakuRows& rows, IDataSentakuScreen& screen,
                                         IDataSentakuProgram& program)
    : Request(request), Chosen(chosen), List(list), Rows(rows), Screen(screen), Program(program)
{}

TDataSentakuContext::~TDataSentakuContext() = default;

TDataInfomation& TDataSentakuContext::DataInfomation()
{
    if (!dataInfomation_)
        dataInfomation_ = std::make_unique<TDataInfomation>();
    dataInfomation_->ConnectionMode = db::ModeNumber(Program.Facts().Mode);
    return *dataInfomation_;
}
