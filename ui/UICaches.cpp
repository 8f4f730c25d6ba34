/*
 * Builds the shared caches on first use and resets them by assignment.
 */
#include "ui/UICaches.h"

namespace vantile {

UICaches& UICaches::get() {
    static UICaches caches;
    return caches;
}

void UICaches::reset() {
    *this = UICaches();
}

}  // namespace vantile
