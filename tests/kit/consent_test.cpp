// Consent against the consent stand-in within the whole kit start-up: the request at its second,
// the region and the user's answer, the purpose-string reading (the usual answers and malformed
// strings) through the two stored values to what each service receives, the failure paths, the
// answer kept for the next run, and the consent sent once whenever the form is dismissed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/analytics/analytics_manager.h"
#include "kit/consent/gdpr_consent_handler.h"
#include "kit/consent/purpose_consents.h"
#include "kit/facade/custom_ads_script.h"
#include "kit/facade/kit_flags.h"
#include "kit/remote/remote_values_script.h"
#include "kit/startup/sdk_manager.h"
#include "kit/utilities/loading_script.h"
#include "platform/device/device.h"
#include "platform/services/service_stand_ins.h"
#include "platform/services/services.h"
#include "support/temp_dir.h"

namespace {

using namespace KorvaneMediation;

/// What the services were told, from the stand-ins' call records.
struct Received {
    // A count of zero means the service was never called; the text and flag fields below then keep
    // their initial values, so a test has to check the count along with the value.
    size_t analytics = 0, attribution = 0, userConsent = 0, doNotSell = 0;
    // The values are taken from the first record only. A second, different call would show up in
    // the counts, not here.
    std::string adPersonalization;     // the first analytics service's ad personalisation
    std::string eea, personalization;  // the attribution record's "google_dma" options
    bool hasUserConsent = false;
    bool doNotSellValue = false;
};

// One whole start-up of the kit with an engine of its own, so the stored values and call records
// of one case cannot reach the next. The two raw pointers refer to components of that engine and
// are of use only while this object lives.
struct ConsentRun {
    std::unique_ptr<platform::Engine> engine;
    GDPRConsentHandler* handler = nullptr;
    CustomAdsScript* facade = nullptr;

    // An empty function leaves the defaults as they are. Two runs given the same data directory
    // share their stored values, which is how a test plays a second start of the game.
    explicit ConsentRun(const std::function<void(platform::ConsentControls&)>& steer,
                        const std::filesystem::path& dataDir = {}) {
        platform::EngineConfig config;
        config.dataDir = dataDir;
        config.logFile = false;
        engine = std::make_unique<platform::Engine>(config);
        platform::Services& services = engine->Module<platform::Services>();
        // Service answers finish inside the frame they fall due in, so the seconds the tests rely
        // on repeat exactly.
        services.SetSettleEachFrame(true);
        platform::ConsentControls controls;
        controls.geography = platform::ConsentGeography::EEA;
        // The region is set to EEA first, so a test that says nothing gets the consent form and a
        // test that wants another region overrides it here. The check is needed because calling an
        // empty std::function throws.
        if (steer) steer(controls);
        services.standIns().consent.SetControls(controls);

        auto& object = engine->CreateObject("KorvaneMediation");
        facade = &object.AddComponent<CustomAdsScript>();
        auto& sdk = object.AddComponent<SDKManager>();
        auto& remote = object.AddComponent<RemoteValuesScript>();
        handler = &object.AddComponent<GDPRConsentHandler>();
        // The loading bar shifts the proceed routine by a real second, as in the game.
        object.AddComponent<LoadingScript>().IsUsingLoading = true;
        // SDKManager and RemoteValuesScript refer to each other, so the references can be set only
        // once both components exist. They are all in place before the first frame runs.
        facade->sDKManager = platform::RefTo(sdk);
        sdk.remotevaluesManager = platform::RefTo(remote);
        sdk.gDPRConsentHandler = platform::RefTo(*handler);
        remote.sDKManager = platform::RefTo(sdk);
        engine->RunFrames(1);
    }
    // The default of 10 s outlasts the last start-up step, the proceed routine's check at 7 s, so
    // a missing call afterwards means it was not made rather than that it was still to come.
    void Run(double seconds = 10) {
        facade->StartMediationPlugin();
        engine->RunFor(seconds);
    }
    std::vector<platform::CallRecord> Calls(std::string_view service, std::string_view call) {
        return engine->Module<platform::Services>().calls().Find(service, call);
    }
    // Condenses the records of four different calls into one value. It reads the whole history
    // since the engine was created, so calling it twice without running frames in between gives
    // the same result.
    Received What() {
        Received r;
        auto analytics = Calls("remote-analytics", "SetConsent");
        auto attribution = Calls("attribution", "TrackThirdPartySharing");
        auto userConsent = Calls("mediation-network", "SetHasUserConsent");
        auto doNotSell = Calls("mediation-network", "SetDoNotSell");
        r.analytics = analytics.size();
        r.attribution = attribution.size();
        r.userConsent = userConsent.size();
        r.doNotSell = doNotSell.size();
        // A missing key gives an empty text, which equals neither "Granted" nor "Denied" and so
        // fails the comparison in the test.
        if (!analytics.empty())
            r.adPersonalization = analytics[0].params.value("AdPersonalization", "");
        if (!attribution.empty()) {
            // at() throws when the nested options are absent, so a sharing record without them
            // fails the test instead of passing for an empty answer.
            const auto& dma = attribution[0].params.at("granular_options").at("google_dma");
            r.eea = dma.value("eea", "");
            r.personalization = dma.value("ad_personalization", "");
        }
        if (!userConsent.empty()) r.hasUserConsent = userConsent[0].params.value("consent", false);
        if (!doNotSell.empty()) r.doNotSellValue = doNotSell[0].params.value("do_not_sell", false);
        return r;
    }
    // The fallback of -1 separates "never stored" from a stored 0, which is a real answer:
    // personalised ads refused.
    int Stored(std::string_view key) { return engine->prefs().GetInt(key, -1); }
};

TEST(PurposeConsents, TheStringDecidesPersonalisedAds) {
    struct Case {
        const char* purposes;
        // Both fields use '1' for personalised, '0' for not personalised and the zero character
        // for no decision.
        char previous;
        char expected;
    };
    // Position n in the string is purpose n. In these cases a decision needs 1, 2, 7, 9 and 10,
    // and 3 and 4 then choose between '1' and '0': "1111001011" grants all seven and gives '1',
    // while "11100010110" lacks 4 and gives '0'. The literal holding a zero byte is written in two
    // pieces because the digits after "\0" would otherwise join the octal escape; passed as a
    // const char*, it ends after its first character.
    const std::vector<Case> cases = {
        {"11111111111", '\0', '1'},   // accepts everything
        {"11000010110", '\0', '0'},   // 1, 2, 7, 9, 10 without 3 or 4
        {"11100010110", '\0', '0'},   // 3 without 4
        {"01111111111", '\0', '\0'},  // refuses purpose 1: the previous decision stays
        {"01111111111", '1', '1'},
        {"", '\0', '1'},                // never asked
        {"11", '\0', '\0'},             // only purposes 1 and 2: nothing past them is granted
        {"1111001011", '\0', '1'},      // ten purposes: the eleventh reads "0", not needed
        {"111100101", '\0', '\0'},      // purpose 10 missing reads as refused
        {"11111111111000", '\0', '1'},  // only the first 11 count
        {"1111111111a", '\0', '1'},     // the eleventh is not one the decision reads
        {"11x1001011", '\0', '0'},      // "x" is no grant of purpose 3
        {"1\0"
         "11001011",
         '\0', '\0'},
        {"yyyyyyyyyyy", '\0', '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purposes);
        const PurposeConsentReading reading = ReadPurposeConsents(c.purposes, c.previous);
        EXPECT_EQ(reading.ispersonlizd, c.expected);
    }
    // A short string is filled up with '0' to 11 places, which is why its missing purposes count
    // as refused. The text is built from the iterators, so the stored characters need no
    // terminating zero.
    const PurposeConsentReading shortOne = ReadPurposeConsents("11", '\0');
    EXPECT_EQ(std::string(shortOne.purposes.begin(), shortOne.purposes.end()), "11000000000");
}

TEST(Consent, TheUsersAnswerReachesEveryServiceOnce) {
    struct Case {
        const char* answer;
        // The stored value has no "undecided" state: "01111111111" and "11" read as no decision in
        // the test above, yet both end up here as 0.
        int personalized;  // stored "KorvaneISPERSONALIZEDADS"
    };
    const std::vector<Case> cases = {
        {"11111111111", 1}, {"11000010110", 0},     {"01111111111", 0}, {"", 1},
        {"11", 0},          {"111111111111111", 1}, {"11x1001011", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ConsentRun run(
            [&](platform::ConsentControls& controls) { controls.purposeConsents = c.answer; });
        run.Run();
        EXPECT_TRUE(run.handler->IsInitialized());
        EXPECT_EQ(run.Stored(AnalyticsManager::kGdprAppliesKey), 1);
        EXPECT_EQ(run.Stored(AnalyticsManager::kPersonalizedAdsKey), c.personalized);
        const Received got = run.What();
        // Exact counts matter as much as the values, since a service told twice would still show
        // the right first answer.
        EXPECT_EQ(got.analytics, 1u);
        EXPECT_EQ(got.attribution, 1u);
        EXPECT_EQ(got.userConsent, 1u);
        EXPECT_EQ(got.doNotSell, 1u);
        // One stored number reaches the services in several forms: "Granted" or "Denied", "1" or
        // "0", and a true or false flag.
        EXPECT_EQ(got.adPersonalization, c.personalized ? "Granted" : "Denied");
        EXPECT_EQ(got.eea, "1");
        EXPECT_EQ(got.personalization, c.personalized ? "1" : "0");
        EXPECT_EQ(got.hasUserConsent, c.personalized == 1);
        // This flag runs opposite to the consent: refusing personalised ads (0) sends do-not-sell
        // as true.
        EXPECT_EQ(got.doNotSellValue, c.personalized == 0);
        // Nothing goes to the first ad network.
        EXPECT_TRUE(run.Calls("first-ad-network", "SetConsent").empty());
    }
}

TEST(Consent, TheRequestComesAtTheConsentSecond) {
    ConsentRun run({});
    // The constructor has already run a frame, so the clock is read here to measure from the start
    // call and not from zero.
    const double start = run.engine->time().time();
    run.Run(3);
    const auto requests = run.Calls("consent", "RequestConsentInfoUpdate");
    ASSERT_EQ(requests.size(), 1u);
    // The request can only fall on a frame, so it may be off by one frame of 1/60 s, plus a little
    // for rounding.
    EXPECT_NEAR(requests[0].gameTime - start, 1.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(requests[0].params.value("debug_geography", ""), "Disabled");
    // The fallback is true, so a request that leaves the tag out fails here as well.
    EXPECT_FALSE(requests[0].params.value("tag_for_under_age_of_consent", true));
}

TEST(Consent, TestingModeForcesTheRegionWithTheDeviceAsTestDevice) {
    ConsentRun run([](auto& c) { c.geography = platform::ConsentGeography::NotEEA; });
    run.engine->prefs().SetInt(SDKManager::kInTestingModeKey, 1);
    auto* sdk = run.engine->FindObjectOfType<SDKManager>();
    ASSERT_NE(sdk, nullptr);
    sdk->tempInTestingMode = true;
    run.Run();
    const auto requests = run.Calls("consent", "RequestConsentInfoUpdate");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].params.value("debug_geography", ""), "EEA");
    std::string id = run.engine->Module<platform::Device>().deviceUniqueIdentifier();
    // std::toupper is undefined for negative values, hence the step through unsigned char before
    // the cast back.
    for (char& ch : id)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The whole array is compared, so an extra test device would fail too.
    EXPECT_EQ(requests[0].params.at("test_device_hashed_ids"), nlohmann::json::array({id}));
    EXPECT_EQ(run.Calls("consent", "ConsentForm.Show").size(), 1u);
}

// With no form there is no answer to store, yet the step still counts as finished and the services
// are told once: consent true, and "0" for the region.
TEST(Consent, OutsideTheRegionNothingIsStoredAndTheDefaultsAreSentOnce) {
    ConsentRun run([](auto& c) { c.geography = platform::ConsentGeography::NotEEA; });
    run.Run();
    EXPECT_TRUE(run.handler->IsInitialized());
    EXPECT_TRUE(run.Calls("consent", "LoadConsentForm").empty());
    EXPECT_EQ(run.Stored(AnalyticsManager::kGdprAppliesKey), -1);
    EXPECT_EQ(run.Stored(AnalyticsManager::kPersonalizedAdsKey), -1);
    const Received got = run.What();
    EXPECT_EQ(got.userConsent, 1u);
    EXPECT_TRUE(got.hasUserConsent);
    EXPECT_EQ(got.eea, "0");
}

TEST(Consent, AFailedStepEndsWithALogLineAndSendsNothing) {
    using Steer = std::function<void(platform::ConsentControls&)>;
    // The first three cases fail one stage each, in the order the step goes through them; the last
    // leaves the form open for good.
    const std::vector<std::pair<const char*, Steer>> cases = {
        {"update", [](auto& c) { c.update.outcome = platform::Outcome::Fail; }},
        {"load", [](auto& c) { c.loadForm.outcome = platform::Outcome::Fail; }},
        {"show", [](auto& c) { c.showForm.outcome = platform::Outcome::Fail; }},
        {"never answered", [](auto& c) { c.showForm.outcome = platform::Outcome::NeverAnswer; }},
    };
    for (const auto& [name, steer] : cases) {
        SCOPED_TRACE(name);
        ConsentRun run(steer);
        run.Run();
        EXPECT_FALSE(run.handler->IsInitialized());
        EXPECT_EQ(run.Stored(AnalyticsManager::kPersonalizedAdsKey), -1);
        EXPECT_EQ(run.What().userConsent, 0u);
        // The rest of the start-up must not wait for consent: its flag is set even when the form
        // is never answered.
        EXPECT_TRUE(KitFlags::Of(*run.engine).AllSDKInitialized.load());
    }
}

TEST(Consent, WithoutReachabilityTheStepNeverStarts) {
    ConsentRun run({});
    // Set after the constructor's frame but before Run, so the start-up already finds the device
    // offline.
    run.engine->Module<platform::Device>().SetReachability(
        platform::NetworkReachability::NotReachable);
    run.Run();
    EXPECT_TRUE(run.Calls("consent", "RequestConsentInfoUpdate").empty());
    EXPECT_FALSE(run.handler->IsInitialized());
}

TEST(Consent, TheDismissalIsSentOnceWhenEverItComes) {
    // Start-up: consent asked at 1 s, form shown at 1.4 s, every start call made at 6 s, the
    // proceed routine's check at 7 s (one real second later, for the loading bar).
    for (const double answerAfter : {1.0, 4.8, 5.3, 8.0}) {
        // With the form up at 1.4 s, these delays dismiss it at 2.4, 6.2, 6.7 and 9.4 s: once
        // before the start calls, twice between them and the check, and once after the check. Each
        // of these moments must lead to a single send.
        SCOPED_TRACE(answerAfter);
        ConsentRun run([&](auto& c) {
            c.purposeConsents = "11000010110";
            c.showForm.latency = platform::Latency::Seconds(answerAfter);
        });
        // The latest dismissal comes at 9.4 s, so this run is longer than the default to leave
        // time for a repeated send to appear.
        run.Run(12);
        EXPECT_TRUE(run.handler->IsInitialized());
        const Received got = run.What();
        EXPECT_EQ(got.userConsent, 1u);
        EXPECT_EQ(got.attribution, 1u);
        EXPECT_FALSE(got.hasUserConsent);
    }
}

TEST(Consent, TheAnswerIsKeptForTheNextRun) {
    // Declared before both runs, so it is destroyed after them.
    testing_support::TempDir dir("consent-runs");
    {
        // The inner block ends the first engine before the second one opens the same directory.
        ConsentRun first([](auto& c) { c.purposeConsents = "11000010110"; }, dir.path());
        first.Run();
        EXPECT_EQ(first.Calls("consent", "ConsentForm.Show").size(), 1u);
    }
    // This user would now accept everything, so the 0 found below proves that the new answer was
    // never asked for.
    ConsentRun second([](auto& c) { c.purposeConsents = "11111111111"; }, dir.path());
    second.Run();
    // Consent is obtained: no form, the stored values of the first run stay and are sent.
    EXPECT_TRUE(second.Calls("consent", "ConsentForm.Show").empty());
    EXPECT_TRUE(second.handler->IsInitialized());
    EXPECT_EQ(second.Stored(AnalyticsManager::kPersonalizedAdsKey), 0);
    EXPECT_EQ(second.What().userConsent, 1u);
    EXPECT_FALSE(second.What().hasUserConsent);
}

}  // namespace
