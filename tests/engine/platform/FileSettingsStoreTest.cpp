/*
 * Runs FileSettingsStore against real files in a scratch directory and checks what reaches
 * prefs.json, what is moved to prefs.json.bad-N and what is logged. Most tests build a store,
 * change values, flush, and then read the file without going through the store. Cases that need
 * file permissions, a kill or a possible hang run in a forked child, whose exit status names the
 * failed check. Only one live store may write to a directory, so tests that reopen one let the
 * earlier store go first.
 */
#include "engine/platform/FileSettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/ChildProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <fcntl.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using engine::FileSettingsStore;
using engine::LogCapture;
using testsupport::ChildProcess;
using testsupport::ScratchDirectory;
namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::string>;

class FileSettingsStoreTest : public ::testing::Test {
protected:
    static fs::path prefsIn(const fs::path& dir) { return dir / "prefs.json"; }
    static fs::path backupIn(const fs::path& dir, int n) { return dir / ("prefs.json.bad-" + std::to_string(n)); }

    // Tests compare the complete set of names, so a forgotten temporary or an unexpected extra
    // backup fails them too.
    static std::set<std::string> namesIn(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    // What the file holds as a map of strings; fails the test when it is not such a document.
    static Values fileValues(const fs::path& file) {
        // parse() throws on malformed text, including the "<absent>" that read() gives for a
        // missing file, and get<std::string>() below throws on a value of another type. GoogleTest
        // reports either exception as a failure.
        const auto doc = nlohmann::json::parse(ScratchDirectory::read(file));
        EXPECT_TRUE(doc.is_object());
        Values values;
        for (auto& [key, value] : doc.items()) values[key] = value.get<std::string>();
        return values;
    }
    // Looks up only the expected keys, so a surplus key in the store goes unnoticed here; callers
    // compare size() as well.
    static Values storeValues(const FileSettingsStore& store, const Values& expected) {
        Values found;
        for (const auto& [key, value] : expected)
            if (store.hasKey(key)) found[key] = store.getString(key);
        return found;
    }

    ScratchDirectory scratch;
};

TEST_F(FileSettingsStoreTest, ValuesSurviveFlushAndReload) {
    // The last entry gives explicit lengths because a plain literal would end at the embedded NUL:
    // "nul", the NUL and "inside" make 10 bytes.
    const Values values = {
        {"save", R"({"stars":[0,1,2],"name":"Ana \"la\" \\ tab\t","nl":"a\nb"})"},
        {"", "under the empty key"},
        {"empty value", ""},
        {"ünïcödé ключ", "値 🎾"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
    };
    {
        FileSettingsStore store(scratch.path());
        // Both keys are written early on purpose: "save" is overwritten in the loop and "doomed"
        // is deleted, so the file must show the last state and not the first.
        store.setString("doomed", "x");
        store.setString("save", "replaced below");
        for (const auto& [key, value] : values) store.setString(key, value);
        store.deleteKey("doomed");
        store.deleteKey("never there");
        ASSERT_TRUE(store.flush());
    }

    // The first store is gone by now, so these values can only come from the file.
    FileSettingsStore reloaded(scratch.path());
    EXPECT_EQ(values.size(), reloaded.size());
    EXPECT_EQ(values, storeValues(reloaded, values));
    EXPECT_FALSE(reloaded.hasKey("doomed"));
    EXPECT_EQ("fallback", reloaded.getString("doomed", "fallback"));
    // Reads the file with the JSON library directly, since a store that wrote and read back the
    // same wrong encoding would pass the checks above.
    EXPECT_EQ(values, fileValues(prefsIn(scratch.path())));
    EXPECT_EQ(std::set<std::string>{"prefs.json"}, namesIn(scratch.path())) << "a temporary was left behind";
}

TEST_F(FileSettingsStoreTest, ChangesReachTheFileOnlyAtFlush) {
    FileSettingsStore store(scratch.path());
    store.setString("a", "1");
    ASSERT_TRUE(store.flush());
    store.setString("a", "2");
    store.setString("b", "3");
    // The file must still show the first flush: neither the new value of "a" nor the added "b" may
    // appear yet.
    EXPECT_EQ((Values{{"a", "1"}}), fileValues(prefsIn(scratch.path())));
    ASSERT_TRUE(store.flush());
    EXPECT_EQ((Values{{"a", "2"}, {"b", "3"}}), fileValues(prefsIn(scratch.path())));
}

TEST_F(FileSettingsStoreTest, MissingDirectoryIsCreatedAtFirstFlush) {
    const fs::path nested = scratch / "a" / "b" / "c";
    // Capturing starts before construction, because a missing directory is an ordinary first start
    // and must not log anything, neither then nor at the flush.
    LogCapture log;
    FileSettingsStore store(nested);
    EXPECT_EQ(0u, store.size());
    EXPECT_FALSE(fs::exists(scratch / "a")) << "construction must not write anything";
    store.setString("k", "v");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ((Values{{"k", "v"}}), fileValues(prefsIn(nested)));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileSettingsStoreTest, TemporariesLeftByAKilledFlushAreRemoved) {
    ScratchDirectory::write(prefsIn(scratch.path()), R"({"k":"v"})");
    ScratchDirectory::write(scratch / "prefs.json.tmp-Ab12Cd", R"({"k":"half wri)");
    ScratchDirectory::write(scratch / "prefs.json.bad-1", "kept");
    ScratchDirectory::write(scratch / "notes.txt", "kept");
    // Construction alone does the clean-up, with no flush needed. Of the four files only the one
    // with the "prefs.json.tmp-" prefix goes; its half-written content must not replace the "v" in
    // prefs.json.
    FileSettingsStore store(scratch.path());
    EXPECT_EQ("v", store.getString("k"));
    EXPECT_EQ((std::set<std::string>{"notes.txt", "prefs.json", "prefs.json.bad-1"}), namesIn(scratch.path()));
}

// One damaged prefs.json: `kept` is what the store must rescue from `bytes`, and `logFragment` is
// a part of the single line it must log.
struct BadFileCase {
    const char* name;
    std::string bytes;
    Values kept;
    const char* logFragment;
};

TEST_F(FileSettingsStoreTest, UnusableFileIsBackedUpAndWhatCanBeKeptIsKept) {
    // Rows with an empty `kept` are beyond rescue; the others lose as little as possible. For
    // example, C3 announces a two-byte sequence but 28 is "(", so C3 alone becomes U+FFFD (EF BF
    // BD) and the "(" stays. In the non-string row n, o, l and z are dropped, which gives the
    // count of 4.
    const BadFileCase cases[] = {
        {"garbage bytes", std::string("\x00\xff\xfe garbage\x01", 13), {}, "not UTF-8 JSON"},
        {"JSON array", R"(["a","b"])", {}, "array, not an object"},
        {"non-string values", R"({"a":"x","n":1,"o":{"k":"v"},"l":[1],"z":null,"b":"y"})", {{"a", "x"}, {"b", "y"}},
         "4 value(s) that are not strings"},
        {"empty file", "", {}, "is empty"},
        {"truncated JSON", R"({"save":"{\"stars\":[1,)", {}, "not UTF-8 JSON"},
        // One fault costs only the member it is in.
        {"text after the object", R"({"a":"x"} {"b":"y"})", {{"a", "x"}}, "text after the document"},
        {"ill-formed UTF-8 in a value", "{\"a\":\"\xC3\x28\"}", {{"a", "\xEF\xBF\xBD("}},
         "bytes that are not UTF-8, replaced"},
        {"a bad byte in an unrelated key", "{\"save\":\"kept\",\"n\xFFte\":\"x\"}", {{"save", "kept"}},
         "a member whose key is not UTF-8 text"},
        {"a lone surrogate in an unrelated key", R"({"\udc00":"x","save":"kept"})", {{"save", "kept"}},
         "a member whose key is not UTF-8 text"},
        {"NaN and 1e999", R"({"save":"kept","a":NaN,"b":1e999})", {{"save", "kept"}}, "b (not a finite number)"},
        {"a repeated key", R"({"k":"1","save":"kept","k":"2"})", {{"k", "2"}, {"save", "kept"}},
         "k (twice; the last kept)"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own directory, so its backup is number 1 whatever the earlier rows
        // left behind.
        const fs::path dir = scratch / ("case" + std::to_string(n++));
        fs::create_directory(dir);
        ScratchDirectory::write(prefsIn(dir), c.bytes);

        LogCapture log;
        FileSettingsStore store(dir);
        // Exactly one line per damaged file, holding both the reason and the backup's name, so a
        // reader of the log can find the original.
        ASSERT_EQ(1u, log.lines().size());
        EXPECT_NE(std::string::npos, log.lines()[0].find(c.logFragment)) << log.lines()[0];
        EXPECT_NE(std::string::npos, log.lines()[0].find("prefs.json.bad-1")) << log.lines()[0];

        // The backup must equal the original byte for byte, even where some values were rescued,
        // since the dropped ones exist only there.
        EXPECT_EQ(c.bytes, ScratchDirectory::read(backupIn(dir, 1)));
        EXPECT_EQ(c.kept.size(), store.size());
        EXPECT_EQ(c.kept, storeValues(store, c.kept));
        // What was kept is on disk already, so a crash before the next flush loses nothing.
        if (c.kept.empty()) EXPECT_FALSE(fs::exists(prefsIn(dir)));
        else EXPECT_EQ(c.kept, fileValues(prefsIn(dir)));

        // A store that started from a damaged file must still be able to save.
        store.setString("new", "value");
        EXPECT_TRUE(store.flush());
        EXPECT_EQ("value", fileValues(prefsIn(dir))["new"]);
    }
}

TEST_F(FileSettingsStoreTest, LaterBadFileNeverOverwritesAnEarlierBackup) {
    const fs::path dir = scratch.path();
    // Number 2 is taken in advance and 1 is free. The first bad file therefore becomes bad-1, and
    // the second has to pass over 1 and 2 and becomes bad-3.
    ScratchDirectory::write(backupIn(dir, 2), "a backup the user kept");
    ScratchDirectory::write(prefsIn(dir), "first bad file");
    { LogCapture log; FileSettingsStore store(dir); }
    ScratchDirectory::write(prefsIn(dir), "[\"second bad file\"]");
    { LogCapture log; FileSettingsStore store(dir); }

    EXPECT_EQ("first bad file", ScratchDirectory::read(backupIn(dir, 1)));
    EXPECT_EQ("a backup the user kept", ScratchDirectory::read(backupIn(dir, 2)));
    EXPECT_EQ("[\"second bad file\"]", ScratchDirectory::read(backupIn(dir, 3)));
}

TEST_F(FileSettingsStoreTest, FlushWhereTheDirectoryCannotBeCreatedFailsAndKeepsValues) {
    // A regular file stands where a parent directory is needed, so creating "data" fails for root
    // as well and no child process is required.
    ScratchDirectory::write(scratch / "a file", "");
    FileSettingsStore store(scratch / "a file" / "data");
    store.setString("k", "v");
    // Capturing starts only here, so the one line expected below comes from flush() and not from
    // construction.
    LogCapture log;
    EXPECT_FALSE(store.flush());
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("cannot create")) << log.lines()[0];
    EXPECT_EQ("v", store.getString("k"));
}

// The tests below need permissions to bind, so their store runs unprivileged in a child.

TEST_F(FileSettingsStoreTest, FlushIntoReadOnlyDirectoryFailsAndKeepsValues) {
    const fs::path dir = scratch / "read-only";
    fs::create_directory(dir);
    const std::string original = R"({"k":"old"})";
    ScratchDirectory::write(prefsIn(dir), original);
    ::chmod(prefsIn(dir).c_str(), 0644);
    ::chmod(dir.c_str(), 0555);

    // The checks return numbers instead of using EXPECT macros, because a failure recorded in the
    // child's copy of the test would never reach the parent. Mode 0555 still lets the child read
    // prefs.json, but it cannot create or rename anything in the directory.
    const int failed = ChildProcess::run(
        [&] {
            LogCapture log;
            FileSettingsStore store(dir);
            if (store.getString("k") != "old") return 1;
            store.setString("k", "new");
            store.setString("n", "v");
            if (store.flush()) return 2;
            if (log.lines().size() != 1 || log.lines()[0].find("the values stay in memory") == std::string::npos)
                return 3;
            if (store.getString("k") != "new" || store.getString("n") != "v") return 4;
            return 0;
        },
        true);
    if (failed == ChildProcess::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(0, failed) << "check " << failed << " failed";
    // Checked from the parent after the child has ended: the failed flush must leave the old file
    // intact and no temporary beside it.
    EXPECT_EQ(original, ScratchDirectory::read(prefsIn(dir)));
    EXPECT_EQ(std::set<std::string>{"prefs.json"}, namesIn(dir));
}

// A directory the unprivileged child owns, holding a prefs.json with `bytes` and `mode`.
fs::path ownedDirectory(const ScratchDirectory& scratch, const std::string& bytes, mode_t mode) {
    const fs::path dir = scratch / "owned";
    fs::create_directory(dir);
    ScratchDirectory::write(dir / "prefs.json", bytes);
    ::chmod((dir / "prefs.json").c_str(), mode);
    // Only the directory changes owner. Renaming needs write permission on the directory and not
    // on the file, so the child can move aside a prefs.json that it cannot open.
    EXPECT_EQ(0, ::chown(dir.c_str(), ChildProcess::unprivilegedUid(), ChildProcess::unprivilegedGid()));
    return dir;
}

TEST_F(FileSettingsStoreTest, FileThatCannotBeReadIsMovedAsideNotReplaced) {
    const std::string original = R"({"k":"someone else's"})";
    // With mode 0000 neither another user nor an ordinary owner can open the file. The backup
    // keeps that mode, which is why the test changes it before reading the backup.
    const fs::path dir = ownedDirectory(scratch, original, 0000);

    const int failed = ChildProcess::run(
        [&] {
            LogCapture log;
            FileSettingsStore store(dir);
            if (log.lines().size() != 1 || log.lines()[0].find("cannot be read") == std::string::npos) return 1;
            if (store.size() != 0) return 2;
            store.setString("k", "mine");
            return store.flush() ? 0 : 3;
        },
        true);
    if (failed == ChildProcess::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_EQ(0, failed) << "check " << failed << " failed";
    ::chmod(backupIn(dir, 1).c_str(), 0644);
    EXPECT_EQ(original, ScratchDirectory::read(backupIn(dir, 1)));
    EXPECT_EQ((Values{{"k", "mine"}}), fileValues(prefsIn(dir)));
}

TEST_F(FileSettingsStoreTest, BadFileThatCannotBeBackedUpIsNotReplacedUntilItCanBe) {
    const fs::path dir = ownedDirectory(scratch, "not json", 0644);

    // The child owns the directory, so it can take away its own write permission before the store
    // starts and give it back later. The same store must then succeed: its next flush first moves
    // the bad file aside and only then writes the new one.
    const int failed = ChildProcess::run(
        [&] {
            ::chmod(dir.c_str(), 0555);
            LogCapture log;
            FileSettingsStore store(dir);
            if (log.count("could not move it aside") != 1) return 1;
            store.setString("k", "v");
            // The bad file is still the only copy of its content here, so the flush has to refuse
            // and say so.
            if (store.flush()) return 2;
            if (log.count("not saving") != 1) return 3;
            ::chmod(dir.c_str(), 0755);
            if (!store.flush()) return 4;
            return 0;
        },
        true);
    if (failed == ChildProcess::kCannotDropPrivileges) GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_EQ(0, failed) << "check " << failed << " failed";
    EXPECT_EQ("not json", ScratchDirectory::read(backupIn(dir, 1)));
    EXPECT_EQ((Values{{"k", "v"}}), fileValues(prefsIn(dir)));
}

TEST_F(FileSettingsStoreTest, RefusesKeysAndValuesThatAreNotUtf8) {
    // The bytes decode to values UTF-8 forbids: C0 AF gives 2F, which fits in one byte; ED A0 80
    // gives D800; F4 90 80 80 gives 110000, one past the limit. E2 82 lacks its third byte.
    const std::pair<std::string, std::string> refused[] = {
        {"k", "\xff"},                   // never valid
        {"\xc0\xaf", "v"},               // overlong '/'
        {"k", "\xed\xa0\x80"},           // a UTF-16 surrogate
        {"k", "\xf4\x90\x80\x80"},       // above U+10FFFF
        {"k", "ends mid-sequence \xe2\x82"},
    };
    FileSettingsStore store(scratch.path());
    store.setString("k", "before");
    // A refusal must change nothing: "k" keeps its earlier value, and the row with a bad key must
    // not add an entry, so the size stays 1.
    for (const auto& [key, value] : refused) {
        LogCapture log;
        store.setString(key, value);
        EXPECT_EQ(1u, log.lines().size());
        EXPECT_EQ("before", store.getString("k"));
        EXPECT_EQ(1u, store.size());
    }
    EXPECT_TRUE(store.flush()) << "a refused value must not break later flushes";
}

// Only a regular file of a sensible size is read: a FIFO would block start-up for ever, a
// link to a device could be read until memory runs out. Each is moved aside like any other
// unusable file. The store is built in a child that an alarm ends, so a hang fails the case.
TEST_F(FileSettingsStoreTest, OnlyARegularFileOfASensibleSizeIsRead) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* logFragment;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); }, "is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }, "is not a regular file"},
        {"a file of 64 MiB", [](const fs::path& f) {
             // The file starts as a valid empty object and resize_file() extends it with zeros to
             // 67108864 bytes, so the test need not write them itself. The expected message shows
             // that it is refused for its size and not for its content.
             ScratchDirectory::write(f, "{}");
             fs::resize_file(f, 64u << 20);
         }, "is larger than"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratch / ("case" + std::to_string(n++));
        fs::create_directory(dir);
        c.make(prefsIn(dir));
        // The alarm is set inside the child because fork() does not pass on a pending one. If the
        // store hangs, SIGALRM (14) ends the child and run() returns 128 + 14 = 142.
        const int failed = ChildProcess::run([&] {
            ::alarm(10);
            LogCapture log;
            FileSettingsStore store(dir);
            if (log.count(c.logFragment) != 1 || log.count("prefs.json.bad-1") != 1) return 1;
            if (store.size() != 0) return 2;
            store.setString("k", "v");
            return store.flush() ? 0 : 3;
        });
        EXPECT_EQ(0, failed) << "check " << failed << " failed (128 + 14: the start-up hung)";
        EXPECT_TRUE(fs::exists(fs::symlink_status(backupIn(dir, 1)))) << "the original was not kept aside";
        // symlink_status() looks at the entry itself and does not follow a link, so a leftover
        // link cannot pass as a file. The assertion must come before the read below, which could
        // block on a FIFO or never end on /dev/zero.
        ASSERT_EQ(fs::file_type::regular, fs::symlink_status(prefsIn(dir)).type());
        EXPECT_EQ((Values{{"k", "v"}}), fileValues(prefsIn(dir)));
    }
}

// One writer per data directory. A second store on it (a second instance of the game) reads
// what is there, says once that it will not save, and leaves the first one's files alone:
// its temporary (about to be renamed over prefs.json) and prefs.json itself.
TEST_F(FileSettingsStoreTest, ASecondStoreOnTheDirectoryNeitherSavesNorRemovesTheFirstOnesFiles) {
    const fs::path dir = scratch.path();
    FileSettingsStore first(dir);
    first.setString("k", "first");
    ASSERT_TRUE(first.flush());
    // Written after `first` was built, because building the writing store removes such leftovers.
    // It stands for a flush in progress.
    ScratchDirectory::write(dir / "prefs.json.tmp-Live01", R"({"k":"first, being written"})");

    // The second store lives in another process, as a second instance of the game would. run()
    // leaves the child through _exit(), so the child's inherited copy of `first` is never
    // destroyed there.
    const int failed = ChildProcess::run([&] {
        LogCapture log;
        FileSettingsStore second(dir);
        if (log.count("another instance") != 1) return 1;
        if (second.getString("k") != "first") return 2;
        second.setString("k", "second");
        if (second.flush() || second.flush()) return 3;
        if (log.lines().size() != 1) return 4; // said once, not at every save
        return 0;
    });
    EXPECT_EQ(0, failed) << "check " << failed << " failed";
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp-Live01")) << "a live writer's temporary was removed";
    EXPECT_EQ((Values{{"k", "first"}}), fileValues(prefsIn(dir)));

    // The second store's coming and going must not cost the first one its right to write.
    first.setString("k", "first again");
    EXPECT_TRUE(first.flush());
    EXPECT_EQ((Values{{"k", "first again"}}), fileValues(prefsIn(dir)));
}

// A second store never writes, even once the first is gone: what it holds may be older than
// what the first saved since.
TEST_F(FileSettingsStoreTest, ASecondStoreStaysReadOnlyAfterTheFirstIsGone) {
    const fs::path dir = scratch.path();
    auto first = std::make_unique<FileSettingsStore>(dir);
    first->setString("k", "old");
    ASSERT_TRUE(first->flush());
    LogCapture log;
    FileSettingsStore second(dir);
    first->setString("k", "newer progress");
    ASSERT_TRUE(first->flush());
    // This frees the directory, yet `second` still holds "old" from its construction. A successful
    // flush now would put that back over "newer progress".
    first.reset();
    EXPECT_FALSE(second.flush());
    EXPECT_EQ((Values{{"k", "newer progress"}}), fileValues(prefsIn(dir)));
}

// The directory is free again as soon as its writer is gone, however it went.
TEST_F(FileSettingsStoreTest, TheNextStoreWritesOnceTheFirstIsGone) {
    const fs::path dir = scratch.path();
    { FileSettingsStore first(dir); first.setString("k", "1"); ASSERT_TRUE(first.flush()); }
    // SIGKILL runs no destructor, so the claim on the directory has to vanish with the process
    // itself. run() reports 128 + 9 = 137 for it, hence the subtraction.
    EXPECT_EQ(9, ChildProcess::run([&] {
        FileSettingsStore killed(dir);
        ::raise(SIGKILL);
        return 0;
    }) - 128);
    // Capturing begins before the store is built, so a complaint about another instance would show
    // up here.
    LogCapture log;
    FileSettingsStore next(dir);
    next.setString("k", "2");
    EXPECT_TRUE(next.flush());
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The browser copies the data directory to its database from this hook: each call must
// come after the rename it follows, with the directory's new state already in place.
TEST_F(FileSettingsStoreTest, DurableWriteHookFollowsEveryRenameWithTheNewStateInPlace) {
    // Static so that the hook can reach it without a capture, and cleared because it would outlive
    // one run of the test when tests are repeated.
    static std::vector<std::set<std::string>> seen;
    seen.clear();
    const auto hook = [](const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        seen.push_back(names);
    };
    const fs::path dir = scratch.path();
    ScratchDirectory::write(prefsIn(dir), "not json");
    {
        LogCapture log;
        FileSettingsStore store(dir, hook);
        // Construction makes the first call, after the damaged file became bad-1 and before any
        // prefs.json exists.
        ASSERT_EQ(1u, seen.size()) << "the damaged file was moved aside without a durable write";
        EXPECT_EQ(std::set<std::string>{"prefs.json.bad-1"}, seen[0]);
        store.setString("save", "{}");
        ASSERT_TRUE(store.flush());
    }
    // The flush adds exactly one call. At that moment prefs.json is in place and its temporary is
    // already gone.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ((std::set<std::string>{"prefs.json", "prefs.json.bad-1"}), seen[1]);
    EXPECT_EQ((Values{{"save", "{}"}}), fileValues(prefsIn(dir)));
}

} // namespace
