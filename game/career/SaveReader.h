#pragma once
// Reads the members of a stored save document defensively. Every value that is missing
// in a way that matters, of the wrong JSON type or out of range is replaced by a fallback
// and named in problems(), so that the loader can keep what is sound, say in one line
// what it dropped and keep the original. A missing simple key is not a problem: it reads
// as its zero value (false or 0), which older documents rely on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class SaveReader {
public:
    using Json = nlohmann::ordered_json;

    explicit SaveReader(const Json& document) : _document(document) {}

    bool boolean(std::string_view key, bool fallback);
    int integer(std::string_view key, int min, int max, int fallback);
    // Exactly `size` elements, each a boolean; nullopt (and a problem) otherwise.
    std::optional<std::vector<bool>> flags(std::string_view key, std::size_t size);
    // Exactly `size` elements; an element outside min..max reads as `fallback`.
    std::optional<std::vector<int>> integers(std::string_view key, std::size_t size, int min,
                                             int max, int fallback);
    // The member itself; a missing one is a problem.
    const Json* required(std::string_view key);

    void drop(std::string what) { _problems.push_back(std::move(what)); }
    const std::vector<std::string>& problems() const { return _problems; }

    // A JSON number with a whole value that fits 64 bits (12 and 12.0 alike).
    static std::optional<std::int64_t> wholeNumber(const Json& value);

private:
    const Json& _document;
    std::vector<std::string> _problems;
};

} // namespace game
