#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace vantile {

// What the board view needs from the scene that shows it. The game scene implements it
// in play; tests and tools implement it too, so the board can be built and watched
// without a game scene.
//
// The scene keeps the count of running board animations. Every view animation calls
// countUp() when it starts and countDown() exactly once when it ends; the call that
// brings the count back to zero tells the scene where to resume its settle chain
// (settleChain in SettleChain.h runs the chain). Input is accepted only at zero.
class BoardScene {
public:
    // Where the settle chain resumes when an ending animation brings the count to zero.
    enum class Settle {
        None,       // a refused swap: only the count goes down
        FromDown,   // falls, shuffles, collections, cracks: down, then match, walk, grow
        FromMatch,  // a swap: match, then walk, grow
    };

    virtual ~BoardScene() = default;

    // The node the board's pictures are added to, in design coordinates (the scene).
    [[nodiscard]] virtual engine::Node* boardNode() = 0;
    // An animation started: the count of running animations goes up by one.
    virtual void countUp() = 0;
    // An animation ended: the count goes down by one; at zero the scene resumes its
    // settle chain as `from` says.
    virtual void countDown(Settle from) = 0;
    // An item left the board and counts (removed true: a piece, a destroyed blocker or
    // bottom tile, a revealed hidden item) or only lost a layer (removed false).
    virtual void collect(int kind, bool removed) = 0;
    // The goal icon a collected item of this kind flies to, or null when the kind is not
    // (or no longer) wanted.
    [[nodiscard]] virtual engine::Node* toCollect(int kind) = 0;
    // Where a flight to that goal icon ends, in boardNode() coordinates. Default: the
    // icon's anchor point carried over from world space.
    [[nodiscard]] virtual engine::Vec2 whereToFly(engine::Node* icon);
    // Plays a sound effect by name. Default: the game's audio player (Audio::play).
    virtual void playSound(const std::string& name);
};

}  // namespace vantile
