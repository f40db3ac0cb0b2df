// Window data queries: merged files, pilot names, slot counts, releasing
// the textures, and the two sorted lists.
#include "support/game/common/window_kit/win_fixture.h"

namespace {

class WinDataTest : public WinFixture {
protected:
    // Sorts v in place in guest memory with the routine of the given row and reads it back. A key
    // is stored as the cost of record v[i], not of position i, so a number listed twice would keep
    // just its last key.
    std::vector<u16> sort(const Off& row, std::vector<u16> v, std::vector<u8> keys = {}) {
        u32 list = PARTS;
        for (u32 i = 0; i < v.size(); i++) {
            wr16(c, list + 2 * i, v[i]);
            if (!keys.empty()) GlbChargeRec::cost.set(c, GlbChargeRec::at(v[i]), keys[i]);
        }
        call(c, 0, fn(row), list, (s32)v.size());
        std::vector<u16> out;
        for (u32 i = 0; i < v.size(); i++) out.push_back(rd16(c, list + 2 * i));
        return out;
    }
};

TEST_F(WinDataTest, MergedFiles) {
    u32 file = PARTS;
    // The offsets start at +12, one word per entry. merge_adr adds the file's address to the
    // entry, merge_ofs returns it as stored.
    put_words(file + 12, {0x40, 0x100, 0x300});
    EXPECT_EQ(call<u32>(c, 0, fn(L().merge_adr), file, 2), file + 0x300);
    EXPECT_EQ(call<u32>(c, 0, fn(L().merge_adr), file, 0), file + 0x40);
    EXPECT_EQ(call<s32>(c, 0, fn(L().merge_ofs), file, 1), 0x100);
}

TEST_F(WinDataTest, PilotNames) {
    u32 member = PARTS + 0x100, buf = PARTS + 0x200;
    wr8(c, member, 3);
    fake(MIKATA, [member](EeCtx* c) {
        // Units up to 5 get the member whose first byte names pilot 3; higher ones fail with -1.
        if (arg<u8>(c, 0) > 5) return ret(c, -1);
        wr32(c, arg(c, 1), member);
        ret(c, 0);
    });
    put_text(GlbPilotRec::at(3), "Rei");
    // The filler shows how far a write goes: 13 letters and the zero end at buf + 13, so buf + 14
    // must still be 0xAA.
    for (u32 i = 0; i < 16; i++) wr8(c, buf + i, 0xAA);
    call(c, 0, fn(L().chara_name), 1, buf);
    EXPECT_EQ(text(buf), "Rei");
    // Mended: a name of 14 bytes without its zero is cut to 13.
    put_text(GlbPilotRec::at(3), "ABCDEFGHIJKLMNOPQ");
    call(c, 0, fn(L().chara_name), 1, buf);
    EXPECT_EQ(text(buf), "ABCDEFGHIJKLM");
    EXPECT_EQ(rd8(c, buf + 14), 0xAA);
    // Mended: an enemy unit gives an empty name.
    call(c, 0, fn(L().chara_name), 7, buf);
    // The buffer still held the cut name, so an empty text means the routine wrote a terminator.
    EXPECT_EQ(text(buf), "");
}

TEST_F(WinDataTest, SlotCounts) {
    put(GlbBattleSlot.addr, {0x02, 0xFF, 0x04, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(call<s32>(c, 0, fn(L().zenei_num)), 2);
    EXPECT_EQ(call<s32>(c, 0, fn(L().koei_num)), 0);
    // 0 is a taken slot; 0xFF alone marks a free one. The first three bytes count for zenei_num,
    // the last three for koei_num.
    put(GlbBattleSlot.addr, {0xFF, 0xFF, 0xFF, 0, 0xFF, 1});
    EXPECT_EQ(call<s32>(c, 0, fn(L().zenei_num)), 0);
    EXPECT_EQ(call<s32>(c, 0, fn(L().koei_num)), 2);
    for (u32 e = 0; e < 5; e++) GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(e), e == 0 || e == 3 ? 12 : 0xFFFF);
    EXPECT_EQ(call<s32>(c, 0, fn(L().teki_num)), 2);
}

TEST_F(WinDataTest, DelTexture) {
    u32 table = at(OFFS.tex_table);
    for (u32 i = 0; i < 79; i++) wr32(c, table + 4 * i, 0xFFFFFFFF);
    wr32(c, table, 12);
    // Entry 5. The free entries around it must be skipped, so just 12 and 40 are deleted.
    wr32(c, table + 20, 40);
    call(c, 0, fn(L().del_texture));
    EXPECT_EQ(deleted_textures, (std::vector<s32>{12, 40}));
    for (u32 i = 0; i < 79; i++) EXPECT_EQ(rd32(c, table + 4 * i), 0xFFFFFFFFu);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(rd8(c, at(OFFS.tex_beside) + i), 0xFF);
    EXPECT_EQ(rd32(c, at(OFFS.tex_table, 1) + 20), 105u) << "the other image keeps its table";
}

TEST_F(WinDataTest, SortedLists) {
    EXPECT_EQ(sort(L().technic_sort, {7, 3, 3, 10, 1}), (std::vector<u16>{1, 3, 3, 7, 10}));
    EXPECT_EQ(sort(L().technic_sort, {9}), (std::vector<u16>{9}));
    EXPECT_EQ(sort(L().technic_sort, {0xFFFF, 2, 0x8000}), (std::vector<u16>{2, 0x8000, 0xFFFF})) << "unsigned";
    EXPECT_EQ(sort(L().bst_sort, {5, 7, 2, 9}, {1, 0, 1, 0}), (std::vector<u16>{7, 9, 2, 5}));
    // Equal costs follow neither input nor number order, so a stable sort would fail here by
    // returning 1, 2, 3.
    EXPECT_EQ(sort(L().bst_sort, {1, 2, 3}, {4, 4, 4}), (std::vector<u16>{2, 1, 3}));
    EXPECT_EQ(sort(L().bst_sort, {3, 2, 1}, {4, 4, 4}), (std::vector<u16>{1, 2, 3}));
    EXPECT_EQ(sort(L().bst_sort, {1, 2, 3, 4}, {4, 4, 4, 4}), (std::vector<u16>{3, 2, 1, 4}));
}

}  // namespace
