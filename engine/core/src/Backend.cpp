/*
 * Sleeps for whatever a frame's work left of its interval; late frames continue at once.
 */
#include "engine/core/Backend.h"

#include <chrono>
#include <thread>

namespace engine {

void Backend::waitForNextFrame(double interval, double frameElapsed) {
    double left = interval - frameElapsed;
    if (left > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace engine
