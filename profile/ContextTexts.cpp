// Texts of the current language and the font that draws them.
#include "profile/Context.h"
#include "profile/languages/Languages.h"

namespace vantile {

Lang::Item Context::getLangItem(const std::string& key) const {
    return langTable.get(key);
}

std::string Context::getFont() const {
    const Language* language = findLanguage(lang);
    return std::string(language ? language->font : kDisplayFontFile);
}

void Context::setLang(const std::string& code) {
    if (code == lang) return;
    intentionallySetLang = 1;
    lang = code;
    langTable.load("lang.plist", lang);
    update();
}

}  // namespace vantile
