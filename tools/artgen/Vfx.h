// Effect frames: the line beam, the bomb blast, the magic ray and glow, the explosion
// frames named by config.plist, confetti and the particle textures. Colour effects are
// drawn white where the game tints them.
#pragma once

#include "tools/artgen/Paint.h"

namespace artgen {

void drawLineBeam(cairo_t* cr, double w, double h);
void drawBombFrame(cairo_t* cr, int frame, int frames, double w, double h);
void drawMagicRay(cairo_t* cr, int frame, int frames, double w, double h);
void drawMagicGlow(cairo_t* cr, double w, double h);
// "pop" (coloured pieces), "shards" (blockers), "dust" (floor tiles), frame 1..frames.
void drawBurst(cairo_t* cr, const char* style, int frame, int frames, double w, double h);
void drawConfetti(cairo_t* cr, int shape, double w, double h);
void drawSmokePuff(cairo_t* cr, double w, double h);
void drawSpark(cairo_t* cr, double w, double h);

}  // namespace artgen
