// Host platform helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "runtime/ee/platform.h"
#include "support/tools/tools.h"

TEST(Platform, WildcardMatch) {
    // A star takes any run of characters, even none, and a question mark exactly one. The whole
    // name must match, with case respected. For "*.bin" against "a.b.bin", the first ".b" fits and
    // then fails, so the matcher has to go back and let the star take more.
    struct Case { const char* pattern; const char* name; int match; } cases[] = {
        {"*", "", 1},           {"*", "anything", 1},     {"BASLUS-*", "BASLUS-20001", 1},
        {"BASLUS-*", "BASLUS", 0}, {"a?c", "abc", 1},     {"a?c", "ac", 0},
        {"**x", "abx", 1},      {"*.bin", "x.bin.bak", 0}, {"*.bin", "a.b.bin", 1},
        {"abc", "ABC", 0},      {"a*b*c", "aXbYbZc", 1},  {"", "", 1},
        {"", "a", 0},           {"?", "", 0},             {"*?", "a", 1},
    };
    for (const Case& k : cases) EXPECT_EQ(platform_match(k.pattern, k.name), k.match) << k.pattern << " " << k.name;
}

TEST(Platform, ExeDirIsTheTestProgramsFolder) {
    char buf[1024];
    ASSERT_EQ(platform_exe_dir(buf, sizeof buf), 0);
    struct stat st;
    // The folder depends on where the test program was built, so the path is checked by asking the
    // system whether it names a directory.
    ASSERT_EQ(stat(buf, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(platform_exe_dir(buf, 4), -1);  // too small for the path
}

// Holds an environment variable's state for the length of a scope. The destructor restores it even
// when an ASSERT or a skip returns early, so later tests in the process see the environment as it
// was.
struct EnvSave {
    explicit EnvSave(const char* n) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        // The text is copied because a later setenv may invalidate the pointer from getenv.
        if (v) value = v;
    }
    // An unset variable is removed again, not set to an empty string; `had` keeps the two apart.
    ~EnvSave() { had ? setenv(name, value.c_str(), 1) : unsetenv(name); }
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name;
    bool had;
    std::string value;
};

#ifndef _WIN32
TEST(Platform, SettingsFolderRules) {
    // All three variables are saved because the test changes each to walk down the order of
    // choice: QORVEL_DATA, then XDG_DATA_HOME, then HOME.
    EnvSave s1("QORVEL_DATA"), s2("XDG_DATA_HOME"), s3("HOME");
    TempDir dir;
    char buf[1100];

    setenv("QORVEL_DATA", (dir / "data").c_str(), 1);
    platform_data_dir(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), dir / "data");
    struct stat st;
    // Nothing else makes this folder, so a successful stat shows that the call created it.
    EXPECT_EQ(stat(buf, &st), 0);

    setenv("QORVEL_DATA", (dir / "no/parent").c_str(), 1);  // parents are not made
    EXPECT_NE(platform_data_dir(buf, sizeof buf), 0);

    setenv("QORVEL_DATA", "", 1);  // empty counts as unset
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    platform_data_dir(buf, sizeof buf);
    // Here the name qorvel is added, whereas a QORVEL_DATA path is used as given. The xdg folder
    // did not exist either, so on this route missing parents are made.
    EXPECT_EQ(std::string(buf), dir / "xdg/qorvel");
    EXPECT_EQ(stat(buf, &st), 0);

    // XDG_DATA_HOME has to go first, or it would still be chosen before HOME.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    platform_data_dir(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), dir / "home/.local/share/qorvel");
    EXPECT_EQ(stat(buf, &st), 0);
}
#else
// The folder under APPDATA in forward slashes, APPDATA itself created when
// missing; the working folder's qorvel without APPDATA; QORVEL_DATA first.
TEST(Platform, SettingsFolderRulesOnWindows) {
    namespace fs = std::filesystem;
    EnvSave s1("QORVEL_DATA"), s2("APPDATA");
    TempDir dir;
    fs::path was = fs::current_path();
    // The "./qorvel" cases create a folder relative to the working folder, so that is moved into
    // the temporary one.
    fs::current_path(dir.path);
    std::error_code ec;
    fs::create_directories("C:/Users/a/AppData", ec);
    if (ec) GTEST_SKIP() << "cannot make C:/Users/a/AppData here";
    // With Roaming gone, the first case can show that the APPDATA folder itself gets created.
    fs::remove_all("C:/Users/a/AppData/Roaming", ec);

    // A null entry unsets the variable and "" sets it empty; both must lead to the same choice.
    // The last row sets both variables, and QORVEL_DATA wins without qorvel added.
    struct Case { const char* data; const char* appdata; const char* want; } cases[] = {
        {nullptr, "C:\\Users\\a\\AppData\\Roaming", "C:/Users/a/AppData/Roaming/qorvel"},
        {nullptr, nullptr, "./qorvel"},
        {nullptr, "", "./qorvel"},
        {"", "", "./qorvel"},
        {"C:/Users/a/data", "C:\\Users\\a\\AppData\\Roaming", "C:/Users/a/data"},
    };
    for (const Case& k : cases) {
        k.data ? setenv("QORVEL_DATA", k.data, 1) : unsetenv("QORVEL_DATA");
        k.appdata ? setenv("APPDATA", k.appdata, 1) : unsetenv("APPDATA");
        char buf[1100];
        EXPECT_EQ(platform_data_dir(buf, sizeof buf), 0) << k.want;
        EXPECT_EQ(std::string(buf), k.want);
        EXPECT_TRUE(fs::is_directory(buf)) << k.want << " is created";
    }
    setenv("QORVEL_DATA", "C:/Users/a/no/parent", 1);  // parents are not made
    char buf[1100];
    EXPECT_NE(platform_data_dir(buf, sizeof buf), 0);
    // Windows will not delete a process's working folder, so this must come before `dir` is
    // destroyed.
    fs::current_path(was);
    fs::remove_all("C:/Users/a", ec);
}
#endif

// A file is replaced whole: a temporary copy cut off before the rename
// leaves the old file as it was; a finished one takes its place in one step,
// over an existing file too (which a plain rename refuses on Windows).
TEST(Platform, ReplaceFileKeepsTheOldFileUntilTheNewOneIsWhole) {
    TempDir dir;
    std::string file = dir / "card.bin", tmp = dir / "card.bin.tmp";
    write_file(file, "old save");
    write_file(tmp, "new sa");  // the writer stopped here
    EXPECT_EQ(read_file(file), "old save");
    write_file(tmp, "new save, complete");
    // The temporary file comes first and the target second; zero means success.
    ASSERT_EQ(platform_replace_file(tmp.c_str(), file.c_str()), 0);
    EXPECT_EQ(read_file(file), "new save, complete");
    EXPECT_FALSE(std::filesystem::exists(tmp));
    // A failed replacement must not remove or empty the target, which the next line confirms.
    EXPECT_NE(platform_replace_file((dir / "missing").c_str(), file.c_str()), 0);
    EXPECT_EQ(read_file(file), "new save, complete");
}

TEST(Platform, FindFileSearchesHereThenBesideTheProgram) {
    TempDir dir;
    write_file(dir / "here.txt", "x");
    const char* a = find_file((dir / "here.txt").c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(a), dir / "here.txt");
    const char* b = find_file((dir / "here.txt").c_str());
    // Comparing the pointers, not the text, shows that the second call used another buffer. With
    // two in turn, a third successful call would overwrite `a`.
    EXPECT_NE(a, b);  // two buffers in turn: the previous result stays valid
    EXPECT_EQ(std::string(a), std::string(b));
    EXPECT_EQ(find_file("surely/not/here.bin"), nullptr);
    EXPECT_EQ(readable((dir / "nope").c_str()), 0);
}

TEST(Platform, SleepUntilReachesTheDeadline) {
    u64 now = platform_now_ns();
    u64 due = now + 3000000;
    // The deadline is on the clock of platform_now_ns, split into seconds and nanoseconds:
    // 5,003,000,000 becomes {5, 3000000}.
    platform_sleep_until({(s64)(due / 1000000000ull), (s64)(due % 1000000000ull)});
    // Only the lower bound is checked, since the system may wake the thread late by an unknown
    // amount.
    EXPECT_GE(platform_now_ns(), due);
    platform_sleep_until({0, 0});  // a deadline in the past returns at once
}

TEST(Platform, FailWritesTheMessageAndReturnsOne) {
    ::testing::internal::CaptureStderr();
    // The message is formatted as by printf, and `fail` adds the newline itself.
    EXPECT_EQ(fail("Cannot read %s", "x.iso"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cannot read x.iso\n");
}
