// Texts of the current language and the font that draws them.
#include <cstdarg>
#include <cstdio>

#include "profile/Context.h"

Lang::Item Context::getLangItem(const std::string& key) const {
    return langTable.get(key);
}

Lang::Item Context::getLangItemf(const char* key, ...) const {
    Lang::Item item = langTable.get(key);
    char buffer[1024];
    va_list args;
    va_start(args, key);
    std::vsnprintf(buffer, sizeof buffer, item.text.c_str(), args);
    va_end(args);
    item.text = buffer;
    return item;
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
