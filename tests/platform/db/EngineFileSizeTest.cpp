// The file-size limit the engine is checked against is the soft one, which
// the kernel enforces: a soft limit below the engine's need refuses it
// whatever the hard limit allows. The test lowers its own soft limit for the
// check alone and never touches the hard one.

#include "platform/db/EngineFileSize.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <optional>

namespace {

// The process's soft file-size limit set for the object's life.
class SoftFileSizeLimit final {
public:
    explicit SoftFileSizeLimit(rlim_t soft)
    {
        EXPECT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &saved_));
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        EXPECT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &lowered));
    }
    ~SoftFileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }
    SoftFileSizeLimit(const SoftFileSizeLimit&) = delete;
    SoftFileSizeLimit& operator=(const SoftFileSizeLimit&) = delete;

private:
    rlimit saved_{};
};

TEST(EngineFileSizeTest, TheSoftLimitDecides)
{
    rlimit now{};
    ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &now));
    ASSERT_TRUE(now.rlim_max == RLIM_INFINITY || now.rlim_max >= db::EngineFileSizeNeed)
        << "the test's own hard limit leaves the engine no room";
    struct Case {
        const char* name;
        rlim_t soft;
        bool refused;
    };
    for (const Case& c :
         {Case{"a megabyte", rlim_t{1} << 20, true}, Case{"a byte short", db::EngineFileSizeNeed - 1, true},
          Case{"what the engine needs", db::EngineFileSizeNeed, false}}) {
        SCOPED_TRACE(c.name);
        std::optional<std::uint64_t> refusedAt;
        {
            const SoftFileSizeLimit limit(c.soft);
            try {
                db::CheckEngineFileSizeLimit();
            } catch (const db::FileSizeLimitError& error) {
                refusedAt = error.Limit();
            }
        }
        EXPECT_EQ(c.refused ? std::optional<std::uint64_t>(c.soft) : std::nullopt, refusedAt);
    }
}

}  // namespace
