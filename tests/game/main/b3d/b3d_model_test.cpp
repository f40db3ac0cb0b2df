// Model slots: reading, slot choice and list order, cloning, deletion and
// its refusals, joints, geometry moves, morph links, the hierarchy finder
// and the node lookup.
#include <map>

#include "support/game/main/b3d/b3d_fixture.h"

// Runs the model slot code against faked RenderWare calls. A read or clone gets its clump from
// make_clump, which lays out just the words the slot code follows, so expected addresses are
// offsets from the clump handle k. Some fakes log their name to show order across functions, while
// calls_to gives the arguments of one function. The atomic walk is faked without running its
// callback, so tests check which callback was passed, not its effect.
class ModelTest : public B3DFixture {
protected:
    // The second count, 6, sizes the model pool: slots 0 to 5 are valid and 6 is the first one
    // outside, which several tests rely on.
    static constexpr std::array<s32, 12> COUNTS = {2, 6, 4, 0, 4, 2, 4, 4, 16, 2, 2, 16};
    u32 data = 0, next = 0x00A10000;
    bool give_hierarchy = true;
    std::vector<std::string> log;
    // The frame tree for the hierarchy finder: children of each frame, and
    // the frames that carry a hierarchy.
    std::map<u32, std::vector<u32>> children;
    // Maps a frame to its hierarchy. The finder sees it through the RpHAnimFrameGetHierarchy fake,
    // so a test can add entries after a model is read.
    std::map<u32, u32> carried;

    // A clump with a root frame, a hierarchy of three nodes (ids 10, 20, 10)
    // on a child frame, and an interpolator.
    u32 make_clump() {
        // The counter only moves up, so two models never share a clump handle; the first is
        // 0x00A11000.
        u32 k = next += 0x1000;
        u32 root = k + 0x100, child = k + 0x200, h = k + 0x400, nodes = k + 0x500;
        wr32(c, k + 4, root);
        children[root] = {child};
        if (give_hierarchy) carried[child] = h;
        // Word 1 is the node count and word 4 the node array; word 0 holds the flags that the read
        // and the joint calls rewrite.
        put_words(h, {0x1, 3, 0, 0, nodes});
        wr32(c, h + 32, k + 0x600);
        // Key frame size in the interpolator, which the read must pass on when it creates the two
        // blend hierarchies.
        wr32(c, k + 0x600 + 32, 36);
        const s32 ids[3] = {10, 20, 10};
        // Nodes are 16 bytes with the frame in the last word, so node i has its frame at k + 0x700
        // + 0x40 * i: 0x700, 0x740, 0x780.
        for (u32 i = 0; i < 3; i++) put_words(nodes + 16 * i, {(u32)ids[i], i, 0, k + 0x700 + 0x40 * i});
        return k;
    }
    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        std::vector<u8> b;
        chunk(b, 0x10, 4);
        word(b, 0);
        data = block_of(b);
        fake(addr_of::RwStreamFindChunk, [](EeCtx* c) { ret(c, 1); });
        // The clump comes from make_clump rather than from the bytes in data.
        fake(addr_of::RpClumpStreamRead, [this](EeCtx* c) { ret(c, make_clump()); });
        fake(addr_of::RpClumpClone, [this](EeCtx* c) { ret(c, make_clump()); });
        fake(addr_of::RwFrameForAllChildren, [this](EeCtx* c) {
            u32 f = arg(c, 0), cb = arg(c, 1), d = arg(c, 2);
            // Looking up a leaf frame inserts an empty list. A nested walk may do that while this
            // loop runs, because inserting into a std::map leaves its other elements in place. A
            // callback result of 0 ends the walk, as in RenderWare.
            for (u32 ch : children[f])
                if (call<u32>(c, 0, cb, ch, d) == 0) break;
            ret(c, f);
        });
        // The count check keeps a lookup from adding entries for frames without a hierarchy.
        fake(addr_of::RpHAnimFrameGetHierarchy,
             [this](EeCtx* c) { ret(c, carried.count(arg(c, 0)) ? carried[arg(c, 0)] : 0u); });
        fake(addr_of::RpHAnimHierarchyCreateFromHierarchy, [this](EeCtx* c) { ret(c, next += 0x100); });
        fake(addr_of::RwTexDictionaryCreate, [](EeCtx* c) { ret(c, 0x00A00F00u); });
        fake(addr_of::RwTexDictionaryGetCurrent, [](EeCtx* c) { ret(c, 0x00A00F00u); });
        for (auto [a, n] : std::initializer_list<std::pair<u32, const char*>>{
                 {addr_of::RpClumpDestroy, "ClumpDestroy"},
                 {addr_of::RpClumpForAllAtomics, "ForAll"},
                 {addr_of::RpHAnimHierarchyAttach, "Attach"},
                 {addr_of::RpHAnimHierarchyDetach, "Detach"},
                 {addr_of::RpHAnimHierarchyDestroy, "HDestroy"},
                 {addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, "Keys"},
                 {addr_of::RwFrameUpdateObjects, "FrameUpdate"},
                 {addr_of::RwFrameOrthoNormalize, "Ortho"},
                 {addr_of::RwFrameAddChild, "AddChild"},
                 {addr_of::RwFrameRemoveChild, "RemoveChild"},
                 {addr_of::RwTexDictionarySetCurrent, "Current"},
                 {addr_of::RwTexDictionaryDestroy, "DictDestroy"},
                 {addr_of::RpSkinAtomicSetHAnimHierarchy, "SkinSet"}}) {
            std::string s = n;
            fake(a, [this, s](EeCtx* c) {
                log.push_back(s);
                // RpClumpDestroy must report success for a deletion to return 1; the others hand
                // back their first argument.
                ret(c, s == "ClumpDestroy" ? 1u : arg(c, 0));
            });
        }
    }
    // Slot -1 asks for the lowest free slot. With dict -1 the read uses a temporary texture
    // dictionary.
    s32 set(s32 slot, s32 dict = -1) { return call<s32>(c, 0, B3D_SetModel, data, dict, slot); }
    std::vector<s32> list() {
        std::vector<s32> v;
        // The limit of 20 ends the walk if the links ever form a ring; a sound list has at most 6
        // entries here.
        for (u32 m = B3D_ModelHead.get(c); m && v.size() < 20; m = B3DModel::next.get(c, m))
            v.push_back(B3DModel::slot.get(c, m));
        return v;
    }
    // Callbacks passed to the atomic walks, in call order, counted since calls was last cleared.
    std::vector<u32> walks() {
        std::vector<u32> v;
        for (auto& fc : calls_to(addr_of::RpClumpForAllAtomics)) v.push_back((u32)fc.a[1]);
        return v;
    }
};

TEST_F(ModelTest, ReadingAModel) {
    EXPECT_EQ(set(-1), 0);
    u32 m = model(0), k = B3DModel::clump.get(c, m);
    EXPECT_EQ(B3DModel::hierarchy.get(c, m), k + 0x400);  // found on the root's child
    // make_clump wrote 0x1 and the read adds 0x3000. The blend hierarchies are created with the
    // same flags, so this has to happen before they are made.
    EXPECT_EQ(rd32(c, k + 0x400), 0x3001u);
    EXPECT_NE(B3DModel::blend0.get(c, m), 0u);
    EXPECT_NE(B3DModel::blend1.get(c, m), 0u);
    EXPECT_EQ(calls_to(addr_of::RpHAnimHierarchyCreateFromHierarchy)[0].a[1], 0x3001u);
    EXPECT_EQ(calls_to(addr_of::RpHAnimHierarchyCreateFromHierarchy)[0].a[2], 36u);
    // Exact list: an added, dropped or reordered walk during the read fails here.
    EXPECT_EQ(walks(), (std::vector<u32>{addr_of::B3D_AtomicReadNodeUserData, addr_of::B3D_AtomicGetMorphDurationCB,
                                         addr_of::B3D_AtomicMorphSphereCB}));
    // The duration callback gets a pointer into the slot itself, 76 bytes in, as its data.
    EXPECT_EQ(calls_to(addr_of::RpClumpForAllAtomics)[1].a[2], m + 76);
    // The slot keeps a pointer to the matrix inside the root frame, 16 bytes in, not a copy, so
    // writing through it changes the frame.
    EXPECT_EQ(B3DModel::rootMatrix.get(c, m), k + 0x100 + 16);
    EXPECT_EQ(B3DModel::scene.get(c, m), -1);
    EXPECT_EQ(B3DModel::currentAnim.get(c, m), -1);
    // The temporary dictionary is current for the read and destroyed after.
    EXPECT_EQ(log.front(), "Current");
    EXPECT_EQ(log.back(), "DictDestroy");
}

TEST_F(ModelTest, SlotChoiceAndListOrder) {
    EXPECT_EQ(set(0), 0);
    EXPECT_EQ(set(1), 1);
    EXPECT_EQ(set(3), 3);
    // Slots 0, 1 and 3 are taken, so the search fills the gap at 2 instead of going on to 4.
    EXPECT_EQ(set(-1), 2);
    // The reads came in the order 0, 1, 3, 2, so the list is kept sorted by slot and not by
    // insertion.
    EXPECT_EQ(list(), (std::vector<s32>{0, 1, 2, 3}));
    u32 before = B3DModel::clump.get(c, model(3));
    // A taken slot is refused and its clump stays; nothing is replaced implicitly.
    EXPECT_EQ(set(3), -1);
    EXPECT_EQ(B3DModel::clump.get(c, model(3)), before);
    EXPECT_EQ(set(6), -1);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetModel, 6), 0u);
    // B3D_GetModel checks the range, not whether the slot is in use: slot 5 is still free here.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetModel, 5), model(5));
}

TEST_F(ModelTest, HierarchyOnlyOnTheRootIsNone) {
    // Must be set before the read, since make_clump looks at it when the clump is built.
    give_hierarchy = false;
    EXPECT_EQ(set(0), 0);
    u32 m = model(0), k = B3DModel::clump.get(c, m);
    carried[k + 0x100] = 0x1234;  // on the root itself: not looked at
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, k), 0u);
    // A grandchild carries it: found below a child without one.
    children[k + 0x200] = {k + 0x300};
    carried[k + 0x300] = 0x5678;
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetClumpHierarchy, k), 0x5678u);
    // Blend hierarchies are made during the read, and none was found then; the later finder calls
    // do not touch the slot.
    EXPECT_EQ(B3DModel::blend0.get(c, m), 0u);
}

TEST_F(ModelTest, NodeFrames) {
    set(0);
    u32 m = model(0), k = B3DModel::clump.get(c, m), h = B3DModel::hierarchy.get(c, m);
    // Ids 10, 20, 10 put the second match at k + 0x780; the search stops at the first.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetNodeFrame, h, 10), k + 0x700);  // the first of two
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetNodeFrame, h, 20), k + 0x740);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetNodeFrame, h, 99), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetNodeFrame, 0, 10), 0u);
}

TEST_F(ModelTest, JointsAndTheirRemoval) {
    set(0);
    set(1);
    u32 pm = model(0), cm = model(1), ch = B3DModel::hierarchy.get(c, cm);
    // Frame of the child's node 20, the one that gets moved under the parent's node.
    u32 cf = B3DModel::clump.get(c, cm) + 0x740;
    wr32(c, cf + 4, 0x00ABC000);  // the child node's frame's parent
    wr32(c, ch, 0x3001);
    // Child node -1: refused, but the root matrix is already the identity.
    st<float>(c, B3DModel::rootMatrix.get(c, cm) + 48, 9.0f);
    // Arguments are parent slot, child slot, parent node, child node. The refusal comes after the
    // matrix reset, so a failed joint still changes the child: the 9.0 in its position becomes
    // 0.0.
    EXPECT_EQ(call<s32>(c, 0, B3D_JointModel, 0, 1, 20, -1), 0);
    EXPECT_EQ(ld<float>(c, B3DModel::rootMatrix.get(c, cm) + 48), 0.0f);
    EXPECT_EQ(call<s32>(c, 0, B3D_JointModel, 0, 1, 20, 20), 1);
    EXPECT_EQ(B3DModel::parentModel.get(c, cm), 0);
    EXPECT_EQ(B3DModel::jointNode.get(c, cm), 20);
    // The old parent frame is saved because the joint overwrites that link and the removal needs
    // it to put the frame back.
    EXPECT_EQ(B3DModel::jointParentFrame.get(c, cm), 0x00ABC000u);
    // The flag word is replaced as a whole: 0x3001 becomes 0x1000, so the low bit goes too.
    EXPECT_EQ(rd32(c, ch), 0x1000u);
    EXPECT_EQ(rd32(c, B3DModel::blend1.get(c, cm)), 0x1000u);
    auto add = calls_to(addr_of::RwFrameAddChild);
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(add[0].a[0], B3DModel::clump.get(c, pm) + 0x740);
    EXPECT_EQ(add[0].a[1], cf);
    // Joined twice, deleting the parent or the child: refused.
    EXPECT_EQ(call<s32>(c, 0, B3D_JointModel, 0, 1, 20, 20), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelModel, 0), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelModel, 1), 0);
    // Slots are free here, so the 0 comes from the source having a joined child; a lack of slots
    // would give -1.
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 0, -1), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveChildModel, 1), 1);
    // Removal takes the child's slot and hangs the node's frame back under the saved parent.
    EXPECT_EQ(calls_to(addr_of::RwFrameAddChild).back().a[0], 0x00ABC000u);
    EXPECT_EQ(calls_to(addr_of::RwFrameAddChild).back().a[1], cf);
    // All three hierarchies must get their flags back, not just the main one.
    for (u32 h : {ch, B3DModel::blend0.get(c, cm), B3DModel::blend1.get(c, cm)}) EXPECT_EQ(rd32(c, h), 0x3001u);
    EXPECT_EQ(B3DModel::parentModel.get(c, cm), -1);
    // With the parent slot back at -1 there is no joint left to remove, and both models can be
    // deleted again.
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveChildModel, 1), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelModel, 0), 1);
    EXPECT_EQ(list(), (std::vector<s32>{1}));
}

TEST_F(ModelTest, DeletionDestroysTheHierarchiesInOrder) {
    set(2);
    u32 m = model(2);
    u32 h = B3DModel::hierarchy.get(c, m), b0 = B3DModel::blend0.get(c, m), b1 = B3DModel::blend1.get(c, m);
    // Drops what the read recorded, so that only the deletion's calls are counted below.
    log.clear();
    calls.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_DelModel, 2), 1);
    auto d = calls_to(addr_of::RpHAnimHierarchyDestroy);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].a[0], h);
    EXPECT_EQ(d[1].a[0], b0);
    EXPECT_EQ(d[2].a[0], b1);
    EXPECT_EQ(B3DModel::clump.get(c, m), 0u);
    EXPECT_EQ(B3DModel::rootMatrix.get(c, m), 0u);
    EXPECT_TRUE(list().empty());
    // Three results are kept apart: 1 for deleted, 0 for a free slot or a refusal, -1 when the
    // clump could not be destroyed.
    EXPECT_EQ(call<s32>(c, 0, B3D_DelModel, 2), 0);
    set(2);
    fake(addr_of::RpClumpDestroy, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<s32>(c, 0, B3D_DelModel, 2), -1);
    // A failed destroy leaves the clump handle in the slot, so the slot still counts as taken.
    EXPECT_NE(B3DModel::clump.get(c, m), 0u);
}

TEST_F(ModelTest, Cloning) {
    set(0);
    B3DModel::morphLength.set(c, model(0), 3.0f);
    // Slot 4 is still free. The value is planted to show that cloning does not copy every field:
    // the morph length comes from the source, the current animation stays the target's.
    B3DModel::currentAnim.set(c, model(4), 7);
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 0, 4), 4);
    EXPECT_EQ(B3DModel::morphLength.get(c, model(4)), 3.0f);
    EXPECT_EQ(B3DModel::currentAnim.get(c, model(4)), 7);  // kept
    EXPECT_EQ(list(), (std::vector<s32>{0, 4}));
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 0, 4), -1);  // taken
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 3, 5), 0);   // no source
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 0, 6), 0);   // outside
    for (s32 n : {1, 2, 3, 5}) set(n);
    // All six slots are taken now, so the search for a free one fails.
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 0, -1), -1);
    fake(addr_of::RpClumpClone, [](EeCtx* c) { ret(c, 0); });
    call(c, 0, B3D_DelModel, 5);
    EXPECT_EQ(call<s32>(c, 0, B3D_CloneModel, 0, 5), -1);
    // When the clone call fails, the target slot must stay free.
    EXPECT_EQ(B3DModel::clump.get(c, model(5)), 0u);
}

TEST_F(ModelTest, GeometryMovesAndRemoval) {
    set(0);
    set(1);
    u32 atom = 0x00A50000;
    std::map<u32, u32> on_frame;
    fake(addr_of::B3D_FrameGetAtomic, [&](EeCtx* c) { ret(c, on_frame.count(arg(c, 0)) ? on_frame[arg(c, 0)] : 0u); });
    // The first copy is 0x00A50100, the second 0x00A50200, which tells them apart below.
    fake(addr_of::RpAtomicClone, [&](EeCtx* c) { ret(c, atom += 0x100); });
    fake(addr_of::RpClumpAddAtomic, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::RpAtomicSetFrame, [&](EeCtx* c) {
        // One atomic per frame, the latest winning. Nothing erases an entry, so a removed atomic
        // is still found on its frame, which the last check of this test needs.
        if (arg(c, 1)) on_frame[arg(c, 1)] = arg(c, 0);
        ret(c, arg(c, 0));
    });
    fake(addr_of::RpClumpRemoveAtomic, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::RpAtomicDestroy, [](EeCtx* c) { ret(c, 1); });
    u32 src = B3DModel::clump.get(c, model(1)) + 0x740, dst = B3DModel::clump.get(c, model(0)) + 0x740;
    // Arguments are target slot, target node, source slot, source node.
    EXPECT_EQ(call<s32>(c, 0, B3D_AddGeometry, 0, 20, 1, 20), 0);  // no atomic on the source node
    on_frame[src] = 0x00A40000;
    EXPECT_EQ(call<s32>(c, 0, B3D_AddGeometry, 0, 20, 1, 20), 1);
    EXPECT_EQ(call<s32>(c, 0, B3D_AddGeometry, 0, 20, 1, 20), 1);
    EXPECT_EQ(on_frame[dst], 0x00A50200u);
    EXPECT_EQ(call<s32>(c, 0, B3D_AddGeometry, 0, -1, 1, 20), 0);
    // Removal on that node takes the second copy; a node without one gives 1.
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveGeometry, 0, 20), 1);
    EXPECT_EQ(calls_to(addr_of::RpAtomicDestroy)[0].a[0], 0x00A50200u);
    calls.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveGeometry, 0, 99), 1);
    EXPECT_TRUE(calls_to(addr_of::RpAtomicDestroy).empty());
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveGeometry, 0, -1), 1);
    // Node -1 removes through a walk over the whole clump instead of a node lookup.
    EXPECT_EQ(calls_to(addr_of::RpClumpForAllAtomics).back().a[1], addr_of::B3D_AtomicRemoveCB);
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveGeometry, 4, -1), 0);
    fake(addr_of::RpAtomicDestroy, [](EeCtx* c) { ret(c, 0); });
    // The lookup still finds the atomic on node 20, so the call gets as far as the failing destroy
    // and reports -1.
    EXPECT_EQ(call<s32>(c, 0, B3D_RemoveGeometry, 0, 20), -1);
}

TEST_F(ModelTest, MorphLinksAndLength) {
    set(0);
    calls.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelResetMorphLink, 0x1000, 0x2000, 0), 1);
    auto w = calls_to(addr_of::RpClumpForAllAtomics);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].a[1], addr_of::B3D_AtomicSetMorphLinkCB);
    // The duration is measured after the links are set, because new links can change it.
    EXPECT_EQ(w[1].a[1], addr_of::B3D_AtomicGetMorphDurationCB);
    EXPECT_EQ(w[1].a[2], model(0) + 76);
    // A free slot and one outside the pool give the same -1.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelResetMorphLink, 0x1000, 0x2000, 1), -1);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelResetMorphLink, 0x1000, 0x2000, 6), -1);
}

TEST_F(ModelTest, SkinCallbackOnlyForSkinnedAtomics) {
    u32 atomic = SCRATCH;
    bool skinned = false;
    fake(addr_of::RpSkinGeometryGetSkin, [&](EeCtx* c) { ret(c, skinned ? 1u : 0u); });
    // The callback returns the atomic even when it does nothing, since a null result would end a
    // RenderWare walk early.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_SkinAtomicSetHierarchyCB, atomic, 0x77), atomic);  // no geometry
    // The geometry pointer sits 24 bytes into the atomic; any non-zero value gets past the first
    // check.
    wr32(c, atomic + 24, 0x100);
    call(c, 0, addr_of::B3D_SkinAtomicSetHierarchyCB, atomic, 0x77);
    EXPECT_TRUE(calls_to(addr_of::RpSkinAtomicSetHAnimHierarchy).empty());
    skinned = true;
    call(c, 0, addr_of::B3D_SkinAtomicSetHierarchyCB, atomic, 0x77);
    ASSERT_EQ(calls_to(addr_of::RpSkinAtomicSetHAnimHierarchy).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RpSkinAtomicSetHAnimHierarchy)[0].a[1], 0x77u);
}
