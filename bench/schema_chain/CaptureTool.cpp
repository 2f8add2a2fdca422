// schema_chain's stand-in for isql-fb: keeps a copy of the script it is
// given, runs the real tool with the same arguments and notes when the real
// tool started and ended. Cheap on purpose (no shell, no helper programs), so
// that what the bench reports as the program's own time is not the stand-in.
//
// The real tool and the capture folder come from the environment:
//   SCHEMA_CHAIN_REAL_TOOL  path of the real isql-fb
//   SCHEMA_CHAIN_CAPTURE    folder of the numbered scripts; the times go to
//                           <folder>.times, one "<start> <end>" line a run
//                           (seconds on the steady clock).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const char* realTool = std::getenv("SCHEMA_CHAIN_REAL_TOOL");
    const char* capture = std::getenv("SCHEMA_CHAIN_CAPTURE");
    if (realTool == nullptr || capture == nullptr) {
        std::fprintf(stderr, "schema_chain tool: SCHEMA_CHAIN_REAL_TOOL and SCHEMA_CHAIN_CAPTURE must be set\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-i") == 0) {
            std::size_t n = 0;
            for ([[maybe_unused]] const auto& entry : fs::directory_iterator(capture))
                ++n;
            char name[32];
            std::snprintf(name, sizeof name, "%04zu.sql", n);
            std::error_code ec;
            fs::copy_file(argv[i + 1], fs::path(capture) / name, ec);
        }
    std::vector<char*> args(argv, argv + argc);
    args[0] = const_cast<char*>(realTool);
    args.push_back(nullptr);
    const double start = Now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(realTool, args.data());
        ::_exit(127);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0) {
    }
    const double end = Now();
    std::ofstream(std::string(capture) + ".times", std::ios::app) << std::fixed << start << ' ' << end << '\n';
    if (child < 0)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
