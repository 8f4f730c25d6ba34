#include <core/Core.h>

#include <vector>

#include "core/Core.h"
