#pragma once
// What every play benchmark stands on: a scratch writable folder, the game's configuration, a
// fresh profile with sound and music off, and the packaged levels. Made once per program.
#include <string>

#include "board/Level.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/testing/TempDir.h"
#include "profile/Config.h"
#include "profile/Context.h"
#include "ui/EngineLevelFiles.h"

namespace benchplay {

struct BenchWorld {
    engine::testing::TempDir data;
    explicit BenchWorld(const std::string& folder) : data(folder) {
        engine::setLogToStderr(false);
        engine::FileUtils::getInstance()->setWritablePath(data.path());
        vantile::Config::load("config.plist");
        vantile::Context* context = vantile::Context::getInstance();
        context->reset();
        context->load();
        context->soundOn = false;
        context->musicOn = false;
        vantile::EngineLevelFiles files;
        vantile::Level::loadAll(files, -1);
    }
};

}  // namespace benchplay
