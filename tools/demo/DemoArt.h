#pragma once
// The demo draws its own art at start-up into a temporary folder of its own (so it needs nothing
// from the art generator): an atlas "demo.plist" + "demo.png", a background "sky.png", and a small
// skeleton "robot.json" with its atlas "robot.atlas" + "robot.png".

#include <string>

namespace demo {

// Writes the files and returns the folder (empty on failure, logged).
std::string makeDemoArt();

// Removes a folder made by makeDemoArt (at exit).
void removeDemoArt(const std::string& folder);

}  // namespace demo
