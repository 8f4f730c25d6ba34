// play-gallery: writes the play screen's gallery pictures into a folder (default "screens").
//   play-gallery [FOLDER]
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "play/testing/PlayGallery.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "screens";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The plays write their profile into a folder of their own.
    engine::testing::TempDir data("vantile-play-gallery");
    engine::FileUtils::getInstance()->setWritablePath(data.path());
    for (const std::string& file : vantile::writePlayGallery(dir))
        std::printf("%s\n", file.c_str());
    return 0;
}
