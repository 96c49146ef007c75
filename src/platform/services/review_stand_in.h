// review_stand_in.h: our stand-in for the in-app review service.
//
// A request yields a fresh ticket (or fails: offline, or as steered); a launch with a ticket shows
// the review dialogue for the launch latency and then ends (or fails as steered). A ticket is good
// for one launch; an unknown or used one fails with InvalidRequest. Operations complete on the
// service's own thread.
#pragma once

#include <memory>
#include <mutex>
#include <set>

#include "platform/services/call_control.h"
#include "platform/services/review_service.h"

namespace platform {

class ServiceContext;
class TaskThread;

struct ReviewControls {
    CallControl request{Outcome::Succeed, Latency::Seconds(0.3)};
    ReviewErrorCode requestError = ReviewErrorCode::ServiceNotAvailable;
    /// The latency is how long the dialogue stays up.
    CallControl launch{Outcome::Succeed, Latency::Seconds(1.0)};
    ReviewErrorCode launchError = ReviewErrorCode::InternalError;
};

class ReviewStandIn : public ReviewService {
public:
    explicit ReviewStandIn(ServiceContext& context);

    std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() override;
    std::shared_ptr<ReviewFlowLaunch> LaunchReviewFlow(const ReviewInfo& info) override;

    void SetControls(ReviewControls controls);
    ReviewControls controls() const;
    /// Whether the review dialogue is on screen.
    bool dialogShowing() const;
    /// Launches that showed the dialogue.
    int launches() const;

private:
    ServiceContext& ctx_;
    TaskThread& worker_;
    mutable std::mutex mutex_;
    ReviewControls controls_;
    uint64_t nextTicket_ = 1;
    std::set<uint64_t> issued_;
    int showing_ = 0;
    int launches_ = 0;
};

}  // namespace platform
