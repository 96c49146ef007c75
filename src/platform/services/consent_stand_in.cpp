/*
 * Simulates a consent library whose answers arrive later through ServiceContext::Deliver. The
 * usual path is update, load, show: a successful update sets the flags that loading checks, and
 * showing a required form stores the purpose string whose presence turns the status to Obtained.
 * All methods share one Core; pending answers hold it by shared_ptr, so they can finish after the
 * ConsentStandIn is gone. Each request copies the controls when it is made, so a later SetControls
 * does not change answers already queued.
 */
#include "platform/services/consent_stand_in.h"

#include <mutex>

#include "platform/core/enum_names.h"
#include "platform/services/service_context.h"
#include "platform/services/service_names.h"

namespace platform {

namespace {

constexpr std::string_view kService = service_names::kConsent;

namespace {

constexpr EnumNames<DebugGeography, 3> kDebugGeographyNames = {{
    {DebugGeography::Disabled, "Disabled"},
    {DebugGeography::EEA, "EEA"},
    {DebugGeography::NotEEA, "NotEEA"},
}};

}  // namespace

std::string_view DebugGeographyName(DebugGeography g) {
    return NameIn(kDebugGeographyNames, g);
}

}  // namespace

std::string_view ConsentGeographyName(ConsentGeography geography) {
    return geography == ConsentGeography::EEA ? "eea" : "not_eea";
}

// Matches exact lower-case text: "eea" is accepted, "EEA" is not. On false, out keeps its earlier
// value.
bool ParseConsentGeography(std::string_view text, ConsentGeography& out) {
    if (text == "eea")
        out = ConsentGeography::EEA;
    else if (text == "not_eea")
        out = ConsentGeography::NotEEA;
    else
        return false;
    return true;
}

// Holds references to the context and its worker, so both must outlive the Core, including one
// kept alive only by a queued answer.
struct ConsentStandIn::Core : std::enable_shared_from_this<ConsentStandIn::Core> {
    explicit Core(ServiceContext& c) : ctx(c), worker(c.CreateWorker(std::string(kService))) {}

    ServiceContext& ctx;
    TaskThread& worker;
    mutable std::mutex mutex;
    ConsentControls controls;
    // Known after an update.
    bool updated = false;
    bool inRegion = false;
    bool formAvailable = false;
    bool formShowing = false;

    // The caller must hold mutex, which is not recursive. Obtained depends on the purpose key
    // being present and not on its text, so a stored "00000000000" counts as an answer too. Before
    // the first successful update the status is Unknown even when an earlier run left an answer.
    ConsentStatus StatusLocked() const {
        if (!updated) return ConsentStatus::Unknown;
        if (!inRegion) return ConsentStatus::NotRequired;
        return ctx.preferences().Has(kTcfPurposeConsentsKey) ? ConsentStatus::Obtained
                                                             : ConsentStatus::Required;
    }
};

namespace {

// Keeps only a weak reference, so a form the caller holds on to does not keep the Core alive. Once
// the Core is gone, Show returns without recording the call or running the callback.
class StandInConsentForm final : public ConsentForm {
public:
    explicit StandInConsentForm(std::shared_ptr<ConsentStandIn::Core> core) : core_(core) {}

    void Show(std::function<void(std::optional<ConsentFormError>)> onDismissed) override {
        auto core = core_.lock();
        if (!core) return;
        core->ctx.Record(kService, "ConsentForm.Show");
        ConsentControls c;
        bool required;
        {
            // Controls and status are read under one lock, and the answer later uses this
            // snapshot, not the status at the time it runs.
            std::lock_guard lock(core->mutex);
            c = core->controls;
            required = core->StatusLocked() == ConsentStatus::Required;
            // Raised only when the answer will lower it again: the Fail, NeverAnswer and
            // not-required paths never clear the flag, so setting it for them would leave it true.
            if (required && c.showForm.outcome == Outcome::Succeed) core->formShowing = true;
        }
        ServiceContext::ThrowIf(c.showForm.outcome, kService, "ConsentForm.Show");
        if (c.showForm.outcome == Outcome::NeverAnswer) return;
        core->ctx.Deliver(&core->worker, c.showForm.latency,
                          [core, c, required, onDismissed = std::move(onDismissed)] {
                              if (c.showForm.outcome == Outcome::Fail) {
                                  if (onDismissed) onDismissed(c.showError);
                                  return;
                              }
                              // A form shown when consent is not required dismisses at once,
                              // writing nothing.
                              if (required) {
                                  // The answer is stored before formShowing drops and before
                                  // onDismissed runs, so the callback finds it in the preferences.
                                  // The lock ends with this block, which lets the callback call
                                  // consentStatus() without deadlock.
                                  core->ctx.preferences().SetInt(kTcfGdprAppliesKey, 1);
                                  core->ctx.preferences().SetString(kTcfPurposeConsentsKey,
                                                                    c.purposeConsents);
                                  std::lock_guard lock(core->mutex);
                                  core->formShowing = false;
                              }
                              if (onDismissed) onDismissed(std::nullopt);
                          });
    }

private:
    std::weak_ptr<ConsentStandIn::Core> core_;
};

}  // namespace

ConsentStandIn::ConsentStandIn(ServiceContext& context) : core_(std::make_shared<Core>(context)) {}

ConsentStandIn::~ConsentStandIn() = default;

void ConsentStandIn::RequestConsentInfoUpdate(
    const ConsentRequestParameters& parameters,
    std::function<void(std::optional<ConsentFormError>)> onUpdated) {
    core_->ctx.Record(kService, "RequestConsentInfoUpdate",
                      {{"tag_for_under_age_of_consent", parameters.tagForUnderAgeOfConsent},
                       {"debug_geography", DebugGeographyName(parameters.debugSettings.geography)},
                       {"test_device_hashed_ids", parameters.debugSettings.testDeviceHashedIds}});
    ConsentControls c = controls();
    ServiceContext::ThrowIf(c.update.outcome, kService, "RequestConsentInfoUpdate");
    if (c.update.outcome == Outcome::NeverAnswer) return;
    // A debug geography in the request overrides the scenario's: with controls at EEA and a
    // request for NotEEA, inRegion is false.
    bool inRegion = c.geography == ConsentGeography::EEA;
    if (parameters.debugSettings.geography != DebugGeography::Disabled)
        inRegion = parameters.debugSettings.geography == DebugGeography::EEA;
    core_->ctx.Deliver(
        &core_->worker, c.update.latency,
        [core = core_, c, inRegion, onUpdated = std::move(onUpdated)] {
            std::optional<ConsentFormError> error;
            // Connectivity is checked when the answer runs, not when the request was made, and
            // being offline takes priority over a configured failure. On either error the flags
            // and preferences from an earlier update stay unchanged.
            if (!core->ctx.online())
                error = ConsentFormError{1, "Error making request: the device is offline."};
            else if (c.update.outcome == Outcome::Fail)
                error = c.updateError;
            if (!error) {
                core->ctx.preferences().SetInt(kTcfGdprAppliesKey, inRegion ? 1 : 0);
                std::lock_guard lock(core->mutex);
                core->updated = true;
                core->inRegion = inRegion;
                core->formAvailable = inRegion && c.formAvailable;
            }
            if (onUpdated) onUpdated(error);
        });
}

bool ConsentStandIn::IsConsentFormAvailable() const {
    std::lock_guard lock(core_->mutex);
    return core_->updated && core_->formAvailable;
}

ConsentStatus ConsentStandIn::consentStatus() const {
    std::lock_guard lock(core_->mutex);
    return core_->StatusLocked();
}

void ConsentStandIn::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentFormError>)> onLoaded) {
    core_->ctx.Record(kService, "LoadConsentForm");
    ConsentControls c = controls();
    ServiceContext::ThrowIf(c.loadForm.outcome, kService, "LoadConsentForm");
    if (c.loadForm.outcome == Outcome::NeverAnswer) return;
    core_->ctx.Deliver(&core_->worker, c.loadForm.latency,
                       [core = core_, c, onLoaded = std::move(onLoaded)] {
                           if (!onLoaded) return;
                           bool available;
                           {
                               std::lock_guard lock(core->mutex);
                               // Read at delivery time, so an update that completes while the load
                               // is waiting still counts. A missing form is reported ahead of an
                               // offline or configured failure.
                               available = core->updated && core->formAvailable;
                           }
                           if (!available) {
                               onLoaded(nullptr, ConsentFormError{2, "No available form."});
                           } else if (!core->ctx.online() || c.loadForm.outcome == Outcome::Fail) {
                               onLoaded(nullptr, c.loadError);
                           } else {
                               onLoaded(std::make_shared<StandInConsentForm>(core), std::nullopt);
                           }
                       });
}

// The prefix covers both TCF keys, so the stored answer goes along with the flags. The status is
// then Unknown until another update succeeds; the controls are kept.
void ConsentStandIn::Reset() {
    core_->ctx.Record(kService, "Reset");
    core_->ctx.preferences().RemovePrefix("IABTCF_");
    std::lock_guard lock(core_->mutex);
    core_->updated = false;
    core_->inRegion = false;
    core_->formAvailable = false;
}

void ConsentStandIn::SetControls(ConsentControls controls) {
    std::lock_guard lock(core_->mutex);
    core_->controls = std::move(controls);
}

ConsentControls ConsentStandIn::controls() const {
    std::lock_guard lock(core_->mutex);
    return core_->controls;
}

bool ConsentStandIn::formShowing() const {
    std::lock_guard lock(core_->mutex);
    return core_->formShowing;
}

}  // namespace platform
