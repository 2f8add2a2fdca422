/*
 * Reports a data-file failure according to its exception type.
 */
#include "comm/datafile/DataFileErrors.h"

#include "foundation/errors/ErrorHandling.h"
#include "platform/db/FbError.h"

void ReportDataFileError(const std::exception& e, const char* location, const char* message)
{
    // A db::FbError goes to HandleIBError with its location; any other exception shows its what()
    // text under the message.
    if (const auto* fb = dynamic_cast<const db::FbError*>(&e))
        HandleIBError(*fb, location, message);
    else
        ShowErrorMessage(message, e.what(), TMsgDlgType::mtError);
}
