#include "dataselect/flows/DataCopySource.h"

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSetBackupSteps.h"
#include "foundation/companydata/DataInfomation.h"
#include "foundation/text/StringUtils.h"
#include "platform/DataFileLock.h"

std::string CopyNameOf(const std::string& name)
{
    return TrimZen(FixLenStrL(name + "～コピー", 40));
}

void EndCopyMode(TDataSentakuContext& context)
{
    TDataCopySource& copy = context.Copy;
    const std::string folder = copy.Folder;
    copy = TDataCopySource{};
    // A source another program opened since (a paste refused for it)
    // carries that program's mark now, which stays.
    if (!folder.empty() &&
        platform::DataFileLock::Test(DataDbFileOfFolder(folder)) != platform::DataFileHolder::AnotherProcess)
        TFolderFreedAtEnd(context.DataInfomation(), folder);
}
