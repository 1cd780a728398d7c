/*
 * Looks up members of a parsed document by key, checks type and range, and returns either the
 * value or a substitute. Each rejected value adds a line to a shared problem list, which the
 * caller reads after its last call. Single values fall back on their own, whereas arrays of the
 * wrong shape are refused as a whole. A document that is not a JSON object has no members to find,
 * so every key reads as missing.
 */
#include "game/career/SaveReader.h"

#include <cmath>
#include <limits>

namespace game {

std::optional<std::int64_t> SaveReader::wholeNumber(const Json& value) {
    // Unsigned comes first because the library also counts unsigned values as integers. Read as
    // signed, 9223372036854775808 would turn negative; here it gives nullopt.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // 2^62 keeps the conversion well inside int64 whatever the rounding.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 4.6e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    return std::nullopt;
}

// The fallback is for a value of the wrong type only; an absent key gives false and records
// nothing.
bool SaveReader::boolean(std::string_view key, bool fallback) {
    const auto it = _document.find(key);
    if (it == _document.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    drop(std::string(key) + " (not true/false)");
    return fallback;
}

// Both bounds are inclusive. An absent key gives 0 without a range check, so a caller whose min is
// above 0 must be ready for 0 as well.
int SaveReader::integer(std::string_view key, int min, int max, int fallback) {
    const auto it = _document.find(key);
    if (it == _document.end()) return 0;
    const auto n = wholeNumber(*it);
    if (!n) {
        drop(std::string(key) + " (not a whole number)");
        return fallback;
    }
    // Compared at 64 bits before narrowing: 4294967297 cast to a 32-bit int first would become 1
    // and could pass as valid.
    if (*n < min || *n > max) {
        drop(std::string(key) + " (" + std::to_string(*n) + " out of range)");
        return fallback;
    }
    return static_cast<int>(*n);
}

// The pointer leads into the document itself and lasts only as long as that is alive and
// unchanged. A member holding JSON null counts as present.
const SaveReader::Json* SaveReader::required(std::string_view key) {
    const auto it = _document.find(key);
    if (it == _document.end()) {
        drop(std::string(key) + " (missing)");
        return nullptr;
    }
    return &*it;
}

// All or nothing: one bad element discards the whole array, unlike integers(), which replaces
// single elements.
std::optional<std::vector<bool>> SaveReader::flags(std::string_view key, std::size_t size) {
    const Json* value = required(key);
    if (!value) return std::nullopt;
    if (!value->is_array() || value->size() != size) {
        drop(std::string(key) + " (not an array of " + std::to_string(size) + ")");
        return std::nullopt;
    }
    std::vector<bool> out;
    out.reserve(size);
    for (const auto& element : *value) {
        if (!element.is_boolean()) {
            drop(std::string(key) + " (an element is not true/false)");
            return std::nullopt;
        }
        out.push_back(element.get<bool>());
    }
    return out;
}

std::optional<std::vector<int>> SaveReader::integers(std::string_view key, std::size_t size,
                                                     int min, int max, int fallback) {
    const Json* value = required(key);
    if (!value) return std::nullopt;
    if (!value->is_array() || value->size() != size) {
        drop(std::string(key) + " (not an array of " + std::to_string(size) + ")");
        return std::nullopt;
    }
    std::vector<int> out;
    out.reserve(size);
    // Positions are kept, so index i still means the same thing. With size 3, range 0..3 and
    // fallback 0, the array [1, 9, "x"] gives 1, 0, 0 and two problems.
    for (std::size_t i = 0; i < size; ++i) {
        const auto n = wholeNumber((*value)[i]);
        if (n && *n >= min && *n <= max) {
            out.push_back(static_cast<int>(*n));
        } else {
            drop(std::string(key) + "[" + std::to_string(i) + "] (not a whole number in " +
                 std::to_string(min) + ".." + std::to_string(max) + ")");
            out.push_back(fallback);
        }
    }
    return out;
}

} // namespace game
