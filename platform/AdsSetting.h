#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What an advertisement is for. Each purpose has its own ad unit and its own
// outcomes in the setting.
enum class AdPurpose { Lives, Lottery, Moves, Boosters, Interstitial };

inline constexpr int kAdPurposeCount = 5;

// "lives", "lottery", "moves", "boosters", "interstitial": the purpose's key in
// the setting.
[[nodiscard]] const char* adPurposeName(AdPurpose purpose);

// How one step of an advertisement (initialize, load, show) ends.
enum class AdOutcome {
    Complete,  // completes without error after the delay
    Error,     // completes with the error code and message after the delay
    Invalid,   // the request cannot be made: its pending result is invalid at once
    Never,     // stays pending for ever
};

// The "ads" section of the desktop services setting: for every purpose, how its
// three steps end, whether the player earns the reward, how long the ad stays
// open and what the service reports about it. Keys in platform/README.md. Every
// key is optional; a wrongly typed key logs one line ("PLATFORM: ...") and keeps
// its default. The defaults give an ad that initializes at once, loads in about a
// second, stays open five seconds and rewards.
struct AdsSetting {
    struct Step {
        AdOutcome outcome = AdOutcome::Complete;
        double delay = 0.0;  // seconds of the service's time before the step ends
        int errorCode = 7;   // of AdOutcome::Error (7: no ad to show)
        std::string message = "no ad to show";
    };
    struct Paid {
        bool enabled = true;  // whether a paid event is reported when the ad shows
        int64_t valueMicros = 1000;
        std::string currencyCode = "USD";
        int precisionType = 1;
    };
    struct Purpose {
        int64_t unit = 0;  // the ad unit number
        Step initialize;
        Step load;
        Step show;
        bool reward = true;  // the player earns the reward (rewarded purposes)
        int rewardAmount = 1;
        std::string rewardType = "reward";
        double open = 5.0;    // seconds the ad stays open unless closed earlier
        bool dismiss = true;  // the service reports the dismissal when it closes
        Paid paid;
    };

    int64_t publisher = 1000000000;  // the publisher number of every ad unit
    std::array<Purpose, kAdPurposeCount> purposes = defaults();

    [[nodiscard]] const Purpose& of(AdPurpose purpose) const {
        return purposes[static_cast<size_t>(purpose)];
    }
    [[nodiscard]] Purpose& of(AdPurpose purpose) { return purposes[static_cast<size_t>(purpose)]; }

    // The ad unit identifier of a purpose: "ca-app-pub-<publisher>/<unit>".
    [[nodiscard]] std::string adUnitId(AdPurpose purpose) const;
    // The purpose whose ad unit identifier this is; false for any other text.
    [[nodiscard]] bool purposeOf(std::string_view adUnitId, AdPurpose& purpose) const;

    // Reads the section from its JSON text (an object); anything else gives the
    // defaults with one log line.
    static AdsSetting fromJson(std::string_view text);

private:
    static std::array<Purpose, kAdPurposeCount> defaults();
};

}  // namespace platform
