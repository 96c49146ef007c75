// The second analytics service's encoding: the nested JSON parameter text (with hostile texts),
// the ad-type mapping and the revenue records.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/analytics/analytics_manager.h"
#include "kit/analytics/appmetrica_analytics.h"
#include "kit/recording_services.h"

namespace {

using KorvaneMediation::AnalyticsManager;
using KorvaneMediation::AnalyticsType;
using KorvaneMediation::AppmetricaAnalytics;
using Format = AppmetricaAnalytics::AdFormat;
using platform::SecondAnalyticsAdType;

// Checks what the second analytics service is handed: the JSON text built from a flat list, the ad
// type and the revenue record. The encoding and mapping functions are static and called directly,
// while the report tests run in an engine with recording services and compare the finished lines.
// In a list of two or more entries, each entry but the last becomes a key around the rest, and the
// last is the innermost text.
struct JsonCase {
    std::vector<std::string> data;
    std::string json;
};

TEST(AppmetricaJson, OrdinaryListsNestOneKeyObjects) {
    // Four entries a, b, c, d give three nested objects with d as the text inside. A single entry
    // has no key to go under and comes out in round brackets, which is not JSON.
    const std::vector<JsonCase> cases = {
        {{"x"}, R"("x")"},
        {{"MainMenu", "FreeGoldButton"}, R"({"MainMenu":"FreeGoldButton"})"},
        {{"normal", "Level_4", "PauseButton"}, R"({"normal":{"Level_4":"PauseButton"}})"},
        {{"a", "b", "c", "d"}, R"({"a":{"b":{"c":"d"}}})"},
        {{"Skin", "Gun", "3", "BuyButton"}, R"({"Skin":{"Gun":{"3":"BuyButton"}}})"},
        // Non-ASCII letters and an empty entry pass as written.
        {{"Überschrift", ""}, "{\"Überschrift\":\"\"}"},
        {{}, ""},
    };
    for (const JsonCase& c : cases)
        EXPECT_EQ(AppmetricaAnalytics::GetJsonFromParams(c.data), c.json) << c.json;
}

TEST(AppmetricaJson, HostileTextsStayInsideTheirStrings) {
    // Each list, once parsed back, has exactly the nesting and the texts it was built from.
    const std::vector<std::vector<std::string>> lists = {
        {"all_try_catch_erros", R"(quote " inside)"},
        {"all_try_catch_erros", R"(","injected":"value)"},
        {R"(key"}, {"x":")", "v"},
        {"back\\slash\\", "trailing\\"},
        {"new\nline", "tab\tand\rreturn", "bell\x07"},
        {"broken utf8 \xC3\x28", "ok"},
        {"}", "{", ":"},
    };
    for (const auto& list : lists) {
        const std::string json = AppmetricaAnalytics::GetJsonFromParams(list);
        // The false turns exceptions off, so bad JSON comes back as a discarded value and the
        // check below can print the text that caused it.
        auto node = nlohmann::json::parse(json, nullptr, false);
        ASSERT_FALSE(node.is_discarded()) << json;
        // Goes one level down per key and stops before the last entry, which is compared as the
        // innermost text after the loop.
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            ASSERT_TRUE(node.is_object()) << json;
            // A text that broke out of its string could add a second key, and the size would then
            // no longer be 1.
            ASSERT_EQ(node.size(), 1u) << json;
            const std::string key = node.begin().key();
            // The byte C3 opens a two-byte UTF-8 character, but 28 can't continue it. Such a key
            // can't come back unchanged, so only its nesting is checked.
            if (list[i].find('\xC3') == std::string::npos) {
                EXPECT_EQ(key, list[i]) << json;
            }
            // The assignment takes its argument by value, so the child is copied before the parent
            // that holds it is replaced.
            node = node.begin().value();
        }
        ASSERT_TRUE(node.is_string()) << json;
        EXPECT_EQ(node.get<std::string>(), list.back()) << json;
    }
}

TEST(AppmetricaJson, AdTypeMapping) {
    // Other takes the formats without a type of their own, here AppOpen and RewardedInterstitial,
    // and also the bare number 9, so an unexpected value still gives a usable type.
    const std::vector<std::pair<Format, SecondAnalyticsAdType>> cases = {
        {Format::Banner, SecondAnalyticsAdType::Banner},
        {Format::MREC, SecondAnalyticsAdType::Mrec},
        {Format::Interstitial, SecondAnalyticsAdType::Interstitial},
        {Format::Rewarded, SecondAnalyticsAdType::Rewarded},
        {Format::AppOpen, SecondAnalyticsAdType::Other},
        {Format::NativeAd, SecondAnalyticsAdType::Native},
        {Format::RewardedInterstitial, SecondAnalyticsAdType::Other},
        {static_cast<Format>(9), SecondAnalyticsAdType::Other},
    };
    for (auto [format, type] : cases)
        EXPECT_EQ(AppmetricaAnalytics::GetAdType(format), type) << static_cast<int>(format);
}

class AppmetricaReports : public ::testing::Test {
protected:
    kit_test::RecordingServices services;
    platform::Engine engine;
    void SetUp() override { services.Install(engine); }
    // Asks the engine's router for its encoder, so the tests use the same object as the router's
    // own reports.
    const AppmetricaAnalytics& encoder() {
        return AnalyticsManager::Of(engine).appmetricaAnalytics();
    }
};

TEST_F(AppmetricaReports, CustomEventsAreNamedByTypeAndEmptyListsAreNotSent) {
    encoder().ReportCustomEvent(AnalyticsType::GameData, {"normal", "Level_4", "PauseButton"});
    // Of the four calls, this one must leave no line, as there is nothing to encode.
    encoder().ReportCustomEvent(AnalyticsType::Extras, {});
    encoder().ReportCustomEvent(AnalyticsType::PluginConfigurations, {"InternetStatus", "x"});
    encoder().ReportCustomEvent(AnalyticsType::ABTestEvent, {"AdTime", "20"});
    EXPECT_EQ(services.recorder.Lines(),
              (std::vector<std::string>{
                  R"(second Event GameData {"normal":{"Level_4":"PauseButton"}})",
                  R"(second Event PluginConfigurations {"InternetStatus":"x"})",
                  R"(second Event ABTestEvent {"AdTime":"20"})",
              }));
}

TEST_F(AppmetricaReports, RevenueRecords) {
    const KorvaneMediation::AdmobPaidValue paid{1500000, "USD"};
    const KorvaneMediation::MaxAdInfo max{0.25, "AppLovin", "unit-max", "REWARDED"};
    // The type follows the format argument. The placement is kept, in lower case, for Rewarded and
    // Interstitial; Banner and AppOpen give none although OnRevive is passed.
    encoder().ReportRevenue_Admob(&paid, Format::Rewarded, "unit-a", "OnRevive");
    encoder().ReportRevenue_Admob(&paid, Format::Banner, "unit-b", "OnRevive");
    encoder().ReportRevenue_Admob(&paid, Format::Interstitial, "unit-c", "");
    // A null record is skipped without a throw, here and in the last call below, so eight calls
    // give six lines.
    encoder().ReportRevenue_Admob(nullptr, Format::Rewarded, "unit-d", "x");
    encoder().ReportRevenue_Applovin(&max, Format::AppOpen, "OnRevive");
    encoder().ReportRevenue_Applovin(&max, Format::MREC, "");
    encoder().ReportRevenue_Applovin(&max, Format::Interstitial, "GameEnd_Call_ShowAds");
    encoder().ReportRevenue_Applovin(nullptr, Format::Interstitial, "x");
    EXPECT_EQ(services.recorder.Lines(),
              (std::vector<std::string>{
                  "second Revenue 1.5 USD Rewarded unit=unit-a network=Admob_Native "
                  "placement=onrevive",
                  "second Revenue 1.5 USD Banner unit=unit-b network=Admob_Native placement=none",
                  "second Revenue 1.5 USD Interstitial unit=unit-c network=Admob_Native "
                  "placement=none",
                  "second Revenue 0.25 USD Other unit=unit-max network=AppLovin placement=none",
                  "second Revenue 0.25 USD Mrec unit=unit-max network=AppLovin placement=none",
                  "second Revenue 0.25 USD Interstitial unit=unit-max network=AppLovin "
                  "placement=gameend_call_showads",
              }));
}

TEST_F(AppmetricaReports, MicroUnitsConvertInSinglePrecision) {
    // A float holds 24 significant bits and this number needs 27, so it is rounded to 123456792
    // before the division.
    const KorvaneMediation::AdmobPaidValue paid{123456789, "USD"};
    encoder().ReportRevenue_Admob(&paid, Format::Banner, "u", "");
    const std::string line = services.recorder.Lines().at(0);
    // Repeats the division in float and widens only the result, so the expected text carries the
    // same rounding as the report.
    const double expected = static_cast<double>(123456789.f / 1000000.f);
    EXPECT_NE(expected, 123.456789) << "the case must tell single from double precision";
    EXPECT_EQ(line, fmt::format("second Revenue {} USD Banner unit=u network=Admob_Native "
                                "placement=none",
                                expected));
}

TEST_F(AppmetricaReports, ABrokenServiceReachesTheCallerThatOwnsTheFailurePath) {
    // The encoder logs the failure and hands it on: the device report turns it into its error
    // report, the router drops it (see the router's tests).
    services.second.broken.events = true;
    // The throw must get through here; the router's tests check that it goes no further than the
    // router.
    EXPECT_ANY_THROW(encoder().ReportCustomEvent(AnalyticsType::GameData, {"a", "b"}));
    const KorvaneMediation::AdmobPaidValue paid{1, "USD"};
    EXPECT_ANY_THROW(encoder().ReportRevenue_Admob(&paid, Format::Banner, "u", ""));
}

TEST(AppMetricaActivator, ActivatesOnceAsAFirstLaunchWithTheSettingsKey) {
    kit_test::RecordingServices services;
    platform::Engine engine;
    services.Install(engine);
    KorvaneMediation::AppMetricaActivator::Activate(engine);
    EXPECT_EQ(services.recorder.Lines(), std::vector<std::string>{"second Activate update=false"});
    services.second.broken.start = true;
    // A failing start ends inside the activator, unlike the encoder's reports, which throw to
    // their caller.
    EXPECT_NO_THROW(KorvaneMediation::AppMetricaActivator::Activate(engine));
}

}  // namespace
