// The weapon locus: the quads made, dimmed and taken down call by call,
// the trail's end, and the quad id set.
#include <bit>
#include <set>

#include "game/sento/stage/stage_access.h"
#include "support/game/sento/stage/stage_fixture.h"

namespace {

class WeaponLocusTest : public StageFixture {
protected:
    static constexpr u32 UNIT = 4, MODEL = 304;
    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetModelUser), [](EeCtx* c) { ret(c, arg<s32>(c, 0) - 300); }, "SES_GetModelUser");
        wr32(c, at(S.SefLocasIdSet), 0);
        calls.clear();
    }
    u32 rec() { return at(S.SefLocasRec) + 128 * UNIT; }
    u32 id_set() { return rd32(c, at(S.SefLocasIdSet)); }
    // Call n samples node 150 at (n, 10n, 100n) and node 151 one higher.
    void draw(int n) {
        float f = (float)n;
        node_pos[{34 + (s32)UNIT, 150}] = {f, 10 * f, 100 * f};
        node_pos[{34 + (s32)UNIT, 151}] = {f + 1, 10 * f + 1, 100 * f + 1};
        calls.clear();
        run(S.SEF_WeaponLocasDraw, {MODEL, 0});
    }
    std::vector<u32> linked_now() {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(addr_of::B3D_Link2DDrawPrim)) v.push_back((u32)k.a[0]);
        return v;
    }
    std::vector<u32> unlinked_now() {
        std::vector<u32> v;
        for (const FakeCall& k : calls_to(addr_of::B3D_UnLink2DDrawPrim)) v.push_back((u32)k.a[0]);
        return v;
    }
    u8 alpha(s32 id, u32 v) { return rd8(c, prim(id) + 24 + 4 * v + 3); }
};

TEST_F(WeaponLocusTest, SixCallsMakeDimAndTakeDownTheQuads) {
    run(S.SEF_WeaponLocasDispStart, {UNIT});
    draw(1);  // only a sample: no older edge yet
    EXPECT_TRUE(linked_now().empty());
    EXPECT_EQ(id_set(), 0u);

    draw(2);
    EXPECT_EQ(linked_now(), (std::vector<u32>{1630}));
    u32 p = prim(1630);
    EXPECT_EQ(B3D2DPrim::flags.get(c, p), 0x4907);
    EXPECT_EQ(B3D2DPrim::camera.get(c, p), 3);
    EXPECT_EQ(B3D2DPrim::blend.get(c, p), 3);
    EXPECT_EQ(B3D2DPrim::priority.get(c, p), 0);
    EXPECT_EQ(B3D2DPrim::layer.get(c, p), 2);
    EXPECT_EQ(B3D2DQuad::texture.get(c, p), -1);
    // Vertices 0, 1 the newer sample's nodes 150 and 151, then the older
    // sample's 151 and 150.
    float xs[] = {2, 3, 2, 1}, zs[] = {200, 201, 101, 100};
    u8 as[] = {128, 128, 64, 64};
    for (u32 v = 0; v < 4; v++) {
        EXPECT_EQ(B3D2DQuad::px.get(c, p, v), xs[v]) << v;
        EXPECT_EQ(B3D2DQuad::pz.get(c, p, v), zs[v]) << v;
        EXPECT_EQ(rd8(c, p + 24 + 4 * v), 255) << v;
        EXPECT_EQ(alpha(1630, v), as[v]) << v;
    }

    draw(3);  // a new quad; the previous one dimmed to 64 and 0
    EXPECT_EQ(linked_now(), (std::vector<u32>{1631}));
    EXPECT_EQ(alpha(1631, 0), 128);
    EXPECT_EQ(alpha(1630, 0), 64);
    EXPECT_EQ(alpha(1630, 3), 0);
    EXPECT_EQ(id_set(), 0x3u);

    draw(4);  // three ids for a moment: the new quad comes before the oldest goes
    ASSERT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 1u);
    ASSERT_EQ(calls_to(addr_of::B3D_UnLink2DDrawPrim).size(), 1u);
    EXPECT_EQ(linked_now(), (std::vector<u32>{1632}));
    EXPECT_EQ(unlinked_now(), (std::vector<u32>{1630}));
    bool link_first = false;
    for (const FakeCall& k : calls) {
        if (k.addr == addr_of::B3D_Link2DDrawPrim) link_first = true;
        if (k.addr == addr_of::B3D_UnLink2DDrawPrim) break;
    }
    EXPECT_TRUE(link_first);
    EXPECT_EQ(id_set(), 0x6u);

    run(S.SEF_WeaponLocasDispEnd, {UNIT});
    draw(5);  // no new quad and no sampling; 1631 goes, 1632 dims
    EXPECT_TRUE(linked_now().empty());
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_ModelGetLTM).empty());
    EXPECT_EQ(unlinked_now(), (std::vector<u32>{1631}));
    EXPECT_EQ(alpha(1632, 0), 64);
    EXPECT_EQ(rd8(c, rec()), 1);

    draw(6);  // the last quad goes and the trail is over
    EXPECT_EQ(unlinked_now(), (std::vector<u32>{1632}));
    EXPECT_EQ(id_set(), 0u);
    EXPECT_EQ(rd8(c, rec()), 0);
    draw(7);
    ASSERT_EQ(calls.size(), 1u);  // the model's unit asked, nothing more
    EXPECT_EQ(calls[0].addr, fn(S.SES_GetModelUser));
}

TEST_F(WeaponLocusTest, SteadySamplingRunsBothRingsRound) {
    run(S.SEF_WeaponLocasDispStart, {UNIT});
    u32 next = rec() + 128;
    put_words(next, {0xA5A5A5A5});
    draw(1);
    for (int n = 2; n <= 9; n++) {
        draw(n);
        // Each call makes one quad from the previous sample to the new one.
        auto made = linked_now();
        ASSERT_EQ(made.size(), 1u) << n;
        float xs[] = {(float)n, (float)n + 1, (float)n, (float)n - 1};
        for (u32 v = 0; v < 4; v++) EXPECT_EQ(B3D2DQuad::px.get(c, prim((s32)made[0]), v), xs[v]) << n << " " << v;
        EXPECT_EQ(std::popcount(id_set()), n == 2 ? 1 : 2) << n;
        EXPECT_EQ(rd8(c, rec() + 1), n % 3) << n;
        EXPECT_EQ(rd8(c, rec() + 2), n % 4) << n;
    }
    EXPECT_EQ(rd32(c, next), 0xA5A5A5A5u);  // the next unit's record untouched
}

TEST_F(WeaponLocusTest, ARecordNotDrawingIsNotSampled) {
    wr8(c, rec(), 0x02);
    draw(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].addr, fn(S.SES_GetModelUser));
}

TEST_F(WeaponLocusTest, NoQuadIsMadeOnTheNoneId) {
    // All 32 ids held by other units' trails.
    wr32(c, at(S.SefLocasIdSet), 0xFFFFFFFF);
    run(S.SEF_WeaponLocasDispStart, {UNIT});
    for (int n = 1; n <= 3; n++) {
        draw(n);
        EXPECT_TRUE(linked_now().empty()) << n;
        EXPECT_TRUE(calls_to(addr_of::B3D_Get2DDrawPrim).empty()) << n;
        EXPECT_EQ(id_set(), 0xFFFFFFFFu) << n;
    }
    for (u32 s = 0; s < 3; s++) EXPECT_EQ(ld<s32>(c, rec() + 12 + 4 * s), -1) << s;
    // An id given back is taken by the next call.
    run(S.SEF_LocasPrimFree, {1640});
    draw(4);
    EXPECT_EQ(linked_now(), (std::vector<u32>{1640}));
}

TEST_F(WeaponLocusTest, IdSetGivesTheFirstFreeId) {
    struct Case {
        u32 held;
        s32 found;
    } cases[] = {{0, 1630}, {0x7, 1633}, {0x7FFFFFFF, 1661}, {0xFFFFFFFF, -1}, {0xFFFFFFFE, 1630}};
    for (const Case& k : cases) {
        wr32(c, at(S.SefLocasIdSet), k.held);
        EXPECT_EQ(run(S.SEF_LocasPrimSearch), k.found) << std::hex << k.held;
    }
    wr32(c, at(S.SefLocasIdSet), 0);
    run(S.SEF_LocasPrimUse, {1661});
    run(S.SEF_LocasPrimUse, {1630});
    EXPECT_EQ(id_set(), 0x80000001u);
    run(S.SEF_LocasPrimFree, {1661});
    EXPECT_EQ(id_set(), 1u);
}
}  // namespace
