#include "dataselect/flows/DataCopySource.h"

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/text/StringUtils.h"

std::string CopyNameOf(const std::string& name)
{
    return TrimZen(FixLenStrL(name + "～コピー", 40));
}

void EndCopyMode(TDataSentakuContext& context)
{
    TDataCopySource& copy = context.Copy;
    const std::string folder = copy.Folder;
    copy = TDataCopySource{};
    if (!folder.empty())
        TFolderFreedAtEnd(context.DataInfomation(), folder);
}
