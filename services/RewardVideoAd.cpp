#include "services/RewardVideoAd.h"

#include <utility>

#include "engine/core/Log.h"
#include "services/Analytics.h"
#include "services/RewardVideoErrors.h"

namespace vantile {

namespace {

// What each step writes: its name in the log, its letter in step codes, and the label while
// it is pending and once it is done.
struct StepTexts {
    const char* name;
    const char* letter;
    const char* pending;
    const char* done;
};

constexpr StepTexts kInitTexts{"initAd", "I", "loading 10%...", "loading 20%..."};
constexpr StepTexts kLoadTexts{"loadAd", "L", "loading 30%...", "loading 40%..."};
constexpr StepTexts kShowTexts{"showAd", "S", "loading 50%...", "loading 60%..."};

// The code of an unmatched step state: its error code and name in the reports.
constexpr int kUnmatchedError = 666;

}  // namespace

RewardVideoAd::RewardVideoAd(std::string adUnitId, platform::AdService* service)
    : ad_(std::make_unique<platform::RewardedAd>(adUnitId, service)),
      adUnitId_(std::move(adUnitId)) {}

RewardVideoAd::~RewardVideoAd() {
    // First, while every member still exists: waits for a listener call in progress, and no
    // listener is called afterwards.
    ad_.reset();
}

void RewardVideoAd::release() {
    ad_.reset();
}

RewardVideoAd::State RewardVideoAd::updateState() {
    if (!ad_) return state_;
    reportPaidEvents();
    if (state_ == State::Rewarded || state_ == State::Failed) return state_;
    if (!failed_ && initAd() && loadAd() && showAd() && waitAd()) {
        if (rewardEarned_.load()) {
            engine::log("ad reward success");
            status_ = "success";
            logEvent("ad_reward_gma_success");
            state_ = State::Rewarded;
        } else if (!noRewardLogged_) {
            // Some services report the reward just after the dismissal: the scene goes on
            // polling, and a reward that still comes turns this into a success.
            noRewardLogged_ = true;
            engine::log("ad reward no reward");
            status_ = "no reward";
            logEvent("ad_reward_gma_no_reward");
            state_ = State::NoReward;
        }
    }
    return state_;
}

bool RewardVideoAd::initAd() {
    return runStep(Step::Initialize, initState_);
}

bool RewardVideoAd::loadAd() {
    return runStep(Step::Load, loadState_);
}

bool RewardVideoAd::showAd() {
    return runStep(Step::Show, showState_);
}

bool RewardVideoAd::waitAd() {
    if (!dismissed_.load()) return false;
    if (!waitLogged_) {
        waitLogged_ = true;
        engine::log("ad reward waitAd -> done");
    }
    return true;
}

bool RewardVideoAd::runStep(Step step, int32_t& state) {
    const StepTexts& texts = step == Step::Initialize ? kInitTexts
                             : step == Step::Load     ? kLoadTexts
                                                      : kShowTexts;
    const std::string letter = texts.letter;
    switch (state) {
        case 0:
            // The pending result is read back from the ad object at the next poll.
            if (step == Step::Initialize) {
                (void)ad_->initialize();
            } else if (step == Step::Load) {
                (void)ad_->loadAd(adUnitId_, platform::AdRequest{});
            } else {
                (void)ad_->show(this);
            }
            state = 1;
            status_ = texts.pending;
            engine::log("ad reward %s -> pending", texts.name);
            return false;
        case 1: {
            const platform::AdFuture result = step == Step::Initialize ? ad_->initializeLastResult()
                                              : step == Step::Load     ? ad_->loadAdLastResult()
                                                                       : ad_->showLastResult();
            switch (result.status()) {
                case platform::AdFutureStatus::Pending:
                    return false;
                case platform::AdFutureStatus::Invalid:
                    fail(adFailureOf(letter + "_P", result));
                    return false;
                case platform::AdFutureStatus::Complete:
                    break;
            }
            if (result.error() != platform::kAdErrorNone) {
                fail(adFailureOf(letter + "_C", result));
                return false;
            }
            if (step == Step::Initialize) {
                ad_->setFullScreenContentListener(this);
                // Revenue is reported too (handed to the main thread, see OnPaidEvent).
                ad_->setPaidEventListener(this);
            }
            state = 2;
            status_ = texts.done;
            engine::log("ad reward %s -> done", texts.name);
            return true;
        }
        case 2:
            return true;
        default:
            fail(AdFailure{letter + "_X", kUnmatchedError, "unmatched error"});
            return false;
    }
}

void RewardVideoAd::fail(const AdFailure& failure) {
    failed_ = true;
    state_ = State::Failed;
    status_ = rewardFailureText(failure);
    engine::log("ad reward error: %s_%d, %s %s", failure.code.c_str(), failure.error,
                adErrorName(failure.error), failure.message.c_str());
    logEvent(adFailureEvent("ad_reward_gma", failure));
}

void RewardVideoAd::reportPaidEvents() {
    std::vector<platform::AdValue> paid;
    {
        std::lock_guard lock(paidMutex_);
        paid.swap(paid_);
    }
    for (const platform::AdValue& value : paid) {
        logEventPaid("ad_reward_paid_event",
                     AdValue{value.currencyCode, value.precisionType, value.valueMicros});
    }
}

void RewardVideoAd::OnUserEarnedReward(const platform::AdReward& reward) {
    engine::log("ad reward OnUserEarnedReward: %d %s", reward.amount, reward.type.c_str());
    rewardEarned_.store(true);
}

void RewardVideoAd::OnPaidEvent(const platform::AdValue& value) {
    // Analytics belongs to the main thread: the next poll sends it.
    std::lock_guard lock(paidMutex_);
    paid_.push_back(value);
}

void RewardVideoAd::OnAdDismissedFullScreenContent() {
    engine::log("ad reward OnAdDismissedFullScreenContent");
    dismissed_.store(true);
}

}  // namespace vantile
