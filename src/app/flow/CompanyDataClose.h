#pragma once
// Closing the company database of the data folder (SystemDef.DataDir) when
// it is connected; refreshInfo refreshes the folder's information file. The
// data and share steps close it before every hand-over, since a share
// transfer or another program on the share needs the file free.

void CloseCompanyData(bool refreshInfo);
