// vantile-sim: plays the packaged levels with a look-ahead bot and prints one
// JSON line of figures per level, so level designers can tune moves and goals.
#include <iostream>
#include <string>
#include <vector>

#include "tools/levelsim/SimOptions.h"
#include "tools/levelsim/Simulator.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vantile::ParsedArgs parsed = vantile::parseArgs(args);
    if (!parsed.ok) {
        std::cerr << "levelsim: " << parsed.error << '\n' << vantile::usageLine() << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << vantile::helpText();
        return 0;
    }
    return vantile::runSimulation(parsed.options, std::cout, std::cerr);
}
