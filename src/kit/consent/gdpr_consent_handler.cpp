/*
 * Runs the consent dialogue as a chain of asynchronous steps: request the status, load the form,
 * show it if consent is required, then read the stored answers and hand them to the analytics
 * manager. Each service callback only puts its result on the dispatcher's queue, and the next step
 * runs from there if the handler still exists. A reported error ends the chain at that step and
 * leaves initialized as it was. The services are told of the consent at most once per handler, and
 * from here only after all SDKs have started.
 */
#include "kit/consent/gdpr_consent_handler.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "kit/analytics/analytics_manager.h"
#include "kit/facade/kit_flags.h"
#include "kit/startup/device_access.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/print.h"
#include "kit/utilities/thread_dispatcher.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace KorvaneMediation {

namespace {

/// Outside text made safe for a log line: anything but printable ASCII as \xNN.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and the format would print a
        // minus sign; the cast keeps them at 128 to 255. A line feed comes out as \x0a, so outside
        // text cannot start a new log line.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f)
            out += c;
        else
            out += fmt::format("\\x{:02x}", u);
    }
    return out;
}

}  // namespace

void GDPRConsentHandler::Log(std::initializer_list<std::string_view> parts) const {
    const Print& print = Print::Of(engine());
    if (print.IsEnabled()) print.Message(parts);
}

// ---- request --------------------------------------------------------------------------------

void GDPRConsentHandler::StartGDPRConsentInitialization() {
    // Without any reachability the step never starts; the stored values stay as earlier runs
    // left them.
    if (!IsDeviceReachable(engine())) return;
    GetGDPRStatus();
}

void GDPRConsentHandler::GetGDPRStatus() {
    Log({Print::gdpr, "Getting Status..."});
    platform::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    // Testing mode adds debug settings to the request: the device is listed as a test device and
    // treated as being in the EEA, so the form can be tried from anywhere.
    const bool testing = SDKManager::InTestingMode(engine().prefs());
    if (testing) {
        std::string id = engine().Module<platform::Device>().deviceUniqueIdentifier();
        // The lambda takes an unsigned char because toupper is undefined for negative values other
        // than EOF.
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        Log({Print::gdpr, "ID", id});
        request.debugSettings.geography = platform::DebugGeography::EEA;
        request.debugSettings.testDeviceHashedIds = {id};
    }
    // The queue is fetched before the request, so the callback needs only this reference and never
    // touches the engine from whatever thread it arrives on.
    DispatchQueue& queue = ThreadDispatcher::Initialize(engine());
    engine().Module<platform::Services>().consent().RequestConsentInfoUpdate(
        request,
        [&queue, self = platform::RefTo(*this)](std::optional<platform::ConsentFormError> error) {
            // The reference is resolved inside the queued task, not in the callback, because the
            // handler may be destroyed while the task waits; the answer is then dropped.
            ThreadDispatcher::Enqueue(queue, [self, error = std::move(error)] {
                if (GDPRConsentHandler* handler = self.get()) handler->OnConsentInfoUpdated(error);
            });
        });
    if (!testing) Log({Print::gdpr, "Update"});
}

void GDPRConsentHandler::ResetConsentInformation() {
    // This clears the service's own record only; consentSent_, initialized and the answers held by
    // the analytics manager stay as they are.
    engine().Module<platform::Services>().consent().Reset();
}

// ---- answers --------------------------------------------------------------------------------

void GDPRConsentHandler::OnConsentInfoUpdated(std::optional<platform::ConsentFormError> error) {
    Log({Print::gdpr, "OnConsentInfoUpdated"});
    if (error) {
        Log({Print::gdpr, error->message});
        // Nothing is retried and nothing is sent; the handler stays as it was until the status is
        // requested again.
        return;
    }
    if (engine().Module<platform::Services>().consent().IsConsentFormAvailable()) {
        Log({Print::gdpr, "Consent Form Is Available"});
        LoadConsentForm();
    } else {
        Log({Print::gdpr, "Consent Form Is Not Available"});
        initialized = true;
        // Outside the consent region the stored values are untouched; a late answer still tells
        // the services once, as the start-up would have.
        SendConsentIfStarted();
    }
}

void GDPRConsentHandler::LoadConsentForm() {
    Log({Print::gdpr, "LoadConsentForm"});
    DispatchQueue& queue = ThreadDispatcher::Initialize(engine());
    engine().Module<platform::Services>().consent().LoadConsentForm(
        [&queue, self = platform::RefTo(*this)](std::shared_ptr<platform::ConsentForm> form,
                                                std::optional<platform::ConsentFormError> error) {
            // The queued task owns a share of the form, so it stays alive between the service's
            // callback and the next step.
            ThreadDispatcher::Enqueue(queue,
                                      [self, form = std::move(form), error = std::move(error)] {
                                          if (GDPRConsentHandler* handler = self.get())
                                              handler->OnLoadConsentForm(form, error);
                                      });
        });
}

void GDPRConsentHandler::OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                                           std::optional<platform::ConsentFormError> error) {
    Log({Print::gdpr, "OnLoadConsentForm"});
    // A null form counts as a failure even without an error, since the code below dereferences it.
    if (error || !form) {
        Log({Print::gdpr, error ? error->message : std::string("No form")});
        return;
    }
    // The member keeps the form alive after this method returns, while it is on screen and its
    // dismissal is still to come.
    _consentForm = std::move(form);
    const platform::ConsentStatus status =
        engine().Module<platform::Services>().consent().consentStatus();
    // Only Required opens the form. Any other status goes on below without a dialogue, and no
    // purposes are read.
    if (status == platform::ConsentStatus::Required) {
        Log({Print::gdpr, "Show"});
        DispatchQueue& queue = ThreadDispatcher::Initialize(engine());
        _consentForm->Show([&queue, self = platform::RefTo(*this)](
                               std::optional<platform::ConsentFormError> dismissed) {
            ThreadDispatcher::Enqueue(queue, [self, dismissed = std::move(dismissed)] {
                if (GDPRConsentHandler* handler = self.get()) handler->OnShowForm(dismissed);
            });
        });
        return;
    }
    Log({Print::gdpr, "Consent Status", platform::ConsentStatusName(status)});
    // The answer of an earlier run is already stored; it is not read again.
    SendConsentIfStarted();
    initialized = true;
}

void GDPRConsentHandler::OnShowForm(std::optional<platform::ConsentFormError> error) {
    if (error) {
        Log({Print::gdpr, error->message});
        return;
    }
    // Set before the answers are read, so a failure while reading them does not leave the step
    // marked as unfinished.
    initialized = true;
    platform::Services& services = engine().Module<platform::Services>();
    Log({Print::gdpr, "Consent Status",
         platform::ConsentStatusName(services.consent().consentStatus())});
    AnalyticsManager::Of(engine()).ReportFailure("On OnShowForm : ", [&] {
        const platform::ApplicationPreferences& preferences = services.applicationPreferences();
        const std::string purposeConsents = preferences.GetString(platform::kTcfPurposeConsentsKey);
        // A missing key reads as 0, and only exactly 1 is passed on below as "GDPR applies".
        const int gdprApplies = preferences.GetInt(platform::kTcfGdprAppliesKey, 0);

        const PurposeConsentReading reading = ReadPurposeConsents(purposeConsents, ispersonlizd);
        purposeConsentsDefault = reading.purposes;
        // The text comes from outside and may have any length: the smaller of its length and
        // kPurposeCount keeps the index inside the array, and a shorter text logs only the
        // positions it really has.
        const size_t copied = std::min(purposeConsents.size(), kPurposeCount);
        for (size_t position = 0; position < copied; ++position)
            Log({Print::gdpr, "purposeConsents values", std::to_string(position),
                 Printable(std::string_view(&purposeConsentsDefault[position], 1))});
        ispersonlizd = reading.ispersonlizd;

        AnalyticsManager& analytics = AnalyticsManager::Of(engine());
        // Both answers must reach the manager before SendConsentIfStarted, because ConsentCallBack
        // takes no arguments and nothing is sent a second time.
        analytics.SetISGDPRAPPLIES(gdprApplies == 1);
        // Only the character '1' means personalised ads; '0', an unset zero character or anything
        // else counts as a refusal.
        analytics.SetISPERSONALIZEDADS(ispersonlizd == '1');
        SendConsentIfStarted();
        Log({Print::gdpr, "GdprApplies", std::to_string(gdprApplies), "purposeConsents",
             Printable(purposeConsents), "ispersonalized ads",
             ispersonlizd ? Printable(std::string_view(&ispersonlizd, 1)) : std::string()});
    });
}

// ---- the services ---------------------------------------------------------------------------

void GDPRConsentHandler::SendConsentIfStarted() {
    // Before the start-up has finished this does nothing and leaves consentSent_ false, so a later
    // call can still send.
    if (KitFlags::Of(engine()).AllSDKInitialized.load()) SendConsentToServices();
}

void GDPRConsentHandler::SendConsentToServices() {
    if (consentSent_) return;
    // Marked before the call, so a nested call during ConsentCallBack returns at once instead of
    // sending again.
    consentSent_ = true;
    AnalyticsManager::Of(engine()).ConsentCallBack();
}

const platform::MethodTable& GDPRConsentHandler::Methods() const {
    // The table is returned by reference, so it has to be static; it is built once, on the first
    // call, and shared by all handlers.
    static const platform::MethodTable table{{
        platform::Method<&GDPRConsentHandler::StartGDPRConsentInitialization>(
            "StartGDPRConsentInitialization"),
        platform::Method<&GDPRConsentHandler::GetGDPRStatus>("GetGDPRStatus"),
        platform::Method<&GDPRConsentHandler::ResetConsentInformation>("ResetConsentInformation"),
    }};
    return table;
}

}  // namespace KorvaneMediation
