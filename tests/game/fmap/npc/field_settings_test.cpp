// The field's sleep bit, the event-area slots, the world map's movement and
// time limits and the list of the area's characters.
#include <gtest/gtest.h>

#include <vector>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/map_data_builder.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
using W = FMAP_TaskWork;
using AD = FMAP_AreaDir;
using E = FMAP_IriguchiRec;

constexpr u32 AREA = 0x1A00000, LIST_A = 0x1A10000, LIST_B = 0x1A11000;

// The id kinds the routines ask about.
s32 id_kind(s16 id) {
    // The order matters: 740 and 741 lie inside 314 to 743, and that range lies inside 1 to 749,
    // so the narrower test must come first. 740 gives 10, 314 gives 4, 744 gives 0 and 1261 gives
    // -1.
    if (id == 740 || id == 741) return 10;
    if (id >= 314 && id <= 743) return 4;
    if (id >= 1 && id <= 749) return 0;
    if (id >= 750 && id <= 1105) return 1;
    if (id >= 1250 && id <= 1260) return 13;
    return -1;
}

// Creates the task work and answers FMAP_ChkID from id_kind, so which ids count as characters in
// these tests is settled there.
class FieldSettingTest : public NpcFixture {
protected:
    u32 w = 0;
    void SetUp() override {
        NpcFixture::SetUp();
        w = make_task();
        fake(fn(N.FMAP_ChkID), [](EeCtx* c) { ret(c, id_kind(arg<s16>(c, 0))); });
    }
};

// Sleep is bit 0x02. 0xFD becomes 0xFF and back, and 0x05 passes through the off routine
// unchanged, because its bit is already clear.
TEST_F(FieldSettingTest, SleepSetsAndClearsOnlyItsBit) {
    const u32 flags = at(N.FMAP_TaskSleepFlags);
    const struct {
        u8 before;
        const Off& row;
        u8 after;
    } cases[] = {{0x00, N.FMAP_TaskSleepOn, 0x02},  {0xFD, N.FMAP_TaskSleepOn, 0xFF}, {0x02, N.FMAP_TaskSleepOn, 0x02},
                 {0xFF, N.FMAP_TaskSleepOff, 0xFD}, {0x02, N.FMAP_TaskSleepOff, 0x00}, {0x05, N.FMAP_TaskSleepOff, 0x05}};
    for (const auto& k : cases) {
        wr8(c, flags, k.before);
        // The byte after the flags shows up a write wider than one byte.
        wr8(c, flags + 1, 0x5A);
        run(k.row);
        EXPECT_EQ(rd8(c, flags), k.after) << k.row.name << " " << (int)k.before;
        EXPECT_EQ(rd8(c, flags + 1), 0x5A);
    }
}

// The pending number 4743 goes into the door, gimmick and area-event slots, and the target into
// contactsReported. A target of kind 13 (1250 to 1260) takes the area-event slot instead, and
// contactsReported then keeps its old 0x777.
TEST_F(FieldSettingTest, ThePendingEventFillsTheSlotsAndItsTargetTheTargetSlotOrSlotThree) {
    const struct {
        s16 target;
        s16 slot3, target_slot;
    } cases[] = {{5, 4743, 5}, {1100, 4743, 1100}, {1250, 1250, 0x777}, {1260, 1260, 0x777}, {1261, 4743, 1261}};
    for (const auto& k : cases) {
        W::iventNo.set(c, w, 0, 4743);
        W::contactNpc.set(c, w, 0, k.target);
        W::contactsReported.set(c, w, 0, 0x777);
        // Must differ from -4.0, the value to which the routine resets the heading.
        W::gimmickHeading.set(c, w, 1.5f);
        run(N.FMAP_DisebleKorijyon);
        EXPECT_EQ(W::doorUnder.get(c, w), 4743);
        EXPECT_EQ(W::gimmickUnder.get(c, w), 4743);
        EXPECT_EQ(W::gimmickHeading.get(c, w), -4.0f);
        EXPECT_EQ(W::areaEventUnder.get(c, w), k.slot3) << k.target;
        EXPECT_EQ(W::contactsReported.get(c, w, 0), k.target_slot) << k.target;
    }
}

// An area of 3 x 3 grid cells, so that its entrances begin at +188.
class MoveLimitTest : public FieldSettingTest {
protected:
    static constexpr u32 ENTRANCES = AREA + 188;
    void SetUp() override {
        FieldSettingTest::SetUp();
        for (u32 k = 0; k < 0x200; k += 4) wr32(c, AREA + k, 0);
        AD::cellsX.set(c, AREA, 3);
        AD::cellsZ.set(c, AREA, 3);
        W::areaHandle.set(c, w, 7);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 7 ? AREA : 0xFFFFFFFFu); });
        // Entrance 7 twice, the first giving no position; then 9 and 7.
        entrance(0, 7, 0x0002, 1.0f, 2.0f);
        entrance(1, 7, 0, 30.0f, 40.0f);
        entrance(2, 9, 0x0001, 10.0f, 20.0f);
        AD::iriguchiCount.set(c, AREA, 3);
        // No entrance lies at -5 or -6, so a centre that was written can be told from one left
        // alone.
        W::moveLimitX.set(c, w, -5.0f);
        W::moveLimitZ.set(c, w, -6.0f);
    }
    void entrance(u32 i, s16 id, u16 flags, float x, float z) {
        u32 e = ENTRANCES + E::SIZE * i;
        E::no.set(c, e, id);
        E::flags.set(c, e, flags);
        E::x.set(c, e, x);
        // The height is 99 throughout, so a routine that took y for z would give a wrong centre.
        E::y.set(c, e, 99.0f);
        E::z.set(c, e, z);
    }
    void limit(s16 id, float radius) {
        // run() is given the integer arguments; the radius travels in f12, the register of the
        // first float argument, and must be set before the run.
        c->f[12] = radius;
        run(N.FMAP_worldMoveLimit, {(u32)(s32)id});
    }
};

// The search stops at the first entry with the id. For 7 that is the one with flag 2, so the later
// entry at (30, 40) is not used, while the new distance of 25 is stored and the limit is on.
TEST_F(MoveLimitTest, TheFirstEntranceWithTheIdArmsTheLimit) {
    limit(9, 50.0f);
    EXPECT_EQ(W::moveLimitOn.get(c, w), 1);
    EXPECT_EQ(W::moveLimitNo.get(c, w), 9);
    EXPECT_EQ(W::moveLimitDist.get(c, w), 50.0f);
    EXPECT_EQ(W::moveLimitX.get(c, w), 10.0f);
    EXPECT_EQ(W::moveLimitZ.get(c, w), 20.0f);
    // Entrance 7's first entry gives no position: the centre stays as it was.
    limit(7, 25.0f);
    EXPECT_EQ(W::moveLimitOn.get(c, w), 1);
    EXPECT_EQ(W::moveLimitX.get(c, w), 10.0f);
    EXPECT_EQ(W::moveLimitZ.get(c, w), 20.0f);
    EXPECT_EQ(W::moveLimitDist.get(c, w), 25.0f);

    W::moveLimitOn.set(c, w, 1);
    run(N.FMAP_worldMoveLimitCancel);
    EXPECT_EQ(W::moveLimitOn.get(c, w), 0);
    EXPECT_EQ(W::moveLimitNo.get(c, w), -1);
}

// An id that isn't found turns the limit off, but its number and distance are stored and the old
// centre stays. The count decides what is listed: 9 is the third entry, so a count of 2 hides it,
// and 0 or -1 hides them all.
TEST_F(MoveLimitTest, AnEntranceTheAreaDoesNotListLeavesTheLimitOff) {
    const struct {
        s16 id;
        s8 count;
    } cases[] = {{8, 3}, {-1, 3}, {9, 2}, {7, 0}, {7, -1}};
    for (const auto& k : cases) {
        AD::iriguchiCount.set(c, AREA, k.count);
        // Starts with the limit on, so the 0 below must have been written by the routine.
        W::moveLimitOn.set(c, w, 1);
        limit(k.id, 12.5f);
        EXPECT_EQ(W::moveLimitOn.get(c, w), 0) << k.id << " of " << (int)k.count;
        EXPECT_EQ(W::moveLimitNo.get(c, w), k.id);
        EXPECT_EQ(W::moveLimitDist.get(c, w), 12.5f);
        EXPECT_EQ(W::moveLimitX.get(c, w), -5.0f);
        EXPECT_EQ(W::moveLimitZ.get(c, w), -6.0f);
    }
}

TEST_F(FieldSettingTest, AnEntranceCutByTheAreaChunksEndIsNotRead) {
    // Lays out map data in place of the faked FMAP_maddress, which gives the area a chunk with an
    // end to check against.
    MapDataBuilder m(c, BASE, global(R.FMAP_mapDataArea_hi), w);
    m.open();
    // Two entrances after a 3 x 3 grid; the chunk ends inside the second.
    u32 a = m.area(188 + 32 + 16);
    AD::cellsX.set(c, a, 3);
    AD::cellsZ.set(c, a, 3);
    AD::iriguchiCount.set(c, a, 2);
    E::no.set(c, a + 188, 7);
    // This id sits at 220, inside the chunk, which ends at 236, but the whole entry would need
    // 252. Entrance 9 must count as absent although its first bytes could be read.
    E::no.set(c, a + 188 + 32, 9);
    for (s16 id : {9, 7}) {
        c->f[12] = 5.0f;
        run(N.FMAP_worldMoveLimit, {(u32)id});
        EXPECT_EQ(W::moveLimitOn.get(c, w), id == 7 ? 1 : 0) << id;
    }
}

// The limit is seconds x 60 / vsync, cut toward zero: 1 s at 7 gives 8 and -1 s gives -8. It is
// kept in 16 bits, so 546 s gives 32760 but 547 s gives 32820, stored as -32716. 1000 s at 2 gives
// 30000, so it is the result that is narrowed and not the 60000 on the way.
TEST_F(FieldSettingTest, TheTimeLimitCountsGameFramesInSixteenBits) {
    s32 vsync = 1;
    fake(addr_of::SYS_GetVsyncVal, [&](EeCtx* c) { ret(c, vsync); });
    const struct {
        s16 seconds;
        s32 vsync;
        s16 frames;
    } cases[] = {{10, 1, 600}, {10, 2, 300}, {7, 3, 140}, {1, 7, 8}, {0, 1, 0}, {-1, 7, -8},
                 {546, 1, 32760}, {547, 1, (s16)32820}, {1000, 2, 30000}, {1200, 1, (s16)72000}};
    for (const auto& k : cases) {
        vsync = k.vsync;
        run(N.FMAP_worldTimeLimit, {(u32)(s32)k.seconds});
        EXPECT_EQ(W::timeLimit.get(c, w), k.frames) << k.seconds << " s at " << k.vsync;
    }
    // Cancelling stores -1, which differs from the 0 that a limit of 0 seconds gives.
    run(N.FMAP_worldTimeLimitCancel);
    EXPECT_EQ(W::timeLimit.get(c, w), -1);
}

// The NPC chain of an area in the map data: chunks of records.
class CharaListTest : public FieldSettingTest {
protected:
    // Created in SetUp, because its constructor needs the work address, which the base SetUp sets
    // first.
    std::unique_ptr<MapDataBuilder> m;
    u32 area = 0;
    s32 last = 0;  // the handle of the chain's last chunk

    void SetUp() override {
        FieldSettingTest::SetUp();
        m = std::make_unique<MapDataBuilder>(c, BASE, global(R.FMAP_mapDataArea_hi), w);
        m->open();
        area = m->area(256);
    }
    struct Rec {
        u16 type;
        s16 id;
    };
    // A chunk of `recs` (`count` in its header, by default their number;
    // `bytes` long, by default as long as they need), appended to the chain.
    s32 node(std::vector<Rec> recs, s32 count = -1, u32 bytes = 0) {
        // Default size: 52 bytes of header, 8 for a type-3 record and 172 for another. The records
        // {0, 3}, {3, 0}, {0, 4} need 52 + 172 + 8 + 172 = 404.
        if (!bytes) {
            bytes = 52;
            for (const Rec& r : recs) bytes += r.type == 3 ? 8 : 172;
        }
        s32 h = m->chunk((s32)bytes);
        u32 p = (u32)m->address(h), r = p + 52;
        st<s16>(c, p + 48, (s16)(count < 0 ? (s32)recs.size() : count));
        for (const Rec& k : recs) {
            st<u16>(c, r, k.type);
            if (k.type != 3) st<s16>(c, r + 6, k.id);
            r += k.type == 3 ? 8 : 172;
        }
        // Chunks are linked by handle, not by address: the first goes into the area's list field,
        // a later one into +8 of the chunk before it.
        if (last) wr32(c, (u32)m->address(last) + 8, (u32)h);
        else AD::npcList.set(c, area, (u32)h);
        last = h;
        return h;
    }
    // Keeps the -1, so a compare also proves that the end mark is in place, and gives up after 64
    // entries if there is none.
    std::vector<s16> list(u32 at) {
        std::vector<s16> v;
        for (u32 i = 0; i < 64; i++, at += 2) {
            s16 id = ld<s16>(c, at);
            v.push_back(id);
            if (id == -1) break;
        }
        return v;
    }
    // 0x5555 is no end mark, so a -1 found later was written by the routine. 128 bytes are the 64
    // entries that list() reads.
    void clear_lists() {
        for (u32 k = 0; k < 128; k += 4) wr32(c, LIST_A + k, 0x55555555u), wr32(c, LIST_B + k, 0x55555555u);
    }
};

TEST_F(CharaListTest, ListsTheCharactersOfEveryChunkInChainOrder) {
    // Type 3 records are short; other kinds are skipped; a type-5 record
    // ends its chunk but not the walk.
    node({{0, 5}, {3, 0}, {1, 200}, {0, 740}, {2, 1100}, {2, 5}, {0, 59}});
    // Id 60 reaches the second list only, while 59 in the chunk before reaches both. Id 7 comes
    // after the type-5 record and is not listed.
    node({{0, 60}, {5, 0}, {0, 7}});
    // The kind from FMAP_ChkID decides: 744 and 313 are kind 0 and listed, 314 is kind 4 and left
    // out, as are 740 and 1100 in the first chunk.
    node({{1, 744}, {0, 313}, {0, 314}});
    clear_lists();
    run(N.FMAP_getCharaIdList, {LIST_A, LIST_B});
    EXPECT_EQ(list(LIST_A), (std::vector<s16>{5, 5, 59, -1}));
    EXPECT_EQ(list(LIST_B), (std::vector<s16>{5, 200, 5, 59, 60, 744, 313, -1}));

    // One list alone, or none.
    clear_lists();
    run(N.FMAP_getCharaIdList, {0, LIST_B});
    EXPECT_EQ(list(LIST_B), (std::vector<s16>{5, 200, 5, 59, 60, 744, 313, -1}));
    EXPECT_EQ(rd32(c, LIST_A), 0x55555555u);
    calls.clear();
    // A list address of 0 means that list isn't wanted; the word at 0 shows that nothing was
    // written through it.
    u32 low = rd32(c, 0);
    run(N.FMAP_getCharaIdList, {0, 0});
    // 10 is 6 + 1 + 3: type-3 records and whatever follows the type-5 record are not asked about.
    EXPECT_EQ(calls_to(fn(N.FMAP_ChkID)).size(), 10u) << "the chain is walked all the same";
    EXPECT_EQ(rd32(c, 0), low);
}

// Without a node() call no chunk is linked to the area, and both lists must still be closed with
// -1.
TEST_F(CharaListTest, AnEmptyChainGivesTheEndMarksAlone) {
    clear_lists();
    run(N.FMAP_getCharaIdList, {LIST_A, LIST_B});
    EXPECT_EQ(list(LIST_A), (std::vector<s16>{-1}));
    EXPECT_EQ(list(LIST_B), (std::vector<s16>{-1}));
}

TEST_F(CharaListTest, ACountPastItsChunkReadsOnlyTheChunksWholeRecords) {
    // The header claims 1000 records where three fit, so the walk has to stop at the chunk's end
    // and go on to the next chunk.
    node({{0, 3}, {3, 0}, {0, 4}}, 1000);
    // The second record's head lies inside the chunk, its end does not.
    node({{0, 8}, {0, 10}}, 2, 52 + 172 + 100);
    // The chunk before is 324 bytes long; its second record starts at 224 and would end at 396, so
    // id 10 is dropped, and the walk still comes on to this chunk.
    node({{0, 9}});
    clear_lists();
    run(N.FMAP_getCharaIdList, {LIST_A, LIST_B});
    EXPECT_EQ(list(LIST_B), (std::vector<s16>{3, 4, 8, 9, -1}));
    EXPECT_EQ(calls_to(fn(N.FMAP_ChkID)).size(), 4u);
}
}  // namespace
