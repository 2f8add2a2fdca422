/*
 * A small FTP client over one libcurl easy handle. Each call resets the handle, applies the
 * options shared from the login, adds its own options and performs one request. Failures throw
 * FtpError with libcurl's error-buffer text, or the code's description when that buffer is empty;
 * Size instead returns -1. Put streams a local file up, and Get writes into a PendingFile that is
 * committed only after the transfer succeeds. Rename and Delete send raw commands after a
 * body-less request to the folder.
 */
#include "comm/transfer/FtpClient.h"

#include "comm/archive/PendingFile.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

namespace comm {
namespace {

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Accepts and drops every byte, so listings and replies from Connect, ChangeFolder and Commands
// are not written to stdout, libcurl's default; returning size * count tells libcurl all of it was
// taken.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* stream)
{
    // A count short of what libcurl passed makes the transfer fail with a write error.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(stream));
}

std::size_t ReadFromFile(char* data, std::size_t size, std::size_t count, void* stream)
{
    // Returning 0 at the end of the file ends the upload.
    return std::fread(data, size, count, static_cast<std::FILE*>(stream));
}

// The least speed, in bytes a second, that counts as progress: a transfer
// that stays below it for the time-out ends. A floor of one byte a second
// let a server that hands out a few bytes a second hold the transfer (and
// the screen that waits for it) for ever; every real line moves far more.
constexpr long kLowSpeedFloor = 1024;

void GlobalInit()
{
    static std::once_flag once;
    // call_once makes curl_global_init run once per process, even when clients are built on
    // several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct FtpClient::State {
    TFtpLogin login;
    CURL* curl = nullptr;
    // The buffer lives in State beside the handle, so it outlasts every request that writes into
    // it.
    char error[CURL_ERROR_SIZE] = {};

    ~State()
    {
        if (curl != nullptr)
            curl_easy_cleanup(curl);
    }

    std::string Url(const std::string& path) const
    {
        return "ftp://" + login.Host + (path.empty() || path.front() != '/' ? "/" : "") + path;
    }

    // Sets the options every call shares, then the call's own.
    void Reset(const std::string& path)
    {
        // Drops the previous call's options (UPLOAD, NOBODY, the command list) while the handle
        // keeps its open connection.
        curl_easy_reset(curl);
        // libcurl copies string options, so the temporary URL may end after this call.
        curl_easy_setopt(curl, CURLOPT_URL, Url(path).c_str());
        curl_easy_setopt(curl, CURLOPT_USERNAME, login.User.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, login.Password.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
        // Time-outs then work without signals, which matters when the client runs off the main
        // thread.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(login.TimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(login.TimeoutSeconds));
        // A transfer that stays below kLowSpeedFloor bytes a second for TimeoutSeconds ends with
        // an error.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedFloor);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(login.TimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, 0L);  // passive only
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);  // binary
        // One CWD to the whole directory, then the command on the file name alone.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        // Cleared so that Require never reports a message left over from an earlier call.
        error[0] = '\0';
    }

    CURLcode Perform() { return curl_easy_perform(curl); }

    void Require(CURLcode code, const std::string& what)
    {
        if (code != CURLE_OK)
            throw FtpError(what + ": " + (error[0] != '\0' ? std::string(error) : curl_easy_strerror(code)));
    }

    void Commands(const std::string& folder, std::initializer_list<std::string> commands, const std::string& what)
    {
        // The trailing slash makes the URL a directory, so the body-less request only changes into
        // the folder; the raw commands then run after it.
        Reset(folder.empty() || folder.back() == '/' ? folder : folder + "/");
        Slist list;
        for (const std::string& c : commands)
            list.reset(curl_slist_append(list.release(), c.c_str()));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, list.get());
        Require(Perform(), what);
    }
};

FtpClient::FtpClient(TFtpLogin login) : s_(std::make_unique<State>())
{
    GlobalInit();
    s_->login = std::move(login);
    s_->curl = curl_easy_init();
    if (s_->curl == nullptr)
        throw FtpError("cannot start the FTP client");
}

FtpClient::~FtpClient() = default;

void FtpClient::Connect()
{
    s_->Reset("/");
    // The login is proven by a name listing of the root, which Discard drops.
    curl_easy_setopt(s_->curl, CURLOPT_DIRLISTONLY, 1L);
    s_->Require(s_->Perform(), "cannot log in to " + s_->login.Host);
}

void FtpClient::ChangeFolder(const std::string& folder)
{
    // Only checks that the folder can be reached; later calls build their URLs from their own
    // paths.
    s_->Reset(folder + "/");
    curl_easy_setopt(s_->curl, CURLOPT_NOBODY, 1L);
    s_->Require(s_->Perform(), "no folder " + folder);
}

std::int64_t FtpClient::Size(const std::string& remotePath)
{
    s_->Reset(remotePath);
    curl_easy_setopt(s_->curl, CURLOPT_NOBODY, 1L);
    // Any failure, or a size the server does not report, gives -1 rather than an exception.
    if (s_->Perform() != CURLE_OK)
        return -1;
    curl_off_t length = -1;
    if (curl_easy_getinfo(s_->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return static_cast<std::int64_t>(length);
}

void FtpClient::Rename(const std::string& folder, const std::string& from, const std::string& to)
{
    s_->Commands(folder, {"RNFR " + from, "RNTO " + to}, "cannot rename " + from);
}

void FtpClient::Delete(const std::string& folder, const std::string& name)
{
    s_->Commands(folder, {"DELE " + name}, "cannot delete " + name);
}

void FtpClient::Put(const std::string& localPath, const std::string& remotePath)
{
    std::unique_ptr<std::FILE, FileClose> in(std::fopen(localPath.c_str(), "rb"));
    if (!in)
        throw FtpError("cannot open " + localPath);
    // Seeking to the end gives the size libcurl is told before the upload starts.
    std::fseek(in.get(), 0, SEEK_END);
    const auto size = static_cast<curl_off_t>(::ftello(in.get()));
    std::fseek(in.get(), 0, SEEK_SET);
    s_->Reset(remotePath);
    curl_easy_setopt(s_->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(s_->curl, CURLOPT_READFUNCTION, ReadFromFile);
    curl_easy_setopt(s_->curl, CURLOPT_READDATA, in.get());
    curl_easy_setopt(s_->curl, CURLOPT_INFILESIZE_LARGE, size);
    s_->Require(s_->Perform(), "cannot put " + remotePath);
}

void FtpClient::Get(const std::string& remotePath, const std::string& localPath)
{
    // Commit is reached only after a successful transfer; an FtpError from Require skips it.
    PendingFile out(localPath);
    s_->Reset(remotePath);
    curl_easy_setopt(s_->curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(s_->curl, CURLOPT_WRITEDATA, out.Stream());
    s_->Require(s_->Perform(), "cannot get " + remotePath);
    out.Commit();
}

}  // namespace comm
