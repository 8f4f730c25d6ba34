#pragma once

#include <utility>

#include "engine/core/Scene.h"
#include "ui/UIElement.h"

namespace vantile {

// A scene that can place atlas frames (UIElement). The base of every screen.
class UIScene : public engine::Scene, public UIElement {};

// Builds a node of type T (default-constructed), runs its init with the arguments
// and returns it autoreleased, or null when init fails. What the screens' create
// and createScene functions are made of.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* node = new T();
    if (!node->init(std::forward<Args>(args)...)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace vantile
