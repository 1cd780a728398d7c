#pragma once
// Speaks a line with the espeak-ng program and reads back what it wrote. The program is
// started directly with an argument vector (never through a shell), so no text or path
// is ever interpreted as a command; the text follows "--" so that it is never taken for
// an option either.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/audio/tool/SoundBuffer.h"

namespace audiogen {

class EspeakRunner {
public:
    struct Style {
        std::string voice;  // "en-gb-x-rp", "en+f2"
        int speed = 150;    // words per minute
        int pitch = 50;     // 0 .. 99
        int amplitude = 100;
    };

    // `program` is a path, or a name looked up on PATH.
    explicit EspeakRunner(std::string program) : _program(std::move(program)) {}

    // Writes to `scratchWav`, reads it and removes it. Throws std::runtime_error when the
    // program cannot be started, fails, or leaves no readable WAV.
    SoundBuffer speak(const Style& style, std::string_view text, const std::filesystem::path& scratchWav) const;

    // Starts `argv[0]` (looked up on PATH unless it holds a '/') with its output to
    // /dev/null, or to the file `output` when one is given, waits and returns its exit
    // status; a program killed by a signal counts as status 128 + signal. Throws when it
    // cannot be started at all.
    static int run(const std::vector<std::string>& argv, const std::filesystem::path& output = {});

private:
    std::string _program;
};

} // namespace audiogen
