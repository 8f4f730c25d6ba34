#include "core/Core.h"

#include "detail/Inner.h"
