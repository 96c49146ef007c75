// The consent stand-in: what the update learns per geography (and debug geography), the form's
// answer written to the TCF keys, consent kept across runs, and each failure.
#include <atomic>

#include "services/services_test_support.h"

namespace platform::testing {
namespace {

// The helpers each run one step of the consent flow and then two frames, which covers the
// one-frame latency set by Quick. The usual order is controls, update, load, show, since a form
// loads only after an update has found consent to be required.
class ConsentTest : public ServicesTest {
protected:
    // Sets only the place and the latencies. Outcomes keep their defaults, under which each step
    // succeeds, so a test changes just the one it wants to fail.
    ConsentControls Quick(ConsentGeography g) {
        ConsentControls c;
        c.geography = g;
        c.update.latency = Latency::Frames(1);
        c.loadForm.latency = Latency::Frames(1);
        c.showForm.latency = Latency::Frames(1);
        return c;
    }

    /// Runs the update; returns its error, if any.
    std::optional<ConsentFormError> Update(ConsentRequestParameters p = {}) {
        // An empty optional means success, so the tests read ASSERT_FALSE(Update()) as "the update
        // worked".
        std::optional<ConsentFormError> error;
        std::atomic<bool> done{false};
        services.consent().RequestConsentInfoUpdate(p, [&](std::optional<ConsentFormError> e) {
            error = e;
            heard.Add("updated");
            done = true;
        });
        Frames(2);
        // Without this check a callback that never came would look like success, since the error
        // would be empty in both cases.
        EXPECT_TRUE(done.load());
        return error;
    }

    // Returns null if no form was delivered; the reason is passed out only when the caller gives a
    // place for it.
    std::shared_ptr<ConsentForm> LoadForm(std::optional<ConsentFormError>* error = nullptr) {
        std::shared_ptr<ConsentForm> form;
        std::optional<ConsentFormError> e;
        services.consent().LoadConsentForm(
            [&](std::shared_ptr<ConsentForm> f, std::optional<ConsentFormError> err) {
                form = std::move(f);
                e = err;
            });
        Frames(2);
        if (error) *error = e;
        return form;
    }

    // As with Update, an empty result means success, and the check on done tells it from no answer
    // at all.
    std::optional<ConsentFormError> ShowForm(ConsentForm& form) {
        std::optional<ConsentFormError> error;
        std::atomic<bool> done{false};
        form.Show([&](std::optional<ConsentFormError> e) {
            error = e;
            done = true;
        });
        Frames(2);
        EXPECT_TRUE(done.load());
        return error;
    }

    ApplicationPreferences& prefs() { return services.applicationPreferences(); }
};

struct GeographyCase {
    const char* name;
    // Where the device is; the debug geography in the request overrides it unless that is
    // Disabled.
    ConsentGeography geography;
    DebugGeography debug;
    ConsentStatus status;
    bool formAvailable;
    // The value expected under the TCF key after the update: 1 inside the region, 0 outside.
    int gdprApplies;
};

class ConsentGeographyTest : public ConsentTest,
                             public ::testing::WithParamInterface<GeographyCase> {};

TEST_P(ConsentGeographyTest, UpdateLearnsWhetherConsentIsRequired) {
    stand.consent.SetControls(Quick(GetParam().geography));
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Unknown);
    ConsentRequestParameters p;
    p.debugSettings.geography = GetParam().debug;
    EXPECT_FALSE(Update(p));
    EXPECT_EQ(services.consent().consentStatus(), GetParam().status);
    EXPECT_EQ(services.consent().IsConsentFormAvailable(), GetParam().formAvailable);
    // The fallback of -1 tells a missing key from a stored 0, which is the expected value outside
    // the region.
    EXPECT_EQ(prefs().GetInt(kTcfGdprAppliesKey, -1), GetParam().gdprApplies);
    EXPECT_FALSE(prefs().Has(kTcfPurposeConsentsKey)) << "nothing answered yet";
}

INSTANTIATE_TEST_SUITE_P(
    Geographies, ConsentGeographyTest,
    ::testing::Values(GeographyCase{"outside", ConsentGeography::NotEEA, DebugGeography::Disabled,
                                    ConsentStatus::NotRequired, false, 0},
                      GeographyCase{"inside", ConsentGeography::EEA, DebugGeography::Disabled,
                                    ConsentStatus::Required, true, 1},
                      // Testing mode forces the region whatever the device's place.
                      GeographyCase{"debug_forces_inside", ConsentGeography::NotEEA,
                                    DebugGeography::EEA, ConsentStatus::Required, true, 1},
                      GeographyCase{"debug_forces_outside", ConsentGeography::EEA,
                                    DebugGeography::NotEEA, ConsentStatus::NotRequired, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, TheUsersAnswerReachesTheTcfKeysWhenTheFormIsDismissed) {
    ConsentControls c = Quick(ConsentGeography::EEA);
    // An uneven pattern, so that finding it in the preferences shows that it came from these
    // controls.
    c.purposeConsents = "11000010110";
    stand.consent.SetControls(c);
    ASSERT_FALSE(Update());
    auto form = LoadForm();
    ASSERT_TRUE(form);
    // Calls Show directly instead of through ShowForm, which would run frames and hide the state
    // between showing and dismissal.
    form->Show([&](std::optional<ConsentFormError> e) { heard.Add(e ? "error" : "dismissed"); });
    EXPECT_TRUE(stand.consent.formShowing());
    EXPECT_FALSE(prefs().Has(kTcfPurposeConsentsKey)) << "written before the user answered";
    Frames(2);
    EXPECT_TRUE(heard.Has("dismissed"));
    EXPECT_FALSE(stand.consent.formShowing());
    EXPECT_EQ(prefs().GetString(kTcfPurposeConsentsKey), "11000010110");
    EXPECT_EQ(prefs().GetInt(kTcfGdprAppliesKey), 1);
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Obtained);
    // Covers both "updated" from the helper and "dismissed": neither callback comes on the main
    // thread.
    for (auto& h : heard.heard())
        EXPECT_EQ(h.thread, ThreadKind::Service) << h.what;
}

TEST_F(ConsentTest, AFormShownWhenNotRequiredDismissesWithoutWriting) {
    ConsentControls c = Quick(ConsentGeography::EEA);
    stand.consent.SetControls(c);
    ASSERT_FALSE(Update());
    auto form = LoadForm();
    ASSERT_TRUE(form);
    // This first answer moves the status to Obtained, so for the second Show consent is no longer
    // required.
    ASSERT_FALSE(ShowForm(*form));
    // Overwrites the stored answer with a marker; if the second Show wrote anything, the marker
    // would be lost.
    prefs().SetString(kTcfPurposeConsentsKey, "10");  // as if another answer had been given
    EXPECT_FALSE(ShowForm(*form));
    EXPECT_EQ(prefs().GetString(kTcfPurposeConsentsKey), "10");
}

// Builds its own engines instead of using the fixture, because it needs two in turn over the same
// data directory.
TEST(ConsentAcrossRuns, AnAnswerGivenOnceIsObtainedInTheNextRun) {
    TempDir dir;
    // Plays one whole run and destroys its engine on return. The status is taken after the update
    // and before any form is shown, so it reflects what the run started with.
    auto run = [&](bool answer) {
        EngineConfig config;
        config.dataDir = dir.path();
        config.logFile = false;
        Engine engine(config);
        auto& s = engine.Module<Services>();
        s.SetSettleEachFrame(true);
        ConsentControls c;
        c.geography = ConsentGeography::EEA;
        s.standIns().consent.SetControls(c);
        s.consent().RequestConsentInfoUpdate({}, [](std::optional<ConsentFormError>) {});
        // The latencies are the defaults here, so the steps are given whole seconds and not two
        // frames.
        engine.RunFor(1);
        ConsentStatus status = s.consent().consentStatus();
        if (answer) {
            std::shared_ptr<ConsentForm> form;
            s.consent().LoadConsentForm(
                [&](std::shared_ptr<ConsentForm> f, std::optional<ConsentFormError>) { form = f; });
            engine.RunFor(1);
            if (form) form->Show([](std::optional<ConsentFormError>) {});
            engine.RunFor(2);
        }
        return status;
    };
    // The order matters: the first run starts without an answer and gives one, and the second can
    // only see Obtained if that was kept on disk.
    EXPECT_EQ(run(true), ConsentStatus::Required);
    EXPECT_EQ(run(false), ConsentStatus::Obtained);
}

TEST_F(ConsentTest, ResetForgetsTheAnswer) {
    stand.consent.SetControls(Quick(ConsentGeography::EEA));
    ASSERT_FALSE(Update());
    auto form = LoadForm();
    ASSERT_TRUE(form);
    ASSERT_FALSE(ShowForm(*form));
    services.consent().Reset();
    // Reset removes the TCF keys as well as the status, so the next update starts over and asks
    // for consent again.
    EXPECT_FALSE(prefs().Has(kTcfPurposeConsentsKey));
    EXPECT_FALSE(prefs().Has(kTcfGdprAppliesKey));
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Unknown);
    ASSERT_FALSE(Update());
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, EachStepCanFail) {
    ConsentControls updateFails = Quick(ConsentGeography::EEA);
    updateFails.update.outcome = Outcome::Fail;
    stand.consent.SetControls(updateFails);
    EXPECT_TRUE(Update());
    // A failed update teaches nothing, so the status stays where it was before.
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Unknown);

    ConsentControls loadFails = Quick(ConsentGeography::EEA);
    loadFails.loadForm.outcome = Outcome::Fail;
    stand.consent.SetControls(loadFails);
    // The update has to succeed here; otherwise the load could fail for want of it and not because
    // of loadFails.
    ASSERT_FALSE(Update());
    std::optional<ConsentFormError> error;
    EXPECT_FALSE(LoadForm(&error));
    EXPECT_TRUE(error);

    ConsentControls showFails = Quick(ConsentGeography::EEA);
    showFails.showForm.outcome = Outcome::Fail;
    stand.consent.SetControls(showFails);
    // No new update is needed, as the one above already found consent to be required and changing
    // the controls does not undo that.
    auto form = LoadForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(ShowForm(*form));
    // A form that fails to show counts as unanswered: nothing is written, and the status stays
    // Required so it can be asked again.
    EXPECT_FALSE(prefs().Has(kTcfPurposeConsentsKey));
    EXPECT_EQ(services.consent().consentStatus(), ConsentStatus::Required);
}

TEST_F(ConsentTest, OutsideTheRegionNoFormLoads) {
    stand.consent.SetControls(Quick(ConsentGeography::NotEEA));
    // The update itself succeeds, so the error below comes from there being no form to load
    // outside the region.
    ASSERT_FALSE(Update());
    std::optional<ConsentFormError> error;
    EXPECT_FALSE(LoadForm(&error));
    EXPECT_TRUE(error);
}

TEST_F(ConsentTest, OfflineTheUpdateFails) {
    stand.consent.SetControls(Quick(ConsentGeography::EEA));
    // The controls let the update succeed, so being unreachable from time 0 is the sole cause of
    // the failure.
    services.SetReachability(ReachabilityTimeline({{0, NetworkReachability::NotReachable}}));
    EXPECT_TRUE(Update());
    EXPECT_FALSE(prefs().Has(kTcfGdprAppliesKey));
}

TEST_F(ConsentTest, AThrowingUpdateThrows) {
    ConsentControls c = Quick(ConsentGeography::EEA);
    // Unlike Fail, which reports through the callback, Throw makes the request call itself raise
    // the error. That is why the call is made directly and not through Update.
    c.update.outcome = Outcome::Throw;
    stand.consent.SetControls(c);
    EXPECT_THROW(
        services.consent().RequestConsentInfoUpdate({}, [](std::optional<ConsentFormError>) {}),
        ServiceError);
}

}  // namespace
}  // namespace platform::testing
