// Full-screen pictures written as JPG (the map's space, the planets' play backgrounds, the
// splash and the credits) and the JPG writer.
#pragma once

#include <string>

#include "tools/artgen/Paint.h"

namespace artgen {

// Writes the image as a baseline JPG (alpha ignored, drawn over black); false on failure.
bool writeJpeg(const Image& img, const std::string& path, int quality = 88);

// The map's deep space; its top and bottom rows match so pages stack without a seam.
Image paintMapSpace();
// The play screen's background of a planet.
Image paintPlanetBackground(const std::string& planet);
Image paintSplash();
Image paintCredits();

}  // namespace artgen
