// The review prompt: once per installation, the store page when the review service fails, and
// OnUserRated a second later.
#include <gtest/gtest.h>

#include "kit/device_probe.h"
#include "kit/utilities/rate_us_api_script.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"

namespace {

using KorvaneMediation::RateUSAPI::RateUsAPIScript;

class ReviewPrompt : public ::testing::Test {
protected:
    platform::Engine engine;
    platform::Services* services = nullptr;
    RateUsAPIScript* prompt = nullptr;
    // One game time per raise of the event, so the size also tells how often it was raised.
    std::vector<double> ratedAt;

    void SetUp() override {
        services = &engine.Module<platform::Services>();
        // Service answers finish inside the frame they fall due in, so timings repeat exactly.
        services->SetSettleEachFrame(true);
    }
    // Kept apart from SetUp because the script acts at its first activation, where it fetches the
    // review ticket. Stored flags and service controls must be in place before this is called.
    void Create() {
        prompt = &engine.CreateObject("RateUs").AddComponent<RateUsAPIScript>();
        prompt->AddOnUserRatedListener([this] { ratedAt.push_back(engine.time().time()); });
    }
    void Steer(platform::ReviewControls controls) {
        services->standIns().review.SetControls(controls);
    }
    std::string StorePage() {
        return "https://play.google.com/store/apps/details?id=" +
               services->settings().links.packageId;
    }
};

TEST_F(ReviewPrompt, ShowsTheFlowOnceAndRaisesOnUserRatedASecondAfterItEnds) {
    Create();
    // Gives the ticket request time to be answered before the review is asked for.
    engine.RunFor(1);
    EXPECT_TRUE(prompt->HasReviewTicket()) << "the ticket is fetched at the first activation";
    const double asked = engine.time().time();
    prompt->RequestReview();
    EXPECT_TRUE(prompt->UserRated()) << "set before anything is shown";
    engine.RunFor(5);
    EXPECT_EQ(services->standIns().review.launches(), 1);
    ASSERT_EQ(ratedAt.size(), 1u);
    // The stand-in's dialogue stays up 1 s; OnUserRated follows 1 s of game time later.
    EXPECT_NEAR(ratedAt[0] - asked, 2.0, 0.1);
    EXPECT_TRUE(kit_test::OpenedUrls(engine).empty());

    // The flag set by the first request stops this one early: neither a second launch nor a second
    // event may follow.
    prompt->RequestReview();
    engine.RunFor(5);
    EXPECT_EQ(services->standIns().review.launches(), 1)
        << "reaching the level again shows nothing";
    EXPECT_EQ(ratedAt.size(), 1u);
}

TEST_F(ReviewPrompt, AFlagFromAnEarlierRunShowsNothing) {
    // Written before the script exists, as a previous run would have left it.
    engine.prefs().SetInt(RateUsAPIScript::kUserRatedKey, 1);
    Create();
    prompt->RequestReview();
    engine.RunFor(5);
    EXPECT_EQ(services->standIns().review.launches(), 0);
    EXPECT_TRUE(ratedAt.empty());
}

struct ReviewFailure {
    std::string name;
    platform::ReviewControls controls;
};

// The review service can fail at two stages, the ticket request and the launch, and each either
// reports failure or throws. All four must end the same way for the player: one store page, one
// event and the flag set.
TEST_F(ReviewPrompt, AnyFailureOfTheServiceOpensTheStorePageInstead) {
    platform::ReviewControls unavailable;
    unavailable.request.outcome = platform::Outcome::Fail;
    platform::ReviewControls launchFails;
    launchFails.launch.outcome = platform::Outcome::Fail;
    platform::ReviewControls requestThrows;
    requestThrows.request.outcome = platform::Outcome::Throw;
    platform::ReviewControls launchThrows;
    launchThrows.launch.outcome = platform::Outcome::Throw;
    const std::vector<ReviewFailure> cases = {
        {"service unavailable", unavailable},
        {"launch fails", launchFails},
        {"request throws", requestThrows},
        {"launch throws", launchThrows},
    };
    for (const ReviewFailure& c : cases) {
        // Each case needs its own engine, because the stored flag allows only one prompt per
        // installation and the first case would silence the others.
        platform::Engine run;
        auto& services = run.Module<platform::Services>();
        services.SetSettleEachFrame(true);
        services.standIns().review.SetControls(c.controls);
        auto& script = run.CreateObject("RateUs").AddComponent<RateUsAPIScript>();
        std::vector<double> rated;
        script.AddOnUserRatedListener([&] { rated.push_back(run.time().time()); });
        platform::LogCapture log(run.log());
        run.RunFor(1);
        script.RequestReview();
        // Four seconds are enough for the launch, the fallback and the event a second later.
        run.RunFor(4);
        EXPECT_EQ(kit_test::OpenedUrls(run),
                  std::vector<std::string>{"https://play.google.com/store/apps/details?id=" +
                                           services.settings().links.packageId})
            << c.name;
        EXPECT_TRUE(log.Contains("Opening Directly")) << c.name;
        // The event still comes exactly once, so code waiting for it is not left hanging by a
        // failed review.
        EXPECT_EQ(rated.size(), 1u) << c.name;
        EXPECT_TRUE(script.UserRated()) << c.name;
    }
}

TEST_F(ReviewPrompt, TheStorePageOpensASecondBeforeOnUserRated) {
    platform::ReviewControls unavailable;
    unavailable.request.outcome = platform::Outcome::Fail;
    // The ticket is requested when the script is created, so the failure has to be set first.
    Steer(unavailable);
    Create();
    engine.RunFor(1);
    prompt->RequestReview();
    // A negative time marks that the page has not been opened yet; the check after the loop relies
    // on it.
    double opened = -1;
    // Runs frame by frame to catch the exact frame in which the page opens. The limit of 300
    // frames, 5 s at 60 per second, ends the loop if the event never comes.
    for (int frame = 0; frame < 300 && ratedAt.empty(); ++frame) {
        engine.RunFrames(1);
        if (opened < 0 && !kit_test::OpenedUrls(engine).empty()) opened = engine.time().time();
    }
    ASSERT_EQ(ratedAt.size(), 1u);
    ASSERT_GE(opened, 0);
    // Both moments are read at frame ends, so the gap may differ from one second by a single
    // frame.
    EXPECT_NEAR(ratedAt[0] - opened, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(kit_test::OpenedUrls(engine), std::vector<std::string>{StorePage()});
}

}  // namespace
