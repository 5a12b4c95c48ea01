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
    // The scanner echoes stray characters to standard output and the parser
    // prints one message per rejected input on standard error: both are noise
    // here. Sanitizer and libFuzzer reports write to file descriptor 2 directly
    // and still appear.
    report = stderr;
    if (!freopen("/dev/null", "w", stdout)) abort();
    stderr = fopen("/dev/null", "w");
    if (!stderr) abort();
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
