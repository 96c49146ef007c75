// The scenario reader: any text is either a scenario or a list of problems.
#include "fuzz/fuzz_support.h"
#include "platform/engine/content_reader.h"
#include "platform/services/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ContentIssue> issues;
    if (auto doc = platform::ParseJson(fuzz::Text(data, size), "scenario.json", issues))
        platform::ParseScenario(*doc, "scenario.json", issues);
    return 0;
}
