// Settings files: the first line read as a number, and writes that replace
// a file whole or leave the old one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/host/settings.h"
#include "support/tools/tools.h"

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override { setenv("QORVEL_DATA", dir.path.c_str(), 1); }
    void TearDown() override { unsetenv("QORVEL_DATA"); }
    TempDir dir;
};

TEST_F(Settings, TheFirstLineAsANumber) {
    struct Case {
        const char* text;  // null: no file
        bool ok;
        int want;
    } cases[] = {
        {nullptr, false, -5}, {"", false, -5},    {"\n1\n", false, -5}, {"x\n", false, -5},
        {"12\n", true, 12},   {"-3 and\n", true, -3}, {"7", true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        std::filesystem::remove(dir / "n");
        if (c.text) write_file(dir / "n", c.text);
        int v = -5;
        EXPECT_EQ(settings_read_int("n", &v), c.ok);
        EXPECT_EQ(v, c.want);
    }
}

TEST_F(Settings, WritesReplaceTheFileWholeOrLeaveTheOldOne) {
    ASSERT_TRUE(settings_write_int("n", 42));
    EXPECT_EQ(read_file(dir / "n"), "42\n");
    ASSERT_TRUE(settings_write("n", "two\nlines\n"));
    EXPECT_EQ(read_file(dir / "n"), "two\nlines\n");
    // When the temporary file cannot be made, the old file stays as it was.
    std::filesystem::create_directory(dir / "n.tmp");
    EXPECT_FALSE(settings_write_int("n", 7));
    EXPECT_EQ(read_file(dir / "n"), "two\nlines\n");
}

}  // namespace
