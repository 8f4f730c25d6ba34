/*
 * Runs an endless scale pulse on a node; the form that takes a child name only looks the child up
 * and hands it on.
 */
#include "ui/Pulsing.h"

#include "engine/core/Actions.h"
#include "engine/core/Ease.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace vantile {

void pulsing(engine::Node* node, const std::string& childName, float scale) {
    engine::Node* child = node ? node->getChildByName(childName) : nullptr;
    if (!child) {
        engine::log(engine::LogLevel::Warn, "UI: no child \"%s\" to pulse", childName.c_str());
        return;
    }
    pulsing(child, scale);
}

void pulsing(engine::Node* node, float scale) {
    // A zero scale would make the return factor 1 / scale infinite.
    if (!node || scale == 0.0f) return;
    // The two relative factors cancel out: 1.25 enlarges the node, then 1 / 1.25 = 0.8 brings it
    // back to its own size.
    auto* beat = engine::EaseSineInOut::create(engine::Sequence::create(
        engine::ScaleBy::create(0.25f, scale), engine::ScaleBy::create(0.25f, 1.0f / scale)));
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(beat, engine::DelayTime::create(0.25f))));
}

}  // namespace vantile
