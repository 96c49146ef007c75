// The service settings reader, and the merge of an override onto the shipped settings.
#include "fuzz/fuzz_support.h"
#include "platform/engine/content_reader.h"
#include "platform/services/service_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ContentIssue> issues;
    auto doc = platform::ParseJson(fuzz::Text(data, size), "services.json", issues);
    if (!doc) return 0;
    platform::ServiceSettings s = platform::ParseServiceSettings(*doc, "services.json", issues);
    (void)s.ToString();
    nlohmann::json merged = nlohmann::json::object();
    merged.merge_patch(*doc);
    platform::ParseServiceSettings(merged, "services.json", issues);
    return 0;
}
