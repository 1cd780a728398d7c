#include "engine/platform/FileSettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::FileSettingsStore;
using testsupport::ScratchDirectory;
namespace fs = std::filesystem;

namespace {

// A saved game of a realistic worst case: a large JSON document as one value.
std::string document(char fill, std::size_t size) {
    return nlohmann::json{{"doc", std::string(1, fill)}, {"pad", std::string(size, fill)}}.dump();
}

// Flushes the two documents in turn until killed; a byte on `ready` after construction,
// another after each of the first two successful flushes.
[[noreturn]] void flushForever(const fs::path& dir, const std::string& a, const std::string& b, int ready) {
    FileSettingsStore store(dir);
    const char mark = 'r';
    [[maybe_unused]] ssize_t n = ::write(ready, &mark, 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
        store.setString("big", i % 2 ? b : a);
        if (store.flush() && i < 2) n = ::write(ready, &mark, 1);
    }
    ::_exit(0);
}

// Kills a process that keeps flushing at random moments and checks after every kill
// that prefs.json is either absent (nothing was ever flushed) or one whole document.
TEST(FileSettingsStoreCrashTest, KilledFlushLeavesOldOrNewFileNeverATornOne) {
    ScratchDirectory scratch;
    const std::string a = document('a', 16 * 1024);
    const std::string b = document('b', 24 * 1024);
    const std::string fileA = nlohmann::json{{"big", a}}.dump() + "\n";
    const std::string fileB = nlohmann::json{{"big", b}}.dump() + "\n";
    const fs::path prefs = scratch / "prefs.json";
    engine::Log::setEcho(false);

    // Kill within about two flushes of starting, whatever this build and disk make a flush cost.
    const auto flushTime = [&] {
        FileSettingsStore probe(scratch / "probe");
        probe.setString("big", b);
        const auto t0 = std::chrono::steady_clock::now();
        probe.flush();
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    }();
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<long> delayUs(0, 2 * flushTime.count() + 200);
    bool everFlushed = false;
    int rounds = 0, killedMidFlush = 0, whole = 0;
    const auto start = std::chrono::steady_clock::now();
    for (; rounds < 100 && std::chrono::steady_clock::now() - start < std::chrono::seconds(15); ++rounds) {
        int pipeFds[2];
        ASSERT_EQ(0, ::pipe2(pipeFds, O_CLOEXEC));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            flushForever(scratch.path(), a, b, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char mark;
        ASSERT_EQ(1, ::read(pipeFds[0], &mark, 1)) << "the child died before it was ready";
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
        while (::read(pipeFds[0], &mark, 1) == 1) everFlushed = true;
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        for (const auto& entry : fs::directory_iterator(scratch.path()))
            if (entry.path().filename().string().starts_with("prefs.json.tmp-")) ++killedMidFlush;
        const std::string bytes = ScratchDirectory::read(prefs);
        if (bytes == "<absent>") {
            ASSERT_FALSE(everFlushed) << "round " << rounds << ": prefs.json vanished after a flush";
            continue;
        }
        if (bytes == fileA || bytes == fileB) {
            ++whole;
            continue;
        }
        // Not byte for byte one of the two files: say what is wrong with it.
        const auto doc = nlohmann::json::parse(bytes, nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "round " << rounds << ": torn file of " << bytes.size() << " bytes";
        ASSERT_EQ(1u, doc.size());
        const auto& big = doc.at("big").get_ref<const std::string&>();
        ASSERT_TRUE(big == a || big == b) << "round " << rounds << ": a value that was never stored";
        ++whole;
    }
    engine::Log::setEcho(true);
    // A loaded machine (CI on two cores, other tests alongside) gets fewer rounds in the time.
    EXPECT_GE(rounds, 20) << "too few rounds in the time allowed";
    EXPECT_GT(whole, rounds / 2);
    EXPECT_GT(killedMidFlush, 0) << "no kill landed inside a flush, so nothing was shown";
    std::printf("[          ] %d kills (flush %.2f ms), %d inside a flush, %d whole files, %.2f s\n", rounds,
                flushTime.count() / 1000.0, killedMidFlush, whole,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

} // namespace
