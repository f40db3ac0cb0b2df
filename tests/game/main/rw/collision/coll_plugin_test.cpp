// The collision plugin's attachment, trees and the data functions.
#include "support/game/main/rw/collision_fixture.h"

namespace {

// Runs the collision plugin's data functions on objects laid out in emulated memory and checks the
// words they leave there. The fixture supplies those objects, records plugin registrations in
// reg_calls, keeps the allocated blocks in live and can refuse an allocation through refuse_at.
// Each test calls a function by its address and then compares its return value, the tree word
// stored in the sector or geometry, and the surviving blocks. Callbacks and the allocator are
// replaced by fakes where a test has to count visits, force a failure or see the arguments.
class CollPluginTest : public CollisionFixture {
protected:
    // Writes 10, 11, 12, -3, -4, -5, so the larger corner comes first. All six values differ,
    // which exposes a swapped or shifted word in a copied box.
    u32 box() {
        u32 b = take(24);
        for (u32 i = 0; i < 6; i++) st<float>(c, b + 4 * i, (float)(i < 3 ? 10 + i : -(float)i));
        return b;
    }
};

TEST_F(CollPluginTest, TreeBlockLayouts) {
    u32 b = box();
    u32 t = call<u32>(c, 0, _rpCollTreeCreate, 5, 0, b, 1);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(libc_heap_block_size(t) >= 51u, true);
    EXPECT_EQ(RpCollTree::splits.get(c, t), 0u);
    // Without splits the map directly follows the 40-byte header.
    EXPECT_EQ(RpCollTree::map.get(c, t), t + 40);
    EXPECT_EQ(RpCollTree::numPolygons.get(c, t), 5);
    EXPECT_EQ(RpCollTree::flags.get(c, t), 1u);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(ld<u32>(c, t + 4 + 4 * i), ld<u32>(c, b + 4 * i));
    u32 t2 = call<u32>(c, 0, _rpCollTreeCreate, 5, 3, b, 0);
    // This is t2 + 40 rounded up to a multiple of 16, so up to 15 bytes of padding can precede the
    // splits.
    EXPECT_EQ(RpCollTree::splits.get(c, t2), (t2 + 55) & ~15u);
    EXPECT_EQ(RpCollTree::map.get(c, t2), 0u);
    EXPECT_EQ(RpCollTree::numSplits.get(c, t2), 3);
    // The requested sizes.
    std::vector<u32> sizes;
    // The fake still hands out real memory, because the create function fills in the block it
    // gets.
    fake(TRACK_ALLOC, [&](EeCtx* c) {
        sizes.push_back(arg(c, 0));
        EXPECT_EQ(arg(c, 1), 0x3002Cu);
        ret(c, call<u32>(c, 0, libc::malloc, arg(c, 0)));
    });
    call(c, 0, _rpCollTreeCreate, 5, 0, b, 1);
    call(c, 0, _rpCollTreeCreate, 5, 3, b, 0);
    call(c, 0, _rpCollTreeCreate, 5, 3, b, 1);
    // A map adds 2 * 5 + 1 = 11 bytes, and three splits add 3 * 16 + 15 = 63, the 15 covering
    // alignment. That gives 40 + 11 = 51, 40 + 63 = 103 and 103 + 11 = 114.
    EXPECT_EQ(sizes, (std::vector<u32>{51, 103, 114}));
}

TEST_F(CollPluginTest, OutOfMemoryReportsTheSize) {
    refuse_at = 1;
    std::vector<RwError> set;
    // The error arrives as the address of two words, plugin ID then code, so both are read from
    // emulated memory.
    fake(addr_of::RwErrorSet, [&](EeCtx* c) { set.push_back({ld<s32>(c, arg(c, 0)), ld<s32>(c, arg(c, 0) + 4)}); });
    EXPECT_EQ(call<u32>(c, 0, _rpCollTreeCreate, 5, 3, box(), 0), 0u);
    EXPECT_EQ(set, (std::vector<RwError>{{0x11D, (s32)0x80000013u}}));
}

TEST_F(CollPluginTest, AttachRegistersInOrderAndStopsAtAFailure) {
    EXPECT_EQ(call<u32>(c, 0, RpCollisionPluginAttach), 1u);
    ASSERT_EQ(reg_calls.size(), 6u);
    EXPECT_EQ(std::vector<u32>(reg_calls[0].begin(), reg_calls[0].begin() + 5),
              (std::vector<u32>{addr_of::RwEngineRegisterPlugin, 4, 0x11D, addr_of::_rpCollisionOpen,
                                addr_of::_rpCollisionClose}));
    EXPECT_EQ(reg_calls[1][3], addr_of::_rpCollisionAtomicConstructor);
    EXPECT_EQ(reg_calls[1][4], 0u);
    EXPECT_EQ(reg_calls[3],
              (std::vector<u32>{addr_of::RpWorldSectorRegisterPluginStream, 0x11D, addr_of::_rpCollisionDataStreamRead,
                                addr_of::_rpCollisionDataStreamWrite, addr_of::_rpCollisionDataStreamGetSize, 0}));
    EXPECT_EQ(rpCollisionSectorOffset.get(c), (s32)SECTOR_TREE);
    // A second attach fails at the engine registration, which refuses the ID.
    reg_calls.clear();
    reg_result[0] = -1;
    EXPECT_EQ(call<u32>(c, 0, RpCollisionPluginAttach), 0u);
    EXPECT_EQ(reg_calls.size(), 1u);
    // The failed result is stored in the offset as well as reported.
    EXPECT_EQ(rpCollisionEngineOffset.get(c), -1);
    // A negative geometry stream registration is a failure; the sector
    // offset 0 is not.
    reg_result[0] = 0;
    reg_result[2] = 0;
    reg_result[5] = -1;
    reg_calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RpCollisionPluginAttach), 0u);
    // All six calls are made, so the 0 at index 2 did not end the sequence; only the -1 from the
    // last one fails the attach.
    EXPECT_EQ(reg_calls.size(), 6u);
}

TEST_F(CollPluginTest, WorldQueryStopsEarlyAndSkipsSectorsWithoutTriangles) {
    u32 empty = sector_box({1, 1, 1}, {0, 0, 0});
    u32 a = sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
    u32 b = sector({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {{0, 1, 2, 0}});
    u32 w = world(plane(0, 0.5f, empty, plane(0, 1.5f, a, b)));
    // A tree on a sector without triangles is not looked at.
    u32 lone = build_tree(a);
    st<u32>(c, empty + SECTOR_TREE, lone);
    // build_tree attached the tree to a. Moving the word to the empty sector leaves a without one,
    // so no sector that has triangles holds a tree.
    st<u32>(c, a + SECTOR_TREE, 0);
    EXPECT_EQ(call<s32>(c, 0, RpCollisionWorldQueryData, w), 0);
    call(c, 0, RpCollisionWorldDestroyData, w);
    EXPECT_EQ(ld<u32>(c, empty + SECTOR_TREE), lone);
    build_tree(a);
    build_tree(b);
    u32 seen = 0;
    fake(addr_of::_rpCollisionWorldSectorQueryCB,
         [&](EeCtx* c) {  // count the walk's visits, then run the real callback
             seen++;
             u32 s = arg(c, 0), d = arg(c, 1);
             // A nonzero halfword at 132 together with a tree counts as found: 1 goes into the
             // caller's result and returning 0 ends the walk. Returning the sector continues it.
             if (ld<u16>(c, s + 132) && ld<u32>(c, s + SECTOR_TREE)) return st<s32>(c, d, 1), ret(c, 0u);
             ret(c, s);
         });
    EXPECT_EQ(call<s32>(c, 0, RpCollisionWorldQueryData, w), 1);
    // The visits are the empty sector and then a; b is not reached.
    EXPECT_EQ(seen, 2u);  // stopped at a
    call(c, 0, RpCollisionWorldDestroyData, w);
    EXPECT_EQ(ld<u32>(c, a + SECTOR_TREE), 0u);
    EXPECT_EQ(ld<u32>(c, b + SECTOR_TREE), 0u);
    EXPECT_EQ(ld<u32>(c, empty + SECTOR_TREE), lone);
}

TEST_F(CollPluginTest, ObjectCallbacksAndDataFunctions) {
    u32 s = sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
    u32 g = geometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
    // A nonzero start value shows that the constructor really writes the word.
    st<u32>(c, s + SECTOR_TREE, 0xDEAD);
    EXPECT_EQ(call<u32>(c, 0, _rpCollisionDataConstructor, s, SECTOR_TREE, 4), s);
    EXPECT_EQ(ld<u32>(c, s + SECTOR_TREE), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldSectorQueryData, s), 0u);
    u32 t = build_tree(s);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldSectorQueryData, s), 1u);
    EXPECT_EQ(call<u32>(c, 0, _rpCollisionDataDestructor, s, SECTOR_TREE, 4), s);
    EXPECT_EQ(live.count(t), 0u);
    EXPECT_EQ(ld<u32>(c, s + SECTOR_TREE), 0u);
    EXPECT_EQ(call<u32>(c, 0, _rpCollisionDataDestructor, s, SECTOR_TREE, 4), s);  // NULL: nothing
    // Geometry: set stores without freeing, destroy frees.
    t = build_tree(g);
    EXPECT_EQ(call<u32>(c, 0, _rpCollisionGeometrySetCollTree, g, 0u), g);
    EXPECT_EQ(live.count(t), 1u);
    // Storing 0 only detached the tree, so it is put back here for the destroy call below to find
    // and free.
    call(c, 0, _rpCollisionGeometrySetCollTree, g, t);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryQueryData, g), 1u);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryDestroyData, g), g);
    EXPECT_EQ(live.count(t), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpCollisionGeometryQueryData, g), 0u);
    // The tag words.
    u32 a = atomic({0, 0, 0}, 1);
    st<u32>(c, a + ATOMIC_TAG, 7);
    EXPECT_EQ(call<u32>(c, 0, _rpCollisionAtomicConstructor, a, 0, 4), a);
    EXPECT_EQ(ld<u32>(c, a + ATOMIC_TAG), 0u);
    st<u32>(c, RW_ENGINE + ENGINE_TAG, 9);
    call(c, 0, _rpCollisionOpen, RW_ENGINE, ENGINE_TAG, 4);
    EXPECT_EQ(ld<u32>(c, RW_ENGINE + ENGINE_TAG), 0u);
}

TEST_F(CollPluginTest, BuildParamsAndWorldBuild) {
    u32 p = take(12);
    put_words(p, {1, 2, 3});
    EXPECT_EQ(call<u32>(c, 0, RpCollisionBuildParamInitDefaults, p), p);
    EXPECT_EQ(bytes(p, 12), std::vector<u8>(12, 0));
    u32 a = sector({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2, 0}});
    u32 b = sector({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {{0, 1, 2, 0}});
    u32 w = world(plane(0, 0.5f, a, b));
    std::vector<u32> params;
    // n is incremented before the comparison, so a fail_at of 0 never matches and the first build
    // runs through.
    int fail_at = 0, n = 0;
    fake(addr_of::_rpCollisionWorldSectorBuildCB, [&](EeCtx* c) {
        u32 rec = arg(c, 1);
        params.push_back(ld<u32>(c, rec));
        // The record holds the parameter address first and a failure flag at offset 4. Setting the
        // flag and returning 0 imitates a sector whose build failed.
        if (++n == fail_at) return st<s32>(c, rec + 4, 1), ret(c, 0u);
        ret(c, arg(c, 0));
    });
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldBuildData, w, p), w);
    EXPECT_EQ(params, (std::vector<u32>{p, p}));
    // n has to restart with fail_at; left at 2 from the first build, it would never equal 1 again.
    fail_at = 1, n = 0;
    params.clear();
    EXPECT_EQ(call<u32>(c, 0, RpCollisionWorldBuildData, w, 0u), 0u);
    // The single entry shows that a null parameter address is passed on unchanged and that the
    // second sector is not visited after the failure.
    EXPECT_EQ(params, (std::vector<u32>{0}));
}

}  // namespace
