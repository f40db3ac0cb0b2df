#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/common/save/save_fixture.h"

namespace {

constexpr u32 MODE_NOW = 0x1FFF5AD - GLB_DATA, ENTRY_NO = 0x1FFF870 - GLB_DATA, COLLISION = 0x1FFFD22 - GLB_DATA;

class SaveImageTest : public SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        if (HasFatalFailure()) return;
        // Money (signed), eight records of two bytes and a word at a stride
        // of 0x20, four bytes kept in five signed bits, the mode bytes and
        // the entry number.
        put_table({0, ce_plain(32, 1, 1), 0x100, ce_group(8, 0x20), 0, ce_plain(8, 2, 0, 1), 4, ce_plain(16, 1, 0, 2),
                   TABLE_END, 0, 0x200, ce_plain(5, 4, 1, 1), MODE_NOW, ce_plain(8, 2, 0, 1), ENTRY_NO,
                   ce_plain(16, 1, 0, 2), TABLE_END, 0});
    }
    // The bytes the table covers, and what a restore gives each from the
    // saved game data.
    std::vector<bool> covered() const {
        std::vector<bool> k(GLB_DATA_SIZE);
        auto span = [&](u32 at, u32 n) {
            for (u32 i = 0; i < n; i++) k[at + i] = true;
        };
        span(0, 4), span(0x200, 4), span(MODE_NOW, 2), span(ENTRY_NO, 2);
        for (u32 r = 0; r < 8; r++) span(0x100 + 0x20 * r, 2), span(0x104 + 0x20 * r, 2);
        return k;
    }
    std::vector<u8> restored(const std::vector<u8>& saved, const std::vector<u8>& before) const {
        std::vector<bool> k = covered();
        std::vector<u8> v(before);
        for (u32 i = 0; i < GLB_DATA_SIZE; i++)
            if (k[i]) v[i] = saved[i];
        for (u32 i = 0x200; i < 0x204; i++) v[i] = (u8)((saved[i] & 0x10) ? (saved[i] | 0xE0) : (saved[i] & 0x1F));
        v[COLLISION] = 1;
        v[MODE_NOW + 1] = v[MODE_NOW];
        v[ENTRY_NO] = v[ENTRY_NO + 1] = 0xFF;
        return v;
    }
    std::vector<u8> glb() const {
        std::vector<u8> v(GLB_DATA_SIZE);
        std::memcpy(v.data(), rt_ptr(GLB_DATA), GLB_DATA_SIZE);
        return v;
    }
    void random_glb(u32 seed) {
        std::mt19937 rng(seed);
        u8* p = rt_ptr(GLB_DATA);
        for (u32 i = 0; i < GLB_DATA_SIZE; i++) p[i] = (u8)rng();
    }
    std::vector<u8> image() const {
        std::vector<u8> v(0xF200);
        std::memcpy(v.data(), rt_ptr(IMAGE), v.size());
        return v;
    }
    std::vector<u32> ids(u32 addr) const {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(addr)) v.push_back((u32)k.a[0]);
        return v;
    }
};

TEST_F(SaveImageTest, ARestoreBringsBackTheCoveredBytesAndNothingElse) {
    random_glb(1);
    std::vector<u8> saved = glb();
    for (u32 i = 0; i < 0xF066; i++) wr8(c, PACKED + i, 0xFF);
    calls.clear();
    EXPECT_EQ((u32)run(SV.SL_MakeSaveImage), IMAGE);
    EXPECT_EQ(glb(), saved);
    // The packed block is cleared before packing: zero past the table's 340 bits.
    EXPECT_EQ(rd8(c, PACKED + 42) & 0x0F, 0u);
    for (u32 i = 43; i < 0xF066; i++) ASSERT_EQ(rd8(c, PACKED + i), 0u) << i;
    // The packed and work blocks locked and unlocked, the image block neither.
    std::vector<u32> both{PACKED_ID, WORK_ID};
    EXPECT_EQ(ids(dll_main_calls.FIFO_LockMemory.addr), both);
    EXPECT_EQ(ids(dll_main_calls.FIFO_UnLockMemory.addr), both);
    // The last record: 91 stream bytes, 164 zeros and its sum.
    for (u32 i = 91; i < 255; i++) ASSERT_EQ(rd8(c, IMAGE + 256 * 241 + i), 0u) << i;

    calls.clear();
    random_glb(2);
    std::vector<u8> before = glb();
    EXPECT_EQ(run(SV.SL_CheckSaveImage), 1);
    std::vector<u8> want = restored(saved, before), got = glb();
    for (u32 i = 0; i < GLB_DATA_SIZE; i++) ASSERT_EQ(got[i], want[i]) << "GlbData +" << i;
    EXPECT_EQ(GlbCollisionOff.get(c), 1u);
    EXPECT_EQ(GAME_ModeNext.get(c), saved[MODE_NOW]);
    EXPECT_EQ((s16)GlbMapEntryNo.get(c), -1);
    EXPECT_EQ(ids(dll_main_calls.FIFO_LockMemory.addr), both);
    EXPECT_EQ(ids(dll_main_calls.FIFO_UnLockMemory.addr), both);
}

TEST_F(SaveImageTest, TwoClockReadingsGiveOtherImagesThatRestoreAlike) {
    random_glb(3);
    std::vector<u8> saved = glb();
    run(SV.SL_MakeSaveImage);
    std::vector<u8> first = image();
    clock[1] = 0x13;  // a second later
    run(SV.SL_MakeSaveImage);
    std::vector<u8> second = image();
    EXPECT_NE(first, second);
    EXPECT_NE(rd16(c, IMAGE), (u32)(first[0] | first[1] << 8));  // the seed

    std::vector<std::vector<u8>> after;
    for (const std::vector<u8>* img : {&first, &second}) {
        std::memcpy(rt_ptr(IMAGE), img->data(), img->size());
        random_glb(4);
        EXPECT_EQ(run(SV.SL_CheckSaveImage), 1);
        after.push_back(glb());
    }
    EXPECT_EQ(after[0], after[1]);
    EXPECT_EQ(after[0], restored(saved, after[0]));
}

// A damaged image, one scrambled under other key constants (its sums
// hold) or a blank one (its sums hold too) is refused: -1, and nothing of
// the game data changes.
TEST_F(SaveImageTest, ADamagedOrForeignImageChangesNothing) {
    struct Case {
        const char* what;
        u32 flip;  // image byte to change, or none
        u16 start, step;
        bool blank = false;  // the image zeroed
    } cases[] = {{"a changed data byte", 1000, KEY_START, KEY_STEP},
                 {"a changed sum byte", 256 * 241 + 255, KEY_START, KEY_STEP},
                 {"other key constants", 0, 0x1111, 0x0203},
                 {"a blank image", 0, KEY_START, KEY_STEP, true}};
    for (const Case& k : cases) {
        keys(KEY_START, KEY_STEP);
        random_glb(5);
        run(SV.SL_MakeSaveImage);
        if (k.flip) wr8(c, IMAGE + k.flip, rd8(c, IMAGE + k.flip) ^ 0x01);
        if (k.blank) std::memset(rt_ptr(IMAGE), 0, 0xF200);
        keys(k.start, k.step);
        random_glb(6);
        std::vector<u8> before = glb();
        EXPECT_EQ(run(SV.SL_CheckSaveImage), -1) << k.what;
        EXPECT_TRUE(glb() == before) << k.what;
    }
}

}  // namespace
