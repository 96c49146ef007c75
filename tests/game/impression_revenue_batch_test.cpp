// The impression-revenue batch: counting and summing in the store, the report at the threshold,
// stored texts that are not numbers, the culture-independent number form, and that queued
// revenue is applied on the main thread and not lost at exit.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <locale>

#include "fake_kit.h"
#include "kit/analytics/impression_revenue_batch.h"
#include "platform/engine/engine.h"
#include "support/temp_dir.h"

namespace {

using namespace KorvaneMediation;

// The batch tests feed amounts in through CheckTheImpressionForRevenue, or through Post and a
// later frame, and read the outcome from two stored keys, an integer count and a text sum, and
// from the event strings the fake analytics leaves behind. Below the threshold both keys grow; the
// impression that reaches it is included in the reported sum, and then both go back to zero. The
// RevenueText tests call FormatRevenueText and ParseRevenueText without an engine, because that
// text form carries the sum from one impression to the next.
struct Batch {
    Batch() : batch(ImpressionRevenueBatch::Of(engine)) {
        KitSeams::Of(engine).analytics = std::make_unique<game_test::FakeAnalytics>(events);
    }
    // The fallback makes a key that was never written look like an empty batch, so this helper
    // cannot tell a stored 0 from an absent one.
    int storedCount() { return engine.prefs().GetInt("ImpressionCount", 0); }
    std::string storedRevenue() {
        return engine.prefs().GetString("revenue_add_OnImpression", "0");
    }
    // Must stay declared above batch: members are initialised in declaration order, and batch is
    // bound from engine.
    platform::Engine engine;
    ImpressionRevenueBatch& batch;
    std::vector<std::string> events;
};

TEST(ImpressionRevenueBatch, EverySeventeenthImpressionReportsTheSumAndResets) {
    Batch b;
    // The threshold is left at its default here. 16 times 0.125 is exactly 2 in binary, so the
    // stored text is "2" with no rounding tail.
    for (int i = 1; i <= 16; ++i)
        b.batch.CheckTheImpressionForRevenue(0.125);
    EXPECT_TRUE(b.events.empty());
    EXPECT_EQ(b.storedCount(), 16);
    EXPECT_EQ(b.storedRevenue(), "2");

    // The 17th amount belongs to the batch it closes: 2 + 0.5 is reported as 2.5, not carried
    // over.
    b.batch.CheckTheImpressionForRevenue(0.5);
    EXPECT_EQ(b.events, std::vector<std::string>{"LogValueEvent count_ad_impression 2.5 USD"});
    EXPECT_EQ(b.storedCount(), 0);
    EXPECT_EQ(b.storedRevenue(), "0");
    EXPECT_EQ(b.batch.impressionCount, 0);

    // The next batch starts from nothing: count 1 and sum 0.25, with no trace of the reported 2.5.
    b.batch.CheckTheImpressionForRevenue(0.25);
    EXPECT_EQ(b.storedCount(), 1);
    EXPECT_EQ(b.storedRevenue(), "0.25");
}

TEST(ImpressionRevenueBatch, AThresholdOfOneReportsEveryImpression) {
    Batch b;
    // With a threshold of 1 no sum carries over, so the second event must say 0.75 and not 1.25.
    b.batch.CustomAdImpressionCountValue = 1;
    b.batch.CheckTheImpressionForRevenue(0.5);
    b.batch.CheckTheImpressionForRevenue(0.75);
    EXPECT_EQ(b.events, (std::vector<std::string>{"LogValueEvent count_ad_impression 0.5 USD",
                                                  "LogValueEvent count_ad_impression 0.75 USD"}));
    EXPECT_EQ(b.storedCount(), 0);
}

TEST(ImpressionRevenueBatch, TheCountersPersistWithoutTheAnalyticsSide) {
    platform::Engine engine;
    auto& batch = ImpressionRevenueBatch::Of(engine);
    batch.CustomAdImpressionCountValue = 2;
    batch.CheckTheImpressionForRevenue(1);
    batch.CheckTheImpressionForRevenue(1);
    // No analytics is installed in this test, yet the second impression must still reset the
    // batch. The fallback of -1 shows that a 0 was really written.
    EXPECT_EQ(engine.prefs().GetInt("ImpressionCount", -1), 0);
    EXPECT_EQ(engine.prefs().GetString("revenue_add_OnImpression"), "0");
}

struct StoredText {
    const char* stored;
    /// What the stored revenue is taken for.
    double readsAs;
};

class StoredRevenueText : public ::testing::TestWithParam<StoredText> {};

TEST_P(StoredRevenueText, NotANumberCountsAsZero) {
    Batch b;
    // Stored before the first impression, because that call reads the text back and adds to it.
    b.engine.prefs().SetString("revenue_add_OnImpression", GetParam().stored);
    b.batch.CheckTheImpressionForRevenue(0.25);
    // The field keeps the sum as read, before the new amount is added: " 2.5 " gives 2.5 here
    // while the store then holds "2.75". For "abc" they are 0 and "0.25".
    EXPECT_DOUBLE_EQ(b.batch.custom_revenue_forImpressrion, GetParam().readsAs);
    EXPECT_EQ(b.storedRevenue(), FormatRevenueText(GetParam().readsAs + 0.25));
    EXPECT_EQ(b.storedCount(), 1);
}

// Outer spaces, one leading sign and an exponent are accepted, and a negative sum is kept. A text
// with any unreadable remainder counts as 0 as a whole, so "1.5x" does not become 1.5.
INSTANTIATE_TEST_SUITE_P(Texts, StoredRevenueText,
                         ::testing::Values(StoredText{"1.5", 1.5}, StoredText{" 2.5 ", 2.5},
                                           StoredText{"+1", 1}, StoredText{"1e-3", 0.001},
                                           StoredText{"-0.5", -0.5}, StoredText{"", 0},
                                           StoredText{"abc", 0}, StoredText{"1,5", 0},
                                           StoredText{"1.5x", 0}, StoredText{"NaN", 0},
                                           StoredText{"inf", 0}, StoredText{"+-1", 0},
                                           StoredText{"0x10", 0}));

TEST(RevenueText, RoundTripsExactly) {
    for (double v :
         {0.0, 0.1, 1.0 / 3, 1e-7, 123456.789, 2.5e10, std::numeric_limits<double>::denorm_min()}) {
        std::string text = FormatRevenueText(v);
        auto back = ParseRevenueText(text);
        // ASSERT leaves the test here on a failed parse, before back is dereferenced.
        ASSERT_TRUE(back) << text;
        // Compared exactly, since the sum passes through text at each impression and a small loss
        // would add up. 1.0 / 3 needs the full digits, and denorm_min checks the smallest positive
        // double.
        EXPECT_EQ(*back, v) << text;
    }
}

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(RevenueText, IgnoresTheProcessLocale) {
    // A C++ locale with a decimal comma, and a C one too where the system has one.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    // Stops at the first locale the system has. If none exists the C locale stays as it was, and
    // only the C++ locale has the comma.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    // EXPECT does not leave the test on failure, so the lines that restore both process-wide
    // locales are still reached.
    EXPECT_EQ(FormatRevenueText(1.5), "1.5");
    EXPECT_EQ(FormatRevenueText(0.25 + 0.125), "0.375");
    EXPECT_EQ(ParseRevenueText("1.5"), 1.5);
    EXPECT_EQ(ParseRevenueText("1,5"), std::nullopt);
    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
}

TEST(ImpressionRevenueBatch, PostedRevenueIsAppliedByTheNextFrameInOrder) {
    Batch b;
    b.batch.CustomAdImpressionCountValue = 2;
    b.batch.Post(0.5);
    b.batch.Post(0.25);
    b.batch.Post(0.125);
    // Post only queues: three amounts are pending and the stored count has not moved.
    EXPECT_EQ(b.batch.pendingCount(), 3u);
    EXPECT_EQ(b.storedCount(), 0);
    b.engine.RunFrames(1);
    EXPECT_EQ(b.batch.pendingCount(), 0u);
    // Applied one by one, 0.5 + 0.25 reaches the threshold of 2 and reports 0.75, and 0.125 opens
    // the next batch. Adding all three at once would report 0.875.
    EXPECT_EQ(b.events, std::vector<std::string>{"LogValueEvent count_ad_impression 0.75 USD"});
    EXPECT_EQ(b.storedCount(), 1);
    EXPECT_EQ(b.storedRevenue(), "0.125");
}

TEST(ImpressionRevenueBatch, RevenueStillQueuedAtExitIsStored) {
    testing_support::TempDir dir("revenue-exit");
    platform::EngineConfig config;
    config.dataDir = dir.path();
    config.logFile = false;
    {
        platform::Engine engine(config);
        engine.RunFrames(1);
        // No frame runs after this, so only the engine's shutdown at the end of the scope can
        // apply the amount.
        ImpressionRevenueBatch::Of(engine).Post(0.5);
    }
    platform::Engine later(config);
    EXPECT_EQ(later.prefs().GetInt("ImpressionCount", 0), 1);
    EXPECT_EQ(later.prefs().GetString("revenue_add_OnImpression", "0"), "0.5");
}

}  // namespace
