/*
 * Builds the parameter list of each event and passes it to send, the one place here that hands an
 * event to the platform's analytics. Nothing is kept between calls, so each event stands alone and
 * carries the policy text as it is at that moment.
 */
#include "services/Analytics.h"

#include "platform/Analytics.h"
#include "profile/Context.h"

namespace vantile {

namespace {

using Params = std::vector<platform::Analytics::Param>;

void send(const std::string& name, Params params) {
    // The list is taken by value, so appending here changes only this call's copy.
    params.push_back({"rc", Context::getInstance()->getRemoteConfig()});
    platform::Analytics::instance().logEvent(name, params);
}

// Widening keeps the value and its sign, so -1 stays -1.
int64_t wide(int v) {
    return static_cast<int64_t>(v);
}

}  // namespace

void logEvent(const std::string& name) {
    send(name, {});
}

void logEvent(const std::string& name, int level) {
    send(name, {{"level", wide(level)}});
}

void logEventTime(const std::string& name, double seconds) {
    send(name, {{"elapsed", seconds}});
}

void logEventTime(const std::string& name, double seconds, int level) {
    send(name, {{"level", wide(level)}, {"elapsed", seconds}});
}

void logEventPaid(const std::string& name, const AdValue& value) {
    send(name, {{"currency_code", value.currencyCode},
                {"precision_type", wide(value.precisionType)},
                {"value_micros", value.valueMicros}});
}

void screenView(const std::string& screen) {
    send("screen_view", {{"screen_class", screen}, {"screen_name", screen}});
}

void reportGameStart(const std::string&, int level) {
    send("level_start", {{"level_name", wide(level)}});
}

void reportGameEnd(const std::string&, int level, int score, int moves, int leftsum, int boosters,
                   bool success) {
    send("report_game", {{"level", wide(level)},
                         {"score", wide(score)},
                         {"moves", wide(moves)},
                         {"leftsum", wide(leftsum)},
                         {"boosters", wide(boosters)},
                         {"success", int64_t{success ? 1 : 0}}});
    // Goes out after report_game and through its own send, so the policy text is read again for
    // it. A lost level ends with report_game alone.
    if (success) send("level_up", {{"level", wide(level)}});
}

}  // namespace vantile
