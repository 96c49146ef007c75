// consent_stand_in.h: our stand-in for the consent library (IAB TCF v2).
//
// Behaves as such a library does: the information update learns where the user is (the
// scenario's geography, or the request's debug geography when one is set) and writes
// "IABTCF_gdprApplies"; inside the consent region a form is available and consent is required
// until the user has answered once; the user's answer (a purpose string) is written to
// "IABTCF_PurposeConsents" when the form is dismissed, and the status becomes obtained. The
// answer is kept in the application preferences, so a later run finds consent obtained. Outside
// the region consent is not required and no form is available. Offline the update fails.
// Every callback runs on the library's own thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/services/call_control.h"
#include "platform/services/consent_service.h"

namespace platform {

class ServiceContext;

/// Where the user is.
enum class ConsentGeography { EEA, NotEEA };

/// "eea", "not_eea".
std::string_view ConsentGeographyName(ConsentGeography geography);
bool ParseConsentGeography(std::string_view text, ConsentGeography& out);

struct ConsentControls {
    ConsentGeography geography = ConsentGeography::NotEEA;
    /// Whether the region's form can be loaded.
    bool formAvailable = true;
    /// The user's answer: one "0"/"1" per TCF purpose, purpose 1 first ("" writes an empty
    /// string, as a library does for a user it never asked).
    std::string purposeConsents = "11111111111";
    CallControl update{Outcome::Succeed, Latency::Seconds(0.2)};
    ConsentFormError updateError{1, "Consent information could not be updated."};
    CallControl loadForm{Outcome::Succeed, Latency::Seconds(0.2)};
    ConsentFormError loadError{2, "The consent form could not be loaded."};
    /// The latency is the time the user takes to answer.
    CallControl showForm{Outcome::Succeed, Latency::Seconds(1.0)};
    ConsentFormError showError{3, "The consent form could not be shown."};
};

/// The purpose strings of the two usual answers.
inline constexpr std::string_view kConsentAcceptAll = "11111111111";
inline constexpr std::string_view kConsentRejectAll = "00000000000";

class ConsentStandIn : public ConsentService {
public:
    explicit ConsentStandIn(ServiceContext& context);
    ~ConsentStandIn() override;

    void RequestConsentInfoUpdate(
        const ConsentRequestParameters& parameters,
        std::function<void(std::optional<ConsentFormError>)> onUpdated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus consentStatus() const override;
    void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentFormError>)> onLoaded)
        override;
    void Reset() override;

    void SetControls(ConsentControls controls);
    ConsentControls controls() const;
    /// Whether a form is on screen.
    bool formShowing() const;

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace platform
