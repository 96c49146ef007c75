// gdpr_consent_handler.h: asks the consent library whether the user must be asked for consent,
// shows its form when required, and turns the answer into the two stored consent values
// (consent rules apply; personalised ads allowed) that the analytics router passes on to the
// services.
//
// The library writes the user's choices into the platform's application preferences under the
// TCF keys; the handler reads them from there once the form is dismissed (see
// purpose_consents.h for the reading). Each service hears the consent once per run: from the
// handler when the start-up has already made every start call, else from the start-up's proceed
// routine, which asks through SendConsentToServices.
//
// The library answers on its own thread; every answer is queued to the ThreadDispatcher, so all
// state changes happen on the main thread.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "kit/consent/purpose_consents.h"
#include "kit/startup/kit_start_ports.h"
#include "platform/services/consent_service.h"

namespace KorvaneMediation {

class GDPRConsentHandler : public GDPRConsentStartPort {
public:
    /// The loaded form.
    std::shared_ptr<platform::ConsentForm> _consentForm;
    /// Working copy of the purpose-consent string, one character per purpose.
    std::array<char, kPurposeCount> purposeConsentsDefault{};
    /// '1' when the last reading allowed personalised ads, '0' when not, '\0' before any.
    char ispersonlizd = '\0';

    /// The consent step finished: no form was needed, or the form was answered.
    bool IsInitialized() const { return initialized; }

    // GDPRConsentStartPort.
    /// Asks the library for the consent information, when the device has some reachability.
    void StartGDPRConsentInitialization() override;
    bool initializedNow() const override { return initialized; }
    void SendConsentToServices() override;

    /// Builds the request (a debug geography in testing mode) and asks for an update.
    void GetGDPRStatus();
    /// Makes the library forget the stored consent (for testing).
    void ResetConsentInformation();

    // The steps, on the main thread.
    void OnConsentInfoUpdated(std::optional<platform::ConsentFormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                           std::optional<platform::ConsentFormError> error);
    void OnShowForm(std::optional<platform::ConsentFormError> error);

    const platform::MethodTable& Methods() const override;

private:
    void Log(std::initializer_list<std::string_view> parts) const;
    /// Sends the consent now when the start-up has made every start call.
    void SendConsentIfStarted();

    bool initialized = false;
    /// The services have been sent the consent in this run.
    bool consentSent_ = false;
};

}  // namespace KorvaneMediation
