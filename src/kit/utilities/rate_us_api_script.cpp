/*
 * Fetches a review ticket ahead of time, spends it on one in-app review flow and opens the store
 * page when that fails. Awake starts InitReview; RequestReview starts LaunchReview, which uses the
 * held ticket or waits for a new one. Either ending starts PlayCallBack, which raises the event
 * after a delay. The stored flag is tested by RequestReview alone, so LaunchReview and
 * DirectlyOpen run whatever its value.
 */
#include "kit/utilities/rate_us_api_script.h"

#include <memory>
#include <string>

#include "kit/startup/device_access.h"
#include "platform/core/guarded_call.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/services/review_service.h"
#include "platform/services/services.h"

namespace KorvaneMediation::RateUSAPI {

namespace {

/// The store's page of an app package.
std::string StorePageAddress(std::string_view packageId) {
    return "https://play.google.com/store/apps/details?id=" + std::string(packageId);
}

}  // namespace

void RateUsAPIScript::Fields(platform::FieldVisitor& v) {
    v("OnUserRated", OnUserRated);
}

void RateUsAPIScript::Awake() {
    platform::InstanceHolder::ClaimFirst(Class(engine()).Instance, *this);
    engine().DontDestroyOnLoad(gameObject());
    // The id is kept so that LaunchReview can stop a preparation still under way.
    preparation_ = StartCoroutine(InitReview(false));
}

bool RateUsAPIScript::UserRated() const {
    return engine().prefs().GetInt(kUserRatedKey, 0) != 0;
}

void RateUsAPIScript::SetUserRated(bool value) {
    engine().prefs().SetInt(kUserRatedKey, value ? 1 : 0);
}

void RateUsAPIScript::AddOnUserRatedListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

platform::Routine RateUsAPIScript::InitReview(bool force) {
    if (_playReviewInfo && !force) co_return;
    if (!_reviewManager) _reviewManager = &engine().Module<platform::Services>().review();
    std::shared_ptr<platform::ReviewFlowRequest> request;
    // A broken service gives no ticket; a launch then opens the store page.
    if (!platform::GuardedCall([&] { request = _reviewManager->RequestReviewFlow(); },
                               [](std::string_view) {}))
        co_return;
    if (!request) co_return;
    const platform::ReviewFlowRequest* pending = request.get();
    // The raw pointer stays valid during the wait because `request` lives in the coroutine's
    // frame.
    co_await platform::WaitUntil{[pending] { return pending->IsDone(); }};
    // An error or a missing result leaves the ticket as it was; if none was held, LaunchReview
    // goes to the store page.
    if (!request->error()) {
        if (const auto info = request->result()) _playReviewInfo = info->ticket;
    }
}

void RateUsAPIScript::RequestReview() {
    if (UserRated()) return;
    // Set before anything is shown, so the prompt is never requested twice.
    SetUserRated(true);
    StartCoroutine(LaunchReview());
}

platform::Routine RateUsAPIScript::LaunchReview() {
    if (!_playReviewInfo) {
        // Stops the unfinished preparation first, so that only the forced request below can store
        // a ticket.
        if (engine().routines().IsRunning(preparation_)) StopCoroutine(preparation_);
        co_await InitReview(true);
    }
    if (!_playReviewInfo) {
        DirectlyOpen();
        co_return;
    }
    const platform::ReviewInfo ticket{*_playReviewInfo};
    std::shared_ptr<platform::ReviewFlowLaunch> launch;
    // _reviewManager is set by now, since a ticket can only come from InitReview, which fills the
    // pointer first.
    if (!platform::GuardedCall([&] { launch = _reviewManager->LaunchReviewFlow(ticket); },
                               [](std::string_view) {}))
        launch = nullptr;
    // A ticket serves one attempt, even a failed one; the next launch has to fetch another.
    _playReviewInfo.reset();
    if (!launch) {
        DirectlyOpen();
        co_return;
    }
    const platform::ReviewFlowLaunch* running = launch.get();
    co_await platform::WaitUntil{[running] { return running->IsDone(); }};
    if (launch->error()) {
        DirectlyOpen();
    } else {
        // RequestReview has already stored this, but LaunchReview is public and can be started
        // without it.
        SetUserRated(true);
        StartCoroutine(PlayCallBack());
    }
}

void RateUsAPIScript::DirectlyOpen() {
    engine().log().Info("Opening Directly");
    const std::string& packageId = engine().Module<platform::Services>().settings().links.packageId;
    OpenWebAddress(engine(), StorePageAddress(packageId));
    // Needed for direct calls, which do not pass through RequestReview.
    SetUserRated(true);
    StartCoroutine(PlayCallBack());
}

void RateUsAPIScript::InvokeCallBack() {
    StartCoroutine(PlayCallBack());
}

platform::Routine RateUsAPIScript::PlayCallBack() {
    // The wait also means listeners do not run inside the call that started this routine.
    co_await platform::WaitForSeconds{1.f};
    RaiseOnUserRated();
}

void RateUsAPIScript::RaiseOnUserRated() {
    for (const platform::PersistentCall& call : OnUserRated)
        call.Invoke();
    // Iterates over a copy, so a listener may add another without disturbing the loop; the new one
    // is first called at the next raise.
    const auto listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener) listener();
}

const platform::MethodTable& RateUsAPIScript::Methods() const {
    static const platform::MethodTable table{{
        platform::Method<&RateUsAPIScript::RequestReview>("RequestReview"),
        platform::Method<&RateUsAPIScript::DirectlyOpen>("DirectlyOpen"),
        platform::Method<&RateUsAPIScript::InvokeCallBack>("InvokeCallBack"),
    }};
    return table;
}

}  // namespace KorvaneMediation::RateUSAPI
