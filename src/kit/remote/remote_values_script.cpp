/*
 * Runs the remote-configuration chain and keeps the table that links each key to its default and
 * its last recorded value. ConfigFireBase fills the table, then each step starts the next from a
 * service callback: dependency check, defaults and fetch, activation, listeners. The table is
 * shared by these steps, and GetKey updates it while the listeners run, so logging and reporting
 * come after them. FirebaseInitialized is cleared at the start and on failures that end the chain,
 * and set only once activation has completed. Defaults have to be added before the chain hands
 * them to the service.
 */
#include "kit/remote/remote_values_script.h"

#include <ctime>
#include <exception>

#include <fmt/format.h>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/kit_flags.h"
#include "kit/remote/remote_value_check.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

namespace {

/// The error prefix of every failure of the chain.
constexpr std::string_view kErrorPrefix = "ConfigFireBase : ";

/// Milliseconds since the Unix epoch as a UTC date and time.
std::string UtcText(int64_t ms) {
    // Whole seconds are enough for the log: 1999 ms becomes second 1.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // A date with a four-digit year takes 23 characters plus the terminator, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

void RemoteValuesScript::Fields(platform::FieldVisitor& v) {
    v("sDKManager", sDKManager);
}

void RemoteValuesScript::Log(std::initializer_list<std::string_view> parts) const {
    const Print& print = Print::Of(engine());
    if (print.IsEnabled()) print.Message(parts);
}

// ReportFailure answers false when the body failed; that clears the flag, and since the next step
// is started from inside the body, a failure before that point stops the chain.
void RemoteValuesScript::Continue(const std::function<void()>& body) {
    if (!AnalyticsManager::Of(engine()).ReportFailure(kErrorPrefix, body))
        KitFlags::Of(engine()).FirebaseInitialized = false;
}

// ---- the table ------------------------------------------------------------------------------

RemoteValuesScript::Entry* RemoteValuesScript::FindEntry(std::string_view key) {
    // The returned pointer aims into the vector, so it is valid only until an entry is added. Keys
    // are compared exactly, including case.
    for (Entry& entry : RemoteConfigValues)
        if (entry.key == key) return &entry;
    return nullptr;
}

const RemoteValuesScript::Entry* RemoteValuesScript::Find(std::string_view key) const {
    // The cast only shares the search; FindEntry changes nothing, and the result is const again
    // for the caller.
    return const_cast<RemoteValuesScript*>(this)->FindEntry(key);
}

void RemoteValuesScript::AddRemotevalues(const std::vector<RemoteDefault>& values) {
    for (const RemoteDefault& pair : values) {
        if (FindEntry(pair.key)) {
            engine().log().Warningf(
                "RemoteValuesScript: the remote default \"{}\" was added twice; "
                "the first stays",
                pair.key);
            continue;
        }
        // Both copies start equal. `value` changes with later reads, while `published` stays and
        // fixes the type the key accepts.
        RemoteConfigValues.push_back({pair.key, pair.value, pair.value});
    }
}

bool RemoteValuesScript::AddOnServerFetchedValuesListener(std::function<void()> listener) {
    // Nothing is replayed: a listener added after the values were raised is only stored. An empty
    // function may be added and is skipped when the listeners run.
    onServerFetchedValues_.push_back(std::move(listener));
    return true;
}

RemoteValue RemoteValuesScript::GetKey(std::string_view key) {
    const platform::ConfigValue value =
        engine().Module<platform::Services>().remoteConfig().GetValue(key);
    const std::string& text = value.StringValue();
    Entry* entry = FindEntry(key);
    // The check uses `published`, not `value`, because an accepted read records a text in `value`;
    // checking against that would let anything through next time. With an int32_t default of 2, a
    // remote "3.5" is refused and the readings of 2 are returned.
    if (entry && !ReadAsTypeOf(entry->published, text)) {
        engine().log().Warningf(
            "RemoteValuesScript: the remote value \"{}\" is {}, not {}; the default {} stays", key,
            text.empty() ? std::string("empty") : fmt::format("\"{}\"", text),
            TypeDescription(entry->published), ReportText(entry->published));
        // Puts the default back in the table, so the log and the A/B events show what the kit
        // really uses and not an earlier remote value.
        entry->value = entry->published;
        return ReadingsOf(entry->published);
    }
    // An empty text gets this far only for an unknown key or a text default, since the other types
    // refuse it above; it is recorded as the boolean reading.
    BoxedValue recorded = text.empty() ? BoxedValue{value.BooleanValue()} : BoxedValue{text};
    if (entry)
        entry->value = std::move(recorded);
    else
        RemoteConfigValues.push_back({std::string(key), recorded, recorded});
    return RemoteValue{value.BooleanValue(), value.LongValue(), value.DoubleValue(), text};
}

// ---- the kit's own values -------------------------------------------------------------------

void RemoteValuesScript::SetPluginsServerValues() {
    SDKManager* kit = sDKManager.get();
    // Without the kit there is nothing to publish, and the chain goes on with the entries that
    // others added.
    if (!kit) return;
    const bool showVerbose = KitFlags::Of(engine()).SHOW_VERBOSE.load();
    // Each key must match its twin in GetPluginServerValues, or the setting is read back under a
    // key that was never published. The C++ type of each field also decides which remote texts are
    // accepted, so changing a field's type changes the check.
    AddRemotevalues({
        {"Reviewbool", kit->REVIEW_BOOL},
        {"ShowVerbose", showVerbose},
        {"StartAdTime", kit->START_AD_TIME},
        {"AdTime", kit->AD_TIME},
        {"RandomsAdsTimer", kit->RANDOM_ADS_TIMER},
        {"AdsLoadingStrategy", kit->ADS_LOADING_STRATEGY},
        {"AdmobInterOnStart", kit->AdmobInterOnStart},
        {"RewardedInterTimer", kit->RewardedInterTimer},
        {"ShowInternetDialogue", SDKManager::ShowInternetDialogue(engine().prefs())},
        {"EnableMaxApplicationAds", kit->EnableMaxApplicationAds},
    });
}

void RemoteValuesScript::GetPluginServerValues() {
    SDKManager* kit = sDKManager.get();
    if (!kit) return;
    // GetKey falls back to the published default when the text has the wrong type, so these
    // assignments need no check of their own. Each reading has to suit the type that was published
    // for the key.
    kit->REVIEW_BOOL = GetKey("Reviewbool").BooleanValue;
    KitFlags::Of(engine()).SHOW_VERBOSE = GetKey("ShowVerbose").BooleanValue;
    kit->START_AD_TIME = GetKey("StartAdTime").DoubleValue;
    kit->AD_TIME = GetKey("AdTime").DoubleValue;
    kit->RANDOM_ADS_TIMER = GetKey("RandomsAdsTimer").DoubleValue;
    kit->ADS_LOADING_STRATEGY = GetKey("AdsLoadingStrategy").LongValue;
    kit->AdmobInterOnStart = GetKey("AdmobInterOnStart").BooleanValue;
    kit->RewardedInterTimer = GetKey("RewardedInterTimer").DoubleValue;
    SDKManager::SetShowInternetDialogue(engine().prefs(),
                                        GetKey("ShowInternetDialogue").BooleanValue);
    kit->EnableMaxApplicationAds = GetKey("EnableMaxApplicationAds").BooleanValue;
}

// ---- the chain ------------------------------------------------------------------------------

void RemoteValuesScript::ConfigFireBase() {
    // The step reports its own failures, so the start-up adds none.
    Continue([this] { StartChain(); });
}

// Meant to run once: a second run would add the listener again and log a duplicate warning for
// each kit key.
void RemoteValuesScript::StartChain() {
    KitFlags::Of(engine()).FirebaseInitialized = false;
    SetPluginsServerValues();
    // The facade subscribed before the start-up began, so it reads its flags first.
    AddOnServerFetchedValuesListener([self = platform::RefTo(*this)] {
        // The reference is resolved when the callback runs, because the component may be gone by
        // then; in that case the step is dropped.
        if (RemoteValuesScript* remote = self.get()) remote->GetPluginServerValues();
    });
    engine().Module<platform::Services>().remoteConfig().CheckAndFixDependencies(
        [self = platform::RefTo(*this)](platform::DependencyStatus status) {
            if (RemoteValuesScript* remote = self.get())
                remote->Continue([&] { remote->OnCheckAndFixDependenciesAsyncCallBack(status); });
        });
}

void RemoteValuesScript::OnCheckAndFixDependenciesAsyncCallBack(platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
        KitFlags::Of(engine()).FirebaseInitialized = false;
        AnalyticsManager::Of(engine()).SendErrorsEvent(
            std::string(kErrorPrefix) + "Could not resolve all Firebase dependencies: " +
            std::string(platform::DependencyStatusName(status)));
        // Returning here ends the chain: no defaults are handed over, nothing is fetched and the
        // listeners do not run.
        return;
    }
    app = engine().Module<platform::Services>().remoteConfig().DefaultAppName();
    InitializeAnalytics();
}

void RemoteValuesScript::InitializeAnalytics() {
    platform::Services& services = engine().Module<platform::Services>();
    services.remoteAnalytics().SetAnalyticsCollectionEnabled(true);
    Log({Print::firebase, "Default Values"});
    std::vector<std::pair<std::string, platform::RemoteDefault>> defaults;
    defaults.reserve(RemoteConfigValues.size());
    // Converts each boxed value to the service's own default type. The list is moved away below,
    // so the callback logs from the table instead.
    for (const Entry& entry : RemoteConfigValues)
        defaults.emplace_back(entry.key, entry.value);
    services.remoteConfig().SetDefaults(
        std::move(defaults), [self = platform::RefTo(*this)](const platform::TaskOutcome& task) {
            RemoteValuesScript* remote = self.get();
            if (!remote) return;
            // A failure here is only logged and leaves the flag alone, because the fetch is
            // already started separately.
            if (!task.completed) {
                remote->Log({Print::firebase, "Default Values Failed", task.failureMessage});
                return;
            }
            remote->Log({Print::firebase, "Default Values Are Set",
                         std::to_string(remote->RemoteConfigValues.size())});
            for (const Entry& entry : remote->RemoteConfigValues)
                remote->Log({Print::firebase, entry.key, ReportText(entry.value)});
        });
    // The fetch does not wait for the defaults: it only brings remote values in.
    FetchDataAsync();
}

void RemoteValuesScript::FetchDataAsync() {
    Log({Print::firebase, "Fetching data"});
    // The zero is the cache lifetime, so an earlier fetch is not reused as fresh. Fetched values
    // stay inactive until Activate.
    engine().Module<platform::Services>().remoteConfig().Fetch(
        0, [self = platform::RefTo(*this)](const platform::TaskOutcome& task) {
            if (RemoteValuesScript* remote = self.get())
                remote->Continue([&] { remote->FetchComplete(task); });
        });
}

void RemoteValuesScript::FetchComplete(const platform::TaskOutcome& task) {
    KitFlags& flags = KitFlags::Of(engine());
    platform::RemoteConfigService& service = engine().Module<platform::Services>().remoteConfig();
    // A failed task does not return here: the service's last fetch status below decides whether to
    // activate, and adds the reason to the log.
    if (!task.completed) {
        flags.FirebaseInitialized = false;
        Log({Print::firebase, "Fetch Failed", task.failureMessage});
    }
    const platform::ConfigInfo info = service.info();
    switch (info.lastFetchStatus) {
        case platform::LastFetchStatus::Success:
            // The unnamed bool is ignored; only the completed outcome decides whether the chain
            // goes on.
            service.Activate([self = platform::RefTo(*this)](const platform::TaskOutcome& activated,
                                                             bool) {
                RemoteValuesScript* remote = self.get();
                if (!remote) return;
                // Capturing by reference works because the body runs before Continue returns.
                remote->Continue([&] {
                    // Values that were never made active are not the remote values: stop.
                    if (!activated.completed) {
                        KitFlags::Of(remote->engine()).FirebaseInitialized = false;
                        remote->Log({Print::firebase, "Activate Failed", activated.failureMessage});
                        return;
                    }
                    remote->Log({Print::firebase, "Remote data loaded and ready in"});
                    remote->InitializeFirebaseVariables();
                });
            });
            return;
        case platform::LastFetchStatus::Failure:
            flags.FirebaseInitialized = false;
            if (info.lastFetchFailureReason == platform::FetchFailureReason::Throttled)
                Log({Print::firebase, "Fetch throttled until " + UtcText(info.throttledEndTimeMs)});
            else if (info.lastFetchFailureReason == platform::FetchFailureReason::Error)
                Log({Print::firebase, "Fetch failed for unknown reason"});
            return;
        case platform::LastFetchStatus::Pending:
            // A pending fetch ends the chain as well; no retry is scheduled here.
            flags.FirebaseInitialized = false;
            Log({Print::firebase, "Latest Fetch call still pending."});
            return;
    }
}

void RemoteValuesScript::InitializeFirebaseVariables() {
    // Set before the listeners, so they already see it as true. A failing listener is reported on
    // its own and does not clear it, whereas a failure elsewhere in this step reaches Continue and
    // does.
    KitFlags::Of(engine()).FirebaseInitialized = true;
    // Each listener runs even when an earlier one failed.
    const std::vector<std::function<void()>> listeners = onServerFetchedValues_;
    // Walks a copy, because a listener may add another one and so reallocate the member vector;
    // the newcomer is not called in this round.
    for (const std::function<void()>& listener : listeners)
        if (listener) AnalyticsManager::Of(engine()).ReportFailure(kErrorPrefix, listener);
    // Has to follow the listeners, whose GetKey calls put the fetched values into the table.
    PrintAllServerValues();
    if (SDKManager* kit = sDKManager.get())
        kit->SetVerbose(KitFlags::Of(engine()).SHOW_VERBOSE.load());
    AnalyticsManager& analytics = AnalyticsManager::Of(engine());
    for (const Entry& entry : RemoteConfigValues)
        analytics.SendABTestEvents({entry.key, ReportText(entry.value)});
}

void RemoteValuesScript::PrintAllServerValues() {
    Log({Print::firebase, std::string(64, '-')});
    for (const Entry& entry : RemoteConfigValues)
        Log({Print::firebase, entry.key, ReportText(entry.value)});
}

const platform::MethodTable& RemoteValuesScript::Methods() const {
    // Built on the first call and shared by all instances; it holds member pointers, not object
    // state.
    static const platform::MethodTable table{{
        platform::Method<&RemoteValuesScript::ConfigFireBase>("ConfigFireBase"),
        platform::Method<&RemoteValuesScript::SetPluginsServerValues>("SetPluginsServerValues"),
        platform::Method<&RemoteValuesScript::GetPluginServerValues>("GetPluginServerValues"),
        platform::Method<&RemoteValuesScript::PrintAllServerValues>("PrintAllServerValues"),
    }};
    return table;
}

}  // namespace KorvaneMediation
