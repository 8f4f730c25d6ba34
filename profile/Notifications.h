#pragma once

#include <string>

namespace vantile {

// The three local notifications the game schedules through the app's activity
// (its static methods "show..." with signature "(Ljava/lang/String;II)V" and
// "cancel..." with "(I)V"). A method the activity lacks makes the call do
// nothing.

// Does nothing: the base that names the arguments.
class LocalNotification {
public:
    static void show(const std::string& text, int delay, int id);
    static void cancel(int id);
};

// "Full of lives!", id 1, when the lives that ran out have regenerated.
class FullOfLivesNotification {
public:
    static constexpr int kId = 1;
    static constexpr int kDelay = 3000;
    static constexpr const char* kText = "Full of lives!";
    static void show(const std::string& text, int delay, int id);
    static void cancel(int id);
};

// "Ready to space adventures?", id 2, a day after the last start.
class Reminder1DayNotification {
public:
    static constexpr int kId = 2;
    static constexpr int kDelay = 86400;
    static constexpr const char* kText = "Ready to space adventures?";
    static void show(const std::string& text, int delay, int id);
    static void cancel(int id);
};

// "Ready to play?", id 3, three days after the last start.
class Reminder3DayNotification {
public:
    static constexpr int kId = 3;
    static constexpr int kDelay = 259200;
    static constexpr const char* kText = "Ready to play?";
    static void show(const std::string& text, int delay, int id);
    static void cancel(int id);
};

}  // namespace vantile
