#pragma once
// Why a file could not be written, in the operator's words: what the system
// said about it as one sentence he can act on (make room on the disk, ask
// for the right to the folder, choose another place). The technical text of
// the error stays out of it: the operator can free a disk, not read an
// errno.

#include <string>
#include <system_error>

// One sentence, without a line break; a reason that is not the system's
// gives the plain "ファイルを書き込めませんでした。".
std::string FileWriteReasonText(const std::error_code& reason);
