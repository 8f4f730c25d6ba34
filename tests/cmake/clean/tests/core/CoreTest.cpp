#include "core/Core.h"
#include "core/detail/Inner.h"
