#include "engine/core/Resources.h"

#include "engine/core/Log.h"

namespace engine {

std::filesystem::path Resources::findFile(std::type_index type, std::string_view path) const {
    if (_root.empty()) return {};
    auto it = _loaders.find(type);
    if (it == _loaders.end()) return {};
    for (const auto& ext : it->second.extensions) {
        std::filesystem::path candidate = _root / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

std::shared_ptr<void> Resources::loadFromFile(std::type_index type, std::string_view path) {
    std::filesystem::path file = findFile(type, path);
    if (file.empty()) return nullptr;
    auto loaded = _loaders.at(type).load(file);
    if (!loaded) Log::error("resource \"" + std::string(path) + "\" could not be read from " + file.string());
    return loaded;
}

void Resources::reportMissing(std::type_index type, std::string_view path) {
    auto key = std::make_pair(type, std::string(path));
    if (_missing.insert(key).second) Log::warning("missing resource \"" + std::string(path) + "\"");
}

} // namespace engine
