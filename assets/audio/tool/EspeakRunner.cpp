/*
 * Runs a child program to its end and turns a line of text into samples by way of a temporary WAV
 * file. speak builds the argument vector, passes it to run, then reads, deletes and decodes the
 * file the program wrote. run knows nothing of speech, which is why SpeechRecognizer can start its
 * own program through it too. A failed start, a non-zero status, a missing file and an undecodable
 * one each end speak with an exception.
 */
#include "assets/audio/tool/EspeakRunner.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>

#include "assets/audio/tool/WavFile.h"

extern char** environ;

namespace audiogen {

int EspeakRunner::run(const std::vector<std::string>& argv, const std::filesystem::path& output) {
    if (argv.empty() || argv.front().empty()) throw std::invalid_argument("no program to run");
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The array must end in a null pointer, as for exec. The other entries borrow the strings in
    // argv, which therefore has to outlive the spawn call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? std::string("/dev/null") : output.string();
    // These actions take effect in the child, so the caller's own stdout stays as it was. O_TRUNC
    // stops the tail of a longer earlier file from surviving; stderr is not redirected.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message uses that value and not errno.
    if (spawned != 0) throw std::runtime_error("cannot start " + argv.front() + ": " + std::strerror(spawned));

    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so only other errors
    // give up.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost track of " + argv.front() + ": " + std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 9 is reported as 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 255;
}

SoundBuffer EspeakRunner::speak(const Style& style, std::string_view text, const std::filesystem::path& scratchWav) const {
    if (text.empty()) throw std::invalid_argument("nothing to say");
    std::error_code ignored;
    // An old file is removed first, so that one found afterwards must come from this run. Having
    // nothing to remove is the normal case, hence the ignored error.
    std::filesystem::remove(scratchWav, ignored);
    const std::vector<std::string> argv{
        _program, "-v", style.voice, "-s", std::to_string(style.speed), "-p", std::to_string(style.pitch),
        "-a", std::to_string(style.amplitude), "-w", scratchWav.string(), "--", std::string(text)};
    const int status = run(argv);
    // 127 is the conventional status of a child whose program could not be executed, which
    // posix_spawnp may report this way instead of failing itself.
    if (status == 127) throw std::runtime_error(_program + " could not be run (is the Debian package espeak-ng installed?)");
    if (status != 0)
        throw std::runtime_error(_program + " failed with status " + std::to_string(status) + " speaking \"" + std::string(text) + "\"");

    std::ifstream file(scratchWav, std::ios::binary);
    if (!file) throw std::runtime_error(_program + " wrote no file for \"" + std::string(text) + "\"");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    std::filesystem::remove(scratchWav, ignored);
    try {
        return WavFile::decode(bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(_program + " output for \"" + std::string(text) + "\": " + e.what());
    }
}

} // namespace audiogen
