// The screens of the gallery, one line each: a later screen joins by adding its line here
// (and its target to the tool's dependencies).
#include "tools/screens/Gallery.h"
#include "tools/screens/ToolkitSample.h"

namespace vantile::screens {

const std::vector<ScreenEntry>& screens() {
    static const std::vector<ScreenEntry> kScreens = {
        {"toolkit", "toolkit parts: window, title, buttons, boosters, a popup over them", 1.5,
         createToolkitSample},
    };
    return kScreens;
}

}  // namespace vantile::screens
