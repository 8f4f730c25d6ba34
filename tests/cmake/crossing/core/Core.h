#pragma once
#include "core/detail/Inner.h"
