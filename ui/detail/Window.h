#pragma once

#include <string>

namespace engine {
class Node;
}

namespace vantile {

class UIElement;
class UILabel;

namespace detail {

// The window of scenes and popups: the sprite "window_base.png" at the design
// centre, scaled by the content scale factor, z 1, and its title: a UILabel of
// text at size whose box and place are those of the frame "title_txt.png" (read,
// never shown or fitted), z 3. Both are added to parent; returns the title.
UILabel* addWindowWithTitle(UIElement& element, engine::Node* parent, const std::string& text,
                            float size);

// A sprite of the (unfitted) frame at the design centre, scaled by the content
// scale factor, added to parent at z.
void addCentredFrame(UIElement& element, engine::Node* parent, const std::string& frame, int z);

}  // namespace detail

}  // namespace vantile
