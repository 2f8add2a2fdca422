// The transfer benchmark.
//
//   comm_transfer_bench            the large company of the build folder
//   comm_transfer_bench DB         a company database of your own
//
// It sends the company's data the way a relay send does - backup, LZH
// archive, cipher, FTP upload to a local FTP server - and receives it back
// - FTP download, cipher, archive, restore - through the program's own
// transfer road, then carries the same bytes with the separate tools a
// person would use: gbak, gzip, openssl enc and curl. It prints the times
// of both (wall clock), their ratio, the time of each step of the road, the
// sizes of the files, and the memory peak of the process (which holds the
// embedded database engine) after each road. The goal: the road within 1.5 times the tools, with a
// memory peak under 100 MB whatever the file size.

#include "GeneratedCompany.h"

#include "comm/support/CommServers.h"
#include "comm/transfer/TransferRoad.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/ServiceManager.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

const std::string kId = "BENCH0000001";
const std::string kFtpPassword = "ftp-secret";
const std::string kPassword = "pw12AB";

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void Shell(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

void Gbak(const std::vector<std::string>& args)
{
    const dbtest::ToolRun run = dbtest::TestFirebird::Get().Tool(args, true);
    if (!run.status.Succeeded())
        throw std::runtime_error("gbak failed:\n" + run.output);
}

// The seconds of each step of a road, taken from its progress lines: a
// line's step ends when the road marks it done, the last one when the road
// returns.
class StepClock final {
public:
    void Start()
    {
        marks_.clear();
        last_ = std::chrono::steady_clock::now();
    }
    void Done()
    {
        const auto now = std::chrono::steady_clock::now();
        marks_.push_back(std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }
    std::string Text(const std::vector<const char*>& names)
    {
        std::string text;
        for (std::size_t i = 0; i < marks_.size() && i < names.size(); ++i) {
            char part[64];
            std::snprintf(part, sizeof part, "%s%s %.1f s", i ? ", " : "", names[i], marks_[i]);
            text += part;
        }
        return text;
    }

private:
    std::vector<double> marks_;
    std::chrono::steady_clock::time_point last_;
};

double MegabytesOf(const fs::path& file)
{
    return static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const fs::path company = argc > 1 ? fs::path(argv[1]) : GeneratedCompany();
        const fs::path work = dbtest::TestFirebird::Get().NewWorkFolder("comm-transfer-bench");
        CommServers servers(std::map<std::string, std::string>{{kId, kFtpPassword}});
        const db::ServiceManager services("", dbtest::User, dbtest::Password);

        comm::TRoadRequest request;
        request.Family = comm::TRoadFamily::Relay;
        request.WorkFolder = (work / "temp").string();
        fs::create_directories(request.WorkFolder);
        request.Names = comm::RelayTransferNames("qhacc.fbk");
        request.FolderNumber = 1;
        request.Password = kPassword;
        request.Ftp = {servers.FtpHost(), kId, kFtpPassword, 600};

        double backupMb = 0;
        comm::TRoadHooks hooks;
        hooks.BackupDataForSend = [&](const std::string& path) {
            services.Backup(company.string(), path);
            backupMb = MegabytesOf(path);
            return true;
        };
        StepClock steps;
        hooks.Progress = [&](int, comm::TProgressStep step) {
            if (step == comm::TProgressStep::Done)
                steps.Done();
        };
        hooks.Complete = [&] {
            steps.Done();
            return true;
        };
        const fs::path restored = work / "restored.fdb";
        hooks.RestoreReceivedData = [&](const std::string& path) {
            db::RestoreOptions options;
            options.verbose = false;
            services.Restore(path, restored.string(), options);
            return true;
        };
        const fs::path uploaded = fs::path(servers.FtpRoot()) / kId / "01" / request.Names.Remote;
        double uploadedMb = 0;
        std::printf("company: %s (%.1f MB)\n", company.c_str(), MegabytesOf(company));
        std::fflush(stdout);
        steps.Start();
        const double roadSend = Seconds([&] {
            if (!comm::RunSendRoad(request, hooks))
                throw std::runtime_error("the send road failed");
        });
        uploadedMb = MegabytesOf(uploaded);
        const long peakAfterSend = PeakMegabytes();
        const std::string sendSteps = steps.Text({"backup", "archive", "cipher", "upload"});
        steps.Start();
        const double roadReceive = Seconds([&] {
            if (!comm::RunReceiveRoad(request, hooks))
                throw std::runtime_error("the receive road failed");
        });
        const long peakAfterReceive = PeakMegabytes();
        const std::string receiveSteps = steps.Text({"download", "decipher", "unpack", "restore"});

        // The same bytes through the separate tools.
        const fs::path tools = work / "tools";
        fs::create_directories(tools);
        const std::string fbk = (tools / "qhacc.fbk").string();
        const std::string gz = fbk + ".gz";
        const std::string enc = gz + ".enc";
        const std::string url = "ftp://" + kId + ":" + kFtpPassword + "@" + servers.FtpHost() + "/02/qhacc.wen";
        const std::string pass = "-pass pass:" + kPassword + " -pbkdf2";
        const double toolSend = Seconds([&] {
            Gbak({"gbak", "-b", "-g", company.string(), fbk});
            Shell("gzip -c '" + fbk + "' > '" + gz + "'");
            Shell("openssl enc -aes-256-cbc -salt " + pass + " -in '" + gz + "' -out '" + enc + "'");
            Shell("curl -s -S --ftp-pasv -T '" + enc + "' '" + url + "'");
        });
        fs::remove(fbk);
        fs::remove(gz);
        fs::remove(enc);
        const double toolReceive = Seconds([&] {
            Shell("curl -s -S --ftp-pasv -o '" + enc + "' '" + url + "'");
            Shell("openssl enc -d -aes-256-cbc " + pass + " -in '" + enc + "' -out '" + gz + "'");
            Shell("gzip -d -c '" + gz + "' > '" + fbk + "'");
            Gbak({"gbak", "-c", "-rep", fbk, (tools / "restored.fdb").string()});
        });

        std::printf("backup %.1f MB, transfer file %.1f MB\n", backupMb, uploadedMb);
        std::printf("send:    road %.1f s, tools %.1f s, ratio %.2f\n", roadSend, toolSend, roadSend / toolSend);
        std::printf("receive: road %.1f s, tools %.1f s, ratio %.2f\n", roadReceive, toolReceive,
                    roadReceive / toolReceive);
        std::printf("road steps, send: %s\n", sendSteps.c_str());
        std::printf("road steps, receive: %s\n", receiveSteps.c_str());
        std::printf("memory peak: %ld MB after the send, %ld MB after the receive\n", peakAfterSend, peakAfterReceive);
        fs::remove_all(work);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
