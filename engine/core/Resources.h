#pragma once
// Resources by path ("GUI/players/dedalez", "PhysicsMaterials/Court Clay"). The game and
// the scene builders register what they make in code; files generated at build time are
// found below a root folder by the loaders that the backends install per type and file
// extension. A missing resource gives an empty pointer and one log line (per path and
// type), never a crash.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class Resources {
public:
    template <class T>
    void add(std::string path, std::shared_ptr<T> resource) {
        _entries[typeid(T)][std::move(path)] = std::move(resource);
    }

    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        auto& table = _entries[typeid(T)];
        if (auto it = table.find(path); it != table.end()) return std::static_pointer_cast<T>(it->second);
        if (auto loaded = loadFromFile(typeid(T), path)) {
            table.emplace(std::string(path), loaded);
            return std::static_pointer_cast<T>(loaded);
        }
        reportMissing(typeid(T), path);
        return nullptr;
    }

    template <class T>
    bool has(std::string_view path) {
        auto& table = _entries[typeid(T)];
        return table.find(path) != table.end() || !findFile(typeid(T), path).empty();
    }

    // Files: `root`/path + one of the loader's extensions.
    void setRoot(std::filesystem::path root) { _root = std::move(root); }
    const std::filesystem::path& root() const { return _root; }
    template <class T>
    void setFileLoader(std::vector<std::string> extensions,
                       std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        _loaders[typeid(T)] = {std::move(extensions), [loader = std::move(loader)](const std::filesystem::path& p) {
                                   return std::static_pointer_cast<void>(loader(p));
                               }};
    }

    void clear() { _entries.clear(); _missing.clear(); }

private:
    struct Loader {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&)> load;
    };
    std::filesystem::path findFile(std::type_index type, std::string_view path) const;
    std::shared_ptr<void> loadFromFile(std::type_index type, std::string_view path);
    void reportMissing(std::type_index type, std::string_view path);

    std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> _entries;
    std::map<std::type_index, Loader> _loaders;
    std::set<std::pair<std::type_index, std::string>> _missing;
    std::filesystem::path _root;
};

} // namespace engine
