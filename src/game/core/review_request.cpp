/*
 * Forwards one review request to the kit's prompt; true means only that it was asked.
 */
#include "game/core/review_request.h"

#include "kit/rate_us_api_script.h"

namespace game::core {

bool RequestReviewIfPresent() {
    auto* prompt = KorvaneMediation::RateUSAPI::RateUsAPIScript::Instance.get();
    if (!prompt) return false;
    prompt->RequestReview();
    return true;
}

}  // namespace game::core
