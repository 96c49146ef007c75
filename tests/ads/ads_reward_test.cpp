// Rewards: the callback runs exactly once, 0.5 s after the network grants the reward, never
// after a close without one and never for an earlier show; every misbehaviour of the networks,
// for each rewarded format; the showing flag always comes down.
#include "ads/ads_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"

namespace ads_test {
namespace {

using namespace KorvaneMediation;
using platform::AdMisbehaviour;
using platform::FirstAdFormat;
using platform::MediationFormat;

// The formats the parameterised suites run over: the first two load through kit.admob, the last
// through kit.max.
enum class Rewarded { AdmobVideo, AdmobInterstitial, MaxVideo };

std::string Name(Rewarded r) {
    switch (r) {
        case Rewarded::AdmobVideo:
            return "AdmobVideo";
        case Rewarded::AdmobInterstitial:
            return "AdmobInterstitial";
        case Rewarded::MaxVideo:
            return "MaxVideo";
    }
    return "?";
}

// Lets one test body serve three formats: Behave, LoadAd and Show each pick the network calls from
// the Rewarded value, so a new format needs a branch in each of them, in Loaded and in Name.
class RewardTest : public AdsTest {
protected:
    void SetUp() override { StartNetworks(); }

    void Behave(Rewarded r, const platform::AdBehaviour& ad) {
        if (r == Rewarded::AdmobVideo) SetFirst(FirstAdFormat::Rewarded, ad);
        if (r == Rewarded::AdmobInterstitial) SetFirst(FirstAdFormat::RewardedInterstitial, ad);
        if (r == Rewarded::MaxVideo) SetMediation(MediationFormat::Rewarded, ad);
    }
    bool Loaded(Rewarded r) {
        if (r == Rewarded::AdmobVideo) return kit.admob->IsVideoLoaded();
        if (r == Rewarded::AdmobInterstitial) return kit.admob->IsRewardedInterstitialLoaded();
        return kit.max->IsVideoLoaded();
    }
    // The fatal assertion ends only this helper, not the test that called it, so a failed load is
    // reported here and the caller still goes on to its show.
    void LoadAd(Rewarded r) {
        if (r == Rewarded::AdmobVideo) kit.admob->RequestRewardBasedVideo();
        if (r == Rewarded::AdmobInterstitial) kit.admob->LoadRewardedInterstitial();
        if (r == Rewarded::MaxVideo) kit.max->LoadRewardedAd();
        ASSERT_TRUE(RunUntil([&] { return Loaded(r); }, 2)) << Name(r);
    }
    /// Shows a loaded ad; `action` is its reward callback.
    void Show(Rewarded r, std::string_view placement, std::function<void()> action) {
        // This format is shown through the AdmobManager that kit.ads holds; the other two go
        // through kit.ads itself.
        if (r == Rewarded::AdmobVideo)
            kit.ads->AdmobManager->ShowRewardBasedVideo(placement, action);
        if (r == Rewarded::AdmobInterstitial) kit.ads->ShowRewardedInterstitial(placement, action);
        if (r == Rewarded::MaxVideo) kit.ads->ShowRewardedVideo(placement, action);
    }
    /// Loads, shows with a counting callback, and waits `seconds`.
    int ShowAndCount(Rewarded r, double seconds = 6) {
        // The counter is a local that the callback holds by reference, so the wait has to outlast
        // the payout. The default 6 s covers the longest case here, callbacks 3 s late plus the
        // half second before paying.
        LoadAd(r);
        int paid = 0;
        Show(r, "OnRevive", [&paid] { ++paid; });
        // Checked before another frame runs, so the show call itself has to raise the flag;
        // raising it when the network answers would be too late.
        EXPECT_TRUE(showing()) << "set before the network's show call";
        Seconds(seconds);
        return paid;
    }
};

// ---- every misbehaviour x every rewarded format ---------------------------------------------

struct MisbehaviourCase {
    // Becomes part of the generated test name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    AdMisbehaviour misbehaviour;
    int payouts;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name in
// failure messages instead of dumping its bytes.
void PrintTo(const MisbehaviourCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(Rewarded r, std::ostream* os) {
    *os << Name(r);
}

// Each case switches on a single misbehaviour over the defaults, so a failure points at one cause.
// A reward after the close expects 0 payouts because the close has already ended that show's
// claim; a doubled reward or a doubled close still expects exactly 1.
std::vector<MisbehaviourCase> Cases() {
    AdMisbehaviour none, twice, closeTwice, afterClose, never, late, early;
    twice.rewardTwice = true;
    closeTwice.closeTwice = true;
    afterClose.rewardAfterClose = true;
    never.rewardNever = true;
    late.lateSeconds = 3;
    early.showBeforeLoadAnswer = true;
    return {{"well_behaved", none, 1},
            {"reward_twice", twice, 1},
            {"close_twice", closeTwice, 1},
            {"reward_after_close", afterClose, 0},
            {"reward_never", never, 0},
            {"late_callbacks", late, 1},
            {"show_before_load_answer", early, 1}};
}

class Misbehaving : public RewardTest,
                    public ::testing::WithParamInterface<std::tuple<Rewarded, MisbehaviourCase>> {};

// Runs a misbehaving show and then a normal one on the same kit. For reward_twice the first count
// must be 1, not 2, and the flag must be down before the second load starts.
TEST_P(Misbehaving, PaysAtMostOnceAndTheFlagComesDown) {
    const auto& [format, c] = GetParam();
    platform::AdBehaviour ad = Quick();
    ad.misbehaviour = c.misbehaviour;
    Behave(format, ad);
    EXPECT_EQ(ShowAndCount(format), c.payouts);
    EXPECT_FALSE(showing()) << "the kit never hangs on a misbehaving network";
    // And the next show works as usual, paying its own callback only.
    Behave(format, Quick());
    // The counter is new in each call, so this 1 can come only from the second callback. It also
    // shows that the format can load and show again after the bad round.
    EXPECT_EQ(ShowAndCount(format), 1);
    // A misbehaving network is tolerated quietly: none of these cases may leave an error in the
    // log.
    EXPECT_TRUE(Errors().empty());
}

// Three formats times seven cases make 21 tests, with names such as MaxVideo_late_callbacks.
INSTANTIATE_TEST_SUITE_P(All, Misbehaving,
                         ::testing::Combine(::testing::Values(Rewarded::AdmobVideo,
                                                              Rewarded::AdmobInterstitial,
                                                              Rewarded::MaxVideo),
                                            ::testing::ValuesIn(Cases())),
                         [](const auto& info) {
                             return Name(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- the timing and the once-only rule ------------------------------------------------------

class EachRewarded : public RewardTest, public ::testing::WithParamInterface<Rewarded> {};

// The expected timeline in seconds from the show: reward at 1, callback at 1.5, flag down at 2, ad
// closed at 5. The close is put far behind the rest to prove that payout and flag follow the
// reward and do not wait for the close.
TEST_P(EachRewarded, TheCallbackRunsHalfASecondAfterTheRewardAndTheFlagClearsASecondAfter) {
    const Rewarded r = GetParam();
    platform::AdBehaviour ad = Quick();
    ad.rewardAfterSeconds = 1;
    ad.closeAfterSeconds = 5;
    Behave(r, ad);
    LoadAd(r);
    int paid = 0;
    // Starts at a time no frame can have, so a callback that did not run cannot pass the 0.5 s
    // check by chance.
    double paidAt = -1;
    Show(r, "OnRevive", [&] {
        ++paid;
        paidAt = engine.time().time();
    });
    const double shownAt = engine.time().time();
    ASSERT_TRUE(RunUntil(
        [&] {
            // Takes the moment of the reward from the recorded service calls, not from the kit, so
            // the kit's delays are measured against an independent mark. Both AdMob formats are
            // recorded under the same network name.
            return !services.calls()
                        .Find(r == Rewarded::MaxVideo ? platform::service_names::kMediationNetwork
                                                      : platform::service_names::kFirstAdNetwork,
                              "Answer.Reward")
                        .empty();
        },
        3));
    const double rewardAt = engine.time().time();
    EXPECT_NEAR(rewardAt - shownAt, 1.0, 0.05);
    ASSERT_TRUE(RunUntil([&] { return !showing(); }, 3));
    EXPECT_NEAR(engine.time().time() - rewardAt, 1.0, 0.05) << "1 s after the reward";
    EXPECT_TRUE(stand.adSurface.fullScreen()) << "while the ad is still on screen";
    EXPECT_EQ(paid, 1);
    EXPECT_NEAR(paidAt - rewardAt, 0.5, 0.05);
    // Runs on past the close at 5 s, which must not pay a second time.
    Seconds(5);
    EXPECT_EQ(paid, 1);
}

TEST_P(EachRewarded, AnAdClosedWithoutTheRewardRunsNoCallbackEvenIfTheRewardComesLater) {
    const Rewarded r = GetParam();
    platform::AdBehaviour ad = Quick();
    // Keeps the ad open until the test closes it by hand. The argument of Close then decides
    // whether the reward is granted.
    ad.close = platform::AdCloseMode::StayOpen;
    Behave(r, ad);
    LoadAd(r);
    int paid = 0;
    Show(r, "OnRevive", [&] { ++paid; });
    // Gives the ad a few frames to reach the screen; the assertion on Close confirms there was one
    // to close.
    Frames(3);
    ASSERT_TRUE(stand.adSurface.Close(false));
    Seconds(2);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(showing());
}

TEST_P(EachRewarded, ANewShowReplacesTheCallbackOfTheOneBefore) {
    const Rewarded r = GetParam();
    platform::AdBehaviour ad = Quick();
    ad.close = platform::AdCloseMode::StayOpen;
    Behave(r, ad);
    LoadAd(r);
    int first = 0, second = 0;
    Show(r, "first", [&] { ++first; });
    Frames(3);
    stand.adSurface.Close(false);
    // Has to be longer than the second after a close in which a new show is refused, otherwise the
    // second show would not open at all.
    Seconds(1.5);
    LoadAd(r);
    Show(r, "second", [&] { ++second; });
    Frames(3);
    stand.adSurface.Close(true);
    Seconds(2);
    EXPECT_EQ(first, 0) << "the earlier show's callback can never run";
    EXPECT_EQ(second, 1);
}

TEST_P(EachRewarded, ARequestWithinASecondOfTheCloseIsRefused) {
    const Rewarded r = GetParam();
    Behave(r, Quick());
    LoadAd(r);
    Show(r, "a", [] {});
    ASSERT_TRUE(RunUntil([&] { return !stand.adSurface.fullScreen(); }, 3));
    // An ad is ready again before the second request, so the refusal below cannot be put down to a
    // missing ad.
    LoadAd(r);
    // Guards the premise: had loading used up the whole second, the next show would be allowed and
    // the test would prove nothing.
    ASSERT_TRUE(showing()) << "still within the second after the reward or close";
    int paid = 0;
    const size_t shows = services.calls().Records().size();
    Show(r, "b", [&] { ++paid; });
    Seconds(2);
    EXPECT_EQ(paid, 0);
    (void)shows;
}

INSTANTIATE_TEST_SUITE_P(All, EachRewarded,
                         ::testing::Values(Rewarded::AdmobVideo, Rewarded::AdmobInterstitial,
                                           Rewarded::MaxVideo),
                         [](const auto& info) { return Name(info.param); });

TEST_F(RewardTest, ARepeatedCloseNeverClearsTheFlagOfTheNextAd) {
    // The interstitial closes twice, 0.1 s apart. The next ad opens as soon as the first close
    // has cleared the flag; the repeated close must not clear it under that ad.
    platform::AdBehaviour twice = Quick();
    twice.misbehaviour.closeTwice = true;
    SetFirst(FirstAdFormat::Interstitial, twice);
    kit.admob->RequestInterstitial();
    ASSERT_TRUE(RunUntil([&] { return kit.admob->IsInterstitialLoaded(); }, 2));
    // Loaded ahead of the interstitial, so the video can open the moment the flag falls, inside
    // the 0.1 s before the repeated close takes effect.
    LoadAd(Rewarded::MaxVideo);
    platform::AdBehaviour stays = Quick();
    stays.close = platform::AdCloseMode::StayOpen;
    SetMediation(MediationFormat::Rewarded, stays);
    kit.ads->ShowIntersitial("GameOver", InterstitialType::Admob, false, false);
    ASSERT_TRUE(showing());
    ASSERT_TRUE(RunUntil([&] { return !showing(); }, 4));
    kit.ads->ShowRewardedVideo("OnRevive", [] {});
    ASSERT_TRUE(showing());
    // The repeated close trails the first by only 0.1 s, so a wrong clearing would have shown up
    // well within this wait.
    Seconds(1.5);
    EXPECT_TRUE(showing()) << "the rewarded video is still on screen";
    EXPECT_TRUE(stand.adSurface.fullScreen());
}

TEST_F(RewardTest, ACallbackWhoseSceneIsGoneIsReportedOnceAndTheGameGoesOn) {
    // The revive panel lives in the controller scene; the network's reward arrives after that
    // scene was replaced.
    platform::AdBehaviour late = Quick();
    late.misbehaviour.lateSeconds = 2;
    SetMediation(MediationFormat::Rewarded, late);
    LoadAd(Rewarded::MaxVideo);
    platform::GameObject& panel = engine.CreateObject("RevivePanel");
    // An engine reference notices that its object was destroyed and throws on use; a plain C++
    // reference would dangle.
    platform::Ref<platform::GameObject> panelRef = platform::RefTo(panel);
    int revived = 0;
    kit.ads->ShowRewardedVideo("OnRevive", [panelRef, &revived] {
        panelRef->SetActive(false);  // throws once the panel is gone
        ++revived;
    });
    Seconds(1);
    // Destroying the panel at 1 s stands for the scene change. The reward is held back by 2 s, so
    // it finds the panel gone.
    engine.Destroy(panel);
    Seconds(5);
    // The throw comes before the increment, so the count stays 0, while the error is logged once
    // and the flag still comes down.
    EXPECT_EQ(revived, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("GiveReward_Max : "), std::string::npos) << Errors()[0];
    EXPECT_FALSE(showing());
}

TEST_F(RewardTest, ACallbackThatThrowsIsReportedWithItsFormatsText) {
    for (Rewarded r : {Rewarded::AdmobVideo, Rewarded::AdmobInterstitial}) {
        Behave(r, Quick());
        LoadAd(r);
        Show(r, "p", [] { throw std::runtime_error("revive failed"); });
        // Long enough for the payout and for the flag to fall, so the next format's show is not
        // refused. The errors then stand in loop order.
        Seconds(3);
    }
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("GiveReward_Admob : revive failed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("GiveRewardInterstitial_Admob : revive failed"), std::string::npos)
        << errors[1];
}

}  // namespace
}  // namespace ads_test
