#include "platform/services/services.h"

#include "platform/device/device.h"

#include "platform/engine/engine.h"
#include "platform/host/android_host.h"
#include "platform/services/scenario.h"
#include "platform/services/service_context.h"
#include "platform/services/service_stand_ins.h"

namespace platform {

namespace {

// Copies the values out, so worker threads read the context's copy under its mutex and not the
// engine's Time object, which moves on with the main thread.
ServiceClock Snapshot(const Time& t) {
    return {t.time(), t.unscaledTime(), t.frameCount()};
}

}  // namespace

Services::Services(Engine& engine) : EngineModule(engine) {
    context_ = std::make_unique<ServiceContext>(
        engine.log(), engine.config().dataDir,
        LoadServiceSettings(engine.config().contentDir, engine.config().dataDir),
        engine.config().settleThreads ? TaskThread::Mode::Inline : TaskThread::Mode::Real);
    context_->SetClock(Snapshot(engine.time()));
    // The ad networks' traffic stays in the data directory for `sniper ads`.
    if (!engine.config().dataDir.empty())
        context_->calls().PersistTo(engine.config().dataDir,
                                    {std::string(service_names::kFirstAdNetwork),
                                     std::string(service_names::kMediationNetwork)},
                                    &engine.log());
    standIns_ = std::make_unique<ServiceStandIns>(*context_);
    // The host's UI thread is the one the dialogue's answers go to.
    uiThread_ = &engine.Module<AndroidHost>().uiThread();
    // Adopting makes calls from this thread show up as Ui and includes it in Quiesce. The context
    // does not stop it, as it belongs to the host.
    context_->AdoptThread(*uiThread_, ThreadKind::Ui);
    settleEachFrame_ = engine.config().settleThreads;
}

// The threads go first: no answer may run while the stand-ins it calls are being destroyed.
Services::~Services() {
    context_->Shutdown();
}

// The choice is made afresh on every call, here and in the eight accessors below. A reference
// fetched before Use therefore still points at the earlier implementation, so callers should fetch
// it again after a swap.
FirstAdNetwork& Services::firstAdNetwork() {
    return firstAdNetwork_ ? *firstAdNetwork_ : standIns_->firstAdNetwork;
}
MediationNetwork& Services::mediationNetwork() {
    return mediationNetwork_ ? *mediationNetwork_ : standIns_->mediationNetwork;
}
ConsentService& Services::consent() {
    return consent_ ? *consent_ : standIns_->consent;
}
RemoteConfigService& Services::remoteConfig() {
    return remoteConfig_ ? *remoteConfig_ : standIns_->remoteConfig;
}
RemoteAnalyticsService& Services::remoteAnalytics() {
    return remoteAnalytics_ ? *remoteAnalytics_ : standIns_->remoteAnalytics;
}
GameAnalyticsService& Services::gameAnalytics() {
    return gameAnalytics_ ? *gameAnalytics_ : standIns_->gameAnalytics;
}
AttributionService& Services::attribution() {
    return attribution_ ? *attribution_ : standIns_->attribution;
}
SecondAnalyticsService& Services::secondAnalytics() {
    return secondAnalytics_ ? *secondAnalytics_ : standIns_->secondAnalytics;
}
ReviewService& Services::review() {
    return review_ ? *review_ : standIns_->review;
}

ApplicationPreferences& Services::applicationPreferences() {
    return context_->preferences();
}
const ServiceSettings& Services::settings() const {
    return context_->settings();
}
NetworkReachability Services::reachability() const {
    return context_->reachability();
}

ServiceStandIns& Services::standIns() {
    return *standIns_;
}

AdShowSurface& Services::adSurface() {
    return standIns_->adSurface;
}

void Services::Apply(const Scenario& scenario) {
    standIns_->firstAdNetwork.SetControls(scenario.firstAdNetwork);
    standIns_->mediationNetwork.SetControls(scenario.mediationNetwork);
    standIns_->consent.SetControls(scenario.consent);
    standIns_->remoteConfig.SetControls(scenario.remoteConfig);
    standIns_->remoteAnalytics.SetControls(scenario.remoteAnalytics);
    standIns_->gameAnalytics.SetControls(scenario.gameAnalytics);
    standIns_->attribution.SetControls(scenario.attribution);
    standIns_->secondAnalytics.SetControls(scenario.secondAnalytics);
    standIns_->review.SetControls(scenario.review);
    // A timeline without changes leaves the Device module alone: OnPhase then stops copying, and
    // the device keeps the reachability it has.
    followTimeline_ = !scenario.reachability.changes().empty();
    context_->SetReachability(scenario.reachability);
}

void Services::SetReachability(ReachabilityTimeline timeline) {
    // The flag must be worked out before the move on the next line empties the timeline.
    followTimeline_ = !timeline.changes().empty();
    context_->SetReachability(std::move(timeline));
}

CallLog& Services::calls() {
    return context_->calls();
}
Outbox& Services::outbox() {
    return context_->outbox();
}
Masker& Services::masker() {
    return context_->masker();
}

// Takes the same path as a service answer, so the action is held until a Release finds it due and
// is dropped if the context has been shut down.
void Services::RunOnUiThread(std::function<void()> action, Latency latency) {
    context_->Deliver(uiThread_, latency, std::move(action));
}

void Services::Quiesce() {
    context_->Quiesce();
}
void Services::SetSettleEachFrame(bool settle) {
    settleEachFrame_ = settle;
}
size_t Services::pendingAnswers() const {
    return context_->pendingAnswers();
}
ThreadKind Services::CurrentThread() const {
    return context_->CurrentThread();
}

void Services::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) {
        // Comes before the timeline lookup below, which uses this snapshot's time to pick the
        // reachability for the new frame.
        context_->SetClock(Snapshot(engine().time()));
        // A scenario's network timeline is the device's too, so the game sees what the
        // services see (the offline watch reads the device).
        if (followTimeline_) {
            Device& device = engine().Module<Device>();
            NetworkReachability now = context_->reachability();
            // Set only on a difference, so the device is not told the same state again in every
            // frame.
            if (device.reachability() != now) device.SetReachability(now);
        }
    } else if (phase == FramePhase::AfterUpdate) {
        context_->SetClock(Snapshot(engine().time()));
        // Releasing before the wait matters: Quiesce covers only work already handed to the
        // threads, so in the opposite order this frame's answers could still be running when the
        // phase ends.
        context_->Release();
        if (settleEachFrame_) context_->Quiesce();
    }
}

// Stops the workers at engine shutdown, ahead of the destructor, so no later phase releases an
// answer.
void Services::OnShutdown() {
    context_->Shutdown();
}

void ApplyScenario(Engine& engine, const std::filesystem::path& file) {
    // Loading comes first, so a file that fails to load throws before any module has been changed.
    Scenario scenario = LoadScenario(ResolveScenarioPath(file, engine.config().contentDir));
    engine.Module<Services>().Apply(scenario);
    engine.Module<WallClock>().Apply(scenario.clock);
    // The separator appears only with a description: a file "a.json" described as "offline" logs
    // "services: scenario a.json: offline", and without one the line ends after the file.
    engine.log().Infof("services: scenario {}{}{}", scenario.file,
                       scenario.description.empty() ? "" : ": ", scenario.description);
}

}  // namespace platform
