/*
 * The Emscripten build hands the address to a JavaScript function that opens it in a new tab when
 * it starts with http: or https:; other builds return false at once.
 */
#include "platform/BrowserTab.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// clang-format off
EM_JS(int, pageOpenTab, (const char* address), {
  const url = UTF8ToString(address);
  const lower = url.toLowerCase();
  if (lower.indexOf('http:') !== 0 && lower.indexOf('https:') !== 0) return 0;
  window.open(url, '_blank', 'noopener,noreferrer');
  return 1;
});
// clang-format on
#endif

namespace platform {

bool openInBrowserTab(const std::string& address) {
#ifdef __EMSCRIPTEN__
    return pageOpenTab(address.c_str()) != 0;
#else
    (void)address;
    return false;
#endif
}

}  // namespace platform
