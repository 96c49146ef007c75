/*
 * Plays a mediation network in memory: each call is recorded, the controls for its ad unit are
 * copied, and the answer is posted to run later, where state is checked again before events are
 * raised. One shared Core holds the units, the views, the ad on screen and the event channels, all
 * but the channels under one mutex. Full-screen ads go from LoadAd to ready to ShowAd, then
 * through GrantReward and Finish; views load from CreateView and earn their impression once loaded
 * and visible. Generation numbers let late answers notice that their ad or view is gone.
 */
#include "platform/services/mediation_network_stand_in.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/services/ad_network_stand_in_core.h"
#include "platform/services/ad_show_surface.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {

constexpr std::string_view kService = service_names::kMediationNetwork;

// The id is masked for the call log; events still carry the full id, since listeners match on it.
nlohmann::ordered_json UnitParams(MediationFormat format, const std::string& adUnitId) {
    return {{"format", MediationFormatName(format)}, {"ad_unit_id", MaskSecretText(adUnitId)}};
}

using ad_stand_in::After;
using ad_stand_in::ClosesByItself;
using ad_stand_in::kRepeatGap;
using ad_stand_in::RewardsByItself;

using Key = std::pair<MediationFormat, std::string>;

// The switch has no default, so a compiler that checks enum switches can point out a position
// added without a case.
AdAnchor AnchorOf(MediationViewPosition p) {
    switch (p) {
        case MediationViewPosition::TopLeft:
            return AdAnchor::TopLeft;
        case MediationViewPosition::TopCenter:
            return AdAnchor::TopCenter;
        case MediationViewPosition::TopRight:
            return AdAnchor::TopRight;
        case MediationViewPosition::Centered:
            return AdAnchor::Center;
        case MediationViewPosition::CenterLeft:
            return AdAnchor::CenterLeft;
        case MediationViewPosition::CenterRight:
            return AdAnchor::CenterRight;
        case MediationViewPosition::BottomLeft:
            return AdAnchor::BottomLeft;
        case MediationViewPosition::BottomCenter:
            return AdAnchor::BottomCenter;
        case MediationViewPosition::BottomRight:
            return AdAnchor::BottomRight;
    }
    // Reached only by a value outside the named positions.
    return AdAnchor::BottomCenter;
}

// The mediated network's own error code and message stay out of the log; listeners get them in the
// full error.
nlohmann::ordered_json ErrorParams(MediationFormat format, const std::string& adUnitId,
                                   const MediationErrorInfo& error) {
    auto params = UnitParams(format, adUnitId);
    params["error"] = MediationErrorCodeName(error.code);
    params["message"] = error.message;
    return params;
}

}  // namespace

// Posted answers hold a shared_ptr to this object, so it must be owned by a shared_ptr before
// anything is posted. State is read and written under `mutex`, and events are raised after the
// lock is released, so that a listener may call straight back into the network.
struct MediationNetworkStandIn::Core : ad_stand_in::NetworkCore,
                                       std::enable_shared_from_this<MediationNetworkStandIn::Core> {
    explicit Core(ServiceContext& c) : NetworkCore(c, kService) {
        for (auto& e : channels) {
            // Captures plain `this` because shared_from_this cannot work inside the constructor.
            // The channels are members of this object, so the handler's use of it matches their
            // lifetime.
            auto report = [this](const std::string& what) {
                ctx.log().Errorf("services: a mediation-network listener failed: {}", what);
            };
            e.loaded.SetErrorHandler(report);
            e.loadFailed.SetErrorHandler(report);
            e.displayed.SetErrorHandler(report);
            e.displayFailed.SetErrorHandler(report);
            e.hidden.SetErrorHandler(report);
            e.clicked.SetErrorHandler(report);
            e.revenuePaid.SetErrorHandler(report);
            e.receivedReward.SetErrorHandler(report);
        }
    }

    // One entry per format and id, made by the first successful load answer or by the first ShowAd
    // that gets as far as checking readiness.
    struct Unit {
        // Set by a successful load answer and cleared when a show uses up the ad. A later failed
        // load leaves it as it was, so an ad loaded earlier can still be shown.
        bool ready = false;
        /// A loaded event held back until the unit's show has answered.
        std::optional<MediationAdInfo> heldLoaded;
    };
    struct View {
        MediationViewPosition position;
        // Screen coordinates, set by the x/y form of SetViewPosition and cleared by the anchored
        // form.
        std::optional<std::pair<float, float>> point;
        float width = 320;
        std::map<std::string, std::string> extras;
        bool visible = false;
        bool loaded = false;
        // Keeps impressions to one per load: hiding and showing the view again does not earn
        // another.
        bool impressionDone = false;
        uint64_t generation = 0;  // a new view (after destroy) ignores the old one's answers
        // Number of the view's latest load. LoadView raises it from 0 to 1 for a fresh view, and
        // answers carrying another number are dropped.
        uint64_t loadGeneration = 0;
    };
    // Exists from the accepted ShowAd call, before the show latency has passed, until Finish.
    struct Showing {
        MediationFormat format;
        std::string adUnitId;
        uint64_t generation;
        // Set as soon as the reward is granted, even if its event is late, held or never sent; it
        // stops a second grant.
        bool rewardGiven = false;
        // The reward was granted but its event must wait until after the close; Finish reads this
        // and posts it.
        bool rewardHeld = false;
        std::string placement;
        // Times are on the context's realTime clock. A rewardDue of -1 means that no reward is
        // scheduled to come by itself.
        double shownAt = 0, rewardDue = -1, closeButtonAt = 0;
    };

    // Indexed by the value of MediationFormat, so the size must cover its highest value: Rewarded
    // is 3, hence 4 entries.
    std::array<MediationAdEvents, 4> channels;
    MediationNetworkControls controls;
    std::optional<bool> userConsent, doNotSell;
    std::map<Key, Unit> units;
    std::map<Key, View> views;
    std::optional<Showing> showing;
    // Shared by shows and views. It starts at 1, so a generation of 0 matches nothing.
    uint64_t nextGeneration = 1;

    void Record(std::string_view answer, MediationFormat format, const std::string& adUnitId,
                const std::string& placement, nlohmann::ordered_json extra = {}) {
        auto params = UnitParams(format, adUnitId);
        params["placement"] = placement;
        // The default `extra` is JSON null, not an object, and adds nothing. An extra key equal to
        // one already set replaces its value.
        if (extra.is_object())
            for (auto& [k, v] : extra.items())
                params[k] = v;
        ctx.Record(kService, answer, params);
    }

    /// Raises a loaded event held back for the unit, if any.
    void RaiseHeldLoaded(MediationFormat format, const std::string& adUnitId) {
        std::optional<MediationAdInfo> held;
        {
            std::lock_guard lock(mutex);
            auto it = units.find({format, adUnitId});
            if (it == units.end()) return;
            // Taking the event out under the lock means it is raised once, even if a show and a
            // new load both try to release it.
            held = std::exchange(it->second.heldLoaded, std::nullopt);
        }
        if (!held) return;
        // The answer is logged here, when the listener hears of it, and not at the moment the load
        // finished.
        ctx.Record(kService, "Answer.Loaded", UnitParams(format, adUnitId));
        Channels(format).loaded.Raise(adUnitId, *held);
    }

    // The caller must hold `mutex` and have checked that `showing` is set; it is dereferenced
    // without a test.
    ShownFullScreenAd ShownLocked(double now) const {
        const Showing& sh = *showing;
        ShownFullScreenAd shown;
        shown.network = AdNetworkId::Mediation;
        shown.kind = sh.format == MediationFormat::Rewarded ? FullScreenAdKind::Rewarded
                                                            : FullScreenAdKind::Interstitial;
        shown.adUnit = MaskSecretText(sh.adUnitId);
        shown.placement = sh.placement;
        shown.rewarded = sh.format == MediationFormat::Rewarded;
        shown.rewardEarned = sh.rewardGiven;
        ad_stand_in::SetShowTiming(shown, now, sh.shownAt, sh.rewardDue, sh.closeButtonAt);
        return shown;
    }

    // Needs no lock: the array is never resized, so references handed out stay good for as long as
    // the Core lives.
    MediationAdEvents& Channels(MediationFormat f) { return channels[static_cast<size_t>(f)]; }

    // Returns a copy. Callers pass it on to their posted answers, so changing the controls later
    // does not alter a load or show already under way. Takes the mutex, so it must not be called
    // with the lock held.
    MediationUnitControls For(MediationFormat format, const std::string& adUnitId) const {
        std::lock_guard lock(mutex);
        return controls.For(format, adUnitId);
    }

    MediationAdInfo Info(MediationFormat format, const std::string& adUnitId,
                         const MediationUnitControls& c) const {
        MediationAdInfo info;
        info.adUnitIdentifier = adUnitId;
        info.adFormat = MediationFormatName(format);
        info.networkName = c.networkName;
        info.networkPlacement = c.networkPlacement;
        info.revenue = c.ad.revenue;
        info.revenuePrecision = c.revenuePrecision;
        return info;
    }

    // Gives the reason a load fails, or nothing if it succeeds. It is asked when the answer runs,
    // so a load requested before initialisation can still succeed if the SDK is up by then. The
    // order matters: not initialised wins over offline, and offline wins over the configured
    // failure.
    std::optional<MediationErrorInfo> LoadError(const MediationUnitControls& c) const {
        {
            std::lock_guard lock(mutex);
            if (!initialized)
                return MediationErrorInfo{MediationErrorCode::NotInitialized,
                                          "The SDK is not initialized", 0, ""};
        }
        if (!ctx.online())
            return MediationErrorInfo{MediationErrorCode::NoNetwork, "No network connection", 0,
                                      ""};
        if (c.ad.load.outcome == Outcome::Fail) return c.loadError;
        return std::nullopt;
    }

    // Answers a refused or failed show after the given latency. The ad information is built now,
    // from the controls of that show.
    void DisplayFailed(MediationFormat format, const std::string& adUnitId, Latency latency,
                       MediationErrorInfo error, const MediationUnitControls& c) {
        Post(latency, [self = shared_from_this(), format, adUnitId, error,
                       info = Info(format, adUnitId, c)] {
            self->ctx.Record(kService, "Answer.ShowFailed", ErrorParams(format, adUnitId, error));
            self->Channels(format).displayFailed.Raise(adUnitId, error, info);
            // The show has now answered, so a loaded event waiting for it may come out, after the
            // failure.
            self->RaiseHeldLoaded(format, adUnitId);
        });
    }

    /// The reward is granted now; its event follows as the misbehaviour allows.
    void GrantReward(uint64_t gen, const MediationUnitControls& c) {
        const AdMisbehaviour& m = c.ad.misbehaviour;
        MediationFormat format;
        std::string adUnitId, placement;
        {
            std::lock_guard lock(mutex);
            // The ad may have closed, or been replaced, between posting and running. With a reward
            // due after 5 s and a close after 3 s, the close clears `showing` first and the reward
            // stops here.
            if (!showing || showing->generation != gen || showing->rewardGiven) return;
            showing->rewardGiven = true;
            // The ad still counts as rewarded in ShownLocked, but no event is sent.
            if (m.rewardNever) return;
            if (m.rewardAfterClose) {
                showing->rewardHeld = true;
                return;
            }
            format = showing->format;
            adUnitId = showing->adUnitId;
            placement = showing->placement;
        }
        auto self = shared_from_this();
        // Copies what the event needs, because the ad may have left the screen by the time it
        // runs.
        auto raise = [self, format, adUnitId, placement, c] {
            self->RaiseReward(format, adUnitId, placement, c);
        };
        PostOrRun(m.lateSeconds, raise);
        // With lateSeconds at 2, the first event comes after 2 s and the repeat after 2 s plus
        // kRepeatGap.
        if (m.rewardTwice) Post(Latency::Seconds(m.lateSeconds + kRepeatGap), raise);
    }

    /// The ad leaves the screen now; its hidden event follows as the misbehaviour allows.
    void Finish(uint64_t gen, const MediationUnitControls& c) {
        const AdMisbehaviour& m = c.ad.misbehaviour;
        MediationFormat format;
        std::string adUnitId, placement;
        bool held;
        {
            std::lock_guard lock(mutex);
            // Makes closing twice harmless: after a close by hand, the ad's own scheduled close
            // finds no match and sends nothing.
            if (!showing || showing->generation != gen) return;
            format = showing->format;
            adUnitId = showing->adUnitId;
            placement = showing->placement;
            // Must be read before the reset below, which discards it.
            held = showing->rewardHeld;
            // The screen is freed before the hidden event goes out, so a listener may show the
            // next ad from inside its handler.
            showing.reset();
        }
        auto self = shared_from_this();
        auto hidden = [self, format, adUnitId, placement, c] {
            self->Record("Answer.Closed", format, adUnitId, placement);
            self->Channels(format).hidden.Raise(adUnitId, self->Info(format, adUnitId, c));
        };
        PostOrRun(m.lateSeconds, hidden);
        if (m.closeTwice) Post(Latency::Seconds(m.lateSeconds + kRepeatGap), hidden);
        // Posted one gap later than the first hidden event, which gives the order "closed, then
        // rewarded".
        if (held)
            Post(Latency::Seconds(m.lateSeconds + kRepeatGap),
                 [self, format, adUnitId, placement, c] {
                     self->RaiseReward(format, adUnitId, placement, c);
                 });
    }

    void RaiseReward(MediationFormat format, const std::string& adUnitId,
                     const std::string& placement, const MediationUnitControls& c) {
        Record("Answer.Reward", format, adUnitId, placement,
               {{"type", c.ad.rewardType}, {"amount", c.ad.rewardAmount}});
        // The event carries the amount as an int, while the log entry above keeps it as
        // configured.
        Channels(format).receivedReward.Raise(
            adUnitId, MediationReward{c.ad.rewardType, static_cast<int>(c.ad.rewardAmount)},
            Info(format, adUnitId, c));
    }

    // Delivers the impression promised by ShowView, unless the view was hidden, destroyed or
    // recreated while the answer was waiting.
    void ViewImpression(MediationFormat format, const std::string& adUnitId, uint64_t generation,
                        uint64_t loadGeneration, const MediationUnitControls& c) {
        {
            std::lock_guard lock(mutex);
            auto it = views.find({format, adUnitId});
            if (it == views.end() || it->second.generation != generation ||
                it->second.loadGeneration != loadGeneration || !it->second.visible)
                return;
        }
        RaiseViewImpression(format, adUnitId, c);
    }

    // Revenue comes before the click, and each is sent only if the controls ask for it. Shared by
    // views that were visible when their load finished and views shown afterwards.
    void RaiseViewImpression(MediationFormat format, const std::string& adUnitId,
                             const MediationUnitControls& c) {
        auto info = Info(format, adUnitId, c);
        if (c.ad.paid) {
            Record("Answer.Paid", format, adUnitId, "",
                   {{"revenue", c.ad.revenue}, {"currency", c.ad.currency}});
            Channels(format).revenuePaid.Raise(adUnitId, info);
        }
        if (c.ad.click) Channels(format).clicked.Raise(adUnitId, info);
    }

    // Starts the load of the view made by CreateView. Controls are passed in, so the whole load
    // follows the ones read at creation.
    void LoadView(MediationFormat format, const std::string& adUnitId, uint64_t generation,
                  const MediationUnitControls& c) {
        uint64_t loadGen;
        {
            std::lock_guard lock(mutex);
            auto it = views.find({format, adUnitId});
            if (it == views.end() || it->second.generation != generation) return;
            loadGen = ++it->second.loadGeneration;
        }
        // The view stays in the map with `loaded` false, so showing it makes it visible but earns
        // no impression.
        if (c.ad.load.outcome == Outcome::NeverAnswer) return;
        Post(c.ad.load.latency,
             [self = shared_from_this(), format, adUnitId, generation, loadGen, c] {
                 self->ViewLoadAnswered(format, adUnitId, generation, loadGen, c);
             });
    }

    void ViewLoadAnswered(MediationFormat format, const std::string& adUnitId, uint64_t generation,
                          uint64_t loadGen, const MediationUnitControls& c) {
        {
            // Asked before the lock below, since LoadError takes the same mutex itself.
            auto error = LoadError(c);
            bool impression = false;
            {
                std::lock_guard lock(mutex);
                auto it = views.find({format, adUnitId});
                if (it == views.end() || it->second.generation != generation ||
                    it->second.loadGeneration != loadGen)
                    return;
                View& v = it->second;
                v.loaded = !error;
                if (!error) {
                    // A view already visible earns its impression with this load, so it is marked
                    // as done here; a hidden one is left for ShowView to mark.
                    v.impressionDone = v.visible;
                    impression = v.visible;
                }
            }
            if (error) {
                ctx.Record(kService, "Answer.LoadFailed", ErrorParams(format, adUnitId, *error));
                Channels(format).loadFailed.Raise(adUnitId, *error);
                return;
            }
            ctx.Record(kService, "Answer.Loaded", UnitParams(format, adUnitId));
            Channels(format).loaded.Raise(adUnitId, Info(format, adUnitId, c));
            // Comes after the loaded event, so listeners hear of the ad before its revenue.
            if (impression) RaiseViewImpression(format, adUnitId, c);
        }
    }
};

MediationNetworkStandIn::MediationNetworkStandIn(ServiceContext& context)
    : core_(std::make_shared<Core>(context)) {
    // Gives the steering base the Core's own mutex and controls, so tests change the same controls
    // that the calls read, under the same lock.
    SteerThrough(core_->mutex, core_->controls);
}

// The worker is stopped by the context before the stand-ins go, so no answer still holds `core_`.
MediationNetworkStandIn::~MediationNetworkStandIn() = default;

// Only the masked key is recorded; the key itself is not kept.
void MediationNetworkStandIn::SetSdkKey(const std::string& sdkKey) {
    core_->ctx.Record(kService, "SetSdkKey", {{"sdk_key", MaskSecretText(sdkKey)}});
}

void MediationNetworkStandIn::SetTestDeviceAdvertisingIds(std::vector<std::string> ids) {
    core_->ctx.Record(kService, "SetTestDeviceAdvertisingIds", {{"ids", ids}});
}

void MediationNetworkStandIn::SetEventsOnMainThread(bool onMainThread) {
    core_->ctx.Record(kService, "SetEventsOnMainThread", {{"on_main_thread", onMainThread}});
    std::lock_guard lock(core_->mutex);
    core_->mainThreadEvents = onMainThread;
}

void MediationNetworkStandIn::SetVerboseLogging(bool verbose) {
    core_->ctx.Record(kService, "SetVerboseLogging", {{"verbose", verbose}});
}

// Kept as well as recorded, so that hasUserConsent can report it.
void MediationNetworkStandIn::SetHasUserConsent(bool consent) {
    core_->ctx.Record(kService, "SetHasUserConsent", {{"consent", consent}});
    std::lock_guard lock(core_->mutex);
    core_->userConsent = consent;
}

void MediationNetworkStandIn::SetDoNotSell(bool doNotSell) {
    core_->ctx.Record(kService, "SetDoNotSell", {{"do_not_sell", doNotSell}});
    std::lock_guard lock(core_->mutex);
    core_->doNotSell = doNotSell;
}

// The callback runs from the posted answer, not inside this call. It carries only the
// configuration, so a listener learns of a failed start through IsInitialized.
void MediationNetworkStandIn::Initialize(
    std::function<void(const MediationSdkConfiguration&)> onInitialized) {
    core_->ctx.Record(kService, "Initialize");
    CallControl c;
    MediationSdkConfiguration configuration;
    {
        std::lock_guard lock(core_->mutex);
        c = core_->controls.initialize;
        configuration = core_->controls.configuration;
    }
    // Runs after the call is recorded and before anything is posted, so a throwing start still
    // shows in the log.
    ServiceContext::ThrowIf(c.outcome, kService, "Initialize");
    if (c.outcome == Outcome::NeverAnswer) return;
    core_->Post(c.latency, [core = core_, ok = c.outcome == Outcome::Succeed, configuration,
                            onInitialized = std::move(onInitialized)] {
        {
            std::lock_guard lock(core->mutex);
            // Set before the callback, which may therefore load ads at once. A configured failure
            // stores false and still runs the callback; loads then fail with NotInitialized.
            core->initialized = ok;
        }
        if (onInitialized) onInitialized(configuration);
    });
}

bool MediationNetworkStandIn::IsInitialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

void MediationNetworkStandIn::ShowMediationDebugger() {
    core_->ctx.Record(kService, "ShowMediationDebugger");
}

MediationAdEvents& MediationNetworkStandIn::events(MediationFormat format) {
    return core_->Channels(format);
}

// Records the call, then posts an answer that ends in either loadFailed or loaded. Whether the SDK
// is up and online is judged when that answer runs.
void MediationNetworkStandIn::LoadAd(MediationFormat format, const std::string& adUnitId) {
    core_->ctx.Record(kService, "LoadAd", UnitParams(format, adUnitId));
    if (IsMediationViewFormat(format))
        throw std::invalid_argument("LoadAd: views load when they are created");
    const MediationUnitControls c = core_->For(format, adUnitId);
    ServiceContext::ThrowIf(c.ad.load.outcome, kService, "LoadAd");
    // A loaded event still held back comes out before anything of the new load.
    bool held;
    {
        std::lock_guard lock(core_->mutex);
        auto it = core_->units.find({format, adUnitId});
        held = it != core_->units.end() && it->second.heldLoaded;
    }
    // Posted without latency and ahead of the new load's answer. It also comes before the
    // NeverAnswer return, so the old event is released even if the new load stays silent.
    if (held)
        core_->Post(Latency{},
                    [core = core_, format, adUnitId] { core->RaiseHeldLoaded(format, adUnitId); });
    if (c.ad.load.outcome == Outcome::NeverAnswer) return;
    core_->Post(c.ad.load.latency, [core = core_, format, adUnitId, c] {
        if (auto error = core->LoadError(c)) {
            core->ctx.Record(kService, "Answer.LoadFailed", ErrorParams(format, adUnitId, *error));
            core->Channels(format).loadFailed.Raise(adUnitId, *error);
            return;
        }
        // With showBeforeLoadAnswer the ad becomes ready but its loaded event waits; until then
        // IsAdReady is how a caller can find out.
        const bool hold = c.ad.misbehaviour.showBeforeLoadAnswer;
        {
            std::lock_guard lock(core->mutex);
            Core::Unit& unit = core->units[{format, adUnitId}];
            // Set before the loaded event is raised, so a listener that calls ShowAd from its
            // handler finds the ad ready.
            unit.ready = true;
            if (hold) unit.heldLoaded = core->Info(format, adUnitId, c);
        }
        if (hold) return;
        core->ctx.Record(kService, "Answer.Loaded", UnitParams(format, adUnitId));
        core->Channels(format).loaded.Raise(adUnitId, core->Info(format, adUnitId, c));
    });
}

// A unit that has not been seen is simply not ready; the lookup adds no entry for it.
bool MediationNetworkStandIn::IsAdReady(MediationFormat format, const std::string& adUnitId) const {
    std::lock_guard lock(core_->mutex);
    auto it = core_->units.find({format, adUnitId});
    return it != core_->units.end() && it->second.ready;
}

// Decides under the lock whether the ad may show and claims the screen at once, then posts what
// follows: opening, reward and close.
void MediationNetworkStandIn::ShowAd(MediationFormat format, const std::string& adUnitId) {
    // Taken before any check can throw or refuse, so the announced placement belongs to this call
    // whatever its result.
    const std::string placement = core_->TakePlacement();
    auto params = UnitParams(format, adUnitId);
    params["placement"] = placement;
    core_->ctx.Record(kService, "ShowAd", params);
    if (IsMediationViewFormat(format))
        throw std::invalid_argument("ShowAd: views are shown with ShowView");
    const MediationUnitControls c = core_->For(format, adUnitId);
    ServiceContext::ThrowIf(c.ad.show.outcome, kService, "ShowAd");
    std::optional<MediationErrorInfo> refusal;
    uint64_t gen = 0;
    {
        std::lock_guard lock(core_->mutex);
        Core::Unit& unit = core_->units[{format, adUnitId}];
        // Refusals are tested in order. A unit that is not ready says so even while another ad is
        // showing, and an ad refused because the screen is taken stays ready for a later try.
        if (!unit.ready) {
            refusal = MediationErrorInfo{MediationErrorCode::FullscreenAdNotReady,
                                         "The ad is not ready", 0, ""};
        } else if (core_->showing) {
            refusal = MediationErrorInfo{MediationErrorCode::FullscreenAdAlreadyShowing,
                                         "Another full-screen ad is on screen", 0, ""};
        } else if (c.ad.show.outcome == Outcome::Fail) {
            // A configured failure uses up the ad: another LoadAd is needed before the next
            // attempt.
            unit.ready = false;
            refusal = c.showError;
        } else if (c.ad.show.outcome == Outcome::NeverAnswer) {
            // The ad is used up too, but `showing` stays empty, so the silent show does not block
            // other ads.
            unit.ready = false;
            return;
        } else {
            unit.ready = false;
            gen = core_->nextGeneration++;
            Core::Showing showing{format, adUnitId, gen};
            showing.placement = placement;
            showing.shownAt = core_->ctx.now().realTime;
            // Times count from the moment the ad opens. Shown at 10 s with 0.5 s latency, a reward
            // after 5 s and a button after 3 s, the reward is due at 15.5 and the button is up at
            // 13.5.
            const double opensAt = showing.shownAt + c.ad.show.latency.seconds;
            if (format == MediationFormat::Rewarded && RewardsByItself(c.ad.close))
                showing.rewardDue = opensAt + c.ad.rewardAfterSeconds;
            showing.closeButtonAt = opensAt + c.ad.closeButtonAfterSeconds;
            // Claimed before the latency passes, so a second ShowAd in the meantime is refused as
            // already showing.
            core_->showing = showing;
        }
    }
    if (refusal) {
        core_->DisplayFailed(format, adUnitId, c.ad.show.latency, *refusal, c);
        return;
    }
    auto opened = [core = core_, format, adUnitId, gen, placement, c] {
        {
            std::lock_guard lock(core->mutex);
            // CloseShowing can end the ad during its show latency; in that case no displayed event
            // is sent.
            if (!core->showing || core->showing->generation != gen) return;
        }
        auto info = core->Info(format, adUnitId, c);
        auto& ch = core->Channels(format);
        core->Record("Answer.Opened", format, adUnitId, placement);
        ch.displayed.Raise(adUnitId, info);
        if (c.ad.paid) {
            core->Record("Answer.Paid", format, adUnitId, placement,
                         {{"revenue", c.ad.revenue}, {"currency", c.ad.currency}});
            ch.revenuePaid.Raise(adUnitId, info);
        }
        if (c.ad.click) ch.clicked.Raise(adUnitId, info);
        // Comes last, so a held loaded event arrives after the displayed event of the very ad it
        // announces.
        core->RaiseHeldLoaded(format, adUnitId);
    };
    // Opens the ad now, without the show latency, to get ahead of the loaded event. The reward and
    // close below still count that latency.
    if (c.ad.misbehaviour.showBeforeLoadAnswer)
        core_->RunOnNetworkThreadNow(opened);
    else
        core_->Post(c.ad.show.latency, opened);
    // Posted before the close. When the ad does not reward by itself, GrantShowingReward or
    // CloseShowing must do it.
    if (format == MediationFormat::Rewarded && RewardsByItself(c.ad.close))
        core_->Post(After(c.ad.show.latency, c.ad.rewardAfterSeconds),
                    [core = core_, gen, c] { core->GrantReward(gen, c); });
    // Without this the ad stays on screen until CloseShowing or PressClose ends it.
    if (ClosesByItself(c.ad.close))
        core_->Post(After(c.ad.show.latency, c.ad.closeAfterSeconds),
                    [core = core_, gen, c] { core->Finish(gen, c); });
}

void MediationNetworkStandIn::CreateView(MediationFormat format, const std::string& adUnitId,
                                         MediationViewPosition position) {
    auto params = UnitParams(format, adUnitId);
    params["position"] = MediationViewPositionName(position);
    core_->ctx.Record(kService, "CreateView", params);
    if (!IsMediationViewFormat(format))
        throw std::invalid_argument("CreateView: not a view format");
    const MediationUnitControls c = core_->For(format, adUnitId);
    // Throws before the map is touched, so an earlier view with the same id stays in place.
    ServiceContext::ThrowIf(c.ad.load.outcome, kService, "CreateView");
    uint64_t generation;
    {
        std::lock_guard lock(core_->mutex);
        Core::View view;
        view.position = position;
        // The usual sizes: 300 wide for a medium rectangle, 320 for a banner; shownBanners adds
        // the heights 250 and 50.
        view.width = format == MediationFormat::MRec ? 300.f : 320.f;
        view.generation = generation = core_->nextGeneration++;
        // Replaces any view with the same format and id. The new one starts hidden and unloaded,
        // and answers for the old one are dropped because its generation differs.
        core_->views[{format, adUnitId}] = view;
    }
    // Called after the lock is released, because LoadView takes the mutex again.
    core_->LoadView(format, adUnitId, generation, c);
}

namespace {

/// Runs `change` on the view if it exists; false when it does not.
template <class F>
bool WithView(MediationNetworkStandIn::Core& core, MediationFormat format,
              const std::string& adUnitId, F change) {
    // `change` runs under this lock, so it must not raise events or call anything that takes the
    // mutex.
    std::lock_guard lock(core.mutex);
    auto it = core.views.find({format, adUnitId});
    if (it == core.views.end()) return false;
    change(it->second);
    return true;
}

}  // namespace

void MediationNetworkStandIn::SetViewWidth(MediationFormat format, const std::string& adUnitId,
                                           float width) {
    auto params = UnitParams(format, adUnitId);
    params["width"] = width;
    core_->ctx.Record(kService, "SetViewWidth", params);
    // With no such view the call is still recorded but changes nothing; this holds for the other
    // view setters as well.
    WithView(*core_, format, adUnitId, [&](Core::View& v) { v.width = width; });
}

void MediationNetworkStandIn::SetViewExtraParameter(MediationFormat format,
                                                    const std::string& adUnitId,
                                                    const std::string& key,
                                                    const std::string& value) {
    auto params = UnitParams(format, adUnitId);
    params["key"] = key;
    params["value"] = value;
    core_->ctx.Record(kService, "SetViewExtraParameter", params);
    WithView(*core_, format, adUnitId, [&](Core::View& v) { v.extras[key] = value; });
}

// Makes the view visible and, if its ad is loaded and has not counted yet, posts the impression. A
// view shown before its load ends gets the impression from ViewLoadAnswered instead.
void MediationNetworkStandIn::ShowView(MediationFormat format, const std::string& adUnitId) {
    core_->ctx.Record(kService, "ShowView", UnitParams(format, adUnitId));
    const MediationUnitControls c = core_->For(format, adUnitId);
    ServiceContext::ThrowIf(c.ad.show.outcome, kService, "ShowView");
    bool impression = false;
    uint64_t generation = 0, loadGeneration = 0;
    WithView(*core_, format, adUnitId, [&](Core::View& v) {
        v.visible = true;
        if (v.loaded && !v.impressionDone) {
            // Marked when posted, not when delivered, so two quick ShowView calls do not post two
            // impressions.
            v.impressionDone = true;
            impression = true;
            generation = v.generation;
            loadGeneration = v.loadGeneration;
        }
    });
    if (impression)
        core_->Post(c.ad.show.latency,
                    [core = core_, format, adUnitId, generation, loadGeneration, c] {
                        // Carries both generations, so that an impression waiting here is not
                        // credited to a view recreated under the same id.
                        core->ViewImpression(format, adUnitId, generation, loadGeneration, c);
                    });
}

void MediationNetworkStandIn::HideView(MediationFormat format, const std::string& adUnitId) {
    core_->ctx.Record(kService, "HideView", UnitParams(format, adUnitId));
    // An impression still waiting is dropped, because ViewImpression checks visibility again.
    WithView(*core_, format, adUnitId, [](Core::View& v) { v.visible = false; });
}

void MediationNetworkStandIn::DestroyView(MediationFormat format, const std::string& adUnitId) {
    core_->ctx.Record(kService, "DestroyView", UnitParams(format, adUnitId));
    std::lock_guard lock(core_->mutex);
    // Answers still on their way look the view up, find none and end quietly, so nothing needs
    // cancelling. Destroying an absent view has no effect.
    core_->views.erase({format, adUnitId});
}

void MediationNetworkStandIn::SetViewPosition(MediationFormat format, const std::string& adUnitId,
                                              MediationViewPosition position) {
    auto params = UnitParams(format, adUnitId);
    params["position"] = MediationViewPositionName(position);
    core_->ctx.Record(kService, "SetViewPosition", params);
    WithView(*core_, format, adUnitId, [&](Core::View& v) {
        v.position = position;
        // An anchor and a point exclude each other; a leftover point would still be reported by
        // shownBanners.
        v.point.reset();
    });
}

void MediationNetworkStandIn::SetViewPosition(MediationFormat format, const std::string& adUnitId,
                                              float x, float y) {
    auto params = UnitParams(format, adUnitId);
    params["x"] = x;
    params["y"] = y;
    core_->ctx.Record(kService, "SetViewPosition", params);
    // The anchor is left as it was and is reported next to the point.
    WithView(*core_, format, adUnitId, [&](Core::View& v) { v.point = std::pair{x, y}; });
}

std::optional<MediationNetworkStandIn::ShowingAd> MediationNetworkStandIn::showing() const {
    std::lock_guard lock(core_->mutex);
    if (!core_->showing) return std::nullopt;
    return ShowingAd{core_->showing->format, core_->showing->adUnitId};
}

namespace {

/// A hand's act on the ad on screen: when there is one and `allowed` lets it (under the lock),
/// records `call` and runs `act(core, generation, controls, format)` on the network's thread at
/// the next release.
template <class Allowed, class Act>
bool ActOnShowing(const std::shared_ptr<MediationNetworkStandIn::Core>& core, std::string_view call,
                  nlohmann::ordered_json params, Allowed allowed, Act act) {
    uint64_t gen;
    MediationFormat format;
    std::string adUnitId;
    {
        std::lock_guard lock(core->mutex);
        // `allowed` runs with the mutex held, so it must not take it. A refused act returns false
        // and is not recorded.
        if (!core->showing || !allowed(*core->showing)) return false;
        gen = core->showing->generation;
        format = core->showing->format;
        adUnitId = core->showing->adUnitId;
    }
    core->ctx.Record(kService, call, std::move(params));
    // Reads the controls as they are now, not as they were at ShowAd, so changes made while the ad
    // is on screen apply to a close or reward by hand.
    const MediationUnitControls c = core->For(format, adUnitId);
    // True therefore means that the act was queued, not that it has happened. Should the ad be
    // gone by then, the generation check in GrantReward or Finish makes it do nothing.
    core->Post(Latency{}, [core, gen, c, format, act] { act(*core, gen, c, format); });
    return true;
}

}  // namespace

bool MediationNetworkStandIn::CloseShowing(bool withReward) {
    return ActOnShowing(
        core_, "CloseShowing", {{"with_reward", withReward}},
        [](const Core::Showing&) { return true; },
        [withReward](Core& core, uint64_t gen, const MediationUnitControls& c,
                     MediationFormat format) {
            // The reward must go first, since Finish clears `showing` and GrantReward would then
            // find no ad. If the reward was already given, the second grant does nothing.
            if (withReward && format == MediationFormat::Rewarded) core.GrantReward(gen, c);
            core.Finish(gen, c);
        });
}

bool MediationNetworkStandIn::PressClose() {
    return ActOnShowing(
        core_, "PressClose", nlohmann::ordered_json::object(),
        [this](const Core::Showing& sh) {
            // The small margin absorbs rounding in the sums of times: 0.1 + 0.2 gives slightly
            // more than 0.3, and without it a press at 0.3 would be refused.
            return core_->ctx.now().realTime + 1e-9 >= sh.closeButtonAt;
        },
        [](Core& core, uint64_t gen, const MediationUnitControls& c, MediationFormat) {
            core.Finish(gen, c);
        });
}

bool MediationNetworkStandIn::GrantShowingReward() {
    return ActOnShowing(
        core_, "GrantReward", nlohmann::ordered_json::object(),
        [](const Core::Showing& sh) {
            // Checked when called. Two quick calls may both return true, but the second grant
            // stops at rewardGiven, so the reward is given once.
            return sh.format == MediationFormat::Rewarded && !sh.rewardGiven;
        },
        [](Core& core, uint64_t gen, const MediationUnitControls& c, MediationFormat) {
            core.GrantReward(gen, c);
        });
}

void MediationNetworkStandIn::AnnouncePlacement(std::string placement) {
    core_->AnnouncePlacement(std::move(placement));
}

std::optional<ShownFullScreenAd> MediationNetworkStandIn::shownAd() const {
    // The clock is read before the lock, and ShownLocked gets the time as a plain number.
    const double now = core_->ctx.now().realTime;
    std::lock_guard lock(core_->mutex);
    if (!core_->showing) return std::nullopt;
    return core_->ShownLocked(now);
}

std::vector<ShownBanner> MediationNetworkStandIn::shownBanners() const {
    // Pairs each banner with its view's generation, which serves as the sort key below.
    std::vector<std::pair<uint64_t, ShownBanner>> found;
    {
        std::lock_guard lock(core_->mutex);
        for (auto& [key, v] : core_->views) {
            if (!v.visible) continue;
            ShownBanner b;
            b.network = AdNetworkId::Mediation;
            b.square = key.first == MediationFormat::MRec;
            b.adUnit = MaskSecretText(key.second);
            b.anchor = AnchorOf(v.position);
            b.point = v.point;
            b.width = v.width;
            b.height = b.square ? 250.f : 50.f;
            b.loaded = v.loaded;
            found.emplace_back(v.generation, std::move(b));
        }
    }
    // The map is ordered by format, then id, while callers get creation order: a medium rectangle
    // of generation 2 comes before a banner of generation 5.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ShownBanner> out;
    for (auto& [gen, b] : found)
        out.push_back(std::move(b));
    return out;
}

std::vector<MediationNetworkStandIn::ViewInfo> MediationNetworkStandIn::views() const {
    std::lock_guard lock(core_->mutex);
    std::vector<ViewInfo> out;
    // Lists hidden views too, in map order and with unmasked ids, unlike shownBanners.
    for (auto& [key, v] : core_->views)
        out.push_back(
            {key.first, key.second, v.position, v.point, v.width, v.extras, v.visible, v.loaded});
    return out;
}

// Empty until SetHasUserConsent is called, which keeps "not asked" apart from "refused".
std::optional<bool> MediationNetworkStandIn::hasUserConsent() const {
    std::lock_guard lock(core_->mutex);
    return core_->userConsent;
}

std::optional<bool> MediationNetworkStandIn::doNotSell() const {
    std::lock_guard lock(core_->mutex);
    return core_->doNotSell;
}

}  // namespace platform
