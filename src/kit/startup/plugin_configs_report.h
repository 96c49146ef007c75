// plugin_configs_report.h: the start-up's device report: 16 custom events of type
// PluginConfigurations describing the installer, the device, the connection, the stored consent
// and which plug-ins came up, each with its kit log line.
//
// Built as plain rows from plain facts, so the rows can be checked without a device or services.
// Booleans read "True" and "False"; memory is in whole GB (MB / 1024, rounded toward zero).
#pragma once

#include <string>
#include <vector>

#include "kit/startup/device_access.h"

namespace KorvaneMediation {

/// The stored consent and the plug-in flags as the report shows them.
struct PluginStatus {
    bool gdprApplies = false;
    bool personalizedAds = true;
    bool admob = false;
    bool max = false;
    bool firebase = false;
    bool adjust = false;
};

struct PluginConfigRow {
    /// The event's data list.
    std::vector<std::string> data;
    /// The "SDK Initialization" log line that goes with it; empty when the row shares the line
    /// of the row before (the three processor rows have one line).
    std::string logLine;
};

/// The report's rows, in the order they are sent.
std::vector<PluginConfigRow> PluginConfigRows(const DeviceFacts& device,
                                              const PluginStatus& status);

}  // namespace KorvaneMediation
