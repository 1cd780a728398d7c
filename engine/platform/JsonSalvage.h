#pragma once
// Reads a JSON document that may be damaged and keeps every value it can. The strict
// reader gives up on the first fault anywhere, so one stray byte in an unrelated member
// would cost the whole document; this one drops only what cannot be read and names it:
//
//   - a member whose key is not UTF-8 text (a bad byte, a lone surrogate escape): dropped;
//   - a string value with such bytes: kept, each bad sequence replaced by U+FFFD;
//   - a number that is not finite (NaN, Infinity, 1e999): read as null;
//   - a key that appears twice: the last one kept, as the strict reader did;
//   - a syntax error: the members completed before it are kept; the member it cuts short
//     and everything after it are dropped; so is text after the document.
//
// A sound document reads exactly as the strict reader reads it, with nothing dropped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonSalvage {
public:
    using Json = nlohmann::ordered_json;

    struct Result {
        Json value;                        // null when nothing could be read
        std::vector<std::string> dropped;  // one entry per fault, naming where it was
        bool syntaxError = false;          // reading stopped early (or found text after the end)
        std::size_t errorByte = 0;         // where, when it did
    };

    static Result read(std::string_view text);

    // Nesting deeper than this is a syntax error (and keeps the reader's stack bounded).
    static constexpr int kMaxDepth = 256;
};

} // namespace engine
