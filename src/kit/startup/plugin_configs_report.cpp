/*
 * Turns a device snapshot and the plug-in flags into the rows of the start-up report. A row
 * carries its fact as a path of strings for the analytics event, from group to value, and, except
 * for two of the processor rows, as a readable line for the kit log. Nothing is sent or looked up
 * here, so the result depends on the two arguments alone; SDKManager::PluginConfigsSendEvent
 * supplies them and sends the rows in list order.
 */
#include "kit/startup/plugin_configs_report.h"

#include <fmt/format.h>

namespace KorvaneMediation {

namespace {

// fmt would print a bool in lower case; the report's values start with a capital.
std::string Bool(bool value) {
    return value ? "True" : "False";
}

}  // namespace

std::vector<PluginConfigRow> PluginConfigRows(const DeviceFacts& device,
                                              const PluginStatus& status) {
    // Integer division drops the rest, so 6000 MB is reported as 5GB and 1000 MB as 0GB. The
    // comparison below uses the same rounded figure: 3071 MB gives 2 and "True", 3072 MB gives 3
    // and "False".
    const int memoryGB = device.systemMemorySize / 1024;
    const int graphicsGB = device.graphicsMemorySize / 1024;
    // Two or less, not less than two: a 2900 MB device counts as below 2 GB.
    const std::string below2GB = Bool(memoryGB <= 2);
    // Both numbers appear in the shared processor log line and again in a data row of their own,
    // so they are converted once.
    const std::string frequency = std::to_string(device.processorFrequency);
    const std::string count = std::to_string(device.processorCount);
    const std::string dc = "DeviceConfigs";
    const std::string gs = "GDPRStatus";
    const std::string pi = "PluginInitialization";
    return {
        {{"ApplicationInsights", "InstallerName", device.installerName},
         "ApplicationInsights => InstallerName => " + device.installerName},
        {{dc, "DeviceType", device.deviceType},
         fmt::format("{0} => DeviceType => {1}", dc, device.deviceType)},
        {{dc, "SupportTextureFormat", Bool(device.supportsAstc6x6)},
         fmt::format("{0} => SupportTextureFormat => {1}", dc, Bool(device.supportsAstc6x6))},
        {{dc, "IsBelow2GBRam", below2GB}, fmt::format("{0} => IsBelow2GBRam => {1}", dc, below2GB)},
        {{dc, "Memory", fmt::format("{0}GB", memoryGB)},
         fmt::format("{0} => Memory => {1}GB", dc, memoryGB)},
        {{dc, "GraphicsMemory", fmt::format("{0}GB", graphicsGB)},
         fmt::format("{0} => GraphicsMemory => {1}GB", dc, graphicsGB)},
        {{dc, "Processor", device.processorType},
         fmt::format("{0} => processor => {1}, Frequency => {2}, Count => {3} ", dc,
                     device.processorType, frequency, count)},
        {{dc, "Processor", device.processorType, "Stats", "Frequency", frequency}, ""},
        {{dc, "Processor", device.processorType, "Stats", "Count", count}, ""},
        {{"InternetStatus", device.reachability},
         fmt::format("{0} => {1}", "InternetStatus", device.reachability)},
        {{gs, "ISGDPRAPPLIES", Bool(status.gdprApplies)},
         fmt::format("{0} => ISGDPRAPPLIES => {1}", gs, Bool(status.gdprApplies))},
        {{gs, "ISPERSONALIZEDADS", Bool(status.personalizedAds)},
         fmt::format("{0} => ISPERSONALIZEDADS => {1}", gs, Bool(status.personalizedAds))},
        {{pi, "Admob", Bool(status.admob)},
         fmt::format("{0} =>Admob =>{1}", pi, Bool(status.admob))},
        {{pi, "Max", Bool(status.max)}, fmt::format("{0} =>Max => {1}", pi, Bool(status.max))},
        {{pi, "Firebase", Bool(status.firebase)},
         fmt::format("{0} =>Firebase => {1}", pi, Bool(status.firebase))},
        {{pi, "Adjust", Bool(status.adjust)},
         fmt::format("{0} =>Adjust =>{1}", pi, Bool(status.adjust))},
    };
}

}  // namespace KorvaneMediation
