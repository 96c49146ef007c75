// rate_us_api_script.h: the review prompt. It asks the platform's in-app review service to show
// its rating dialogue once per installation and falls back to the app's store page.
//
// The stored flag "KorvaneMediation.RateUSAPI" is set before anything is shown, so a crash or a
// dismissed dialogue never leads to a second prompt. A review ticket is fetched at the first
// activation and again when a launch finds none. Any failure of the service (an error answer or
// a throwing call) opens the store page instead; OnUserRated is raised 1 second (game time)
// after the flow ended or the page was opened. Main thread; the service's answers are polled by
// step routines.
//
// The header names the review service only by a forward declaration, so game code can include
// it next to the scene manager.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/class_level.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/ui/persistent_call.h"

namespace platform {
class ReviewService;
}

namespace KorvaneMediation::RateUSAPI {

class RateUsAPIScript : public platform::Component {
public:
    struct ClassState {
        /// The first live review prompt of the run.
        platform::Ref<RateUsAPIScript> Instance;
    };
    /// The class-level state, one per engine.
    static ClassState& Class(platform::Engine& engine) {
        return platform::ClassLevel<ClassState>(engine);
    }
    /// Stored flag: non-zero once the review was requested.
    static constexpr std::string_view kUserRatedKey = "KorvaneMediation.RateUSAPI";

    /// Scene bindings raised 1 s after the flow ended or the store page opened.
    std::vector<platform::PersistentCall> OnUserRated;
    /// Adds a listener of OnUserRated from code.
    void AddOnUserRatedListener(std::function<void()> listener);

    /// The review was already requested (stored).
    bool UserRated() const;
    void SetUserRated(bool value);

    /// Asks for a review once per installation.
    void RequestReview();
    /// Obtains a review ticket; `force` asks again even when one is held.
    platform::Routine InitReview(bool force);
    /// Shows the review flow, falling back to the store page.
    platform::Routine LaunchReview();
    /// Opens the app's store page.
    void DirectlyOpen();
    /// Raises OnUserRated after 1 second.
    void InvokeCallBack();
    platform::Routine PlayCallBack();

    /// A review ticket is held.
    bool HasReviewTicket() const { return _playReviewInfo.has_value(); }

    void Awake() override;
    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    void RaiseOnUserRated();

    platform::ReviewService* _reviewManager = nullptr;
    /// The review ticket obtained in advance; empty when none.
    std::optional<uint64_t> _playReviewInfo;
    platform::RoutineId preparation_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace KorvaneMediation::RateUSAPI
