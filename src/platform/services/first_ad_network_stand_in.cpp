/*
 * Plays the part of the ad network inside the process: it records each SDK call, then answers it
 * as the controls for that format and ad unit say. A call copies those controls first, so later
 * steering does not change an answer already on its way, and then posts the answer with the chosen
 * latency. Ads, banner views and the network object share one Core, whose mutex guards their
 * changing state. Handlers are copied under that mutex and run after it is released, because a
 * handler may call straight back into an ad. Loads succeed only if initialisation has completed by
 * the time they are answered.
 */
#include "platform/services/first_ad_network_stand_in.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "platform/services/ad_network_stand_in_core.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {

constexpr std::string_view kService = service_names::kFirstAdNetwork;

// The two formats that can grant a reward; the reward timer, the reward grant by hand and the
// surface's reward state all depend on this test.
bool IsRewardedKind(FirstAdFormat f) {
    return f == FirstAdFormat::Rewarded || f == FirstAdFormat::RewardedInterstitial;
}

// The common start of the recorded parameters. The ad unit id goes through MaskSecretText here, so
// records built on this do not carry the raw id.
nlohmann::ordered_json UnitParams(FirstAdFormat format, const std::string& adUnitId) {
    return {{"format", FirstAdFormatName(format)}, {"ad_unit_id", MaskSecretText(adUnitId)}};
}

// Adds the code's name and the message to the unit's parameters; the error's responseInfo is left
// out of the record and reaches only the handler.
nlohmann::ordered_json ErrorParams(FirstAdFormat format, const std::string& adUnitId,
                                   const FirstAdError& error) {
    auto params = UnitParams(format, adUnitId);
    params["error"] = FirstAdErrorCodeName(error.code);
    params["message"] = error.message;
    return params;
}

using ad_stand_in::After;
using ad_stand_in::ClosesByItself;
using ad_stand_in::kRepeatGap;
using ad_stand_in::RewardsByItself;

FullScreenAdKind KindOf(FirstAdFormat f) {
    switch (f) {
        case FirstAdFormat::Rewarded:
            return FullScreenAdKind::Rewarded;
        case FirstAdFormat::RewardedInterstitial:
            return FullScreenAdKind::RewardedInterstitial;
        case FirstAdFormat::AppOpen:
            return FullScreenAdKind::AppOpen;
        // Interstitial lands here. The banner formats would too, but LoadAd rejects them before a
        // full-screen ad is made.
        default:
            return FullScreenAdKind::Interstitial;
    }
}

AdAnchor AnchorOf(FirstAdPosition p) {
    switch (p) {
        case FirstAdPosition::Top:
            return AdAnchor::TopCenter;
        case FirstAdPosition::Bottom:
            return AdAnchor::BottomCenter;
        case FirstAdPosition::TopLeft:
            return AdAnchor::TopLeft;
        case FirstAdPosition::TopRight:
            return AdAnchor::TopRight;
        case FirstAdPosition::BottomLeft:
            return AdAnchor::BottomLeft;
        case FirstAdPosition::BottomRight:
            return AdAnchor::BottomRight;
        case FirstAdPosition::Center:
            return AdAnchor::Center;
    }
    // Reached only by a value outside the enumerators, since each of them has its case above.
    return AdAnchor::BottomCenter;
}

FirstAdValue PaidValue(const FirstAdUnitControls& c) {
    // Revenue is held in whole currency units and the network reports micro-units: 0.0123 becomes
    // 12300. Rounding rather than truncating keeps a product such as 289999.99999 from losing a
    // micro-unit.
    return {static_cast<int64_t>(std::llround(c.ad.revenue * 1e6)), c.ad.currency, c.precision};
}

// Declared ahead because Core keeps weak pointers to both classes, while their own bodies need the
// complete Core.
class FirstFullScreenAd;
class FirstBannerView;

}  // namespace

// State shared by the network object, its ads and its views. The inherited mutex guards the
// members below as well as the state inside each ad and view.
struct FirstAdNetworkStandIn::Core : ad_stand_in::NetworkCore {
    explicit Core(ServiceContext& c) : NetworkCore(c, kService) {}

    FirstAdNetworkControls controls;
    // Weak, so the slot does not keep an ad alive; once the last owner lets go, lock() gives null
    // and the screen counts as free.
    std::weak_ptr<FirstFullScreenAd> showing;
    // Weak as well: the caller owns its banner view, and the listings skip entries whose view is
    // gone.
    std::vector<std::weak_ptr<FirstBannerView>> views;

    /// The full-screen ad on screen, if any (it may have closed since).
    std::shared_ptr<FirstFullScreenAd> ShowingAd() const {
        std::lock_guard lock(mutex);
        return showing.lock();
    }

    // Takes the mutex itself and returns a copy, so call it before locking; code that already
    // holds the mutex needs ForLocked.
    FirstAdUnitControls For(FirstAdFormat format, const std::string& adUnitId) const {
        std::lock_guard lock(mutex);
        return ForLocked(format, adUnitId);
    }
    FirstAdUnitControls ForLocked(FirstAdFormat format, const std::string& adUnitId) const {
        return controls.For(format, adUnitId);
    }

    /// Why a load answered now fails, if it does.
    std::optional<FirstAdError> LoadError(const FirstAdUnitControls& c) const {
        {
            std::lock_guard lock(mutex);
            // Checked when the load is answered, not when it is called. With Initialize and LoadAd
            // called together, an initialisation latency of 2 s and a load latency of 1 s fail
            // here, while a load latency of 3 s passes.
            if (!initialized)
                return FirstAdError{FirstAdErrorCode::InternalError,
                                    "The network is not initialised.", ""};
        }
        // Comes before the steered outcome, so an offline device gives NetworkError even when the
        // controls ask for another load error. The mutex is already released at this point.
        if (!ctx.online())
            return FirstAdError{FirstAdErrorCode::NetworkError, "Network error.",
                                "stand-in: the device is offline"};
        if (c.ad.load.outcome == Outcome::Fail) return c.loadError;
        return std::nullopt;
    }
};

namespace {

using Core = FirstAdNetworkStandIn::Core;

// A loaded ad that goes to the screen at most once. Show books the opened, reward and close steps
// as separate tasks; each task holds a shared pointer, so the ad lives until they have run even if
// the caller drops it. GrantReward and Finish are reached both from these tasks and from the
// hand-driven calls, and the state checks inside them let only the first one count.
class FirstFullScreenAd final : public FullScreenAd,
                                public std::enable_shared_from_this<FirstFullScreenAd> {
public:
    FirstFullScreenAd(std::shared_ptr<Core> core, FirstAdFormat format, std::string adUnitId)
        : core_(core), format_(format), adUnitId_(std::move(adUnitId)) {}

    FirstAdFormat format() const override { return format_; }
    std::string adUnitId() const override { return adUnitId_; }

    void SetEvents(FullScreenAdEvents events) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        events_ = std::move(events);
    }

    bool CanShowAd() const override {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        // Says nothing about other ads: with another ad on screen this is still true, and Show
        // then answers with a failure.
        return state_ == State::Loaded;
    }

    void Show(std::function<void(const FirstAdReward&)> onReward) override {
        auto core = core_.lock();
        if (!core) return;
        std::string placement = core->TakePlacement();
        auto params = UnitParams(format_, adUnitId_);
        params["placement"] = placement;
        core->ctx.Record(kService, "FullScreenAd.Show", params);
        const FirstAdUnitControls c = core->For(format_, adUnitId_);
        // Comes before any change of state, so a show that throws leaves the ad as it was.
        ServiceContext::ThrowIf(c.ad.show.outcome, kService, "FullScreenAd.Show");
        auto self = shared_from_this();
        std::optional<FirstAdError> refusal;
        uint64_t gen = 0;
        {
            std::lock_guard lock(core->mutex);
            // A destroyed ad stays silent: no failure is posted for it.
            if (state_ == State::Destroyed) return;
            auto current = core->showing.lock();
            // Covers an ad still on screen as well as a spent one, so a second Show during the
            // first is refused and does not disturb the running show.
            if (state_ != State::Loaded) {
                // The refusal is only noted here and posted after the lock is released.
                refusal = FirstAdError{FirstAdErrorCode::AdAlreadyUsed,
                                       "The ad has already been shown.", ""};
            } else if (current && current != self) {
                // The state stays Loaded, so this ad can still be shown once the other has left
                // the screen.
                refusal = FirstAdError{FirstAdErrorCode::InternalError,
                                       "Another full-screen ad is on screen.", ""};
            } else if (c.ad.show.outcome == Outcome::Fail) {
                // A steered failure uses the ad up: CanShowAd is false from here on and the next
                // Show gives AdAlreadyUsed.
                state_ = State::Spent;
                refusal = c.showError;
            } else if (c.ad.show.outcome == Outcome::NeverAnswer) {
                // The ad is used up without any callback, and it does not take the screen, so
                // other ads can still be shown.
                state_ = State::Spent;
                return;
            } else {
                state_ = State::Showing;
                // The first show gets generation 1. Tasks booked below carry this number, and 0 is
                // left free to mean "not on screen".
                gen = ++showGeneration_;
                rewardGiven_ = rewardHeld_ = false;
                onReward_ = std::move(onReward);
                placement_ = placement;
                // The moment the ad opens, not the moment of the call. At real time 100 with
                // latency 0.5, a reward after 5 s and a close button after 3 s, this is 100.5, the
                // reward is due at 105.5 and the button comes up at 103.5.
                const double now = core->ctx.now().realTime + c.ad.show.latency.seconds;
                // The call's own time without the latency, so 100 in the same example.
                shownAt_ = core->ctx.now().realTime;
                // Stays -1 when no reward will come by itself: the format grants none, or the
                // close setting leaves the reward to a hand.
                rewardDue_ = IsRewardedKind(format_) && RewardsByItself(c.ad.close)
                                 ? now + c.ad.rewardAfterSeconds
                                 : -1;
                closeButtonAt_ = now + c.ad.closeButtonAfterSeconds;
                // Taken in the same locked section as the check for another ad, so two shows from
                // different threads cannot both get the screen.
                core->showing = self;
            }
        }
        if (refusal) {
            // Even a refusal is answered through a post, which keeps failedToShow out of the Show
            // call that caused it.
            core->Post(c.ad.show.latency, [self, error = *refusal] {
                auto events = self->Events();
                // Empty when the ad was destroyed, or the network went away, while the failure was
                // waiting.
                if (!events) return;
                self->RecordAnswer("Answer.ShowFailed", {{"error", error.message}});
                if (events->failedToShow) events->failedToShow(error);
            });
            return;
        }
        // This misbehaviour skips the latency for the opening only; the reward and close below
        // still count it.
        if (c.ad.misbehaviour.showBeforeLoadAnswer)
            core->RunOnNetworkThreadNow([self, gen, c] { self->Opened(gen, c); });
        else
            core->Post(c.ad.show.latency, [self, gen, c] { self->Opened(gen, c); });
        // Booked from the same start as rewardDue_, so the time the surface displays and the time
        // of the grant agree.
        if (IsRewardedKind(format_) && RewardsByItself(c.ad.close))
            core->Post(After(c.ad.show.latency, c.ad.rewardAfterSeconds),
                       [self, gen, c] { self->GrantReward(gen, c); });
        // Without this timer the ad stays up until CloseShowing, PressClose or Destroy takes it
        // off.
        if (ClosesByItself(c.ad.close))
            core->Post(After(c.ad.show.latency, c.ad.closeAfterSeconds),
                       [self, gen, c] { self->Finish(gen, c); });
    }

    void Destroy() override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "FullScreenAd.Destroy", UnitParams(format_, adUnitId_));
        std::lock_guard lock(core->mutex);
        // Final: no code path leaves this state. Opening, reward and close tasks still waiting
        // find the ad no longer Showing and return.
        state_ = State::Destroyed;
        // Only the ad that holds the screen may free it; destroying a spare loaded ad must not
        // clear another ad's slot.
        if (core->showing.lock().get() == this) core->showing.reset();
    }

    /// The current show's generation, or 0 when the ad is not on screen.
    uint64_t ShowingGeneration() const {
        auto core = core_.lock();
        if (!core) return 0;
        std::lock_guard lock(core->mutex);
        return state_ == State::Showing ? showGeneration_ : 0;
    }

    /// The reward is granted now (the player watched far enough); its callback follows as the
    /// misbehaviour allows.
    void GrantReward(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        const AdMisbehaviour& m = c.ad.misbehaviour;
        {
            std::lock_guard lock(core->mutex);
            // Drops tasks left over from a show that has ended, and a second grant, for instance
            // the timer firing after GrantShowingReward has already acted.
            if (state_ != State::Showing || gen != showGeneration_ || rewardGiven_) return;
            // Set before the misbehaviour is looked at, so the surface shows the reward as earned
            // even when its callback is withheld.
            rewardGiven_ = true;
            // Tested first, so it wins when rewardAfterClose is set too.
            if (m.rewardNever) return;
            if (m.rewardAfterClose) {
                // Finish picks this up and posts the callback. Returning here also means that
                // rewardTwice has no effect on a held reward.
                rewardHeld_ = true;
                return;
            }
        }
        auto self = shared_from_this();
        // The callback runs outside the lock, and the shared pointer keeps the ad alive until it
        // has run.
        core->PostOrRun(m.lateSeconds, [self, c] { self->RaiseReward(c); });
        if (m.rewardTwice)
            core->Post(Latency::Seconds(m.lateSeconds + kRepeatGap),
                       [self, c] { self->RaiseReward(c); });
    }

    /// The ad leaves the screen now; its closed callback follows as the misbehaviour allows.
    void Finish(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        const AdMisbehaviour& m = c.ad.misbehaviour;
        bool held;
        {
            std::lock_guard lock(core->mutex);
            // Makes closing a one-time act: whichever of the timer and the hand comes second finds
            // the ad no longer Showing.
            if (state_ != State::Showing || gen != showGeneration_) return;
            state_ = State::Spent;
            // The screen is freed before the closed callback goes out, so a handler for closed can
            // show the next ad at once.
            core->showing.reset();
            // Read and cleared under the same lock as the state change, so a held reward is posted
            // once.
            held = rewardHeld_;
            rewardHeld_ = false;
        }
        auto self = shared_from_this();
        core->PostOrRun(m.lateSeconds, [self] { self->RaiseClosed(); });
        if (m.closeTwice)
            core->Post(Latency::Seconds(m.lateSeconds + kRepeatGap),
                       [self] { self->RaiseClosed(); });
        // Delayed by kRepeatGap more than the closed callback, which puts the reward after the
        // close, the order rewardAfterClose asks for.
        if (held)
            core->Post(Latency::Seconds(m.lateSeconds + kRepeatGap),
                       [self, c] { self->RaiseReward(c); });
    }

    /// Lets the close button act: true when the ad is on screen with its button up.
    bool CloseOffered() const {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        // The small margin absorbs rounding in the summed times, so a press at exactly the due
        // time counts.
        return state_ == State::Showing && core->ctx.now().realTime + 1e-9 >= closeButtonAt_;
    }

    bool RewardPending() const {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        return state_ == State::Showing && IsRewardedKind(format_) && !rewardGiven_;
    }

    /// What the surface shows; the caller holds core->mutex.
    ShownFullScreenAd ShownLocked(double now) const {
        ShownFullScreenAd shown;
        shown.network = AdNetworkId::First;
        shown.kind = KindOf(format_);
        shown.adUnit = MaskSecretText(adUnitId_);
        shown.placement = placement_;
        shown.rewarded = IsRewardedKind(format_);
        shown.rewardEarned = rewardGiven_;
        // Passes on the times stored by Show; a rewardDue_ of -1 means no reward is timed.
        ad_stand_in::SetShowTiming(shown, now, shownAt_, rewardDue_, closeButtonAt_);
        return shown;
    }

private:
    // An ad starts Loaded and goes to Showing, then Spent; a steered failure or missing answer
    // goes straight from Loaded to Spent. Destroyed can follow any of them, and nothing returns to
    // Loaded.
    enum class State { Loaded, Showing, Spent, Destroyed };

    // Copies the handlers so that the caller can run them without the mutex; empty means nothing
    // should be raised.
    std::optional<FullScreenAdEvents> Events() const {
        auto core = core_.lock();
        if (!core) return std::nullopt;
        std::lock_guard lock(core->mutex);
        if (state_ == State::Destroyed) return std::nullopt;
        return events_;
    }

    // The default `extra` is null rather than an object, so an answer without details adds
    // nothing. Keys in `extra` replace equal keys in the common parameters.
    void RecordAnswer(std::string_view answer, nlohmann::ordered_json extra = {}) const {
        auto core = core_.lock();
        if (!core) return;
        auto params = UnitParams(format_, adUnitId_);
        {
            std::lock_guard lock(core->mutex);
            params["placement"] = placement_;
        }
        if (extra.is_object())
            for (auto& [k, v] : extra.items())
                params[k] = v;
        core->ctx.Record(kService, answer, params);
    }

    void Opened(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        FullScreenAdEvents events;
        {
            std::lock_guard lock(core->mutex);
            // An ad closed or destroyed within its latency never opened, so none of the events
            // below are raised.
            if (state_ != State::Showing || gen != showGeneration_) return;
            events = events_;
        }
        RecordAnswer("Answer.Opened");
        // The handlers run in a fixed order: opened, impression, paid, clicked. All come from the
        // copy taken above, so replacing them in one of these calls does not affect the others.
        if (events.opened) events.opened();
        if (events.impression) events.impression();
        if (c.ad.paid) {
            RecordAnswer("Answer.Paid", {{"revenue", c.ad.revenue}, {"currency", c.ad.currency}});
            if (events.paid) events.paid(PaidValue(c));
        }
        if (c.ad.click && events.clicked) events.clicked();
    }

    // A misbehaving network raises these whatever the ad's state, as the real ones did.
    void RaiseReward(const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        std::function<void(const FirstAdReward&)> onReward;
        {
            std::lock_guard lock(core->mutex);
            onReward = onReward_;
        }
        RecordAnswer("Answer.Reward", {{"type", c.ad.rewardType}, {"amount", c.ad.rewardAmount}});
        if (onReward) onReward(FirstAdReward{c.ad.rewardType, c.ad.rewardAmount});
    }

    void RaiseClosed() {
        auto core = core_.lock();
        if (!core) return;
        FullScreenAdEvents events;
        {
            std::lock_guard lock(core->mutex);
            events = events_;
        }
        RecordAnswer("Answer.Closed");
        if (events.closed) events.closed();
    }

    // Weak, because callers may keep an ad longer than the network. Once the Core is gone lock()
    // gives null and each method returns without effect.
    std::weak_ptr<Core> core_;
    const FirstAdFormat format_;
    const std::string adUnitId_;
    // Guarded by core->mutex.
    State state_ = State::Loaded;
    // Guards against late tasks: they compare the number they were booked with to this one. Only a
    // Loaded ad can start a show, so it goes no higher than 1.
    uint64_t showGeneration_ = 0;
    bool rewardGiven_ = false;
    // The reward was earned but its callback waits for Finish.
    bool rewardHeld_ = false;
    FullScreenAdEvents events_;
    std::function<void(const FirstAdReward&)> onReward_;
    std::string placement_;
    double shownAt_ = 0, rewardDue_ = -1, closeButtonAt_ = 0;
};

// A banner whose load and visibility are independent: the impression needs both and is raised by
// whichever comes second. LoadAnswered raises it when the view is already visible; otherwise Show
// books it.
class FirstBannerView final : public BannerView,
                              public std::enable_shared_from_this<FirstBannerView> {
public:
    FirstBannerView(std::shared_ptr<Core> core, FirstAdFormat format, std::string adUnitId,
                    FirstAdSize size, FirstAdPosition position)
        : core_(core),
          format_(format),
          adUnitId_(std::move(adUnitId)),
          size_(size),
          position_(position) {}

    FirstAdFormat format() const override { return format_; }
    std::string adUnitId() const override { return adUnitId_; }
    FirstAdSize size() const override { return size_; }

    void SetEvents(BannerViewEvents events) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        events_ = std::move(events);
    }

    void LoadAd(const FirstAdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "BannerView.LoadAd", UnitParams(format_, adUnitId_));
        const FirstAdUnitControls c = core->For(format_, adUnitId_);
        ServiceContext::ThrowIf(c.ad.load.outcome, kService, "BannerView.LoadAd");
        uint64_t gen;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_) return;
            // Each load outdates the earlier ones. If load 1 is still waiting when load 2 is
            // called, the answer to load 1 finds generation 2 and is dropped.
            gen = ++loadGeneration_;
        }
        // Comes after the new generation is set, so even a load that gets no answer cancels the
        // one before it.
        if (c.ad.load.outcome == Outcome::NeverAnswer) return;
        auto self = shared_from_this();
        core->Post(c.ad.load.latency, [self, gen, c] { self->LoadAnswered(gen, c); });
    }

    void Show() override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "BannerView.Show", UnitParams(format_, adUnitId_));
        const FirstAdUnitControls c = core->For(format_, adUnitId_);
        ServiceContext::ThrowIf(c.ad.show.outcome, kService, "BannerView.Show");
        uint64_t gen;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_) return;
            visible_ = true;
            // Nothing to count yet, or already counted for this load. A Show before the load has
            // finished only sets the flag, and LoadAnswered raises the impression.
            if (!loaded_ || impressionDone_) return;
            // Set when the impression is booked rather than when it is raised, so two quick Show
            // calls book just one.
            impressionDone_ = true;
            gen = loadGeneration_;
        }
        auto self = shared_from_this();
        core->Post(c.ad.show.latency, [self, gen, c] { self->Impression(gen, c); });
    }

    void Hide() override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "BannerView.Hide", UnitParams(format_, adUnitId_));
        std::lock_guard lock(core->mutex);
        visible_ = false;
    }

    void SetPosition(FirstAdPosition position) override {
        auto core = core_.lock();
        if (!core) return;
        auto params = UnitParams(format_, adUnitId_);
        params["position"] = FirstAdPositionName(position);
        core->ctx.Record(kService, "BannerView.SetPosition", params);
        std::lock_guard lock(core->mutex);
        position_ = position;
        // A set point takes precedence over the named position, so it must be cleared for the new
        // position to count.
        point_.reset();
    }

    void SetPosition(int x, int y) override {
        auto core = core_.lock();
        if (!core) return;
        auto params = UnitParams(format_, adUnitId_);
        params["x"] = x;
        params["y"] = y;
        core->ctx.Record(kService, "BannerView.SetPosition", params);
        std::lock_guard lock(core->mutex);
        // position_ keeps its old value and is still reported as the anchor beside the point.
        point_ = std::pair{x, y};
    }

    void Destroy() override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "BannerView.Destroy", UnitParams(format_, adUnitId_));
        std::lock_guard lock(core->mutex);
        // Not reversible. Load answers and impressions still waiting see this flag and raise
        // nothing.
        destroyed_ = true;
        visible_ = false;
    }

    bool IsVisible() const override {
        return Read([&] { return visible_; });
    }
    bool IsLoaded() const override {
        return Read([&] { return loaded_; });
    }
    bool IsDestroyed() const override {
        return Read([&] { return destroyed_; });
    }

    /// Snapshot; the caller holds core->mutex.
    FirstAdNetworkStandIn::BannerInfo InfoLocked() const {
        return {format_, adUnitId_, size_, position_, point_, visible_, loaded_};
    }
    /// What the surface shows; the caller holds core->mutex.
    ShownBanner ShownLocked() const {
        ShownBanner shown;
        shown.network = AdNetworkId::First;
        shown.square = format_ == FirstAdFormat::SquareBanner;
        shown.adUnit = MaskSecretText(adUnitId_);
        shown.anchor = AnchorOf(position_);
        // Left empty for a view placed by name, so that the surface can tell the two cases apart.
        if (point_)
            shown.point =
                std::pair{static_cast<float>(point_->first), static_cast<float>(point_->second)};
        shown.fullWidth = size_.width == FirstAdSize::kFullWidth;
        // kFullWidth is the marker -1, not a size, so it becomes the fullWidth flag with a width
        // of 0.
        shown.width = shown.fullWidth ? 0.f : static_cast<float>(size_.width);
        shown.height = static_cast<float>(size_.height);
        shown.loaded = loaded_;
        return shown;
    }
    bool visibleLocked() const { return visible_; }
    bool destroyedLocked() const { return destroyed_; }

private:
    // Runs `f` under the Core's mutex. When the Core is gone the answer is false, whichever flag
    // was asked for.
    template <class F>
    bool Read(F f) const {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        return f();
    }

    void LoadAnswered(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        // Called before locking because LoadError takes the mutex itself. It tests the network's
        // state now, so a device that went offline during the latency fails the load.
        std::optional<FirstAdError> error = core->LoadError(c);
        BannerViewEvents events;
        bool impression = false;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_ || gen != loadGeneration_) return;
            events = events_;
            if (error) {
                // A failed reload also takes away the earlier success: the view counts as not
                // loaded until a later load succeeds.
                loaded_ = false;
            } else {
                loaded_ = true;
                // Starts the count afresh for this load. A visible view is counted here at once;
                // for a hidden one the flag stays false, so the next Show books the impression.
                impressionDone_ = visible_;
                impression = visible_;
            }
        }
        if (error) {
            core->ctx.Record(kService, "Answer.LoadFailed",
                             ErrorParams(format_, adUnitId_, *error));
            if (events.failedToLoad) events.failedToLoad(*error);
            return;
        }
        core->ctx.Record(kService, "Answer.Loaded", UnitParams(format_, adUnitId_));
        // Raised before the impression, so a handler sees the load first.
        if (events.loaded) events.loaded();
        if (impression) RaiseImpression(*core, events, c);
    }

    void Impression(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        BannerViewEvents events;
        {
            std::lock_guard lock(core->mutex);
            // Checked again because the view may have been hidden, destroyed or reloaded between
            // the Show and this task.
            if (destroyed_ || gen != loadGeneration_ || !visible_) return;
            events = events_;
        }
        RaiseImpression(*core, events, c);
    }

    // Shared by both ways to an impression. It uses the handlers its caller copied, so it must be
    // called without the mutex held.
    void RaiseImpression(Core& core, const BannerViewEvents& events,
                         const FirstAdUnitControls& c) const {
        if (events.impression) events.impression();
        if (c.ad.paid) {
            auto params = UnitParams(format_, adUnitId_);
            params["revenue"] = c.ad.revenue;
            params["currency"] = c.ad.currency;
            core.ctx.Record(kService, "Answer.Paid", params);
            if (events.paid) events.paid(PaidValue(c));
        }
        if (c.ad.click && events.clicked) events.clicked();
    }

    std::weak_ptr<Core> core_;
    const FirstAdFormat format_;
    const std::string adUnitId_;
    const FirstAdSize size_;
    // Guarded by core->mutex.
    FirstAdPosition position_;
    // Top-left corner in density-independent pixels; empty while the named position applies.
    std::optional<std::pair<int, int>> point_;
    bool visible_ = true;
    bool loaded_ = false;
    // Whether the current load's impression has been raised or booked.
    bool impressionDone_ = false;
    bool destroyed_ = false;
    uint64_t loadGeneration_ = 0;
    BannerViewEvents events_;
};

}  // namespace

FirstAdNetworkStandIn::FirstAdNetworkStandIn(ServiceContext& context)
    : core_(std::make_shared<Core>(context)) {
    SteerThrough(core_->mutex, core_->controls);
}

// Queued initialisation and load answers hold the Core themselves, so it may outlive this object
// until they are gone; after that, calls on remaining ads and views do nothing.
FirstAdNetworkStandIn::~FirstAdNetworkStandIn() = default;

void FirstAdNetworkStandIn::SetEventsOnMainThread(bool onMainThread) {
    core_->ctx.Record(kService, "SetEventsOnMainThread", {{"on_main_thread", onMainThread}});
    std::lock_guard lock(core_->mutex);
    core_->mainThreadEvents = onMainThread;
}

void FirstAdNetworkStandIn::Initialize(std::function<void(const FirstAdInitStatus&)> onComplete) {
    core_->ctx.Record(kService, "Initialize");
    CallControl c;
    {
        std::lock_guard lock(core_->mutex);
        c = core_->controls.initialize;
    }
    ServiceContext::ThrowIf(c.outcome, kService, "Initialize");
    // Without an answer `initialized` is not set, so on a fresh network every load fails as not
    // initialised.
    if (c.outcome == Outcome::NeverAnswer) return;
    core_->Post(c.latency, [core = core_, ok = c.outcome == Outcome::Succeed,
                            onComplete = std::move(onComplete)] {
        {
            std::lock_guard lock(core->mutex);
            // Set before the callback, so code that runs from onComplete already finds the network
            // ready. A failed start also writes false and still calls back, with ready false.
            core->initialized = ok;
        }
        if (onComplete)
            onComplete({ok, ok ? "Initialization complete." : "The adapters failed to start."});
    });
}

void FirstAdNetworkStandIn::LoadAd(FirstAdFormat format, const std::string& adUnitId,
                                   const FirstAdRequest&, FullScreenAdLoadCallback onLoaded) {
    // Recorded before the format check, so a call that throws appears in the record too.
    core_->ctx.Record(kService, "LoadAd", UnitParams(format, adUnitId));
    if (IsFirstAdViewFormat(format))
        throw std::invalid_argument("LoadAd: banner formats load through their view");
    const FirstAdUnitControls c = core_->For(format, adUnitId);
    ServiceContext::ThrowIf(c.ad.load.outcome, kService, "LoadAd");
    // The caller's callback is dropped and will not run, neither with an ad nor with an error.
    if (c.ad.load.outcome == Outcome::NeverAnswer) return;
    core_->Post(c.ad.load.latency, [core = core_, format, adUnitId, c,
                                    onLoaded = std::move(onLoaded)] {
        // Decided at the time of the answer; the callback gets either an ad or an error, not both.
        if (auto error = core->LoadError(c)) {
            core->ctx.Record(kService, "Answer.LoadFailed", ErrorParams(format, adUnitId, *error));
            if (onLoaded) onLoaded(nullptr, *error);
            return;
        }
        core->ctx.Record(kService, "Answer.Loaded", UnitParams(format, adUnitId));
        if (onLoaded)
            onLoaded(std::make_shared<FirstFullScreenAd>(core, format, adUnitId), std::nullopt);
    });
}

std::shared_ptr<BannerView> FirstAdNetworkStandIn::CreateBannerView(FirstAdFormat format,
                                                                    const std::string& adUnitId,
                                                                    FirstAdSize size,
                                                                    FirstAdPosition position) {
    auto params = UnitParams(format, adUnitId);
    // Records the size as requested: an adaptive banner from AnchoredAdaptive() shows width -1 and
    // height 0 here, before the height is filled in below.
    params["width"] = size.width;
    params["height"] = size.height;
    params["adaptive"] = size.adaptive;
    params["position"] = FirstAdPositionName(position);
    core_->ctx.Record(kService, "CreateBannerView", params);
    if (!IsFirstAdViewFormat(format))
        throw std::invalid_argument("CreateBannerView: not a banner format");
    if (size.adaptive) {
        // The anchored adaptive banner: 50 dp high on phones, as the network picks it.
        size.height = 50;
    }
    auto view = std::make_shared<FirstBannerView>(core_, format, adUnitId, size, position);
    std::lock_guard lock(core_->mutex);
    // Listed from creation, before any load, because a view is visible from the start.
    core_->views.push_back(view);
    return view;
}

bool FirstAdNetworkStandIn::initialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

std::optional<FirstAdNetworkStandIn::ShowingAd> FirstAdNetworkStandIn::showing() const {
    std::shared_ptr<FirstFullScreenAd> ad = core_->ShowingAd();
    if (!ad) return std::nullopt;
    // Format and ad unit id are constant for the ad's life, so they are read without the lock.
    return ShowingAd{ad->format(), ad->adUnitId()};
}

namespace {

/// A hand's act on the ad on screen: when there is one and `allowed` lets it, records `call`
/// and runs `act(ad, generation, controls)` on the network's thread at the next release.
template <class Allowed, class Act>
bool ActOnShowing(FirstAdNetworkStandIn::Core& core, std::string_view call,
                  nlohmann::ordered_json params, Allowed allowed, Act act) {
    std::shared_ptr<FirstFullScreenAd> ad = core.ShowingAd();
    // `allowed` is judged at the time of the call, while `act` runs later; the generation ties the
    // two together.
    if (!ad || !allowed(*ad)) return false;
    const uint64_t gen = ad->ShowingGeneration();
    // The ad may have left the screen since ShowingAd() returned it.
    if (gen == 0) return false;
    core.ctx.Record(kService, call, std::move(params));
    const FirstAdUnitControls c = core.For(ad->format(), ad->adUnitId());
    // If the ad closes before this runs, GrantReward and Finish see the changed state and do
    // nothing. The result true therefore means the act was accepted, not that it took effect.
    core.Post(Latency{}, [ad, gen, c, act] { act(*ad, gen, c); });
    return true;
}

}  // namespace

bool FirstAdNetworkStandIn::CloseShowing(bool withReward) {
    return ActOnShowing(
        *core_, "CloseShowing", {{"with_reward", withReward}},
        [](const FirstFullScreenAd&) { return true; },
        [withReward](FirstFullScreenAd& ad, uint64_t gen, const FirstAdUnitControls& c) {
            // Must come before Finish, which ends the Showing state that GrantReward needs. If the
            // reward was already given, the call changes nothing.
            if (withReward && IsRewardedKind(ad.format())) ad.GrantReward(gen, c);
            ad.Finish(gen, c);
        });
}

// Unlike CloseShowing, this obeys the close button: before its time the press is refused with
// false and not recorded. It grants no reward.
bool FirstAdNetworkStandIn::PressClose() {
    return ActOnShowing(
        *core_, "PressClose", nlohmann::ordered_json::object(),
        [](const FirstFullScreenAd& ad) { return ad.CloseOffered(); },
        [](FirstFullScreenAd& ad, uint64_t gen, const FirstAdUnitControls& c) {
            ad.Finish(gen, c);
        });
}

// False when no ad is on screen, when its format grants no reward, or when the reward was already
// given. The ad stays on screen afterwards.
bool FirstAdNetworkStandIn::GrantShowingReward() {
    return ActOnShowing(
        *core_, "GrantReward", nlohmann::ordered_json::object(),
        [](const FirstFullScreenAd& ad) { return ad.RewardPending(); },
        [](FirstFullScreenAd& ad, uint64_t gen, const FirstAdUnitControls& c) {
            ad.GrantReward(gen, c);
        });
}

void FirstAdNetworkStandIn::AnnouncePlacement(std::string placement) {
    core_->AnnouncePlacement(std::move(placement));
}

std::optional<ShownFullScreenAd> FirstAdNetworkStandIn::shownAd() const {
    std::shared_ptr<FirstFullScreenAd> ad = core_->ShowingAd();
    // ShowingGeneration takes the mutex itself, so it is called before the lock below, which
    // ShownLocked needs.
    if (!ad || ad->ShowingGeneration() == 0) return std::nullopt;
    const double now = core_->ctx.now().realTime;
    std::lock_guard lock(core_->mutex);
    return ad->ShownLocked(now);
}

// Lists visible views even when they have no ad yet; the `loaded` field tells the two apart.
std::vector<ShownBanner> FirstAdNetworkStandIn::shownBanners() const {
    std::vector<ShownBanner> out;
    std::lock_guard lock(core_->mutex);
    for (auto& weak : core_->views)
        if (auto v = weak.lock(); v && !v->destroyedLocked() && v->visibleLocked())
            out.push_back(v->ShownLocked());
    return out;
}

// Unlike shownBanners, this includes hidden views; only destroyed views and those their owners
// have dropped are left out.
std::vector<FirstAdNetworkStandIn::BannerInfo> FirstAdNetworkStandIn::banners() const {
    std::vector<BannerInfo> out;
    std::lock_guard lock(core_->mutex);
    for (auto& weak : core_->views)
        if (auto v = weak.lock(); v && !v->destroyedLocked()) out.push_back(v->InfoLocked());
    return out;
}

}  // namespace platform
