#pragma once

#include <cstdint>
#include <string>

namespace vantile {

// The game's analytics events. Every function reads the "rc" text of the player
// context (the interstitial policy in force) at the time of the call and sends
// it as the last parameter; integers go out as 64-bit values. Nothing is queued
// or retried here. Level arguments are level numbers (1-based). Main thread.

// The revenue of one paid advertisement event.
struct AdValue {
    std::string currencyCode;  // e.g. "USD"
    int precisionType = 0;     // the ad service's precision type
    int64_t valueMicros = 0;   // value in millionths of the currency unit
};

// name: "rc".
void logEvent(const std::string& name);
// name: "level", "rc".
void logEvent(const std::string& name, int level);
// name: "elapsed" (seconds), "rc".
void logEventTime(const std::string& name, double seconds);
// name: "level", "elapsed", "rc".
void logEventTime(const std::string& name, double seconds, int level);
// name: "currency_code", "precision_type", "value_micros", "rc".
void logEventPaid(const std::string& name, const AdValue& value);
// "screen_view": "screen_class", "screen_name" (both the screen name), "rc".
void screenView(const std::string& screen);
// "level_start": "level_name" (the level number), "rc". The text is not sent.
void reportGameStart(const std::string& text, int level);
// "report_game": "level", "score", "moves", "leftsum", "boosters", "success"
// (1 or 0), "rc"; then, for a won level, "level_up": "level", "rc". The text is
// not sent.
void reportGameEnd(const std::string& text, int level, int score, int moves, int leftsum,
                   int boosters, bool success);

}  // namespace vantile
