#pragma once
// The screen the engine's own tests lay out on: a tall portrait design space, shown in a
// frame of half its size (two design points per pixel). The engine has no size of its own;
// these are the tests' choice.

#include "engine/core/Math.h"

namespace enginetest {

inline constexpr engine::Size kTestDesignSize{1592.0f, 2816.0f};
inline constexpr engine::Size kTestFrameSize{796.0f, 1408.0f};

}  // namespace enginetest
