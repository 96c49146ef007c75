// The animation clip and animator controller readers.
#include "fuzz/fuzz_support.h"
#include "platform/animation/animation_library.h"
#include "platform/engine/content_reader.h"

// Both readers get the same document, so each also meets input shaped for the other. Text that
// fails to parse as JSON reaches neither of them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<platform::ContentIssue> issues;
    if (auto doc = platform::ParseJson(fuzz::Text(data, size), "anim.json", issues)) {
        platform::ParseAnimationClip(*doc, "anim.json", issues);
        platform::ParseAnimatorController(*doc, "anim.json", issues);
    }
    return 0;
}
