// The map's records by id: id kinds, the NPC chain and placement-point
// searches, map areas and cockpit numbers.
#include <gtest/gtest.h>

#include "game/fmap/npc/npc_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
using Rec = FMAP_NpcRec;
constexpr u32 NODE_A = 0x1D10000, NODE_B = 0x1D12000, NODE_C = 0x1D14000;
}  // namespace

class MapIdsTest : public NpcFixture {
protected:
    s32 serch(u32 ref, s32 no, s32 scene, s32 model, s32 slot) {
        return run(N.FMAP_SerchChunkID, {ref, (u32)no, (u32)scene, (u32)model, (u32)slot});
    }
    void put_map_bases(std::initializer_list<s16> v) {
        u32 i = 0;
        for (s16 b : v) wr16(c, at(N.FMAP_MapNoBaseTbl) + 2 * i++, (u16)b);
    }
};

TEST_F(MapIdsTest, IdKindsByRangeInTheirTestOrder) {
    const std::pair<u32, s32> cases[] = {
        {740, 10},  {741, 10},  {742, 4},   {743, 4},    {314, 4},   {313, 0},    {1, 0},     {744, 0},
        {749, 0},   {750, 1},   {1105, 1},  {1106, -1},  {1107, 8},  {1179, 8},   {1180, -1}, {1200, 12},
        {1238, 12}, {1250, 13}, {1260, 13}, {1261, -1},  {1300, 5},  {1982, 5},   {2000, 3},  {2689, 3},
        {2699, -1}, {2700, 9},  {2777, 9},  {2800, 2},   {3345, 2},  {4753, 6},   {4792, 6},  {4793, 11},
        {4796, 11}, {4797, -1}, {5000, 7},  {11048, 7},  {11049, -1}, {0, -1},    {(u32)-5, -1},
        {0x10001, 0},    // only the low 16 bits count
        {0xFFFF0000 | 744, 0},
    };
    for (auto [id, kind] : cases) EXPECT_EQ(run(N.FMAP_ChkID, {id}), kind) << id;
}

TEST_F(MapIdsTest, ChainSearchMatchesEveryKeyThatIsNotMinusOne) {
    // Node A: a short record, then NPC 5 (hidden), scene 20, model 30, slot 7.
    auto a = put_npc_node(NODE_A, {3, 0}, NODE_B);
    Rec::condFlags.set(c, a[1], 0x8005);
    Rec::key.set(c, a[1], 20);
    Rec::id.set(c, a[1], 30);
    Rec::slotFirst.set(c, a[1], 7);
    // Node B: NPC 6, scene -3 (a negative field compared sign-extended), slot -1.
    auto b = put_npc_node(NODE_B, {2});
    Rec::condFlags.set(c, b[0], 6);
    Rec::key.set(c, b[0], -3);
    Rec::slotFirst.set(c, b[0], -1);
    const struct {
        s32 no, scene, model, slot;
        u32 found;
    } cases[] = {
        {-1, -1, -1, -1, a[1]}, {5, -1, -1, -1, a[1]},  {5, 20, 30, 7, a[1]}, {5, 20, 30, 8, 0},
        {5, 21, -1, -1, 0},     {-1, -1, 31, -1, 0},    {6, -1, -1, -1, b[0]}, {-1, -3, -1, -1, b[0]},
        {-1, 0xFFFD, -1, -1, 0},  // the key is compared whole: 0xFFFD is not -3
        {0x8005, -1, -1, -1, 0},  // an NPC-number key outside 0..0x7FFF never matches
        {-1, -1, 0, -1, b[0]},    {-1, -1, -1, 0xFF, 0},
    };
    for (auto& k : cases) EXPECT_EQ((u32)serch(NODE_A, k.no, k.scene, k.model, k.slot), k.found) << k.no << " " << k.scene << " " << k.model << " " << k.slot;
    EXPECT_EQ(serch(0, -1, -1, -1, -1), 0);
}

TEST_F(MapIdsTest, AnUnknownRecordKindEndsItsNodeButNotTheChain) {
    // Node A opens with a kind-7 record: the matching NPC behind it is not
    // reached. Node B has no records, node C a negative count; node D
    // (through a chunk number) holds the match.
    auto a = put_npc_node(NODE_A, {7, 0}, NODE_B);
    Rec::key.set(c, a[1], 9);
    put_npc_node(NODE_B, {}, NODE_C);
    auto cc = put_npc_node(NODE_C, {0}, 12);
    FMAP_NpcChunk::count.set(c, NODE_C, -1);
    Rec::key.set(c, cc[0], 9);
    const u32 NODE_D = 0x1D16000;
    auto d = put_npc_node(NODE_D, {1, 0});
    Rec::key.set(c, d[1], 9);
    // Chunk 12 is node D; other references are addresses.
    fake(fn(R.FMAP_maddressChk), [NODE_D](EeCtx* c) { ret(c, arg(c, 0) == 12 ? NODE_D : arg(c, 0)); });
    EXPECT_EQ((u32)serch(NODE_A, -1, 9, -1, -1), d[1]);
    EXPECT_EQ((u32)serch(NODE_A, -1, -1, -1, -1), d[0]);
}

TEST_F(MapIdsTest, ANodeWhoseRecordsReachPastTheEndOfRamIsReadRecordByRecord) {
    // Node A claims 0x7FFF records, more than RAM holds after it: its
    // records are read one by one, and the walk still ends at the kind-7
    // record before reaching that many.
    auto a = put_npc_node(NODE_A, {3, 0, 1, 7, 0}, NODE_B);
    FMAP_NpcChunk::count.set(c, NODE_A, 0x7FFF);
    Rec::key.set(c, a[1], 9);
    Rec::condFlags.set(c, a[2], 0x8006);
    Rec::id.set(c, a[2], 30);
    Rec::key.set(c, a[4], 11);  // behind the kind-7 record: not reached
    auto b = put_npc_node(NODE_B, {0});
    Rec::key.set(c, b[0], 11);
    const struct {
        s32 no, scene, model;
        u32 found;
    } cases[] = {{-1, 9, -1, a[1]}, {6, -1, 30, a[2]}, {-1, 11, -1, b[0]}, {-1, -1, 31, 0}};
    for (auto& k : cases) EXPECT_EQ((u32)serch(NODE_A, k.no, k.scene, k.model, -1), k.found) << k.scene;
}

TEST_F(MapIdsTest, PlacementPointsLieAfterTheRecordsAt172BytesEach) {
    // Two NPC records and three points: the points start at node + 52 + 344.
    // A short record still counts 172 bytes in the points' address.
    put_npc_node(NODE_A, {0, 0}, NODE_B, 3);
    const u32 p = NODE_A + 52 + 344;
    for (u32 j = 0; j < 3; j++) {
        FMAP_PlacePoint::key.set(c, p + 28 * j, (s16)(j == 2 ? 4 : -1));
        FMAP_PlacePoint::no.set(c, p + 28 * j, (s16)(10 + j));
    }
    put_npc_node(NODE_B, {3}, 0, 1);
    const u32 q = NODE_B + 52 + 172;
    FMAP_PlacePoint::no.set(c, q, 20);
    const struct {
        s32 no, key;
        u32 found;
    } cases[] = {{-1, -1, p},      {11, -1, p + 28}, {12, 4, p + 56}, {12, 5, 0},
                 {-1, 4, p + 56}, {20, -1, q},      {20, 0, q},      {21, -1, 0},
                 {-1, 0xFFFF, 0}};  // keys are compared whole: 0xFFFF is no -1
    for (auto& k : cases) EXPECT_EQ((u32)run(N.FMAP_SerchModelID, {NODE_A, (u32)k.no, (u32)k.key}), k.found) << k.no;
    EXPECT_EQ(run(N.FMAP_SerchModelID, {0, (u32)-1, (u32)-1}), 0);
}

TEST_F(MapIdsTest, MapNumbersToAreasByTheTableEntryHoldingThem) {
    // Entries 0-1 kind 0, 2-15 kind 1, 16 on kind 2.
    put_map_bases({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 0x7FFF});
    const u32 out = 0x1D20000;
    const struct {
        s16 map, area, no, kind;
    } cases[] = {
        {0, 1, 1, 0},    {5, 1, 1, 0},    {10, 2, 1, 0},   {19, 2, 1, 0},    {20, 1, 1, 1}, {27, 1, 8, 1},
        {155, 14, 6, 1}, {160, 1, 1, 2},  {175, 2, 6, 2},
    };
    for (auto& k : cases) {
        put_words(out, {0xAAAAAAAA, 0xAAAAAAAA});
        run(N.FMAP_getMapAreaNo, {(u32)k.map, out, out + 2, out + 4});
        EXPECT_EQ((s16)rd16(c, out), k.area) << k.map;
        EXPECT_EQ((s16)rd16(c, out + 2), k.no) << k.map;
        EXPECT_EQ((s16)rd16(c, out + 4), k.kind) << k.map;
    }
    // A zero address skips its result.
    put_words(out, {0xAAAAAAAA, 0xAAAAAAAA});
    run(N.FMAP_getMapAreaNo, {27, 0, out + 2, 0});
    EXPECT_EQ(rd16(c, out), 0xAAAA);
    EXPECT_EQ(rd16(c, out + 2), 8);
    EXPECT_EQ(rd16(c, out + 4), 0xAAAA);
}

TEST_F(MapIdsTest, AMapNumberAboveEveryEntryStopsAtTheTablesEnd) {
    // All 785 entries at or below the map number, a larger halfword right
    // after the table: the walk ends at the table's last entry (area 769 of
    // kind 2), not one past it.
    const u32 t = at(N.FMAP_MapNoBaseTbl);
    for (u32 i = 0; i < 785; i++) wr16(c, t + 2 * i, (u16)i);
    wr16(c, t + 2 * 785, 0x7FFF);
    const u32 out = 0x1D20000;
    run(N.FMAP_getMapAreaNo, {1000, out, out + 2, out + 4});
    EXPECT_EQ((s16)rd16(c, out), 769);
    EXPECT_EQ((s16)rd16(c, out + 2), 1000 - 784 + 1);
    EXPECT_EQ((s16)rd16(c, out + 4), 2);
}

TEST_F(MapIdsTest, AreasBackToMapNumbers) {
    put_map_bases({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180});
    const struct {
        s16 area, no, kind;
        s32 map;
    } cases[] = {
        {3, 1, 1, 40},   // entry 4
        {2, 9, 0, 10},   // kind 0 ignores the number within the area
        {1, 1, 0, 0},    {1, 8, 1, 27}, {14, 6, 1, 155}, {2, 6, 2, 175},
        {1, 1, 3, -1},   // no base for another kind
        {1, 1, -1, -1},
    };
    for (auto& k : cases) EXPECT_EQ(run(N.FMAP_getFmapNo, {(u32)k.area, (u32)k.no, (u32)k.kind}), k.map) << k.area;
    // The sum is cut to 16 bits.
    wr16(c, at(N.FMAP_MapNoBaseTbl) + 2 * 4, 0x7FFF);
    EXPECT_EQ(run(N.FMAP_getFmapNo, {3, 2, 1}), -32768);
}

TEST_F(MapIdsTest, CockpitNumbersFromTheVreksFirstPart) {
    // Part tables: {item, offset}; -1 ends them.
    auto put_parts = [&](u32 t, std::initializer_list<std::pair<s16, s8>> v) {
        u32 i = 0;
        for (auto [item, off] : v) {
            wr16(c, t + 4 * i, (u16)item);
            wr8(c, t + 4 * i + 2, (u8)off);
            wr8(c, t + 4 * i + 3, 0x55);
            i++;
        }
    };
    put_parts(at(N.FMAP_CokpitPartTbl1), {{50, 1}, {77, 3}, {-1, 9}});
    put_parts(at(N.FMAP_CokpitPartTbl2), {{77, -2}, {-1, 6}});
    wr8(c, at(N.FMAP_CokpitBaseTbl1) + 2, 4);
    wr8(c, at(N.FMAP_CokpitBaseTbl2) + 13, 5);  // read at id - 1107 for id 1120
    auto part = [&](u32 k, s16 item) { GlbVrekRec::parts.set(c, GlbVrekRec::at(k), (u16)item); };
    part(2, 77);
    const std::pair<u32, s32> found[] = {
        {1109, 3 + 8},        // k = 2: offset 3 + 2 x 4
        {1120, -2 + 10 + 10}, // k = 2 of the second range: -2 + 2 x 5 + 10
    };
    for (auto [id, n] : found) EXPECT_EQ(run(N.FMAP_getCokpitID, {id}), n) << id;
    part(2, 99);  // no entry: the end entry's offset
    EXPECT_EQ(run(N.FMAP_getCokpitID, {1109}), 9 + 8);
    EXPECT_EQ(run(N.FMAP_getCokpitID, {1120}), 6 + 10 + 10);
    // Every other id: id - 1147.
    const std::pair<u32, s32> plain[] = {{1150, 3}, {1160, 13}, {1000, -147}, {1151, 4},
                                         {1152, 5}, {1147, 0},  {1106, -41}};
    for (auto [id, n] : plain) EXPECT_EQ(run(N.FMAP_getCokpitID, {id}), n) << id;
}
