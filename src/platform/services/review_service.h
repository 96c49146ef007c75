// review_service.h: the platform's in-app review service.
//
// Two asynchronous steps, each returning an operation that a step routine polls: request a review
// flow (yields a ticket) and launch the flow with that ticket (ends with or without an error). A
// ticket is good for one launch. The operations complete on the service's own thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/services/service_operation.h"

namespace platform {

/// A ticket for one launch of the review flow.
struct ReviewInfo {
    uint64_t ticket = 0;
};

enum class ReviewErrorCode {
    NoError,
    ServiceNotAvailable,  // the store app is missing or too old
    NetworkError,
    InvalidRequest,  // e.g. a ticket that was already used
    InternalError,
};

/// "NoError", "ServiceNotAvailable", ...
std::string_view ReviewErrorCodeName(ReviewErrorCode code);
bool ParseReviewErrorCode(std::string_view text, ReviewErrorCode& out);

using ReviewFlowRequest = ServiceOperation<ReviewInfo, ReviewErrorCode>;
/// Succeeds with true once the flow has ended (whether the user rated is not disclosed).
using ReviewFlowLaunch = ServiceOperation<bool, ReviewErrorCode>;

class ReviewService {
public:
    virtual ~ReviewService() = default;

    virtual std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewFlowLaunch> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace platform
