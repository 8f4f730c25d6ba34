/*
 * Answers each question about a level file by passing the path unchanged to the engine's shared
 * FileUtils, and keeps no state of its own.
 */
#include "ui/EngineLevelFiles.h"

#include "engine/core/FileUtils.h"

namespace vantile {

bool EngineLevelFiles::exists(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

std::string EngineLevelFiles::wholeText(const std::string& path) {
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

std::string EngineLevelFiles::md5Hex(const std::string& path) {
    return engine::FileUtils::getInstance()->getFileMD5(path);
}

}  // namespace vantile
