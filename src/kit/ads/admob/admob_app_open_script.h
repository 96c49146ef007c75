// admob_app_open_script.h: the first network's app-open ad. It counts as loaded while an ad is
// held, but shows only an ad loaded less than 4 hours ago (the network's own expiry), by the UTC
// clock. Its load answers do not set callbackreceived: the loading order never waits for it.
#pragma once

#include <cstdint>

#include "kit/ads/admob/admob_full_screen_script.h"

namespace KorvaneMediation {

class AdmobAppOpenScript : public AdmobFullScreenScript {
public:
    /// How long a loaded app-open ad may be shown, milliseconds.
    static constexpr int64_t kExpiryMilliseconds = 4LL * 3600 * 1000;

    /// An ad is held (expired or not).
    bool IsLoaded() const override { return ad_ != nullptr; }
    /// UTC milliseconds when the held ad loaded.
    int64_t loadTime = 0;

    void Fields(platform::FieldVisitor& v) override { CommonFields(v, "appopenRetryAttempt"); }

protected:
    platform::FirstAdFormat Format() const override { return platform::FirstAdFormat::AppOpen; }
    bool CountsAnswers() const override { return false; }
    PaidReport PaidReporter() const override;
    void LogLoaded() const override;
    void LogLoadFailed(const platform::FirstAdError& error) const override;
    void OnLoadedAd() override;
    bool ShowIfReady(std::string_view placement, std::function<void()>& action) override;
    void LogShowing() const override {}
    void LogNotReady() const override;
    void OnClosed() override;
    void OnOpenFailed(const platform::FirstAdError& error) override;

private:
    int64_t UtcNowMilliseconds() const;
};

}  // namespace KorvaneMediation
