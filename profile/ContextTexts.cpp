// Texts of the current language and the font that draws them.
#include "profile/Context.h"

namespace vantile {

Lang::Item Context::getLangItem(const std::string& key) const {
    return langTable.get(key);
}

std::string Context::getFont() const {
    return lang == "pl" || lang == "ru" ? "fonts/Aire.ttf" : "fonts/dimbo.ttf";
}

void Context::setLang(const std::string& code) {
    if (code == lang) return;
    intentionallySetLang = 1;
    lang = code;
    langTable.load("lang.plist", lang);
    update();
}

}  // namespace vantile
