// Animation and light slots.
#include "support/game/main/b3d/b3d_fixture.h"

// Fills and empties numbered animation and light slots through the B3D calls, with the RenderWare
// calls beneath them faked. The fakes answer from the members found, read and destroyed, so a test
// makes one step fail by changing a member between calls. The results are then read straight from
// guest memory: the slot cells, the interpolators and the linked list of lights.
class AnimLightTest : public B3DFixture {
protected:
    // The third count gives the animation pool 3 slots, 0 to 2, and the fourth leaves the
    // delta-morph pool empty. The tests' out-of-range numbers, 3 for animations and 8 for lights,
    // depend on these counts.
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 3, 0, 4, 2, 8, 4, 16, 2, 2, 16};
    u32 data = 0, found = 1, read = 0x00A10000, destroyed = 1;
    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        std::vector<u8> b;
        chunk(b, 0x1B, 4);
        word(b, 0);
        data = block_of(b);
        fake(addr_of::RwStreamFindChunk, [this](EeCtx* c) { ret(c, found); });
        // Each read answers a new address, 0x00A10100 first, so a replaced animation would show in
        // its cell. Setting read to 0 makes every later read fail.
        fake(addr_of::RtAnimAnimationStreamRead, [this](EeCtx* c) { ret(c, read ? read += 0x100 : 0u); });
        fake(addr_of::RpDMorphAnimationStreamRead, [](EeCtx* c) { ret(c, 0u); });
        fake(addr_of::RtAnimAnimationDestroy, [this](EeCtx* c) { ret(c, destroyed); });
        fake(addr_of::RpLightCreate, [](EeCtx* c) {
            // The address carries the type asked for: type 2 gives 0x00A20200. The word at +4,
            // cleared here, is where the set-frame fake stores the frame.
            u32 l = 0x00A20000 + 0x100 * arg(c, 0);
            wr32(c, l + 4, 0);
            ret(c, l);
        });
        fake(addr_of::RwFrameCreate, [](EeCtx* c) { ret(c, 0x00A30000u); });
        fake(addr_of::_rwObjectHasFrameSetFrame, [](EeCtx* c) {
            wr32(c, arg(c, 0) + 4, arg(c, 1));
            ret(c, arg(c, 0));
        });
        fake(addr_of::RwFrameDestroy, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::RpLightDestroy, [](EeCtx* c) { ret(c, 1); });
    }
    s32 set_anim(s32 n) { return call<s32>(c, 0, B3D_SetAnimation, data, n); }
};

TEST_F(AnimLightTest, AnimationSlots) {
    EXPECT_EQ(set_anim(0), 0);
    EXPECT_EQ(set_anim(1), 1);
    // -1 asks for a free slot: with 0 and 1 taken it gets 2, and the next request finds the pool
    // full.
    EXPECT_EQ(set_anim(-1), 2);
    EXPECT_EQ(set_anim(-1), -1);
    u32 old = rd32(c, cell(2, 1));
    EXPECT_EQ(set_anim(1), -1);
    EXPECT_EQ(rd32(c, cell(2, 1)), old);
    // The answer is the address of the slot's cell, not the animation stored in it.
    EXPECT_EQ(call<u32>(c, 0, B3D_GetAnimation, 2), cell(2, 2));
    EXPECT_EQ(call<u32>(c, 0, B3D_GetAnimation, 3), 0u);
    st<float>(c, old + 12, 2.5f);
    EXPECT_EQ(call<float>(c, 0, addr_of::B3D_GetAnimationDuration, 1), 2.5f);
    EXPECT_EQ(call<float>(c, 0, addr_of::B3D_GetAnimationDuration, 3), 0.0f);
    // No key-frame chunk, or a failed read: -1, the slot free.
    call(c, 0, B3D_DelAnimation, 2);
    // Slot 2 has just been emptied, so the failures below cannot come from an occupied slot. found
    // goes back to 1 before read becomes 0, to test each cause alone.
    found = 0;
    EXPECT_EQ(set_anim(2), -1);
    found = 1;
    read = 0;
    EXPECT_EQ(set_anim(2), -1);
    EXPECT_EQ(rd32(c, cell(2, 2)), 0u);
    // The game's delta-morph pool has no slots.
    EXPECT_EQ(call<s32>(c, 0, B3D_SetDMorphAnim, data, -1), -1);
    EXPECT_EQ(call<s32>(c, 0, B3D_SetDMorphAnim, data, 0), -1);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelDMorphAnim, 0), -1);
}

TEST_F(AnimLightTest, DeleteTakesTheAnimationOffEveryInterpolator) {
    set_anim(0);
    u32 anim = rd32(c, cell(2, 0));
    u32 h = SCRATCH, ip = SCRATCH + 0x100, h2 = SCRATCH + 0x200, ip2 = SCRATCH + 0x300;
    // The word at +32 of a hierarchy leads to its interpolator, whose first word is the animation
    // in use. One hierarchy hangs on a model, the other on a camera.
    wr32(c, h + 32, ip);
    wr32(c, ip, anim);
    wr32(c, h2 + 32, ip2);
    wr32(c, ip2, anim);
    u32 m = model(1);
    B3DModel::blend1.set(c, m, h);
    B3DModel::currentAnim.set(c, m, 0);
    append(B3D_ModelHead.addr, 0, m);
    u32 k = camera(0);
    B3DCamera::hierarchy.set(c, k, h2);
    append(B3D_CameraHead.addr, 12, k);
    append(B3D_ParticleHead.addr, 4, particle(0));  // no hierarchies
    // A refused destroy must leave the animation in its cell, so that the deletion can be tried
    // again.
    destroyed = 0;
    EXPECT_EQ(call<s32>(c, 0, B3D_DelAnimation, 0), -1);
    EXPECT_EQ(rd32(c, cell(2, 0)), anim);
    destroyed = 1;
    EXPECT_EQ(call<s32>(c, 0, B3D_DelAnimation, 0), 1);
    EXPECT_EQ(rd32(c, ip), 0u);
    EXPECT_EQ(rd32(c, ip2), 0u);
    EXPECT_EQ(B3DModel::currentAnim.get(c, m), 0);
    EXPECT_EQ(rd32(c, cell(2, 0)), 0u);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelAnimation, 0), 1);  // already free
    EXPECT_EQ(call<s32>(c, 0, B3D_DelAnimation, 3), -1);
}

TEST_F(AnimLightTest, LightsAndTheirList) {
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeLight, 0, -1), 0);
    EXPECT_EQ(rd32(c, light(0) + 20), 0u);  // ambient: no frame
    EXPECT_EQ(calls_to(addr_of::RpLightCreate)[0].a[0], 2u);
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeLight, 2, 2), 2);
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeLight, 1, 7), 7);
    B3DLight::radius.set(c, light(5), 3.5f);
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeLight, 3, 5), 5);
    EXPECT_EQ(calls_to(addr_of::RpLightCreate).back().a[0], 129u);
    // The slot holds the created frame's address plus 16: 0x00A30000 becomes 0x00A30010.
    EXPECT_EQ(rd32(c, light(5) + 20), 0x00A30010u);
    EXPECT_EQ(B3DLight::radius.get(c, light(5)), 3.5f);
    EXPECT_EQ(B3DLight::scene.get(c, light(5)), -1);
    EXPECT_EQ(rd32(c, light(5) + B3DLight::color), 0xFFFFFFFFu);
    std::vector<s32> order;
    for (u32 l = B3D_LightHead.get(c); l; l = B3DLight::next.get(c, l)) order.push_back(B3DLight::slot.get(c, l));
    // Slot 5 was made after 7 yet stands before it: the list runs by slot number, not by order of
    // creation.
    EXPECT_EQ(order, (std::vector<s32>{0, 2, 5, 7}));
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeLight, 4, 1), 0);  // no such kind
    // The answer 0 is also slot 0's number, so only the empty light field shows that nothing was
    // made.
    EXPECT_EQ(B3DLight::light.get(c, light(1)), 0u);
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeLight, 0, 8), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelLight, 2), 1);
    // The light's frame is detached by setting it to 0.
    EXPECT_EQ(calls_to(addr_of::_rwObjectHasFrameSetFrame).back().a[1], 0u);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelLight, 2), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelLight, 8), 0);
    order.clear();
    for (u32 l = B3D_LightHead.get(c); l; l = B3DLight::next.get(c, l)) order.push_back(B3DLight::slot.get(c, l));
    EXPECT_EQ(order, (std::vector<s32>{0, 5, 7}));
    fake(addr_of::RwFrameDestroy, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<s32>(c, 0, B3D_DelLight, 5), -1);
    // When the frame cannot be destroyed, the slot keeps its light.
    EXPECT_NE(B3DLight::light.get(c, light(5)), 0u);
    EXPECT_EQ(call<u32>(c, 0, B3D_GetLight, 8), 0u);
    EXPECT_EQ(call<u32>(c, 0, B3D_GetLight, 3), light(3));
}
