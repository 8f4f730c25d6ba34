// Painters of the screens' frames: every element of the mock-ups (Layout.h) has one, looked
// up by frame name, plus the free-standing pictures (boosters, prizes, badges, planets,
// flags, map decorations, tips, the tutorial hand).
#pragma once

#include <string>

#include "profile/languages/Languages.h"
#include "tools/artgen/Paint.h"

namespace artgen {

// The painter of a mock-up element, drawing into the element's box (w x h pixels).
[[nodiscard]] Painter uiPainter(const std::string& frameName);

// Booster and prize pictures: "rocket", "gun", "bomb", "dynamite", "live", "three_lives".
void drawPrizeIcon(cairo_t* cr, const std::string& name, double cx, double cy, double size);

// A badge medal of a picture ("water", ...) and grade ("bronze", "silver", "gold").
void drawBadge(cairo_t* cr, const std::string& picture, const std::string& grade, double cx,
               double cy, double size);
// The picture alone (challenge icons).
void drawBadgePicture(cairo_t* cr, const std::string& picture, double cx, double cy, double size);

// A level button planet, coloured by its name.
void drawPlanet(cairo_t* cr, const std::string& planet, double cx, double cy, double r);
// The palette of a planet (known names have their own; others are derived from the name).
struct PlanetPalette {
    Rgba base, light, dark, accent;
};
[[nodiscard]] PlanetPalette planetPalette(const std::string& planet);

// A simplified flag of a language (its row of vantile::kLanguages).
void drawFlag(cairo_t* cr, const vantile::Flag& flag, double w, double h);

// Free-standing map decorations by frame name ("map_ufo.png", ...).
void drawMapDecoration(cairo_t* cr, const std::string& name, double w, double h);

// Tip picture n (1..8) shown between levels.
void drawTip(cairo_t* cr, int n, double w, double h);

// The pointing hand of the tutorials; the fingertip is at the top-left corner.
void drawHand(cairo_t* cr, double w, double h);

// Glossy button body in a colour; pressed buttons are darker and sit lower.
void drawButton(cairo_t* cr, double w, double h, Rgba colour, bool pressed);

}  // namespace artgen
