// The map data heap (allocation, freeing, handles, references), its lists
// and the searches of the area's model list.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "game/fmap/field/field_records.h"
#include "runtime/ee/kernel.h"
#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/field/map_data_builder.h"

namespace {

using M = FMAP_ModelRec;
using Block = MapDataBuilder::Block;

class MapDataTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        make_task();
        m = std::make_unique<MapDataBuilder>(c, BASE, (u32)MAP_DATA, work());
        m->open();
    }
    std::unique_ptr<MapDataBuilder> m;
    u32 handle_word(u32 n) { return rd32(c, MAP_DATA + 4 * n); }
    u32 payload(s32 off) { return m->block_base() + (u32)off + 12; }
};

TEST_F(MapDataTest, ReferencesResolveByTheirLowHalfAndHandlesOutsideTheTableToMinusOne) {
    EXPECT_EQ(m->alloc(20), 1);  // the first automatic handle is 1, never 0
    EXPECT_EQ(m->alloc(20), 2);
    EXPECT_EQ(m->alloc(20), 3);
    const u32 three = payload(64);
    EXPECT_EQ((u32)run(R.FMAP_maddress, {3}), three);
    struct Case {
        u32 ref, want;
    } cases[] = {
        {0, 0}, {0x100000, 0x100000}, {0x1D00010, 0x1D00010}, {3, three}, {0x10003, three},
        {4, 0xFFFFFFFF},        // a free handle
        {128, 0xFFFFFFFF},      // past the table
        {0x8003, 0xFFFFFFFF},   // a negative handle
        {0xFFFFF, 0xFFFFFFFF},  // handle -1
    };
    for (const Case& k : cases) EXPECT_EQ((u32)run(R.FMAP_maddressChk, {k.ref}), k.want) << std::hex << k.ref;
    EXPECT_EQ(run(R.FMAP_maddress, {0xFFFF}), -1);
    EXPECT_EQ(run(R.FMAP_maddress, {200}), -1);
    EXPECT_EQ(run(R.FMAP_chkNullAddress, {0}), 1);
    EXPECT_EQ(run(R.FMAP_chkNullAddress, {3}), 0);
}

// A look-up reads the area's address, the task record, its work, the
// handle count and the handle word again each time: a change to any of
// them between two look-ups shows in the second.
TEST_F(MapDataTest, EachLookUpReadsTheAreaTaskWorkAndHandlesAsTheyStandNow) {
    for (int i = 0; i < 3; i++) m->alloc(20);
    auto chk = [&] { return (u32)run(R.FMAP_maddressChk, {3}); };
    const u32 three = payload(64);
    EXPECT_EQ(chk(), three);
    wr32(c, MAP_DATA + 12, handle_word(2));  // the handle word
    EXPECT_EQ(chk(), payload((s32)handle_word(2)));
    wr32(c, MAP_DATA + 12, 64);
    wr16(c, work() + 20, 3);  // the count: handle 3 lies outside
    EXPECT_EQ(chk(), 0xFFFFFFFFu);
    wr16(c, work() + 20, 128);
    EXPECT_EQ(chk(), three);
    // Another work with 4 handles: the blocks start 16 bytes in.
    const u32 other_work = 0x1C90400, other_rec = 0x1C90800;
    for (u32 k = 0; k < 280; k += 4) wr32(c, other_work + k, rd32(c, work() + k));
    wr16(c, other_work + 20, 4);
    wr32(c, TASK_REC + 4, other_work);
    EXPECT_EQ(chk(), MAP_DATA + 16 + 64 + 12);
    wr32(c, TASK_REC + 4, work());
    EXPECT_EQ(chk(), three);
    // Another task record, whose work has 3 handles.
    wr32(c, other_rec + 4, other_work);
    wr16(c, other_work + 20, 3);
    wr32(c, global(R.FMAP_taskRecPtr_hi), other_rec);
    EXPECT_EQ(chk(), 0xFFFFFFFFu);
    wr32(c, global(R.FMAP_taskRecPtr_hi), TASK_REC);
    EXPECT_EQ(chk(), three);
    // The area's address 0x100 bytes on (its low half in the code word).
    const u32 lo = at(R.FMAP_mapDataArea_lo), word = rd32(c, lo);
    wr32(c, lo, (word & 0xFFFF0000u) | ((word + 0x100) & 0xFFFF));
    wr32(c, MAP_DATA + 0x100 + 12, 0x40);
    EXPECT_EQ(chk(), MAP_DATA + 0x100 + 4 * 128 + 0x40 + 12);
    wr32(c, lo, word);
    EXPECT_EQ(chk(), three);
}

// A request of 20 bytes needs a 32-byte block. In front lies a free block
// of the given extent, then a used 16-byte block, then the free rest.
TEST_F(MapDataTest, TwentyBytesTakeExactlyThirtyTwoOrSplitAFreeBlockOfAtLeastFortyEight) {
    struct Case {
        s32 extent, at, first_next;
    } cases[] = {{32, 0, 32}, {36, 36 + 16, 36}, {40, 40 + 16, 40}, {44, 44 + 16, 44}, {48, 0, 32}};
    for (const Case& k : cases) {
        m->open();
        s32 a = m->alloc(k.extent - 12);
        m->alloc(4);
        m->free((u32)a);
        s32 h = m->alloc(20);
        EXPECT_EQ(handle_word((u32)h), (u32)k.at) << k.extent;
        EXPECT_EQ(m->blocks()[0].next, k.first_next) << k.extent;
        EXPECT_EQ(m->check(), "") << k.extent;
    }
    // The split leaves a free block of 16 in front of the used one.
    std::vector<Block> b = m->blocks();
    EXPECT_EQ(b[1].off, 32);
    EXPECT_EQ(b[1].next, 48);
    EXPECT_EQ(b[1].owner, -1);
}

TEST_F(MapDataTest, FreeingMergesWithBothNeighboursAndFindsHandlesByAddress) {
    s32 a = m->alloc(100), b = m->alloc(100), d = m->alloc(100), e = m->alloc(100);
    EXPECT_EQ(m->free((u32)a), 1);
    EXPECT_EQ(m->free((u32)m->address(d)), 1);  // by payload address
    EXPECT_EQ(m->free((u32)b), 1);              // between two free blocks
    std::vector<Block> bl = m->blocks();
    ASSERT_GE(bl.size(), 3u);
    EXPECT_EQ(bl[0].owner, -1);
    EXPECT_EQ(bl[0].next, 3 * 112);
    EXPECT_EQ(bl[1].owner, e);
    EXPECT_EQ(m->check(), "");
    EXPECT_EQ(m->free((u32)b), 0);  // free already
    // An address inside a payload is no chunk: nothing changes.
    const u32 before = m->blocks()[1].owner;
    EXPECT_EQ(m->free((u32)m->address(e) + 4), 0);
    EXPECT_EQ((u32)m->blocks()[1].owner, before);
    EXPECT_EQ(m->free(0x7FFF), 0);
}

TEST_F(MapDataTest, AGivenHandleOverwritesItsEntry) {
    EXPECT_EQ(m->alloc(16, 5), 5);
    EXPECT_EQ(m->alloc(16, 5), 5);
    EXPECT_EQ(handle_word(5), 28u);
    EXPECT_EQ(run(R.FMAP_setChunkHandle, {0x40, 0xFFFF}), 1);
    EXPECT_EQ(handle_word(1), 0x40u);
}

using MapDataDeathTest = MapDataTest;
TEST_F(MapDataDeathTest, ARequestThatCannotBeMetStopsNamingIt) {
    EXPECT_DEATH(m->alloc(0x80000), "FMAP_allocChunk: no free block of the map data holds 524288 bytes \\(handle -1\\)");
    EXPECT_DEATH(m->alloc(-4, 3), "FMAP_allocChunk: a size of -4 bytes for handle 3 is negative");
    EXPECT_DEATH(m->alloc(16, 128), "handle 128 lies outside the map data's 128 handles \\(a request of 16 bytes\\)");
    EXPECT_DEATH(run(R.FMAP_setChunkHandle, {0, 300}), "FMAP_setChunkHandle: handle 300 lies outside");
    m->open(4);
    m->alloc(8), m->alloc(8), m->alloc(8);
    EXPECT_DEATH(m->alloc(8), "every handle of the map data from 1 to 3 is in use \\(a request of 8 bytes\\)");
    EXPECT_DEATH(run(R.FMAP_setChunkHandle, {0, 0xFFFF}), "every handle of the map data from 1 to 3 is in use");
    // A block chain that leaves the area stops the walk.
    wr32(c, m->block_base() + m->blocks()[2].off + 4, 0x90000);
    EXPECT_DEATH(m->alloc(0x1000, 2), "the map data's block chain is broken");
}

// Random requests against a host model of the same first-fit heap: after
// every step the block chain is the model's and every live payload keeps
// its bytes.
TEST_F(MapDataTest, RandomAllocFreeAndPackFollowAHostModel) {
    struct HostBlock {
        s32 off, ext, owner;
    };
    const s32 last = (s32)m->sentinel();
    std::vector<HostBlock> model{{0, last, -1}};
    std::vector<s32> owners(128, -1);  // payload size by handle, -1 free
    auto model_alloc = [&](s32 size) {
        s32 need = (size + 15) & ~3;
        for (size_t i = 0; i < model.size(); i++) {
            HostBlock& b = model[i];
            if (b.owner != -1 || !(need + 12 < b.ext || need == b.ext)) continue;
            s32 h = 1;
            while (owners[(size_t)h] != -1) h++;
            if (need != b.ext) model.insert(model.begin() + (long)i + 1, HostBlock{b.off + need, b.ext - need, -1});
            model[i].ext = need, model[i].owner = h;
            owners[(size_t)h] = size;
            return h;
        }
        return -1;
    };
    auto merge = [&](size_t i) {  // block i with a free block after it
        if (i + 1 < model.size() && model[i].owner == -1 && model[i + 1].owner == -1) {
            model[i].ext += model[i + 1].ext;
            model.erase(model.begin() + (long)i + 1);
        }
    };
    auto model_free = [&](s32 h) {
        for (size_t i = 0; i < model.size(); i++)
            if (model[i].owner == h) {
                model[i].owner = -1;
                merge(i);
                if (i > 0) merge(i - 1);
                break;
            }
        owners[(size_t)h] = -1;
    };
    auto model_pack = [&] {
        for (size_t i = 0; i + 1 < model.size(); i++)
            if (model[i].owner == -1) {
                // The used block after the free one moves down into it.
                const HostBlock f = model[i], u = model[i + 1];
                model[i] = {f.off, u.ext, u.owner};
                model[i + 1] = {f.off + u.ext, f.ext, -1};
                merge(i + 1);
                return;
            }
    };
    auto tag = [&](s32 h) { return 0xA5000000u | ((u32)h << 12) | (u32)owners[(size_t)h]; };
    std::mt19937 rng(54);
    for (int step = 0; step < 600; step++) {
        u32 roll = rng() % 10;
        std::vector<s32> live;
        for (s32 h = 1; h < 128; h++)
            if (owners[(size_t)h] != -1) live.push_back(h);
        if (roll < 5 && live.size() < 120) {
            s32 size = (s32)(rng() % 3000);
            s32 want = model_alloc(size);
            if (want == -1) continue;
            ASSERT_EQ(m->alloc(size), want) << "step " << step;
            u32 p = (u32)m->address(want);
            for (s32 k = 0; k + 4 <= size; k += 4) wr32(c, p + (u32)k, tag(want));
        } else if (roll < 8 && !live.empty()) {
            s32 h = live[rng() % live.size()];
            ASSERT_EQ(m->free(rng() % 2 ? (u32)h : (u32)m->address(h)), 1) << "step " << step;
            model_free(h);
        } else {
            m->pack();
            model_pack();
        }
        std::vector<Block> got = m->blocks();
        ASSERT_EQ(got.size(), model.size() + 1) << "step " << step;
        for (size_t i = 0; i < model.size(); i++) {
            ASSERT_EQ(got[i].off, model[i].off) << "step " << step << " block " << i;
            ASSERT_EQ(got[i].owner, model[i].owner) << "step " << step << " block " << i;
        }
        ASSERT_EQ(m->check(), "") << "step " << step;
        for (s32 h : live)
            if (owners[(size_t)h] >= 4) ASSERT_EQ(rd32(c, (u32)m->address(h)), tag(h)) << "step " << step;
    }
}

class MapDataListTest : public MapDataTest {
protected:
    u32 head = 0x1C8F000;  // a list head word outside the area
    u32 next_of(u32 ref) { return (u32)run(R.FMAP_maddressNext, {ref}); }
    u32 prev_of(u32 ref) { return rd32(c, (u32)run(R.FMAP_maddressChk, {ref}) + 4); }
};

TEST_F(MapDataListTest, LinkAndUnlinkKeepBothDirections) {
    s32 a = m->chunk(32), b = m->chunk(32);
    const u32 outside = 0x1C8E000;  // a record outside the area joins by address
    for (u32 ref : {(u32)a, (u32)b, outside}) run(R.FMAP_linkChunk, {head, ref});
    EXPECT_EQ(rd32(c, head), outside);
    EXPECT_EQ(next_of(outside), (u32)b);
    EXPECT_EQ(next_of((u32)b), (u32)a);
    EXPECT_EQ(prev_of((u32)a), (u32)b);
    EXPECT_EQ(prev_of((u32)b), outside);
    EXPECT_EQ(prev_of(outside), 0u);
    run(R.FMAP_unlinkChunk, {head, (u32)b});  // the middle
    EXPECT_EQ(next_of(outside), (u32)a);
    EXPECT_EQ(prev_of((u32)a), outside);
    run(R.FMAP_unlinkChunk, {head, outside});  // the head
    EXPECT_EQ(rd32(c, head), (u32)a);
    EXPECT_EQ(prev_of((u32)a), 0u);
    run(R.FMAP_unlinkChunk, {head, (u32)a});  // the only one
    EXPECT_EQ(rd32(c, head), 0u);
    // A free handle names no element: linking it and stepping past it
    // change nothing and end the list.
    run(R.FMAP_linkChunk, {head, 9u});
    EXPECT_EQ(rd32(c, head), 0u);
    EXPECT_EQ(next_of(9), 0u);
}

class ModelListTest : public MapDataTest {
protected:
    void SetUp() override {
        MapDataTest::SetUp();
        m->area();
        // Built head first: the list runs r3, r2, r1.
        r1 = m->model({.recordId = 0x8000 | 7, .owner = 2, .animId = 0x8000 | 40, .animHandle = 23,
                       .texId = -1, .texHandle = 7, .modelId = 5, .model = 31});
        r2 = m->model({.recordId = 7, .owner = 1, .animId = 0x7FFF, .animHandle = 9, .texId = 66,
                       .texHandle = 67, .modelId = 5, .model = 30});
        r3 = m->model({.recordId = 8, .owner = 2, .animId = 41, .animHandle = 24, .modelId = 6, .model = 32});
    }
    u32 addr(s32 h) { return (u32)m->address(h); }
    u32 first() { return rd32(c, addr(1) + 128); }
    s32 r1 = 0, r2 = 0, r3 = 0;
};

TEST_F(ModelListTest, SearchesMatchEveryGivenKey) {
    struct Case {
        s32 k1, k2, k3;
        s32 want;  // handle, 0 none
    } cases[] = {{-1, 5, -1, 0}, {-1, 5, 2, 0}, {7, -1, -1, 0}, {-1, -1, -1, 0}, {-1, 7, -1, 0}, {8, 5, -1, 0}};
    cases[0].want = r2, cases[1].want = r1, cases[2].want = r2, cases[3].want = r3;
    for (const Case& k : cases)
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {first(), (u32)k.k1, (u32)k.k2, (u32)k.k3}), k.want ? addr(k.want) : 0u)
            << k.k1 << " " << k.k2 << " " << k.k3;
    EXPECT_EQ((u32)run(R.FMAP_ListSerch, {first(), 7}), (u32)r2);  // the reference, bit 15 ignored
    EXPECT_EQ(run(R.FMAP_ListSerch, {first(), 9}), 0);
}

// A list linked by address, evenly spaced but for one jump: the search
// follows the links, never the spacing (the record right after the jump's
// start holds the key too but is not on the list).
TEST_F(MapDataTest, AModelSearchFollowsTheLinksWhereTheSpacingBreaks) {
    const u32 base = 0x1D40000;
    const u32 on_list[] = {base, base + 0x100, base + 0x200, base + 0x1000, base + 0x1100};
    for (u32 a = base; a < base + 0x1200; a += 4) wr32(c, a, 0);
    for (size_t i = 0; i < std::size(on_list); i++) {
        M::modelId.set(c, on_list[i], (s16)(10 + i));
        M::next.set(c, on_list[i], i + 1 < std::size(on_list) ? on_list[i + 1] : 0);
    }
    M::modelId.set(c, base + 0x300, 14);  // off the list, where the spacing points
    M::owner.set(c, base + 0x1100, 3);
    struct Case {
        s32 id, owner;
        u32 want;
    } cases[] = {{10, -1, base}, {12, -1, base + 0x200}, {14, -1, base + 0x1100}, {14, 3, base + 0x1100},
                 {14, 2, 0},     {13, -1, base + 0x1000}, {15, -1, 0}};
    for (const Case& k : cases)
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {base, (u32)-1, (u32)k.id, (u32)k.owner}), k.want) << k.id;
}

// A long list linked by address, evenly spaced in two stretches: every
// record is found where it lies, the record the spacing points at after
// the jump is not on the list, and of two records with the same model id
// the owner key picks the later one (the earlier, which matches the id
// alone, is passed by).
TEST_F(MapDataTest, ALongModelSearchFindsEveryRecordAndKeepsToTheLinks) {
    const u32 base = 0x1D40000, step = 0x100, far = base + 0x4000;
    std::vector<u32> on_list;
    for (u32 i = 0; i < 13; i++) on_list.push_back(base + i * step);
    for (u32 i = 0; i < 11; i++) on_list.push_back(far + i * step);
    for (u32 a = base; a < far + 14 * step; a += 4) wr32(c, a, 0);
    for (size_t i = 0; i < on_list.size(); i++) {
        M::modelId.set(c, on_list[i], (s16)(40 + i));
        M::owner.set(c, on_list[i], 1);
        M::next.set(c, on_list[i], i + 1 < on_list.size() ? on_list[i + 1] : 0);
    }
    M::modelId.set(c, base + 13 * step, 99);  // off the list, where the spacing points
    M::modelId.set(c, on_list[6], 90), M::modelId.set(c, on_list[19], 90), M::owner.set(c, on_list[19], 2);
    auto serch = [&](s32 id, s32 owner) { return (u32)run(R.FMAP_MdlSerch, {base, (u32)-1, (u32)id, (u32)owner}); };
    for (size_t i = 0; i < on_list.size(); i++) {
        if (i == 6 || i == 19) continue;
        EXPECT_EQ(serch((s32)(40 + i), -1), on_list[i]) << i;
    }
    EXPECT_EQ(serch(99, -1), 0u);
    EXPECT_EQ(serch(90, -1), on_list[6]);
    EXPECT_EQ(serch(90, 2), on_list[19]);
    EXPECT_EQ(serch(90, 3), 0u);
    EXPECT_EQ(serch(59, -1), 0u);  // the id record 19 had
}

// Long lists linked by address and evenly spaced, up and down, in RAM, in
// its mirror and against the top of RAM, each broken once: the first 26
// records lie one spacing apart, the rest elsewhere, and the record where
// the spacing points after the break holds the keys of the first record
// after it. Every search finds the first record along the links whose given
// keys all match: pairs of records share a model id, the owners repeat
// every four records, bit 15 of the flags is not part of the number. A key
// no field can hold finds nothing, though its low bits name a record.
TEST_F(MapDataTest, EvenlySpacedModelSearchesFindTheFirstRecordMatchingEveryKey) {
    constexpr u32 N = 40, BREAK = 25, STEP = 0x90;
    struct Layout {
        u32 first;  // the first record
        s32 step;
        u32 far;    // where the list goes on after the break
    } layouts[] = {
        {0x1D40000, (s32)STEP, 0x1D60000},
        {0x1D48000, -(s32)STEP, 0x1D60000},
        {0x21D40000, (s32)STEP, 0x21D60000},  // the RAM mirror
        {RT_RAM_SIZE - M::SIZE - 4 - BREAK * STEP, (s32)STEP, 0x1D60000},  // the run ends at the top of RAM
    };
    for (const Layout& l : layouts) {
        std::vector<u32> on_list;
        for (u32 i = 0; i <= BREAK; i++) on_list.push_back(l.first + (u32)l.step * i);
        for (u32 i = 0; i < N - BREAK - 1; i++) on_list.push_back(l.far + (u32)l.step * i);
        const u32 decoy = l.first + (u32)l.step * (BREAK + 1);
        auto clear = [&](u32 a) {
            for (u32 b = 0; b < M::SIZE; b += 4) wr32(c, a + b, 0);
        };
        auto keys = [&](u32 a, u32 i) {
            M::condFlags.set(c, a, (u16)(0x8000 * (i % 2) + 100 + i));
            M::owner.set(c, a, (s16)(i % 4));
            M::modelId.set(c, a, (s16)(200 + i / 2));
        };
        for (u32 i = 0; i < N; i++) {
            clear(on_list[i]);
            keys(on_list[i], i);
            M::next.set(c, on_list[i], i + 1 < N ? on_list[i + 1] : 0);
        }
        if (decoy < RT_RAM_SIZE - M::SIZE) clear(decoy), keys(decoy, BREAK + 1);
        auto serch = [&](s32 k1, s32 k2, s32 k3) {
            return (u32)run(R.FMAP_MdlSerch, {l.first, (u32)k1, (u32)k2, (u32)k3});
        };
        // The first record along the list whose given keys match, 0 for none.
        auto want = [&](s32 k1, s32 k2, s32 k3) {
            for (u32 i = 0; i < N; i++)
                if ((k1 == -1 || k1 == (s32)(100 + i)) && (k2 == -1 || k2 == (s32)(200 + i / 2)) &&
                    (k3 == -1 || k3 == (s32)(i % 4)))
                    return on_list[i];
            return 0u;
        };
        const std::string at = " in the list from " + std::to_string(l.first);
        for (u32 i = 0; i < N; i++) {
            const s32 no = (s32)(100 + i), id = (s32)(200 + i / 2), owner = (s32)(i % 4);
            const s32 cases[][3] = {{no, -1, -1},       {-1, id, -1},    {-1, id, owner},     {no, id, owner},
                                    {no, -1, owner},    {-1, -1, owner}, {no, id + 1, -1},    {no + 0x8000, -1, -1},
                                    {-1, id + 0x10000, -1}, {-1, id, owner + 0x10000}, {-1, id, owner ^ 1}};
            for (const auto& k : cases)
                EXPECT_EQ(serch(k[0], k[1], k[2]), want(k[0], k[1], k[2]))
                    << "record " << i << " keys " << k[0] << " " << k[1] << " " << k[2] << at;
        }
        EXPECT_EQ(serch(-1, -1, -1), l.first) << at;
        EXPECT_EQ(serch(-1, 999, -1), 0u) << at;
    }
}

// A search expects the records at the spacing the last search found; a
// list spaced otherwise is still walked by its links: where the first
// search's spacing points from the second list's first record lies a record
// holding the key, which is not on that list.
TEST_F(MapDataTest, AModelSearchAfterOneOnOtherSpacingKeepsToTheLinks) {
    const u32 a = 0x1D40000, b = 0x1D50000;
    for (u32 x = a; x < a + 0x600; x += 4) wr32(c, x, 0);
    for (u32 x = b; x < b + 0x600; x += 4) wr32(c, x, 0);
    for (u32 i = 0; i < 4; i++) {
        M::modelId.set(c, a + 0x100 * i, (s16)(10 + i));
        M::next.set(c, a + 0x100 * i, i + 1 < 4 ? a + 0x100 * (i + 1) : 0);
        M::modelId.set(c, b + 0x90 * i, (s16)(20 + i));
        M::next.set(c, b + 0x90 * i, i + 1 < 4 ? b + 0x90 * (i + 1) : 0);
    }
    M::modelId.set(c, b + 0x100, 77);  // off the second list, a spacing of the first on
    M::modelId.set(c, b + 0x200, 22);
    for (int pass = 0; pass < 2; pass++) {
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {a, (u32)-1, 13, (u32)-1}), a + 0x300);
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {b, (u32)-1, 77, (u32)-1}), 0u);
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {a, (u32)-1, 12, (u32)-1}), a + 0x200);
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {b, (u32)-1, 22, (u32)-1}), b + 0x120);
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {b, (u32)-1, 20, (u32)-1}), b);
    }
}

// A preemption point of the walk delivers pending interrupt work before
// the records after it are read: a vertical-blank handler that raises the
// next blank runs at every point, and on its fourth run (after the fourth
// record) gives the sixth record the id searched for, which the walk then
// finds. Without pending work the same list is searched to its end.
TEST_F(MapDataTest, AModelSearchReadsTheRecordsAfterAPreemptionPointAfterTheWorkItDelivers) {
    constexpr u32 N = 30, STEP = 0x90, FIRST = 0x1D40000, HANDLER = 0x1C10200;
    for (u32 i = 0; i < N; i++) {
        const u32 a = FIRST + STEP * i;
        for (u32 b = 0; b < M::SIZE; b += 4) wr32(c, a + b, 0);
        M::modelId.set(c, a, (s16)(10 + i));
        M::next.set(c, a, i + 1 < N ? a + STEP : 0);
    }
    static int runs;
    runs = 0;
    fake(HANDLER, [](EeCtx* h) {
        if (++runs == 4) M::modelId.set(h, FIRST + 5 * STEP, 77);
        if (runs < 20) kernel_raise_vblank();
        ret(h, 0);
    });
    kernel_reset();
    c->r[R_A0].d[0] = 2, c->r[R_A1].d[0] = HANDLER, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 0;
    guest_syscall(c, 0x100000, 16);  // AddIntcHandler(2, handler, 0)
    c->r[R_A0].d[0] = 2;
    guest_syscall(c, 0x100000, 20);  // EnableIntc(2)
    rt_ei(c);
    EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {FIRST, (u32)-1, 77, (u32)-1}), 0u);
    EXPECT_EQ(runs, 0);
    kernel_raise_vblank();
    EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {FIRST, (u32)-1, 77, (u32)-1}), FIRST + 5 * STEP);
    EXPECT_EQ(runs, 5);  // after records 0 to 4
    kernel_reset();
}

// A list spaced evenly down to the lowest guest address a link can name:
// the last link points on by the spacing to below it, where a link is a
// handle number, so the record lying there is not on the list (the handle
// names no chunk and ends the walk).
TEST_F(MapDataTest, AModelSearchDownTheSpacingStopsAtTheHandleNumbers) {
    const u32 low = 0x100000, step = 0x100;
    const u32 on_list[] = {low + 3 * step, low + 2 * step, low + step, low};
    for (u32 a = low - step; a < low + 4 * step; a += 4) wr32(c, a, 0);
    for (size_t i = 0; i < std::size(on_list); i++) {
        M::modelId.set(c, on_list[i], (s16)(20 + i));
        M::next.set(c, on_list[i], i + 1 < std::size(on_list) ? on_list[i + 1] : low - step);
    }
    M::modelId.set(c, low - step, 30);  // where the spacing points, as a handle
    struct Case {
        s32 id;
        u32 want;
    } cases[] = {{20, on_list[0]}, {22, on_list[2]}, {23, low}, {30, 0}};
    for (const Case& k : cases)
        EXPECT_EQ((u32)run(R.FMAP_MdlSerch, {on_list[0], (u32)-1, (u32)k.id, (u32)-1}), k.want) << k.id;
}

TEST_F(ModelListTest, HandleSearchesByIdAndMinusOneWalksNothing) {
    EXPECT_EQ(run(R.FMAP_AnHandleSerch, {40}), (s32)(s16)(0x8000 | 23));  // the record's flag goes with it
    EXPECT_EQ(run(R.FMAP_AnHandleSerch, {0x8000 | 41}), 24);
    EXPECT_EQ(run(R.FMAP_TxHandleSerch, {66}), 67);
    EXPECT_EQ(run(R.FMAP_MlHandleSerch, {5}), 30);
    EXPECT_EQ(run(R.FMAP_MlHandleSerch, {6}), 32);
    EXPECT_EQ(run(R.FMAP_MlHandleSerch, {99}), -1);
    // Records whose ids are -1 (and 0x7FFF) are not found by the id -1.
    EXPECT_EQ(run(R.FMAP_AnHandleSerch, {0xFFFF}), -1);
    EXPECT_EQ(run(R.FMAP_TxHandleSerch, {0xFFFF}), -1);
    // Without an area chunk the searches find nothing.
    wr32(c, work() + 104, 77);
    EXPECT_EQ(run(R.FMAP_MlHandleSerch, {5}), -1);
}

TEST_F(MapDataTest, BodyTypeOnlyForCharacters) {
    u32 tbl = global(R.FMAP_modelTaikeiTbl_hi);
    wr8(c, tbl + 4, 3);
    wr8(c, tbl + 748, 0xFE);
    fake(fn(npc().FMAP_ChkID), [](EeCtx* c) {
        s16 id = arg<s16>(c, 0);
        ret(c, id >= 1 && id <= 749 ? 0 : id >= 750 && id <= 1105 ? 1 : -1);
    });
    EXPECT_EQ(run(R.FMAP_getModelTaikei, {5}), 3);
    EXPECT_EQ(run(R.FMAP_getModelTaikei, {749}), 0xFE);
    EXPECT_EQ(run(R.FMAP_getModelTaikei, {800}), -1);
    EXPECT_EQ(run(R.FMAP_getModelTaikei, {0xFFFF}), -1);
}

}  // namespace
