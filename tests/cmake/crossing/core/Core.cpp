#include "core/Core.h"

#include "top/Top.h"
