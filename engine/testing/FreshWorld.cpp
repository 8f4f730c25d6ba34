/*
 * Puts process-wide state back to its first values, once when a FreshWorld is made and again when
 * it is destroyed. The engine is reset before the registered parts, so a part's reset starts from
 * an engine already reset; the parts follow in the order addPart stored them.
 */
#include "engine/testing/FreshWorld.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileOps.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine::testing {
namespace {

std::vector<std::pair<std::string, FreshWorld::Reset>>& parts() {
    // Being local, the list is built on the first call, so addPart works even from the initializer
    // of a static variable in another source file.
    static std::vector<std::pair<std::string, FreshWorld::Reset>> all;
    return all;
}

void resetEngine() {
    Director::getInstance()->reset();
    AutoreleasePool::getInstance().clear();
    setClock(nullptr);
    setLogLevel(std::getenv("VANTILE_LOG_DEBUG") ? LogLevel::Debug : LogLevel::Info);
    setLogToStderr(true);
    setLogFile("");
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath("");
    files->resetSearchPaths();
    setFileOps(nullptr);  // the system's file operations, not a trace left installed
}

}  // namespace

FreshWorld::FreshWorld() {
    resetAll();
}

FreshWorld::~FreshWorld() {
    resetAll();
}

bool FreshWorld::addPart(const char* name, Reset reset) {
    for (const auto& part : parts())
        if (part.first == name) return true;
    parts().emplace_back(name, reset);
    return true;
}

void FreshWorld::resetAll() {
    resetEngine();
    for (const auto& part : parts()) part.second();
}

}  // namespace engine::testing
