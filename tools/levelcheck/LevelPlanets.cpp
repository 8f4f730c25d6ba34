// The planets of config.plist, apart from the checks so that the checks need
// the standard library only (the level editor runs them in the browser).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Plist.h"
#include "tools/levelcheck/LevelCheck.h"

namespace vantile {

bool readPlanets(const std::string& configPath, CheckWords& words) {
    std::ifstream in(configPath, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    const engine::ValueMap root = engine::plistToValueMap(bytes, configPath);
    auto ui = root.find("ui_game");
    if (ui == root.end()) return false;
    const engine::ValueMap& game = ui->second.asValueMap();
    auto backgrounds = game.find("backgrounds");
    if (backgrounds == game.end()) return false;
    for (const auto& [planet, file] : backgrounds->second.asValueMap())
        words.planets.insert(planet);
    words.planetsKnown = true;
    return true;
}

}  // namespace vantile
