// Hierarchies and their frame extension: creation and its failures, sub-
// hierarchies, destruction, ids, attaching, cloning frames and the
// extension's stream data.
#include "support/game/main/rw/geometry_fixture.h"
#include "game/main/rw/hanim/rphanim.h"

namespace {

using H = RpHAnimHierarchy;
using N = RpHAnimNodeInfo;
using X = RpHAnimFrameExtension;

// Runs the hierarchy and frame-extension functions through the context c and checks the records
// they leave in its memory. A hierarchy owns or borrows its nodes and matrices, and a frame's
// extension holds an id and a hierarchy address; parentFrame links back, and the tests check both
// ends of that link. The extension callbacks are called directly, so a frame's destruction, copy
// or stream step can be tried alone. Ids from hierarchy() start at 100, and the fixture's
// interpolators and live_entries show what is still allocated.
class RpHAnimHierarchyTest : public HAnimFixture {
protected:
    u32 ext(u32 f) { return rp_hanim_ext(c, f); }
    void set_id(u32 f, s32 id) { call(c, 0, RpHAnimFrameSetID, f, id); }
    void add_child(u32 p, u32 ch) { call(c, 0, RwFrameAddChild, p, ch); }
};

TEST_F(RpHAnimHierarchyTest, CreateAndAccessors) {
    u32 h = hierarchy({0, 3, 1});
    EXPECT_EQ(H::numNodes.get(c, h), 3);
    EXPECT_EQ(H::parentHierarchy.get(c, h), h);
    EXPECT_EQ(H::pMatrixArray.get(c, h) & 15, 0u);
    // The matrices start at the next multiple of 16, and the raw address is kept beside it: a
    // block at 0x1004 would give matrices at 0x1010.
    EXPECT_EQ(H::pMatrixArray.get(c, h), (H::pMatrixArrayUnaligned.get(c, h) + 15) & ~15u);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimHierarchyGetMatrixArray, h), H::pMatrixArray.get(c, h));
    EXPECT_EQ(N::nodeID.get(c, node(h, 2)), 102);
    EXPECT_EQ(N::flags.get(c, node(h, 1)), 3u);
    EXPECT_EQ(N::nodeIndex.get(c, node(h, 2)), 2);
    EXPECT_EQ(rd32(c, H::currentAnim.get(c, h) + 44), 3u);

    // Without arrays the ids and flags keep what the allocation held.
    u32 b = call<u32>(c, 0, RpHAnimHierarchyCreate, 2, 0u, 0u, (u32)rpHANIMHIERARCHYNOMATRICES, 36);
    EXPECT_EQ(H::pMatrixArray.get(c, b), 0u);
    EXPECT_EQ(H::pMatrixArrayUnaligned.get(c, b), 0u);
    EXPECT_EQ(N::nodeIndex.get(c, node(b, 1)), 1);
    EXPECT_EQ(N::pFrame.get(c, node(b, 1)), 0u);

    // From another: indices copied even when they differ from positions.
    N::nodeIndex.set(c, node(h, 1), 7);
    // A made-up frame address, so that the null read from the new hierarchy below shows that frame
    // links are dropped while ids, flags and indices are copied.
    N::pFrame.set(c, node(h, 1), 0x1234);
    u32 cl = call<u32>(c, 0, RpHAnimHierarchyCreateFromHierarchy, h, (u32)rpHANIMHIERARCHYNOMATRICES, 36);
    EXPECT_EQ(N::nodeIndex.get(c, node(cl, 1)), 7);
    EXPECT_EQ(N::nodeID.get(c, node(cl, 1)), 101);
    EXPECT_EQ(N::flags.get(c, node(cl, 2)), 1u);
    EXPECT_EQ(N::pFrame.get(c, node(cl, 1)), 0u);
    EXPECT_EQ(H::pMatrixArray.get(c, cl), 0u);
    for (u32 x : {h, b, cl}) EXPECT_EQ(call<u32>(c, 0, RpHAnimHierarchyDestroy, x), 0u);
    EXPECT_TRUE(interpolators.empty());
    EXPECT_TRUE(live_entries.empty()) << "records went back to the free list";
}

TEST_F(RpHAnimHierarchyTest, CreateReleasesOnFailure) {
    // Each allocation refused in turn: record, interpolator, matrices, nodes
    // (after one creation that gives the free list its block).
    call(c, 0, RpHAnimHierarchyDestroy, hierarchy({1}));
    for (int n = 0; n < 4; n++) {
        // A budget of -1 sets no limit. With n = 3, alloc_budget 2 grants the interpolator's block
        // and the matrices and refuses the nodes, so three earlier acquisitions have to be undone.
        slot_budget = n == 0 ? 0 : -1;
        interp_grant = n == 1 ? 0 : -1;
        alloc_budget = n == 2 ? 1 : n == 3 ? 2 : -1;  // the interpolator's own block comes first
        u32 h = call<u32>(c, 0, RpHAnimHierarchyCreate, 4, 0u, 0u, 0u, 36);
        EXPECT_EQ(h, 0u) << n;
        slot_budget = interp_grant = alloc_budget = -1;
        EXPECT_TRUE(interpolators.empty()) << n;
        EXPECT_TRUE(live_entries.empty()) << n;
    }
}

TEST_F(RpHAnimHierarchyTest, SubHierarchies) {
    // {node flags, start node, count, root parent index}
    struct Row {
        std::vector<u32> flags;
        // Flag 1 pops the parent and flag 2 pushes it. In {2, 0, 1, 1} from node 1, node 2 is its
        // child and its pop closes the branch, so the count is 2. In {2, 1, 1}, node 1 is a leaf
        // under node 0, and its pop returns to the level above the root, so node 2 has parent -1.
        s32 start, count, parent;
    } rows[] = {
        {{0, 3, 1}, 0, 3, -1}, {{0, 3, 1}, 1, 1, 0}, {{0, 3, 1}, 2, 1, 0},
        {{2, 1, 1}, 1, 1, 0},  {{2, 1, 1}, 2, 1, -1}, {{2, 0, 1, 1}, 1, 2, 0},
        {{0, 0}, 0, 2, -1},  // unbalanced: the count stops at the last node
    };
    for (auto& r : rows) {
        u32 p = hierarchy(r.flags);
        u32 f0 = frame();
        // Set before the sub-hierarchy is created, which takes its parentFrame from its start
        // node's frame.
        N::pFrame.set(c, node(p, r.start), f0);
        // A keyframe size of -1 asks for the parent's, here 36. The flags passed in gain bit 0,
        // which marks a sub-hierarchy: 0x1000 becomes 0x1001.
        u32 s = call<u32>(c, 0, RpHAnimHierarchyCreateSubHierarchy, p, r.start, 0x1000u, -1);
        ASSERT_NE(s, 0u);
        EXPECT_EQ(H::numNodes.get(c, s), r.count) << r.start;
        EXPECT_EQ(H::rootParentOffset.get(c, s), r.parent) << r.start;
        EXPECT_EQ(H::flags.get(c, s), 0x1001u);
        EXPECT_EQ(H::parentHierarchy.get(c, s), p);
        EXPECT_EQ(H::pNodeInfo.get(c, s), node(p, r.start));
        // Nodes and matrices are shared, not copied. A matrix takes 64 bytes, so start node 2
        // points 128 bytes into the parent's array.
        EXPECT_EQ(H::pMatrixArray.get(c, s), H::pMatrixArray.get(c, p) + 64 * r.start);
        EXPECT_EQ(H::parentFrame.get(c, s), f0);
        EXPECT_EQ(rd32(c, H::currentAnim.get(c, s) + 32), 36u) << "the parent's keyframe size";
        // Destroying it frees nothing of the parent's, clears the frame's hierarchy.
        X::hierarchy.set(c, ext(f0), 0x5555);
        call(c, 0, RpHAnimHierarchyDestroy, s);
        EXPECT_EQ(X::hierarchy.get(c, ext(f0)), 0u);
        EXPECT_EQ(N::nodeID.get(c, node(p, 0)), 100);
        // The parent goes last, because the sub-hierarchy points into its nodes and matrices.
        call(c, 0, RpHAnimHierarchyDestroy, p);
    }
    // A parent without matrices gives none.
    u32 p = hierarchy({0, 1}, rpHANIMHIERARCHYNOMATRICES);
    u32 s = call<u32>(c, 0, RpHAnimHierarchyCreateSubHierarchy, p, 1, 0x2u, 36);
    // Adding the offset to a null array would give 0 + 64 * 1 = 64, which would pass for a matrix
    // address, so null has to be kept as null.
    EXPECT_EQ(H::pMatrixArray.get(c, s), 0u);
}

TEST_F(RpHAnimHierarchyTest, FramesIdsAndAttach) {
    u32 root = frame(), a = frame(), b = frame(), b2 = frame();
    add_child(root, a);
    add_child(a, b);
    add_child(root, b2);
    EXPECT_EQ(call<s32>(c, 0, RpHAnimFrameGetID, a), -1);
    set_id(root, 100);
    set_id(a, 101);
    set_id(b, 102);
    set_id(b2, 102);
    u32 h = hierarchy({0, 2, 1});
    N::nodeID.set(c, node(h, 2), 101);  // ids 100, 101, 101
    // This has to come before attaching: attach is given only the hierarchy and looks for ids in
    // the tree below its parentFrame.
    call(c, 0, RpHAnimFrameSetHierarchy, root, h);
    EXPECT_EQ(H::parentFrame.get(c, h), root);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimFrameGetHierarchy, root), h);
    // With a duplicate id the lookup returns the first index, 1 and not 2.
    EXPECT_EQ(call<s32>(c, 0, RpHAnimIDGetIndex, h, 101), 1);
    EXPECT_EQ(call<s32>(c, 0, RpHAnimIDGetIndex, h, 7), -1);
    EXPECT_EQ(call<u32>(c, 0, RpHAnimHierarchyAttach, h), h);
    EXPECT_EQ(N::pFrame.get(c, node(h, 0)), root);
    EXPECT_EQ(N::pFrame.get(c, node(h, 1)), a);
    // Attaching goes by id, so both nodes with id 101 get the same frame.
    EXPECT_EQ(N::pFrame.get(c, node(h, 2)), a);
    call(c, 0, RpHAnimHierarchyDetach, h);
    EXPECT_EQ(N::pFrame.get(c, node(h, 0)), 0u);
    // Two frames with one id: the last visited wins.
    N::nodeID.set(c, node(h, 2), 102);
    call(c, 0, RpHAnimHierarchyAttach, h);
    // Frames b and b2 both carry id 102. Which one is visited last depends on the order of the
    // walk, so either is accepted.
    u32 last = N::pFrame.get(c, node(h, 2));
    EXPECT_TRUE(last == b || last == b2);
    call(c, 0, RpHAnimHierarchyDetachFrameIndex, h, 2);
    EXPECT_EQ(N::pFrame.get(c, node(h, 2)), 0u);
    // Detaching by index clears just that node, unlike attaching by index, which also fills other
    // nodes sharing the id.
    EXPECT_EQ(N::pFrame.get(c, node(h, 1)), a);
    // By index: every node with that id.
    call(c, 0, RpHAnimHierarchyDetach, h);
    N::nodeID.set(c, node(h, 2), 101);
    call(c, 0, RpHAnimHierarchyAttachFrameIndex, h, 2);
    EXPECT_EQ(N::pFrame.get(c, node(h, 1)), a);
    EXPECT_EQ(N::pFrame.get(c, node(h, 2)), a);
    EXPECT_EQ(N::pFrame.get(c, node(h, 0)), 0u);

    // Moving the hierarchy: the old holder's destruction only detaches.
    call(c, 0, RpHAnimFrameSetHierarchy, b2, h);
    EXPECT_EQ(H::parentFrame.get(c, h), b2);
    // The root's extension still names h, but h's parentFrame is now b2. Ownership follows
    // parentFrame, so this call clears the node frames and leaves h alive; the same call on b2
    // destroys it.
    call(c, 0, _rpHAnimFrameExtDestruct, root, 0u, 8u);
    EXPECT_EQ(X::hierarchy.get(c, ext(root)), 0u);
    EXPECT_EQ(N::pFrame.get(c, node(h, 1)), 0u);
    EXPECT_EQ(interpolators.size(), 1u) << "still alive";
    call(c, 0, _rpHAnimFrameExtDestruct, b2, 0u, 8u);
    EXPECT_TRUE(interpolators.empty()) << "the holder destroyed it";
}

TEST_F(RpHAnimHierarchyTest, CopyClonesOwnHierarchiesOnly) {
    u32 s = frame(), d = frame(), d2 = frame();
    set_id(s, 9);
    // Flags and a keyframe size other than the defaults show that the clone takes both from its
    // source.
    u32 h = hierarchy({0, 1}, 0x3000, 40);
    N::pFrame.set(c, node(h, 0), s);
    call(c, 0, RpHAnimFrameSetHierarchy, s, h);
    call(c, 0, _rpHAnimFrameExtCopy, d, s, 0u, 8u);
    EXPECT_EQ(call<s32>(c, 0, RpHAnimFrameGetID, d), 9);
    u32 cl = X::hierarchy.get(c, ext(d));
    ASSERT_NE(cl, 0u);
    EXPECT_NE(cl, h);
    EXPECT_EQ(H::parentFrame.get(c, cl), d);
    EXPECT_EQ(H::flags.get(c, cl), 0x3000u);
    EXPECT_EQ(rd32(c, H::currentAnim.get(c, cl) + 32), 40u);
    EXPECT_EQ(N::pFrame.get(c, node(cl, 0)), 0u);
    EXPECT_EQ(N::nodeID.get(c, node(cl, 1)), 101);
    u32 sub = call<u32>(c, 0, RpHAnimHierarchyCreateSubHierarchy, h, 1, 0u, -1);
    // Written straight into the extension, so the copy sees a frame whose hierarchy is a
    // sub-hierarchy. Its nodes belong to another hierarchy, and the copy gets none.
    X::hierarchy.set(c, ext(s), sub);
    call(c, 0, _rpHAnimFrameExtCopy, d2, s, 0u, 8u);
    EXPECT_EQ(X::hierarchy.get(c, ext(d2)), 0u);
}

TEST_F(RpHAnimHierarchyTest, ExtensionStream) {
    u32 f = frame();
    // With the id still -1 and no hierarchy there is nothing to write, hence size 0.
    EXPECT_EQ(call<s32>(c, 0, _rpHAnimFrameExtStreamGetSize, f, 0u, 8u), 0);
    set_id(f, 5);
    // Three words: version 0x100, the id and a node count, which is 0 without a hierarchy.
    EXPECT_EQ(call<s32>(c, 0, _rpHAnimFrameExtStreamGetSize, f, 0u, 8u), 12);
    u32 s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, _rpHAnimFrameExtStreamWrite, s, 12, f, 0u, 8u), s);
    std::vector<u8> want;
    for (u32 v : {0x100u, 5u, 0u}) word(want, v);
    EXPECT_EQ(written(s), want);

    u32 h = hierarchy({2, 1}, 0x1000, 40);
    call(c, 0, RpHAnimFrameSetHierarchy, f, h);
    // The 12-byte header, 8 bytes of flags and keyframe size, and 12 bytes for each of two nodes:
    // 12 + 8 + 24 = 44.
    EXPECT_EQ(call<s32>(c, 0, _rpHAnimFrameExtStreamGetSize, f, 0u, 8u), 44);
    s = open_memory_write();
    ASSERT_EQ(call<u32>(c, 0, _rpHAnimFrameExtStreamWrite, s, 44, f, 0u, 8u), s);
    std::vector<u8> data = written(s);
    ASSERT_EQ(data.size(), 44u);
    u32 g = frame();
    u32 r = open_memory_read(data);
    ASSERT_EQ(call<u32>(c, 0, _rpHAnimFrameExtStreamRead, r, 44, g, 0u, 8u), r);
    u32 rh = X::hierarchy.get(c, ext(g));
    ASSERT_NE(rh, 0u);
    EXPECT_EQ(H::parentFrame.get(c, rh), g);
    EXPECT_EQ(H::flags.get(c, rh), 0x1000u);
    EXPECT_EQ(rd32(c, H::currentAnim.get(c, rh) + 32), 40u);
    EXPECT_EQ(N::nodeID.get(c, node(rh, 1)), 101);
    EXPECT_EQ(N::flags.get(c, node(rh, 0)), 2u);
    // Frame links are not in the stream, so nodes read back stay unattached until an attach call.
    EXPECT_EQ(N::pFrame.get(c, node(rh, 0)), 0u);
    EXPECT_EQ(call<s32>(c, 0, RpHAnimFrameGetID, g), 5);

    // A sub-hierarchy is written as none.
    u32 sub = call<u32>(c, 0, RpHAnimHierarchyCreateSubHierarchy, h, 1, 0u, -1);
    X::hierarchy.set(c, ext(f), sub);
    EXPECT_EQ(call<s32>(c, 0, _rpHAnimFrameExtStreamGetSize, f, 0u, 8u), 12);
}

TEST_F(RpHAnimHierarchyTest, HostileExtensionStreams) {
    auto words = [](std::initializer_list<u32> w) {
        std::vector<u8> b;
        for (u32 v : w) word(b, v);
        return b;
    };
    struct Row {
        const char* what;
        std::vector<u8> data;
        // The length claimed to the reader, which may differ from the data: the cut-short row
        // claims 44 bytes and holds 36.
        s32 len;
        bool ok;
        // Shows how far reading got before the refusal. Two nodes need 44 bytes, so with a length
        // of 32 the reader stops after the 12-byte header. In the last row the 0xAA word after
        // byte 20 must stay unread.
        u32 consumed;
    } rows[] = {
        {"version 0x101", words({0x101, 5, 0}), 12, false, 4},
        {"negative count", words({0x100, 5, 0xFFFFFFFF, 0, 36}), 20, false, 12},
        {"records beyond the length", words({0x100, 5, 2, 0, 36, 1, 0, 0}), 32, false, 12},
        {"negative keyframe size", words({0x100, 5, 1, 0, 0xFFFFFFFF, 1, 0, 1}), 32, false, 20},
        {"records cut short", words({0x100, 5, 2, 0, 36, 1, 0, 0, 2}), 44, false, 36},
        {"no nodes: the flags and size are skipped", words({0x100, 5, 0, 0x1000, 36, 0xAA}), 20, true, 20},
    };
    for (auto& r : rows) {
        u32 f = frame();
        u32 s = open_memory_read(r.data);
        // Taken for each row, so the check below compares against the count just before the read.
        size_t interps = interpolators.size();
        u32 got = call<u32>(c, 0, _rpHAnimFrameExtStreamRead, s, r.len, f, 0u, 8u);
        EXPECT_EQ(got != 0, r.ok) << r.what;
        EXPECT_EQ(RwStream::position.get(c, s), r.consumed) << r.what;
        EXPECT_EQ(X::hierarchy.get(c, ext(f)), 0u) << r.what;
        EXPECT_EQ(interpolators.size(), interps) << r.what << ": a partial hierarchy stays";
        error();
    }
    // No hierarchy record to be had: the read fails.
    u32 f = frame();
    // The stream itself is well formed, 20 + 12 = 32 bytes for one node, so only the refused
    // record can make this read fail.
    slot_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, _rpHAnimFrameExtStreamRead, open_memory_read(words({0x100, 5, 1, 0, 36, 1, 0, 1})), 32,
                        f, 0u, 8u),
              0u);
    slot_budget = -1;
}

TEST_F(RpHAnimHierarchyTest, PluginAndEngine) {
    // Plugin data is placed after the frame's own fields, so its offset cannot be less than the
    // base size.
    EXPECT_GE(rpHAnimFrameExtOffset.get(c), (s32)RW_FRAME_BASE_SIZE);
    ASSERT_EQ(scheme.size(), 12u);
    EXPECT_EQ(scheme,
              (std::vector<u32>{1, 36, 36, addr_of::RpHAnimKeyFrameApply, addr_of::RpHAnimKeyFrameBlend,
                                addr_of::RpHAnimKeyFrameInterpolate, addr_of::RpHAnimKeyFrameAdd,
                                addr_of::RpHAnimKeyFrameMulRecip, addr_of::RpHAnimKeyFrameStreamRead,
                                addr_of::RpHAnimKeyFrameStreamWrite, addr_of::RpHAnimKeyFrameStreamGetSize, 0}));
    EXPECT_EQ(rpHAnimHierarchyFreeList.get(c), rpHAnimHierarchyFreeListStatic);
    call(c, 0, RpHAnimHierarchySetFreeListCreateParams, 4, 2);
    EXPECT_EQ(rpHAnimFreeListParams.get(c, 1), 2);
    EXPECT_EQ(call<u32>(c, 0, _rpHAnimEngineClose, RW_ENGINE, 0u, 0u), RW_ENGINE);
    EXPECT_EQ(rpHAnimHierarchyFreeList.get(c), 0u);
    // Created after the hierarchy free list is gone: the extension's constructor sets the id to -1
    // without needing that list.
    u32 f = frame();
    EXPECT_EQ(call<s32>(c, 0, RpHAnimFrameGetID, f), -1) << "the constructor ran";
}

}  // namespace
