// The render-time hook, view positions, visibility queries, map edits,
// statistics and the culling node.
#include <cmath>

#include "support/game/main/rw/collision_fixture.h"

namespace {

using X = RpPVSSectorExt;
using WX = RpPVSWorldExt;

// Builds a world of four unit boxes in a row along x and runs the visibility calls against it.
// SetUp leaves every map empty, so a test first picks a view sector, then sets bits in that
// sector's map, and only then asks what is visible. The faked render callback logs each sector it
// is given, which lets a test tell drawn sectors from culled ones.
class PvsQueryTest : public CollisionFixture {
protected:
    static constexpr u32 RENDER = 0x000F4400, POS = 0x00B00000;
    u32 s[4], w = 0, wx = 0;
    std::vector<u32> drawn;
    void SetUp() override {
        CollisionFixture::SetUp();
        // Four sectors along x, [0,1] .. [3,4]; sector i has 10 * (i + 1) triangles.
        for (int i = 0; i < 4; i++) {
            // The upper corner comes first: sector 2 gets (3,1,1) and (2,0,0), so it spans x from
            // 2 to 3 and shares a face with each neighbour.
            s[i] = sector_box({(float)i + 1, 1, 1}, {(float)i, 0, 0});
            // The triangle counts are 10, 20, 30 and 40. They sum to 100, and the sum of a subset
            // shows which sectors were counted.
            st<u16>(c, s[i] + 132, (u16)(10 * (i + 1)));
            call(c, 0, _rpPVSSectorExtConstructor, s[i], SECTOR_PVS, 104);
        }
        // The root splits at x = 2 and its children at 1 and 3, so walking the tree left to right
        // meets s[0] to s[3] in order. The tests rely on this, since they take a sector's index to
        // be its place in s.
        w = world(plane(0, 2.0f, plane(0, 1.0f, s[0], s[1]), plane(0, 3.0f, s[2], s[3])));
        wx = w + WORLD_PVS;
        call(c, 0, _rpPVSWorldExtConstructor, w, WORLD_PVS, 44);
        call(c, 0, RpPVSConstruct, w, 0u, 0u);  // indexes in walk order and empty maps
        fake(RENDER, [this](EeCtx* c) {
            drawn.push_back(arg(c, 0));
            // Adding 1 makes the callback's result differ from the sector address, which is what a
            // culled sector returns.
            ret(c, arg(c, 0) + 1);  // a result the culling callback hands back
        });
        st<u32>(c, w + WORLD_RENDER_CB, RENDER);
    }
    u32 view(V3 p) {
        put_v3(POS, p);
        return call<u32>(c, 0, RpPVSSetViewPosition, w, POS);
    }
    u32 ext(int i) { return s[i] + SECTOR_PVS; }
    // Only the first byte is read, which is enough for four sectors: bit j of sector i's map says
    // whether j is visible from i.
    u8 map_byte(int i) { return ld<u8>(c, X::map.get(c, ext(i))); }
};

TEST_F(PvsQueryTest, ConstructionWithoutCallbackGivesIndexesAndEmptyMaps) {
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(X::index.get(c, ext(i)), i);
        // One bit for each of four sectors fits in a single byte.
        EXPECT_EQ(X::mapBytes.get(c, ext(i)), 1);
        EXPECT_EQ(map_byte(i), 0);
    }
    EXPECT_EQ(WX::pvsData.get(c, wx), 1);
    EXPECT_EQ(call<s32>(c, 0, RpPVSQuery, w), 1);
    EXPECT_EQ(WX::polyList.get(c, wx), 0u);  // no polygons without a callback
}

TEST_F(PvsQueryTest, ViewSectorSearch) {
    struct Case { const char* what; V3 p; int want; };
    const Case cases[] = {
        {"outside every box: the first", {9, 9, 9}, 0},
        {"inside the third", {2.5f, 0.5f, 0.5f}, 2},
        {"on the face of the second and third: the later", {2.0f, 0.5f, 0.5f}, 2},
        {"on the first's face with the second", {1.0f, 0.5f, 0.5f}, 1},
        {"NaN: the first", {NAN, 0.5f, 0.5f}, 0},
    };
    // The return value is the sector itself, while the global keeps the address of its extension,
    // so the two checks differ by SECTOR_PVS.
    for (const Case& k : cases) {
        EXPECT_EQ(view(k.p), s[k.want]) << k.what;
        EXPECT_EQ(PG::viewSectorIndex.get(c), k.want) << k.what;
        EXPECT_EQ(PG::viewSector.get(c), ext(k.want)) << k.what;
        EXPECT_EQ(PG::world.get(c), w);
    }
    EXPECT_EQ(call<u32>(c, 0, RpPVSSetViewSector, w, s[3]), s[3]);
    EXPECT_EQ(PG::viewSector.get(c), ext(3));
}

TEST_F(PvsQueryTest, EditsAndVisibility) {
    call(c, 0, RpPVSSetViewSector, w, s[0]);
    // The edit goes into the map of the current view sector s[0], not into that of s[2]: bit 2
    // there gives 1 << 2 = 0x04.
    call(c, 0, RpPVSSetWorldSectorVisibility, s[2], 1);
    EXPECT_EQ(map_byte(0), 0x04);
    EXPECT_EQ(call<u32>(c, 0, RpPVSWorldSectorVisible, s[2]), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpPVSWorldSectorVisible, s[1]), 0u);
    call(c, 0, RpPVSSetWorldSectorVisibility, s[2], 0);
    // Clearing must mask the bit out. A toggle would turn bit 3 on here and leave 0x08.
    call(c, 0, RpPVSSetWorldSectorVisibility, s[3], 0);  // clear a clear bit
    EXPECT_EQ(map_byte(0), 0x00);
    // The third argument is the value to store and the fourth says whether the reverse direction
    // is written too. With 1, 0 only s[1]'s map changes, to 1 << 3 = 0x08; with 1, 1 s[3]'s map
    // also gets 1 << 1 = 0x02; with 0, 1 both bits are cleared.
    call(c, 0, RpPVSSetWorldSectorPairedVisibility, s[1], s[3], 1, 0);
    EXPECT_EQ(map_byte(1), 0x08);
    EXPECT_EQ(map_byte(3), 0x00);
    call(c, 0, RpPVSSetWorldSectorPairedVisibility, s[1], s[3], 1, 1);
    EXPECT_EQ(map_byte(3), 0x02);
    call(c, 0, RpPVSSetWorldSectorPairedVisibility, s[1], s[3], 0, 1);
    EXPECT_EQ(map_byte(1), 0x00);
    EXPECT_EQ(map_byte(3), 0x00);
    // An atomic is visible when any sector it is tied to is.
    u32 a = atomic({0, 0, 0}, 1);
    atomic_sectors[a] = {s[1], s[3]};
    EXPECT_EQ(call<u32>(c, 0, RpPVSAtomicVisible, a), 0u);
    // The view sector is still s[0], so this sets bit 3 of its map, and one visible sector out of
    // the atomic's two is enough.
    call(c, 0, RpPVSSetWorldSectorVisibility, s[3], 1);
    EXPECT_EQ(call<u32>(c, 0, RpPVSAtomicVisible, a), 1u);
}

// Without a view sector, or for an index outside the map, the tests answer
// visible and the setters change nothing.
TEST_F(PvsQueryTest, MapBoundsAreKept) {
    PG::viewSector.set(c, 0);
    EXPECT_EQ(call<u32>(c, 0, RpPVSWorldSectorVisible, s[1]), 1u);
    call(c, 0, RpPVSSetWorldSectorVisibility, s[1], 1);
    call(c, 0, RpPVSSetViewSector, w, s[0]);
    // Keeps the four bytes just ahead of the map. Index -1 shifted down by 3 is byte -1, so an
    // unchecked write would land in this word.
    u32 before = ld<u32>(c, X::map.get(c, ext(0)) - 4);
    // A one-byte map holds indexes 0 to 7. The value 8 is the first one past it, and 0x7FFFFFF8
    // would reach byte 0x0FFFFFFF.
    for (s32 bad : {-1, 8, 0x7FFFFFF8}) {
        X::index.set(c, ext(2), bad);
        EXPECT_EQ(call<u32>(c, 0, RpPVSWorldSectorVisible, s[2]), 1u) << bad;
        call(c, 0, RpPVSSetWorldSectorVisibility, s[2], 1);
        call(c, 0, RpPVSSetWorldSectorPairedVisibility, s[0], s[2], 1, 1);
    }
    EXPECT_EQ(map_byte(0), 0);
    EXPECT_EQ(ld<u32>(c, X::map.get(c, ext(0)) - 4), before);
}

TEST_F(PvsQueryTest, HookCullsAndCounts) {
    call(c, 0, RpPVSSetViewSector, w, s[0]);
    call(c, 0, RpPVSSetWorldSectorVisibility, s[0], 1);
    // The map of s[0] now holds bits 0 and 2, so s[1] and s[3] are to be culled. A sector sees
    // itself only if its own bit is set.
    call(c, 0, RpPVSSetWorldSectorVisibility, s[2], 1);
    EXPECT_EQ(call<u32>(c, 0, RpPVSHook, w), w);
    EXPECT_EQ(ld<u32>(c, w + WORLD_RENDER_CB), addr_of::_rpPVSSectorRenderCallBack);
    EXPECT_EQ(WX::savedRenderCallBack.get(c, wx), RENDER);
    // Saving again would store the culling callback as its own successor, and a visible sector
    // would then call it without end.
    call(c, 0, RpPVSHook, w);  // a second hook keeps the first saved callback
    EXPECT_EQ(WX::savedRenderCallBack.get(c, wx), RENDER);
    std::vector<u32> results;
    for (int i = 0; i < 4; i++) results.push_back(call<u32>(c, 0, _rpPVSSectorRenderCallBack, s[i]));
    EXPECT_EQ(drawn, (std::vector<u32>{s[0], s[2]}));
    // Visible sectors return what the saved callback returned, culled ones their own address.
    EXPECT_EQ(results, (std::vector<u32>{s[0] + 1, s[1], s[2] + 1, s[3]}));
    GuestFrame f(c, 8);
    call(c, 0, RpPVSStatisticsGet, w, f.addr(0), f.addr(4));
    // All four sectors count towards the total, 10 + 20 + 30 + 40 = 100, and the two drawn ones
    // towards the visible figure, 10 + 30 = 40.
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 100u);
    EXPECT_EQ(ld<u32>(c, f.addr(4)), 40u);
    // Reading the statistics also resets them, so a second read straight after gives 0 for both.
    call(c, 0, RpPVSStatisticsGet, w, f.addr(0), f.addr(4));
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 0u);
    EXPECT_EQ(ld<u32>(c, f.addr(4)), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpPVSUnhook, w), w);
    EXPECT_EQ(ld<u32>(c, w + WORLD_RENDER_CB), RENDER);
    EXPECT_EQ(WX::hooked.get(c, wx), 0);
    // Unhooked: the callback hands the sector to the saved callback, which
    // is 0 now; then the sector is returned undrawn.
    drawn.clear();
    EXPECT_EQ(call<u32>(c, 0, _rpPVSSectorRenderCallBack, s[1]), s[1]);
    EXPECT_TRUE(drawn.empty());
    // A world without visibility data is not hooked.
    WX::pvsData.set(c, wx, 0);
    call(c, 0, RpPVSHook, w);
    EXPECT_EQ(WX::hooked.get(c, wx), 0);
    EXPECT_EQ(ld<u32>(c, w + WORLD_RENDER_CB), RENDER);
}

TEST_F(PvsQueryTest, UnattachedWorldAnswersItsFirstWord) {
    // With an offset of 0 the extension address falls on the world itself, so the query reads the
    // world's first word, here 7, as the visibility data field.
    PG::worldOffset.set(c, 0);
    st<u32>(c, w, 0x00000007);
    EXPECT_EQ(call<s32>(c, 0, RpPVSQuery, w), 7);
    EXPECT_EQ(PG::world.get(c), w);
}

TEST_F(PvsQueryTest, SettingsAndProgressCallBack) {
    EXPECT_EQ(call<s32>(c, 0, RpPVSSetCollisionDetection, 0), 0);
    EXPECT_EQ(PG::collisionDetection.get(c), 0);
    // The setting is stored and returned as given; 5 is not reduced to 1.
    EXPECT_EQ(call<s32>(c, 0, RpPVSSetBackFaceCulling, 5), 5);
    EXPECT_EQ(PG::backFaceCulling.get(c), 5);
    EXPECT_EQ(call<u32>(c, 0, RpPVSSetProgressCallBack, w, 0x1234u), w);
    EXPECT_EQ(call<u32>(c, 0, RpPVSGetProgressCallBack, w), 0x1234u);
    // A null world is refused with 0 and an error, and nothing is stored through it.
    EXPECT_EQ(call<u32>(c, 0, RpPVSSetProgressCallBack, 0u, 0x1234u), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000016u}));
    EXPECT_EQ(call<u32>(c, 0, RpPVSGetProgressCallBack, 0u), 0u);
}

// The culling node: its own bit in its own map, the statistics, and the
// hand-over to the next node.
TEST_F(PvsQueryTest, NodeBody) {
    // CTX is the execution context: its first word points to the pipeline, the word at 8 is the
    // continue flag, and the sector is read from 16 on. The pipeline keeps the packet state at its
    // own offset 16.
    constexpr u32 CTX = rxExecution, PIPE = 0x00B10000, NODE = 0x00B10100, NEXT = 0x00B10200,
                  DEF = 0x00B10300, BODY = 0x000F4500;
    EXPECT_EQ(call<u32>(c, 0, RxNodeDefinitionGetPVSWorldSectorCSL), rpPVSNodeDefinition);
    EXPECT_EQ(ld<u32>(c, rpPVSNodeDefinition + 4), addr_of::_rpPVSWorldSectorCSLNodeBody);
    u32 next_result = 1, passed = 0;
    fake(addr_of::_rxEmbeddedPacketBetweenNodes, [&](EeCtx* c) {
        passed++;
        ret(c, NEXT);
    });
    // The next body must receive the same parameter block. Its result is captured by reference, so
    // each case can make it succeed or fail.
    fake(BODY, [&](EeCtx* c) { EXPECT_EQ(arg(c, 1), CTX + 16); ret(c, next_result); });
    fake(addr_of::_rxPacketDestroy);
    st<u32>(c, NEXT, DEF);
    st<u32>(c, DEF + 4, BODY);
    st<u32>(c, CTX, PIPE);
    struct Case {
        const char* what;
        int sector;
        bool own_bit, map;
        s32 cont;
        u32 state, next;
        u32 passes, all, vis, cont_after, state_after;
        bool destroyed;
    };
    // Counting and handing over are separate. A culled sector adds 20 to the total only and is not
    // passed on; a sector without a map adds to the visible figure only; a continue flag of 0
    // still counts but stops the hand-over. A next body that returns 0 clears the flag. The packet
    // is destroyed in the two cases that end in state 2.
    const Case cases[] = {
        {"own bit set", 1, true, true, 1, 0, 1, 1, 20, 20, 1, 0, false},
        {"own bit clear", 1, false, true, 1, 0, 1, 0, 20, 0, 1, 0, false},
        {"no map", 1, false, false, 1, 0, 1, 1, 0, 20, 1, 0, false},
        {"no triangles", 0, false, true, 1, 0, 1, 1, 0, 0, 1, 0, false},
        {"continue flag 0", 1, true, true, 0, 3, 1, 0, 20, 20, 0, 2, true},
        {"failing next body", 1, true, true, 1, 0, 0, 1, 20, 20, 0, 0, false},
        {"packet dispatched", 1, true, true, 1, 2, 1, 1, 20, 20, 1, 2, true},
    };
    for (const Case& k : cases) {
        u32 sec = s[k.sector];
        st<u16>(c, sec + 132, k.sector == 0 ? 0 : 20);
        u32 e = ext(k.sector);
        if (!k.map) X::map.set(c, e, 0);
        else {
            // The case without a map has zeroed this pointer, so later cases on the same sector
            // need a new block.
            if (!X::map.get(c, e)) X::map.set(c, e, call<u32>(c, 0, libc::malloc, 4u));
            // The node tests the sector's own bit in its own map, so for sector 1 the byte is 1 <<
            // 1 = 0x02.
            st<u8>(c, X::map.get(c, e), k.own_bit ? (u8)(1u << k.sector) : 0);
        }
        WX::statAll.set(c, wx, 0), WX::statVisible.set(c, wx, 0);
        st<s32>(c, CTX + 8, k.cont);
        st<u32>(c, PIPE + 16, k.state);
        st<u32>(c, CTX + 16, sec);
        next_result = k.next;
        passed = 0;
        // The call log grows over all cases, so only the difference from this count belongs to the
        // current one.
        size_t destroys = calls_to(addr_of::_rxPacketDestroy).size();
        PG::world.set(c, w);
        // The body returns 1 in every case, even when the next body fails; that failure shows only
        // in the continue flag.
        EXPECT_EQ(call<u32>(c, 0, _rpPVSWorldSectorCSLNodeBody, NODE, CTX + 16), 1u) << k.what;
        EXPECT_EQ(passed, k.passes) << k.what;
        EXPECT_EQ(WX::statAll.get(c, wx), k.all) << k.what;
        EXPECT_EQ(WX::statVisible.get(c, wx), k.vis) << k.what;
        EXPECT_EQ(ld<s32>(c, CTX + 8), (s32)k.cont_after) << k.what;
        EXPECT_EQ(ld<u32>(c, PIPE + 16), k.state_after) << k.what;
        EXPECT_EQ(calls_to(addr_of::_rxPacketDestroy).size() - destroys, k.destroyed ? 1u : 0u) << k.what;
    }
    // An index outside its own map counts as visible.
    X::index.set(c, ext(1), 40);
    st<u8>(c, X::map.get(c, ext(1)), 0);
    st<s32>(c, CTX + 8, 0);
    st<u32>(c, PIPE + 16, 0);
    WX::statVisible.set(c, wx, 0);
    call(c, 0, _rpPVSWorldSectorCSLNodeBody, NODE, CTX + 16);
    EXPECT_EQ(WX::statVisible.get(c, wx), 20u);
}

}  // namespace
