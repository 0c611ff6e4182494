// The memory budget read from the cgroup limits and the machine's available memory.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "io/memory_budget.h"
#include "support/fake_system.h"

namespace {

constexpr uint64_t GIB = uint64_t(1) << 30;
// 8388608 kB of 1024 bytes each is 8 GiB; MemTotal and MemFree hold other amounts, so a reader
// taking the wrong line fails the test.
const std::string MEMINFO_8G = "MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    8388608 kB\n";
// 2^63 - 4096, the largest signed 64-bit value rounded down to a 4096-byte page: what cgroup v1
// reports when no limit is set.
const std::string V1_NONE = "9223372036854771712\n";

}  // namespace

// Each case lists the files written and the budget they must give. In the case of a cgroup above,
// a/b says max but its parent a says 536870912, so the parent's 512 MiB beats the 8 GiB available.
// 68719476736 is 64 GiB and loses to the same 8 GiB. The garbage case demands that text which is
// not wholly a number is ignored: read up to its first letter, 12abc would give a budget of 12
// bytes.
TEST(MemoryBudget, TheLeastOfTheCgroupLimitsAndTheAvailableMemory) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        uint64_t budget;
    } cases[] = {
        {"nothing readable", {}, NO_MEMORY_LIMIT},
        {"available memory only", {{"/proc/meminfo", MEMINFO_8G}}, 8 * GIB},
        {"meminfo without MemAvailable", {{"/proc/meminfo", "MemTotal: 100 kB\n"}}, NO_MEMORY_LIMIT},
        {"v2 limit of the root file",
         {{"/proc/self/cgroup", "0::/\n"}, {"/sys/fs/cgroup/memory.max", "1073741824\n"}, {"/proc/meminfo", MEMINFO_8G}},
         GIB},
        {"v2 limit of the process's own cgroup",
         {{"/proc/self/cgroup", "0::/a/b\n"},
          {"/sys/fs/cgroup/a/b/memory.max", "1073741824\n"},
          {"/sys/fs/cgroup/a/memory.max", "max\n"},
          {"/proc/meminfo", MEMINFO_8G}},
         GIB},
        {"v2 limit of a cgroup above",
         {{"/proc/self/cgroup", "0::/a/b\n"},
          {"/sys/fs/cgroup/a/b/memory.max", "max\n"},
          {"/sys/fs/cgroup/a/memory.max", "536870912\n"},
          {"/proc/meminfo", MEMINFO_8G}},
         GIB / 2},
        {"v2 without a limit", {{"/proc/self/cgroup", "0::/a\n"}, {"/sys/fs/cgroup/a/memory.max", "max\n"}, {"/proc/meminfo", MEMINFO_8G}},
         8 * GIB},
        {"a limit above the available memory", {{"/sys/fs/cgroup/memory.max", "68719476736\n"}, {"/proc/meminfo", MEMINFO_8G}},
         8 * GIB},
        {"v1 memory controller in a list",
         {{"/proc/self/cgroup", "5:cpu,memory:/job\n0::/\n"},
          {"/sys/fs/cgroup/memory/job/memory.limit_in_bytes", "2147483648\n"},
          {"/sys/fs/cgroup/memory/memory.limit_in_bytes", V1_NONE},
          {"/proc/meminfo", MEMINFO_8G}},
         2 * GIB},
        {"v1 without a limit",
         {{"/proc/self/cgroup", "4:memory:/job\n"},
          {"/sys/fs/cgroup/memory/job/memory.limit_in_bytes", V1_NONE},
          {"/proc/meminfo", MEMINFO_8G}},
         8 * GIB},
        {"garbage in the limit files",
         {{"/proc/self/cgroup", "0::/a\n4:memory:/a\n"},
          {"/sys/fs/cgroup/a/memory.max", "-5\n"},
          {"/sys/fs/cgroup/memory/a/memory.limit_in_bytes", "12abc\n"},
          {"/proc/meminfo", MEMINFO_8G}},
         8 * GIB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that no case counts on files written for another.
        // memoryBudget takes no arguments, so the files must reach it through this object.
        FakeSystem system;
        for (const auto& [path, text] : c.files) system.write(path, text);
        EXPECT_EQ(memoryBudget(), c.budget);
    }
}
