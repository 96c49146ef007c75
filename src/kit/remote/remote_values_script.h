// remote_values_script.h: the kit's link to the remote-configuration service.
//
// At start it publishes every remotely tunable value of the facade and the kit as a default (the
// facade's 14 first, then the kit's 10), checks the service's dependencies, hands the defaults
// over, fetches with a cache lifetime of zero and activates what came. Then it raises
// OnServerFetchedValues (the facade reads its flags, then GetPluginServerValues reads the kit's
// settings into SDKManager), logs every value, applies the remote verbose switch and reports every
// value as an A/B-test event. One fetch per run; any failure ends the chain and the game keeps
// its scene values.
//
// A remote value whose text does not fit its default's type (see remote_value_check.h) is never
// read: GetKey answers the default's readings, records the default and writes a warning to the
// engine log.
//
// Main thread only: the service's continuations run there.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/remote/remote_value.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/engine/ref.h"

namespace platform {
struct TaskOutcome;
enum class DependencyStatus;
}  // namespace platform

namespace KorvaneMediation {

class SDKManager;

class RemoteValuesScript : public RemoteValuesStartPort {
public:
    /// One entry of the table: the value last recorded and the default as published, whose type
    /// is the key's type.
    struct Entry {
        std::string key;
        BoxedValue value;
        BoxedValue published;
    };

    /// The kit, whose settings are published and read back; may be empty.
    platform::Ref<SDKManager> sDKManager;
    /// The default app's name, kept once the dependencies are available.
    std::string app;
    /// The table of defaults, in the order the keys were added.
    std::vector<Entry> RemoteConfigValues;

    // RemoteValuesPort.
    /// Adds each pair in order; a key already present is the caller's error and is skipped.
    void AddRemotevalues(const std::vector<RemoteDefault>& values) override;
    bool AddOnServerFetchedValuesListener(std::function<void()> listener) override;
    /// The active value of `key`; records it in the table (see the banner for wrong types).
    RemoteValue GetKey(std::string_view key) override;

    // RemoteValuesStartPort.
    /// Publishes the kit's defaults, listens for the values and starts the dependency check.
    void ConfigFireBase() override;

    /// Adds the kit's 10 defaults from SDKManager's current settings.
    void SetPluginsServerValues();
    /// Reads the kit's 10 values back into SDKManager and the stored "InternetDialogueValue".
    void GetPluginServerValues();

    // The chain's steps.
    void OnCheckAndFixDependenciesAsyncCallBack(platform::DependencyStatus status);
    void InitializeAnalytics();
    void FetchDataAsync();
    void FetchComplete(const platform::TaskOutcome& task);
    void InitializeFirebaseVariables();
    void PrintAllServerValues();

    /// The entry of `key`, or nullptr.
    const Entry* Find(std::string_view key) const;

    void Fields(platform::FieldVisitor& v) override;
    const platform::MethodTable& Methods() const override;

private:
    Entry* FindEntry(std::string_view key);
    void Log(std::initializer_list<std::string_view> parts) const;
    /// Runs one continuation; a failure is reported once and ends the chain.
    void Continue(const std::function<void()>& body);
    /// Step 1 of the chain (ConfigFireBase runs it with its failure path).
    void StartChain();

    /// OnServerFetchedValues's listeners, in the order they were added.
    std::vector<std::function<void()>> onServerFetchedValues_;
};

}  // namespace KorvaneMediation
