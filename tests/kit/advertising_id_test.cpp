// The advertising identifier never reaches the log in clear.
#include <gtest/gtest.h>

#include "kit/startup/advertising_id.h"
#include "kit/utilities/print.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/host/android_host.h"

namespace {

// Reads the advertising id from the Android host and checks what reaches the log, both when the
// service answers and when it is made to fail. InTestingMode is stored as 1 before the capture
// starts.
TEST(AdvertisingId, IsLoggedRedactedAndMaskedInLaterLines) {
    platform::Engine engine;
    engine.prefs().SetInt("InTestingMode", 1);
    const std::string id = "d2c7a1e4-5b3f-4e8a-9c61-0f7b2a9e4d13";
    engine.Module<platform::AndroidHost>().SetAdvertisingId(id);
    platform::LogCapture log(engine.log());
    EXPECT_EQ(KorvaneMediation::GetAndroidAdvertiserId(engine), id);
    KorvaneMediation::Print::Of(engine).Message({"Ads Status", "test device", id});
    EXPECT_FALSE(log.Contains(id));
    // The id's second group must be absent too: a mask that hid only part of the text would pass
    // the line above.
    EXPECT_FALSE(log.Contains("5b3f")) << "only the last four characters may show";
    // Two mask shapes are expected: this line keeps the dash grouping, the next puts four stars
    // before the tail.
    EXPECT_EQ(log.Count("Analytics Call : gadId : ********-****-****-****-********4d13"), 1u);
    EXPECT_EQ(log.Count("Ads Status : test device : ****4d13"), 1u);
}

TEST(AdvertisingId, AFailingServiceGivesAnEmptyIdAndALogLine) {
    platform::Engine engine;
    engine.prefs().SetInt("InTestingMode", 1);
    engine.Module<platform::AndroidHost>().SetFailing(platform::HostFeature::AdvertisingId, true);
    platform::LogCapture log(engine.log());
    EXPECT_EQ(KorvaneMediation::GetAndroidAdvertiserId(engine), "");
    EXPECT_EQ(log.Count("Error In : GetAndroidAdvertiserId : "), 1u);
}

}  // namespace
