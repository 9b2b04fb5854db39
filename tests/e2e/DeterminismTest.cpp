#include <gtest/gtest.h>

#include <sched.h>

#include <ostream>
#include <string>
#include <vector>

#include "GameRun.h"

namespace {

// The recorded playthrough's state at a few frames is committed beside its script
// (tools/steer/checkpoints.sh writes it). The same script must give the same state, to the last
// bit, on every machine and however the machine runs it: replays and bug reports rest on that.
struct Variation {
    const char* name;
    std::string wrapper;
};

void PrintTo(const Variation& variation, std::ostream* out) { *out << variation.name; }

// The first processor this process may run on: a machine's first one may be someone else's.
std::string FirstProcessor() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set)) return std::to_string(cpu);
        }
    }
    return "0";
}

const Variation kVariations[] = {
    {"AsItIs", ""},
    // glibc's maths without its FMA and AVX code paths, as on an older processor.
    {"PlainestMaths", "env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX512F,-AVX"},
    {"OneProcessor", "taskset -c " + FirstProcessor()},
};

class Determinism : public ::testing::TestWithParam<Variation> {};

TEST_P(Determinism, ThePlaythroughComesToTheCommittedStates) {
    const std::string source = DRIZZLE_SOURCE_DIR;
    const std::vector<std::string> committed = e2e::ReadLines(source + "/tests/e2e/playthrough.states");
    ASSERT_GE(committed.size(), 10u) << "run tools/steer/checkpoints.sh";
    std::string dir = e2e::ScratchDir(std::string("Determinism") + GetParam().name);
    std::vector<int> frames;
    std::vector<std::string> args = {"--headless", "--no-pace", "--seed", "5", "--script",
                                     source + "/tests/e2e/playthrough.txt"};
    for (const std::string& line : committed) {
        frames.push_back(static_cast<int>(e2e::JsonNumber(line, "frame")));
        args.push_back("--state");
        args.push_back(std::to_string(frames.back()) + ":" + e2e::StatePath(dir, frames.back()));
    }
    args.push_back("--frames");
    args.push_back(std::to_string(frames.back()));
    std::string log;
    ASSERT_EQ(e2e::RunGame(args, &log, GetParam().wrapper), 0) << log;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string here = e2e::ReadText(e2e::StatePath(dir, frames[i]));
        if (!here.empty() && here.back() == '\n') here.pop_back();
        if (here == committed[i]) continue;
        std::string field = e2e::FirstJsonDifference(committed[i], here, {"digest"});
        ADD_FAILURE() << "the run parts from the committed one by frame " << frames[i]
                      << (i > 0 ? " (it agreed at " + std::to_string(frames[i - 1]) + ")" : std::string())
                      << "; the first field that differs there, committed / here: "
                      << (field.empty() ? "none but the digest (an effect, the camera or the random numbers)" : field);
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, Determinism, ::testing::ValuesIn(kVariations),
                         [](const ::testing::TestParamInfo<Variation>& info) { return info.param.name; });

}  // namespace
