/*
 * Tries one base directory after another and appends the game's folder to the first that is an
 * absolute path. Nothing here creates the result or checks that it exists.
 */
#include "engine/platform/DataDirectory.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

constexpr const char* kAppDirName = "quobble-tennis";

// An environment directory counts only when set to an absolute path.
std::filesystem::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || value[0] != '/') return {};
    return std::filesystem::path(value);
}

std::filesystem::path accountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit; the buffer is then 16384 bytes.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user id without an account entry gives 0 with found left null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    // pw_dir points into buffer, so the path must copy it before buffer goes.
    return std::filesystem::path(found->pw_dir);
}

} // namespace

std::filesystem::path defaultDataDirectory() {
    if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / kAppDirName;
    auto home = absoluteFromEnv("HOME");
    if (home.empty()) home = accountHome();
    if (home.empty()) {
        Log::warning("data directory: neither XDG_DATA_HOME nor HOME is usable; using ./quobble-tennis");
        return std::filesystem::path(kAppDirName);
    }
    return home / ".local" / "share" / kAppDirName;
}

} // namespace engine
