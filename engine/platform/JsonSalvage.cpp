/*
 * Reads JSON by recursive descent, moving one cursor through the text and noting each loss as it
 * goes. value chooses a reader by the first byte, and object and array call back into it with a
 * path such as a.b[2], which names the place in the dropped list. A false return means a syntax
 * error and passes up through every level to run, which reports where the cursor stopped.
 * Repairable faults, such as bad UTF-8 or a number that is not finite, are recorded and reading
 * goes on.
 */
#include "engine/platform/JsonSalvage.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

using Json = JsonSalvage::Json;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Callers pass no surrogates and nothing above 0x10FFFF, so four bytes are enough. U+00E9 takes
// the second branch: 0xC0 | 3 gives C3, and 0x80 | 0x29 gives A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One instance serves one document: the cursor starts at 0, is not reset, and stays at or before
// the end of the text, which the size subtractions and substr calls rely on.
class Reader {
public:
    explicit Reader(std::string_view text) : _s(text) {}

    JsonSalvage::Result run() {
        JsonSalvage::Result result;
        // drop writes through this pointer to a local of run, so it is good only while run is
        // executing.
        _result = &result;
        skipSpace();
        if (!value(result.value, "", 0)) {
            stop(result);
            return result;
        }
        skipSpace();
        // The value is already complete here, so trailing text sets the error fields without
        // costing anything that was read.
        if (_i != _s.size()) {
            result.syntaxError = true;
            result.errorByte = _i;
            result.dropped.push_back("text after the document at byte " + std::to_string(_i));
        }
        return result;
    }

private:
    struct SyntaxError {};

    void stop(JsonSalvage::Result& result) {
        result.syntaxError = true;
        // Failing readers leave the cursor where they gave up, which can be well past the start of
        // the fault: for a string with no closing quote it is the end of the text.
        result.errorByte = _i;
        result.dropped.push_back("everything from byte " + std::to_string(_i) + " (not valid JSON)");
    }

    void skipSpace() {
        while (_i < _s.size() && (_s[_i] == ' ' || _s[_i] == '\t' || _s[_i] == '\n' || _s[_i] == '\r')) ++_i;
    }
    bool at(char c) const { return _i < _s.size() && _s[_i] == c; }
    bool literal(std::string_view word) {
        // substr clips at the end of the text, so a word cut off there simply fails to match, and
        // the cursor moves only on a match.
        if (_s.substr(_i, word.size()) != word) return false;
        _i += word.size();
        return true;
    }

    static std::string child(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    void drop(std::string what) { _result->dropped.push_back(std::move(what)); }

    // Reads one value into `out`; false at a syntax error, `out` then holding what was
    // completed before it (a container keeps its completed members).
    bool value(Json& out, const std::string& path, int depth) {
        if (_i >= _s.size()) return false;
        const char c = _s[_i];
        // The outermost container has depth 1, so 256 nested levels are read and the 257th is
        // refused.
        if (c == '{') return object(out, path, depth + 1);
        if (c == '[') return array(out, path, depth + 1);
        if (c == '"') {
            std::string text;
            bool clean = true;
            if (!string(text, clean)) return false;
            if (!clean) drop((path.empty() ? "a string" : path) + " (bytes that are not UTF-8, replaced)");
            out = std::move(text);
            return true;
        }
        // What follows the word is not checked here. In "truex" the x is left for the caller,
        // which finds no comma, closing bracket or end of text there.
        if (literal("true")) { out = true; return true; }
        if (literal("false")) { out = false; return true; }
        if (literal("null")) { out = nullptr; return true; }
        return number(out, path);
    }

    bool object(Json& out, const std::string& path, int depth) {
        // Tested before the bracket is consumed, so the reported byte is that of the bracket
        // nested too deep.
        if (depth > JsonSalvage::kMaxDepth) return false;
        ++_i;
        out = Json::object();
        skipSpace();
        // An empty object is accepted only here. After a comma the loop insists on another key, so
        // {"a":1,} is a syntax error that still keeps a.
        if (at('}')) { ++_i; return true; }
        for (;;) {
            skipSpace();
            if (!at('"')) return false;
            std::string key;
            bool clean = true;
            if (!string(key, clean)) return false;
            skipSpace();
            if (!at(':')) return false;
            ++_i;
            skipSpace();
            // A key with bad bytes shows as "?" in the path, and its value is still read in full,
            // because the cursor has to get past it to reach the next member.
            const std::string where = child(path, clean ? key : "?");
            Json member;
            const bool ok = value(member, where, depth);
            // A member cut short by the error is not kept: it was not read whole.
            if (!ok) return false;
            if (!clean) {
                drop("a member whose key is not UTF-8 text" + (path.empty() ? std::string() : " in " + path));
            } else {
                if (out.contains(key)) {
                    drop(where + " (twice; the last kept)");
                    // Without the erase, the assignment below would reuse the first position; with
                    // it, {"a":1,"b":2,"a":3} reads as b, then a.
                    out.erase(key); // the last one keeps its place at the end, as it was read
                }
                out[key] = std::move(member);
            }
            skipSpace();
            if (at(',')) { ++_i; continue; }
            if (at('}')) { ++_i; return true; }
            return false;
        }
    }

    bool array(Json& out, const std::string& path, int depth) {
        if (depth > JsonSalvage::kMaxDepth) return false;
        ++_i;
        out = Json::array();
        skipSpace();
        if (at(']')) { ++_i; return true; }
        for (std::size_t n = 0;; ++n) {
            skipSpace();
            Json element;
            // An element cut short is never pushed, so [1,2,x leaves [1,2]. The index counts from
            // 0, giving paths such as list[0].
            if (!value(element, (path.empty() ? "" : path) + "[" + std::to_string(n) + "]", depth)) return false;
            out.push_back(std::move(element));
            skipSpace();
            if (at(',')) { ++_i; continue; }
            if (at(']')) { ++_i; return true; }
            return false;
        }
    }

    // Reads exactly four hex digits, most significant first, shifting four bits for each. The
    // cursor moves only on success, but out may already hold some of the digits on failure.
    bool hex4(std::uint32_t& out) {
        if (_s.size() - _i < 4) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = _s[_i + k];
            out <<= 4;
            if (h >= '0' && h <= '9') out |= static_cast<std::uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') out |= static_cast<std::uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') out |= static_cast<std::uint32_t>(h - 'A' + 10);
            else return false;
        }
        _i += 4;
        return true;
    }

    // A string from its opening quote; bad UTF-8 and lone surrogates become U+FFFD and clear
    // `clean`. False at a syntax error (no closing quote, a control character, a bad escape).
    bool string(std::string& out, bool& clean) {
        ++_i;
        while (_i < _s.size()) {
            // Unsigned, because where char is signed the bytes from 0x80 up would be negative and
            // be taken for control characters below.
            const auto c = static_cast<unsigned char>(_s[_i]);
            if (c == '"') { ++_i; return true; }
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++_i >= _s.size()) return false;
                const char e = _s[_i++];
                switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t cp;
                    if (!hex4(cp)) return false;
                    // A high surrogate needs a low one right after it. For D83D DE00 the sum is
                    // 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600.
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        std::uint32_t low = 0;
                        const std::size_t mark = _i;
                        if (literal("\\u") && hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                            appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
                        } else {
                            _i = mark; // whatever follows is read on its own
                            out += kReplacement;
                            clean = false;
                        }
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        out += kReplacement;
                        clean = false;
                    } else {
                        appendUtf8(out, cp);
                    }
                    break;
                }
                default: return false;
                }
                continue;
            }
            if (c < 0x80) { out += static_cast<char>(c); ++_i; continue; }
            const std::size_t length = utf8Length(_i);
            if (length == 0) {
                out += kReplacement;
                clean = false;
                // Stepping a single byte lets the loop see a quote that directly follows a broken
                // sequence. E2 82 before the closing quote becomes two replacement characters, and
                // the string still ends properly.
                ++_i;
            } else {
                out.append(_s.substr(_i, length));
                _i += length;
            }
        }
        return false;
    }

    // The length of the well-formed UTF-8 sequence at `p`, or 0.
    std::size_t utf8Length(std::size_t p) const {
        const auto b = [&](std::size_t k) { return static_cast<unsigned char>(_s[p + k]); };
        const unsigned c = b(0);
        std::size_t extra;
        std::uint32_t cp, min;
        // The lead byte gives the number of continuation bytes and the smallest code point that
        // needs that length; a stray continuation byte matches no pattern and returns 0.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; min = 0x10000; }
        else return 0;
        // A sequence needs extra + 1 bytes, so one cut off by the end of the text is refused
        // before b reads past it.
        if (_s.size() - p <= extra) return 0;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((b(k) & 0xC0) != 0x80) return 0;
            cp = (cp << 6) | (b(k) & 0x3F);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the Unicode range
        // (F4 90 80 80) and encoded surrogates (ED A0 80).
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
        return extra + 1;
    }

    // A JSON number; also the words some writers use for numbers that are not finite, which
    // read as null. False when there is no number here at all.
    bool number(Json& out, const std::string& path) {
        const std::string where = path.empty() ? "a number" : path;
        for (std::string_view word : {"NaN", "-NaN", "nan", "-nan", "Infinity", "-Infinity", "inf", "-inf"}) {
            if (literal(word)) {
                drop(where + " (not a finite number)");
                out = nullptr;
                return true;
            }
        }
        const std::size_t start = _i;
        if (at('-')) ++_i;
        // A leading zero ends the integer part, so 01 reads as 0 and the caller then stops at the
        // 1.
        if (at('0')) {
            ++_i;
        } else {
            if (!(_i < _s.size() && _s[_i] >= '1' && _s[_i] <= '9')) return false;
            while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9') ++_i;
        }
        // The spelling decides the type: 1000 is an integer, while 1.0 and 1e3 become doubles.
        bool integral = true;
        if (at('.')) {
            integral = false;
            ++_i;
            if (!(_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9')) return false;
            while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9') ++_i;
        }
        if (at('e') || at('E')) {
            integral = false;
            ++_i;
            if (at('+') || at('-')) ++_i;
            if (!(_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9')) return false;
            while (_i < _s.size() && _s[_i] >= '0' && _s[_i] <= '9') ++_i;
        }
        const std::string text(_s.substr(start, _i - start));
        if (integral) {
            // The strict reader's types: unsigned when not negative, signed when negative,
            // a double only past 64 bits.
            errno = 0;
            char* end = nullptr;
            if (text[0] != '-') {
                // strtoull sets errno on overflow but never clears it, hence the reset beforehand.
                // 18446744073709551615 still fits; one more falls through to strtod.
                const unsigned long long u = std::strtoull(text.c_str(), &end, 10);
                if (errno == 0) { out = static_cast<std::uint64_t>(u); return true; }
            } else {
                const long long v = std::strtoll(text.c_str(), &end, 10);
                if (errno == 0) { out = static_cast<std::int64_t>(v); return true; }
            }
        }
        const double d = std::strtod(text.c_str(), nullptr);
        // The result is tested instead of errno, so 1e999 becomes null while 1e-999, which merely
        // underflows, is kept as a number.
        if (!std::isfinite(d)) {
            drop(where + " (not a finite number)");
            out = nullptr;
        } else {
            out = d;
        }
        return true;
    }

    std::string_view _s;
    std::size_t _i = 0;
    JsonSalvage::Result* _result = nullptr;
};

} // namespace

JsonSalvage::Result JsonSalvage::read(std::string_view text) { return Reader(text).run(); }

} // namespace engine
