#pragma once
// A small skeleton used by the skeleton tests: root > body > arm, two slots, and animations
// whose keyed values are easy to compute by hand.

#include <string>

namespace fxtest {

inline const char* const SKELETON_JSON = R"({
  "skeleton": { "width": 200, "height": 300, "fps": 30 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "x": 0, "y": 40, "length": 100 },
    { "name": "arm", "parent": "body", "x": 10, "y": 0, "rotation": 0 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body.png" },
    { "name": "arm", "bone": "arm", "attachment": "arm.png", "color": "ff000080",
      "additive": true }
  ],
  "attachments": {
    "body": { "body.png": { "x": 0, "y": 20 } },
    "arm": { "arm.png": { "x": 5, "y": 0, "rotation": 90, "scaleX": 2 },
             "arm_open.png": { } }
  },
  "animations": {
    "turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 },
                                              { "time": 1, "angle": 90 } ] } } },
    "turn_smooth": { "bones": { "arm": { "rotate": [
        { "time": 0, "angle": 0, "curve": "smooth" }, { "time": 1, "angle": 90 } ] } } },
    "turn_stepped": { "bones": { "arm": { "rotate": [
        { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 90 } ] } } },
    "hold": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 },
                                              { "time": 1, "angle": 0 } ] } } },
    "raise": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 90 },
                                               { "time": 1, "angle": 90 } ] } } },
    "slide": { "bones": { "body": {
        "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2, "x": 100, "y": -20 } ],
        "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 2, "y": 0.5 } ] } } },
    "shift": { "bones": { "body": { "translate": [ { "time": 0, "x": 50, "y": 0 },
                                                   { "time": 1, "x": 50, "y": 0 } ] } } },
    "blink": { "slots": { "arm": {
        "alpha": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ],
        "attachment": [ { "time": 0, "name": "arm.png" }, { "time": 0.5, "name": "arm_open.png" },
                        { "time": 0.75, "name": null } ] } } },
    "idle": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 10 },
                                              { "time": 1, "angle": 10 } ] } } },
    "bored": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 20 },
                                               { "time": 1, "angle": 20 } ] } } },
    "happy": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 30 },
                                               { "time": 0.5, "angle": 30 } ] } } }
  }
})";

}  // namespace fxtest
