#include "platform/services/review_stand_in.h"

#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {
constexpr std::string_view kService = service_names::kReview;
}  // namespace

ReviewStandIn::ReviewStandIn(ServiceContext& context)
    : ctx_(context), worker_(context.CreateWorker(std::string(kService))) {}

std::shared_ptr<ReviewFlowRequest> ReviewStandIn::RequestReviewFlow() {
    ctx_.Record(kService, "RequestReviewFlow");
    ReviewControls c = controls();
    ServiceContext::ThrowIf(c.request.outcome, kService, "RequestReviewFlow");
    auto op = std::make_shared<ReviewFlowRequest>();
    if (c.request.outcome == Outcome::NeverAnswer) return op;
    ctx_.Deliver(&worker_, c.request.latency, [this, op, c] {
        // A steered failure is checked first, so its error wins over NetworkError when the device
        // is also offline.
        if (c.request.outcome == Outcome::Fail) {
            op->Fail(c.requestError);
            return;
        }
        if (!ctx_.online()) {
            op->Fail(ReviewErrorCode::NetworkError);
            return;
        }
        uint64_t ticket;
        {
            // The ticket is on record before Succeed publishes it, so a poller can launch at once.
            // Numbering starts at 1, so a default ReviewInfo with ticket 0 is not accepted.
            std::lock_guard lock(mutex_);
            ticket = nextTicket_++;
            issued_.insert(ticket);
        }
        op->Succeed(ReviewInfo{ticket});
    });
    return op;
}

std::shared_ptr<ReviewFlowLaunch> ReviewStandIn::LaunchReviewFlow(const ReviewInfo& info) {
    ctx_.Record(kService, "LaunchReviewFlow", {{"ticket", info.ticket}});
    ReviewControls c = controls();
    ServiceContext::ThrowIf(c.launch.outcome, kService, "LaunchReviewFlow");
    auto op = std::make_shared<ReviewFlowLaunch>();
    bool valid;
    {
        std::lock_guard lock(mutex_);
        // Erasing both checks and spends the ticket, even if the launch then fails or never
        // answers. A steered throw happens earlier and leaves the ticket usable.
        valid = issued_.erase(info.ticket) > 0;
        // Only a launch that will succeed counts as showing, which pairs this increment with the
        // single decrement in the callback.
        if (valid && c.launch.outcome == Outcome::Succeed) {
            ++showing_;
            ++launches_;
        }
    }
    if (c.launch.outcome == Outcome::NeverAnswer) return op;
    ctx_.Deliver(&worker_, c.launch.latency, [this, op, c, valid] {
        // A bad ticket reports InvalidRequest even when a different launch error is steered.
        if (!valid) {
            op->Fail(ReviewErrorCode::InvalidRequest);
            return;
        }
        if (c.launch.outcome == Outcome::Fail) {
            op->Fail(c.launchError);
            return;
        }
        {
            // Lowered before Succeed, so whoever sees the operation end no longer finds this
            // launch's dialogue showing.
            std::lock_guard lock(mutex_);
            --showing_;
        }
        op->Succeed(true);
    });
    return op;
}

void ReviewStandIn::SetControls(ReviewControls controls) {
    std::lock_guard lock(mutex_);
    controls_ = controls;
}

ReviewControls ReviewStandIn::controls() const {
    std::lock_guard lock(mutex_);
    return controls_;
}

bool ReviewStandIn::dialogShowing() const {
    std::lock_guard lock(mutex_);
    return showing_ > 0;
}

int ReviewStandIn::launches() const {
    std::lock_guard lock(mutex_);
    return launches_;
}

}  // namespace platform
