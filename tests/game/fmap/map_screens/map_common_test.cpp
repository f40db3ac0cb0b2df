// The map screens' common routines.
#include <gtest/gtest.h>

#include "support/map_screen_bench.h"

class MapCommonTest : public MapScreenBench {};

TEST_F(MapCommonTest, MergedFileEntriesIgnoreTheLowTwoBitsOfTheirOffset) {
    const u32 file = 0x1000000;
    put_words(file + 12, {0x40, 0x103, 0x80});
    EXPECT_EQ((u32)run(S.GM_GetMergeFileAdr, {file, 0}), file + 0x40);
    EXPECT_EQ((u32)run(S.GM_GetMergeFileAdr, {file, 1}), file + 0x100);
    EXPECT_EQ((u32)run(S.GM_GetMergeFileAdr, {file, 0x102}), file + 0x80);  // the entry number is a byte
}
