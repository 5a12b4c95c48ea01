// libFuzzer target for everything that reads level bytes: both parser entries,
// the LevelReader building the node tree, and writing the tree back.
// Built and run by run_fuzz.sh.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "LevelRoundTrip.h"

namespace {
FILE* report = nullptr;  // the real standard error, for findings
std::string scratchFile;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The parser and the reader print nothing: what they say comes back as
    // values, which checkLevelBytes compares between the two entries.
    report = stderr;
    const char* dir = getenv("TMPDIR");
    scratchFile = std::string(dir && *dir ? dir : "/tmp") + "/fuzz_level_" +
                  std::to_string(getpid()) + ".xml";
    atexit([] { unlink(scratchFile.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string problem = checkLevelBytes(data, size, scratchFile);
    if (!problem.empty()) {
        fprintf(report, "fuzz_level finding: %s\n", problem.c_str());
        fflush(report);
        abort();
    }
    return 0;
}
