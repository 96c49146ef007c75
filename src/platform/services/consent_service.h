// consent_service.h: the consent library, following the IAB Transparency and Consent Framework v2.
//
// The kit asks for a consent-information update, learns whether a form is available and what the
// consent status is, loads the form and shows it. The user's choices are not returned by the
// library: it writes them into the platform's application preferences under the TCF keys below
// (see application_preferences.h, reached through Services::applicationPreferences()), and the kit
// reads them from there.
//
// Threads: every callback arrives on the library's own thread, never inside the call.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// 1 when consent rules apply to the user, 0 when not (integer).
inline constexpr std::string_view kTcfGdprAppliesKey = "IABTCF_gdprApplies";
/// One character "0"/"1" per TCF purpose, purpose 1 first (text).
inline constexpr std::string_view kTcfPurposeConsentsKey = "IABTCF_PurposeConsents";

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

/// "Unknown", "NotRequired", "Required", "Obtained".
std::string_view ConsentStatusName(ConsentStatus status);

/// Where the library believes the user is, for testing.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct ConsentFormError {
    int code = 0;
    std::string message;
};

/// A loaded consent form.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    /// Shows the form; `onDismissed` runs with an error, or with none once the user answered
    /// (the answer is then in the application preferences).
    virtual void Show(std::function<void(std::optional<ConsentFormError>)> onDismissed) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;

    /// Refreshes what the library knows; `onUpdated` runs with an error or with none.
    virtual void RequestConsentInfoUpdate(
        const ConsentRequestParameters& parameters,
        std::function<void(std::optional<ConsentFormError>)> onUpdated) = 0;
    /// Whether a form can be loaded (known after an update).
    virtual bool IsConsentFormAvailable() const = 0;
    /// The current status (known after an update).
    virtual ConsentStatus consentStatus() const = 0;
    /// Loads the form; `onLoaded` gets the form, or none and an error.
    virtual void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentFormError>)>
            onLoaded) = 0;
    /// Forgets the stored consent (the TCF keys included).
    virtual void Reset() = 0;
};

}  // namespace platform
