#include "platform/services/first_ad_network_stand_in.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {

constexpr std::string_view kService = service_names::kFirstAdNetwork;

bool IsRewardedKind(FirstAdFormat f) {
    return f == FirstAdFormat::Rewarded || f == FirstAdFormat::RewardedInterstitial;
}

nlohmann::ordered_json UnitParams(FirstAdFormat format, const std::string& adUnitId) {
    return {{"format", FirstAdFormatName(format)}, {"ad_unit_id", MaskSecretText(adUnitId)}};
}

Latency After(Latency base, double seconds) {
    return {base.seconds + seconds, base.frames};
}

FirstAdValue PaidValue(const FirstAdUnitControls& c) {
    return {static_cast<int64_t>(std::llround(c.ad.revenue * 1e6)), c.ad.currency, c.precision};
}

class FirstFullScreenAd;
class FirstBannerView;

}  // namespace

struct FirstAdNetworkStandIn::Core {
    explicit Core(ServiceContext& c) : ctx(c), worker(c.CreateWorker(std::string(kService))) {}

    ServiceContext& ctx;
    ServiceWorker& worker;
    // One lock for the network and every ad object and view it made: events are copied under it
    // and raised outside it.
    mutable std::mutex mutex;
    FirstAdNetworkControls controls;
    bool mainThreadEvents = false;
    bool initialized = false;
    std::weak_ptr<FirstFullScreenAd> showing;
    std::vector<std::weak_ptr<FirstBannerView>> views;

    void Post(Latency latency, DeliveryScheduler::Task task) {
        bool onMain;
        {
            std::lock_guard lock(mutex);
            onMain = mainThreadEvents;
        }
        ctx.Deliver(onMain ? nullptr : &worker, latency, std::move(task));
    }

    FirstAdUnitControls For(FirstAdFormat format, const std::string& adUnitId) const {
        std::lock_guard lock(mutex);
        return ForLocked(format, adUnitId);
    }
    FirstAdUnitControls ForLocked(FirstAdFormat format, const std::string& adUnitId) const {
        if (auto it = controls.units.find(adUnitId); it != controls.units.end()) return it->second;
        if (auto it = controls.formats.find(format); it != controls.formats.end())
            return it->second;
        return {};
    }

    /// Why a load answered now fails, if it does.
    std::optional<FirstAdError> LoadError(const FirstAdUnitControls& c) const {
        {
            std::lock_guard lock(mutex);
            if (!initialized)
                return FirstAdError{FirstAdErrorCode::InternalError,
                                    "The network is not initialised.", ""};
        }
        if (!ctx.online())
            return FirstAdError{FirstAdErrorCode::NetworkError, "Network error.",
                                "stand-in: the device is offline"};
        if (c.ad.load.outcome == Outcome::Fail) return c.loadError;
        return std::nullopt;
    }
};

namespace {

using Core = FirstAdNetworkStandIn::Core;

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
        return state_ == State::Loaded;
    }

    void Show(std::function<void(const FirstAdReward&)> onReward) override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "FullScreenAd.Show", UnitParams(format_, adUnitId_));
        const FirstAdUnitControls c = core->For(format_, adUnitId_);
        ServiceContext::ThrowIf(c.ad.show.outcome, kService, "FullScreenAd.Show");
        auto self = shared_from_this();
        std::optional<FirstAdError> refusal;
        uint64_t gen = 0;
        {
            std::lock_guard lock(core->mutex);
            if (state_ == State::Destroyed) return;
            auto current = core->showing.lock();
            if (state_ != State::Loaded) {
                refusal = FirstAdError{FirstAdErrorCode::AdAlreadyUsed,
                                       "The ad has already been shown.", ""};
            } else if (current && current != self) {
                refusal = FirstAdError{FirstAdErrorCode::InternalError,
                                       "Another full-screen ad is on screen.", ""};
            } else if (c.ad.show.outcome == Outcome::Fail) {
                state_ = State::Spent;
                refusal = c.showError;
            } else if (c.ad.show.outcome == Outcome::NeverAnswer) {
                state_ = State::Spent;
                return;
            } else {
                state_ = State::Showing;
                gen = ++showGeneration_;
                rewardGiven_ = false;
                onReward_ = std::move(onReward);
                core->showing = self;
            }
        }
        if (refusal) {
            core->Post(c.ad.show.latency, [self, error = *refusal] {
                auto events = self->Events();
                if (events && events->failedToShow) events->failedToShow(error);
            });
            return;
        }
        core->Post(c.ad.show.latency, [self, gen, c] { self->Opened(gen, c); });
        if (IsRewardedKind(format_) && c.ad.close == AdCloseMode::WithReward)
            core->Post(After(c.ad.show.latency, c.ad.rewardAfterSeconds),
                       [self, gen, c] { self->GrantReward(gen, c); });
        if (c.ad.close != AdCloseMode::StayOpen)
            core->Post(After(c.ad.show.latency, c.ad.closeAfterSeconds),
                       [self, gen] { self->Finish(gen); });
    }

    void Destroy() override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "FullScreenAd.Destroy", UnitParams(format_, adUnitId_));
        std::lock_guard lock(core->mutex);
        state_ = State::Destroyed;
        if (core->showing.lock().get() == this) core->showing.reset();
    }

    /// The current show's generation, or 0 when the ad is not on screen.
    uint64_t ShowingGeneration() const {
        auto core = core_.lock();
        if (!core) return 0;
        std::lock_guard lock(core->mutex);
        return state_ == State::Showing ? showGeneration_ : 0;
    }

    void GrantReward(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        std::function<void(const FirstAdReward&)> onReward;
        {
            std::lock_guard lock(core->mutex);
            if (state_ != State::Showing || gen != showGeneration_ || rewardGiven_) return;
            rewardGiven_ = true;
            onReward = onReward_;
        }
        if (onReward) onReward(FirstAdReward{c.ad.rewardType, c.ad.rewardAmount});
    }

    void Finish(uint64_t gen) {
        auto core = core_.lock();
        if (!core) return;
        FullScreenAdEvents events;
        {
            std::lock_guard lock(core->mutex);
            if (state_ != State::Showing || gen != showGeneration_) return;
            state_ = State::Spent;
            core->showing.reset();
            events = events_;
        }
        if (events.closed) events.closed();
    }

private:
    enum class State { Loaded, Showing, Spent, Destroyed };

    std::optional<FullScreenAdEvents> Events() const {
        auto core = core_.lock();
        if (!core) return std::nullopt;
        std::lock_guard lock(core->mutex);
        if (state_ == State::Destroyed) return std::nullopt;
        return events_;
    }

    void Opened(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        FullScreenAdEvents events;
        {
            std::lock_guard lock(core->mutex);
            if (state_ != State::Showing || gen != showGeneration_) return;
            events = events_;
        }
        if (events.opened) events.opened();
        if (events.impression) events.impression();
        if (c.ad.paid && events.paid) events.paid(PaidValue(c));
        if (c.ad.click && events.clicked) events.clicked();
    }

    std::weak_ptr<Core> core_;
    const FirstAdFormat format_;
    const std::string adUnitId_;
    // Guarded by core->mutex.
    State state_ = State::Loaded;
    uint64_t showGeneration_ = 0;
    bool rewardGiven_ = false;
    FullScreenAdEvents events_;
    std::function<void(const FirstAdReward&)> onReward_;
};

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
            gen = ++loadGeneration_;
        }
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
            if (!loaded_ || impressionDone_) return;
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
        point_ = std::pair{x, y};
    }

    void Destroy() override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "BannerView.Destroy", UnitParams(format_, adUnitId_));
        std::lock_guard lock(core->mutex);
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
    bool destroyedLocked() const { return destroyed_; }

private:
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
        std::optional<FirstAdError> error = core->LoadError(c);
        BannerViewEvents events;
        bool impression = false;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_ || gen != loadGeneration_) return;
            events = events_;
            if (error) {
                loaded_ = false;
            } else {
                loaded_ = true;
                impressionDone_ = visible_;
                impression = visible_;
            }
        }
        if (error) {
            if (events.failedToLoad) events.failedToLoad(*error);
            return;
        }
        if (events.loaded) events.loaded();
        if (impression) RaiseImpression(events, c);
    }

    void Impression(uint64_t gen, const FirstAdUnitControls& c) {
        auto core = core_.lock();
        if (!core) return;
        BannerViewEvents events;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_ || gen != loadGeneration_ || !visible_) return;
            events = events_;
        }
        RaiseImpression(events, c);
    }

    static void RaiseImpression(const BannerViewEvents& events, const FirstAdUnitControls& c) {
        if (events.impression) events.impression();
        if (c.ad.paid && events.paid) events.paid(PaidValue(c));
        if (c.ad.click && events.clicked) events.clicked();
    }

    std::weak_ptr<Core> core_;
    const FirstAdFormat format_;
    const std::string adUnitId_;
    const FirstAdSize size_;
    // Guarded by core->mutex.
    FirstAdPosition position_;
    std::optional<std::pair<int, int>> point_;
    bool visible_ = true;
    bool loaded_ = false;
    bool impressionDone_ = false;
    bool destroyed_ = false;
    uint64_t loadGeneration_ = 0;
    BannerViewEvents events_;
};

}  // namespace

FirstAdNetworkStandIn::FirstAdNetworkStandIn(ServiceContext& context)
    : core_(std::make_shared<Core>(context)) {}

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
    if (c.outcome == Outcome::NeverAnswer) return;
    core_->Post(c.latency, [core = core_, ok = c.outcome == Outcome::Succeed,
                            onComplete = std::move(onComplete)] {
        {
            std::lock_guard lock(core->mutex);
            core->initialized = ok;
        }
        if (onComplete)
            onComplete({ok, ok ? "Initialization complete." : "The adapters failed to start."});
    });
}

void FirstAdNetworkStandIn::LoadAd(FirstAdFormat format, const std::string& adUnitId,
                                   const FirstAdRequest&, FullScreenAdLoadCallback onLoaded) {
    core_->ctx.Record(kService, "LoadAd", UnitParams(format, adUnitId));
    if (IsFirstAdViewFormat(format))
        throw std::invalid_argument("LoadAd: banner formats load through their view");
    const FirstAdUnitControls c = core_->For(format, adUnitId);
    ServiceContext::ThrowIf(c.ad.load.outcome, kService, "LoadAd");
    if (c.ad.load.outcome == Outcome::NeverAnswer) return;
    core_->Post(
        c.ad.load.latency, [core = core_, format, adUnitId, c, onLoaded = std::move(onLoaded)] {
            if (!onLoaded) return;
            if (auto error = core->LoadError(c)) {
                onLoaded(nullptr, *error);
                return;
            }
            onLoaded(std::make_shared<FirstFullScreenAd>(core, format, adUnitId), std::nullopt);
        });
}

std::shared_ptr<BannerView> FirstAdNetworkStandIn::CreateBannerView(FirstAdFormat format,
                                                                    const std::string& adUnitId,
                                                                    FirstAdSize size,
                                                                    FirstAdPosition position) {
    auto params = UnitParams(format, adUnitId);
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
    core_->views.push_back(view);
    return view;
}

void FirstAdNetworkStandIn::SetControls(FirstAdNetworkControls controls) {
    std::lock_guard lock(core_->mutex);
    core_->controls = std::move(controls);
}

FirstAdNetworkControls FirstAdNetworkStandIn::controls() const {
    std::lock_guard lock(core_->mutex);
    return core_->controls;
}

void FirstAdNetworkStandIn::SetInitialize(CallControl control) {
    std::lock_guard lock(core_->mutex);
    core_->controls.initialize = control;
}

void FirstAdNetworkStandIn::SetFormat(FirstAdFormat format, FirstAdUnitControls controls) {
    std::lock_guard lock(core_->mutex);
    core_->controls.formats[format] = std::move(controls);
}

void FirstAdNetworkStandIn::SetUnit(const std::string& adUnitId, FirstAdUnitControls controls) {
    std::lock_guard lock(core_->mutex);
    core_->controls.units[adUnitId] = std::move(controls);
}

FirstAdUnitControls FirstAdNetworkStandIn::ControlsFor(FirstAdFormat format,
                                                       const std::string& adUnitId) const {
    return core_->For(format, adUnitId);
}

bool FirstAdNetworkStandIn::initialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

std::optional<FirstAdNetworkStandIn::ShowingAd> FirstAdNetworkStandIn::showing() const {
    std::shared_ptr<FirstFullScreenAd> ad;
    {
        std::lock_guard lock(core_->mutex);
        ad = core_->showing.lock();
    }
    if (!ad) return std::nullopt;
    return ShowingAd{ad->format(), ad->adUnitId()};
}

bool FirstAdNetworkStandIn::CloseShowing(bool withReward) {
    std::shared_ptr<FirstFullScreenAd> ad;
    {
        std::lock_guard lock(core_->mutex);
        ad = core_->showing.lock();
    }
    if (!ad) return false;
    const uint64_t gen = ad->ShowingGeneration();
    if (gen == 0) return false;
    core_->ctx.Record(kService, "CloseShowing", {{"with_reward", withReward}});
    const FirstAdUnitControls c = core_->For(ad->format(), ad->adUnitId());
    core_->Post(Latency{}, [ad, gen, c, withReward] {
        if (withReward && IsRewardedKind(ad->format())) ad->GrantReward(gen, c);
        ad->Finish(gen);
    });
    return true;
}

std::vector<FirstAdNetworkStandIn::BannerInfo> FirstAdNetworkStandIn::banners() const {
    std::vector<BannerInfo> out;
    std::lock_guard lock(core_->mutex);
    for (auto& weak : core_->views)
        if (auto v = weak.lock(); v && !v->destroyedLocked()) out.push_back(v->InfoLocked());
    return out;
}

}  // namespace platform
