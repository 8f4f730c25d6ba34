#pragma once
// In the browser build, the page opens addresses itself: a new tab, with no way back to the
// game's page from it. Elsewhere there is no page and nothing is opened.

#include <string>

namespace platform {

// Opens an http or https address (checked by the caller with isWebAddress) in a new browser
// tab; true when this is the browser build and the page took it, false everywhere else.
bool openInBrowserTab(const std::string& address);

}  // namespace platform
