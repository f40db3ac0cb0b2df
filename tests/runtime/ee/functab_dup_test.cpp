// Two records at one guest address make the table build fail, naming both.
#include <gtest/gtest.h>

#include "runtime/ee/cpu.h"
#include "runtime/ee/dll.h"

GAME_FUNC(DUP_One, 0x490000, 0x10) {}
GAME_FUNC(DUP_Two, 0x490010, 0x10) {}
// Both title records share offset 0x100 on purpose, while the two DUP functions only touch:
// 0x490000 + 0x10 is 0x490010.
DLL_FUNC(title, TITLE_First, 0x100, 0x10) {}
DLL_FUNC(title, TITLE_Again, 0x100, 0x10) {}

TEST(FunctabDuplicates, BuildFailsAndNamesTheRecords) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rt_functab_build(), -1);
    std::string err = ::testing::internal::GetCapturedStderr();
    // Matches just the common prefix, so either record may be named first. The address reported is
    // the offset within the module.
    EXPECT_TRUE(err.find("title table: TITLE_") != std::string::npos &&
                err.find("are both registered at 00000100") != std::string::npos)
        << err;
    // The main table is still built with every other record.
    rt_functab = rt_game_functab;
    rt_functab_count = rt_game_functab_count;
    ASSERT_NE(rt_find(0x490010), nullptr);
    EXPECT_STREQ(rt_find(0x490010)->name, "DUP_Two");
}

TEST(FunctabDuplicates, SortReportsTheFirstDuplicate) {
    FuncTabEntry t[] = {{0x30, 4, nullptr, "c"}, {0x10, 4, nullptr, "a"}, {0x20, 4, nullptr, "b"}};
    EXPECT_EQ(rt_functab_sort(t, 3), -1);
    EXPECT_EQ(t[0].addr, 0x10u);
    // Sorted, the addresses are 10, 30, 30, and the expected 2 is the index of the second 30.
    // Without duplicates the result is -1, as above.
    FuncTabEntry d[] = {{0x30, 4, nullptr, "c"}, {0x10, 4, nullptr, "a"}, {0x30, 4, nullptr, "b"}};
    EXPECT_EQ(rt_functab_sort(d, 3), 2);
}
