// The file-manager database's transfer functions, run by the server on its
// own file system: SP_FILETOBLOB (a server file's bytes as a blob) and
// SP_BLOBTOFILE (a blob written to a server file, answering 1). They carry
// backup files between a client and the server's temporary folder.
//
// Like the file procedures, they reach only the data root (DataRoot.h): a
// client may neither read nor write any other file of the server. Unlike
// them they raise an error with the reason, so that the client's transfer
// reports what went wrong instead of carrying an empty file.

#include "DataRoot.h"
#include "EntryOperations.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fileproc::Raise;

constexpr unsigned PathBytes = 4 * 1024;
constexpr unsigned UTF8 = 4;
constexpr std::size_t SegmentBytes = 32 * 1024;

template <typename VarChar>
std::string Text(const VarChar& value, bool isNull)
{
    return isNull ? std::string() : std::string(value.str, value.length);
}

// Releases an interface of the engine when the scope ends.
template <typename Interface>
struct Released {
    Interface* object;
    ~Released()
    {
        if (object)
            object->release();
    }
};

}  // namespace

FB_UDR_BEGIN_FUNCTION(filetoblob)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(PathBytes, UTF8), filename));
FB_UDR_MESSAGE(OutMessage, (FB_BLOB, content));

FB_UDR_EXECUTE_FUNCTION
{
    const std::string name = Text(in->filename, in->filenameNull);
    const auto file = fileproc::RootOf(status, context).Reach(status, name);
    if (!file)
        Raise(status, "SP_FILETOBLOB: no such file: " + name);
    const platform::UniqueFd input = fileproc::OpenFileForReading(*file);
    if (!input)
        Raise(status, "SP_FILETOBLOB: cannot open " + name + ": " + std::strerror(errno));

    Released<Firebird::IAttachment> attachment{context->getAttachment(status)};
    Released<Firebird::ITransaction> transaction{context->getTransaction(status)};
    Firebird::IBlob* blob = attachment.object->createBlob(status, transaction.object, &out->content, 0, nullptr);
    try {
        std::vector<char> buffer(SegmentBytes);
        for (;;) {
            const ssize_t got = ::read(input.Get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                Raise(status, "SP_FILETOBLOB: cannot read " + name);
            if (got == 0)
                break;
            blob->putSegment(status, static_cast<unsigned>(got), buffer.data());
        }
        blob->close(status);
    } catch (...) {
        blob->cancel(status);
        throw;
    }
    out->contentNull = FB_FALSE;
}

FB_UDR_END_FUNCTION

FB_UDR_BEGIN_FUNCTION(blobtofile)
FB_UDR_MESSAGE(InMessage, (FB_INTL_VARCHAR(PathBytes, UTF8), filename)(FB_BLOB, content));
FB_UDR_MESSAGE(OutMessage, (FB_INTEGER, written));

FB_UDR_EXECUTE_FUNCTION
{
    const std::string name = Text(in->filename, in->filenameNull);
    const fileproc::DataRoot data = fileproc::RootOf(status, context);
    const auto file = data.Reach(status, name);
    if (!file)
        Raise(status, "SP_BLOBTOFILE: the folder of " + name + " does not exist");
    if (data.IsProtected(*file))
        Raise(status, "SP_BLOBTOFILE: refused: a database no routine may change: " + name);
    // Written beside the target and renamed over it, so that a failed
    // transfer never leaves a cut file under the target's name.
    const std::string part = file->name + ".part";
    const int folder = file->folder.Get();
    const auto fail = [&](const std::string& message) {
        ::unlinkat(folder, part.c_str(), 0);
        Raise(status, message);
    };
    {
        const platform::UniqueFd output(
            ::openat(folder, part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!output)
            Raise(status, "SP_BLOBTOFILE: cannot create " + name + ": " + std::strerror(errno));
        if (!in->contentNull) {
            Released<Firebird::IAttachment> attachment{context->getAttachment(status)};
            Released<Firebird::ITransaction> transaction{context->getTransaction(status)};
            Firebird::IBlob* blob = attachment.object->openBlob(status, transaction.object, &in->content, 0, nullptr);
            std::vector<char> buffer(SegmentBytes);
            bool written = true;
            try {
                for (;;) {
                    unsigned got = 0;
                    const int result =
                        blob->getSegment(status, static_cast<unsigned>(buffer.size()), buffer.data(), &got);
                    if (result == Firebird::IStatus::RESULT_NO_DATA)
                        break;
                    written = written && fileproc::WriteAll(output.Get(), buffer.data(), got);
                }
                blob->close(status);
            } catch (...) {
                blob->release();
                ::unlinkat(folder, part.c_str(), 0);
                throw;
            }
            if (!written)
                fail("SP_BLOBTOFILE: cannot write " + name);
        }
    }
    if (::renameat(folder, part.c_str(), folder, file->name.c_str()) != 0)
        fail("SP_BLOBTOFILE: cannot write " + name);
    out->writtenNull = FB_FALSE;
    out->written = 1;
}

FB_UDR_END_FUNCTION
