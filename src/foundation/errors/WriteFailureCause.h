#pragma once
// A refused write in the operator's words. The system names why it would
// not write (a full disk, no right to the folder, a read-only place); that
// cause, not a guess at what else might be wrong, is what the operator can
// act on, so the messages lead with it where it is known.

#include "platform/db/FbError.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>

// The sentence for a system error that has a plain cause ("ディスクの空き
// 容量が足りません。" for ENOSPC and EDQUOT, and the like for EACCES, EPERM,
// ENOENT, ENOTDIR, EROFS, EFBIG, EISDIR, ENAMETOOLONG); nothing for any other
// code.
std::optional<std::string> KnownWriteFailureCause(const std::error_code& cause);

// The message led by the known cause, on a line of its own before it; the
// message as it is when the cause is none the table names (the operator is
// then told no more than before, never a guess).
std::string LedByKnownCause(const std::error_code& cause, const std::string& message);

// One sentence, without a line break, for any reason: the known cause, else
// the plain "ファイルを書き込めませんでした。" (with the system's error number
// where it is the system's). The technical text of the error stays out of
// it: the operator can free a disk, not read an errno.
std::string FileWriteReasonText(const std::error_code& reason);

// The system error behind a failure: a std::system_error's code (file
// system errors among them), an ini file's refusal's cause; empty for any
// other exception.
std::error_code SystemCauseOf(const std::exception& error);

// Whether the engine refused a database because it could open its file for
// reading only ("no permission for read-write access"): a folder or file the
// program may not write, a read-only place. The engine keeps the system's
// reason to itself.
bool IsReadWriteRefusal(const db::FbError& error);

// The sentence for such a refusal of the database file at localFile: the
// system's reason why this program may not write the file now (asked of the
// system, without opening the file), else the plain lack of the right to
// write. An empty localFile (a file on a server, which the server opens with
// rights of its own) gives the lack of the right.
std::string ReadWriteRefusalCause(const std::string& localFile);
