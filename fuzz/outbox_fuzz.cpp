// Outbox lines as `sniper events` reads them, and event parameters as the second analytics
// stand-in keeps them.
#include "fuzz/fuzz_support.h"
#include "platform/engine/content_reader.h"
#include "platform/services/outbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::Text(data, size);
    std::vector<platform::ContentIssue> problems;
    (void)platform::FormatOutboxLine(text, "attribution", "outbox.jsonl:1", problems);
    if (auto params =
            platform::ParseOrderedJson(text, "params", problems, platform::kOutboxMaxDepth))
        (void)params->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return 0;
}
