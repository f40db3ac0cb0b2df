// The field map's event triggers: time limit, talk, contact, the triggers
// of the collision blocks under the player, doors, gimmicks and prefetch.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "game/fmap/field/field_records.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {
using W = FMAP_TaskWork;
using PW = FMAP_PlayerWork;
using D = FMAP_DoorInfo;

constexpr u32 AREA = 0x1D10000, BLOCKS = 0x1D12000, NPCS = 0x1D18000, NPC_ONE = 0x1D19000;
constexpr u32 AREA_LEN = 0x1000;
// A 3 x 2 grid and two entrance records: the door table starts at +244.
constexpr u32 DOORS = AREA + 244;

// The id kinds the checks ask about.
s32 id_kind(s16 id) {
    struct Range {
        s16 lo, hi;
        s32 kind;
    } ranges[] = {{1250, 1260, 13}, {314, 743, 4}, {1, 749, 0}, {750, 1105, 1}, {2000, 2689, 3}, {2800, 3345, 2}};
    for (const Range& r : ranges)
        if (id >= r.lo && id <= r.hi) return r.kind;
    return -1;
}

class EventAreaTest : public FieldFixture {
protected:
    u32 w = 0, pw = 0, blocks = 0, last_block = 0, own = 0, placement = 0;
    float angle_diff = 0.0f;

    void SetUp() override {
        FieldFixture::SetUp();
        w = make_task();
        pw = global(R.FMAP_PlayerWork_hi);
        for (u32 k = 0; k < 0x200; k += 4) wr32(c, pw + k, 0);
        for (u32 k = 0; k < 0x200; k += 4) wr32(c, AREA + k, 0);
        wr32(c, AREA + 12, AREA_LEN);
        st<s16>(c, AREA + 160, 3), st<s16>(c, AREA + 162, 2), wr8(c, AREA + 152, 2);
        W::areaHandle.set(c, w, 1);
        for (auto f : {W::doorUnder, W::prefetchUnder, W::gimmickUnder, W::areaEventUnder, W::talkNpc, W::timeLimit})
            f.set(c, w, -1);
        for (u32 i = 0; i < 2; i++) W::contactNpc.set(c, w, i, -1), W::contactsReported.set(c, w, i, -1);
        for (u32 i = 0; i < 4; i++) W::iventNo.set(c, w, i, -1);
        W::gimmickHeading.set(c, w, -4.0f);

        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(R.FMAP_maddressChk), [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(fn(R.FMAP_maddressNext), [](EeCtx* c) { ret(c, rd32(c, arg(c, 0) + 8)); });
        fake(fn(R.FMAP_ChkEventCond), [](EeCtx* c) { ret(c, 1); });
        // A triangle marked at +36 does not hold the player; its height is at +40.
        fake(fn(R.FMAP_chkInPoly), [](EeCtx* c) { ret(c, rd8(c, arg(c, 1) + 36) ? 0 : 1); });
        fake(fn(R.FMAP_getPolyHeight), [](EeCtx* c) { ret(c, ld<float>(c, arg(c, 1) + 40)); });
        fake(fn(R.FMAP_sakiyomiRegist));
        fake(fn(npc().FMAP_ChkID), [](EeCtx* c) { ret(c, id_kind(arg<s16>(c, 0))); });
        fake(fn(npc().FMAP_SerchChunkID), [this](EeCtx* c) { ret(c, own); });
        fake(fn(npc().FMAP_SerchModelID), [this](EeCtx* c) { ret(c, placement); });
        fake(fn(npc().FMAP_AngleDiff), [this](EeCtx* c) { ret(c, angle_diff); });
        fake(fn(npc().FMAP_getNpcData), [](EeCtx* c) { ret(c, NPC_ONE); });
        fake(fn(npc().FMAP_chkNpcAnimeIsEnd), [](EeCtx* c) { ret(c, 0); });
        fake(fn(npc().FMAP_setNpcMoveAUTO));
        fake(fn(npc().FMAP_setIdoScript));
        dll_main_calls.sceVu0UnitMatrix = ::sceVu0UnitMatrix;
        dll_main_calls.sceVu0RotMatrixY = ::sceVu0RotMatrixY;
        dll_main_calls.sceVu0ApplyMatrix = ::sceVu0ApplyMatrix;
        // Both base vectors of the talk sector point along z.
        for (const Off* v : {&R.FMAP_talkVec0_hi, &R.FMAP_talkVec1_hi})
            put_words(global(*v), {0, 0, float_bits(1.0f), 0});
    }

    void player(float x, float y, float z, float heading = 0.0f) {
        PW::pos.set(c, pw, 0, x), PW::pos.set(c, pw, 1, y), PW::pos.set(c, pw, 2, z);
        PW::rot.set(c, pw, 1, heading);
    }
    // A collision block spanning (x0, z0) .. (x0 + 10, z0 + 10), heights -10 .. 10.
    u32 block(float x0 = 0.0f, float z0 = 0.0f) {
        u32 b = BLOCKS + 0x1000 * blocks++;
        for (u32 k = 0; k < 64; k += 4) wr32(c, b + k, 0);
        using B = FMAP_AtariBlock;
        B::x0.set(c, b, x0), B::z0.set(c, b, z0), B::xExt.set(c, b, 10.0f), B::zExt.set(c, b, 10.0f);
        B::bottom.set(c, b, -10.0f), B::top.set(c, b, 10.0f);
        if (last_block) wr32(c, last_block + 8, b);
        else wr32(c, AREA + 132, b);
        last_block = b;
        return b;
    }
    // A triangle of a block over the whole block, at floor height h.
    u32 tri(u32 b, u8 kind, s16 id, float h = 0.0f) {
        using B = FMAP_AtariBlock;
        using T = FMAP_AtariPoly;
        u16 n = B::polyCount.get(c, b);
        B::polyCount.set(c, b, (u16)(n + 1));
        u32 t = b + B::polys + T::SIZE * n;
        for (u32 k = 0; k < T::SIZE; k += 4) wr32(c, t + k, 0);
        s16 x0 = (s16)B::x0.get(c, b), z0 = (s16)B::z0.get(c, b);
        T::kind.set(c, t, kind), T::attr.set(c, t, id);
        T::minX.set(c, t, x0), T::minZ.set(c, t, z0), T::maxX.set(c, t, (s16)(x0 + 10)), T::maxZ.set(c, t, (s16)(z0 + 10));
        st<float>(c, t + 40, h);
        return t;
    }
    void doors(std::initializer_list<std::array<u32, 4>> rows) {  // id, flags, file - 17355, entrance
        u32 e = DOORS;
        for (auto& r : rows) {
            st<s16>(c, e, (s16)r[0]), st<u16>(c, e + 2, (u16)r[1]), st<u16>(c, e + 4, (u16)r[2]);
            st<u16>(c, e + 6, (u16)r[3]);
            for (u32 k = 0; k < 6; k++) st<float>(c, e + 8 + 4 * k, 100.0f + (float)k);
            e += 36;
        }
        wr8(c, AREA + 153, (u8)rows.size());
    }
    void prefetch(std::initializer_list<std::array<u32, 2>> rows) {  // key, file - 17355
        u32 s = DOORS + 36 * rd8(c, AREA + 153);
        for (auto& r : rows) st<s16>(c, s, (s16)r[0]), st<u16>(c, s + 2, (u16)r[1]), s += 4;
        wr8(c, AREA + 154, (u8)rows.size());
    }
    // NPC records of one chunk: {kind, id, x, y, z, radius}.
    struct Npc {
        u16 kind;
        s16 id;
        float x, y, z, radius;
    };
    std::vector<u32> npcs(std::initializer_list<Npc> list) {
        wr32(c, AREA + 136, NPCS);
        wr32(c, NPCS + 8, 0);
        st<s16>(c, NPCS + 48, (s16)list.size());
        std::vector<u32> at;
        u32 r = NPCS + 52;
        for (const Npc& n : list) {
            for (u32 k = 0; k < 172; k += 4) wr32(c, r + k, 0);
            using N = FMAP_NpcRec;
            N::kind.set(c, r, n.kind), N::id.set(c, r, n.id), N::radius.set(c, r, n.radius);
            N::pos.set(c, r, 0, n.x), N::pos.set(c, r, 1, n.y), N::pos.set(c, r, 2, n.z);
            at.push_back(r);
            r += n.kind == 3 ? 8 : 172;
        }
        return at;
    }
    void check(s16 paused = 0) { run(R.FMAP_IventTriggerChk, {(u32)(s32)paused}); }
    void init() { run(R.FMAP_initEventArea); }
    std::vector<s32> registered() {
        std::vector<s32> v;
        for (const FakeCall& k : calls_to(fn(R.FMAP_sakiyomiRegist))) {
            EXPECT_EQ(k.a[1], 2u);
            v.push_back((s32)(s16)k.a[0]);
        }
        calls.clear();
        return v;
    }
};

TEST_F(EventAreaTest, EveryTriggerKindOfOneBlock) {
    u32 b = block();
    tri(b, 1, 77);  // a floor: no trigger
    tri(b, 4, 100), tri(b, 8, 7), tri(b, 16, 5), tri(b, 32, 900);
    doors({{7, 0, 10, 3}});
    prefetch({{5, 1}, {6, 2}, {5, (u32)(40000 - 17355)}});
    player(5.0f, 0.0f, 5.0f, 1.25f);

    // The start records all but the prefetch region.
    init();
    EXPECT_EQ(W::areaEventUnder.get(c, w), 100);
    EXPECT_EQ(W::doorUnder.get(c, w), 7);
    EXPECT_EQ(W::gimmickUnder.get(c, w), 900);
    EXPECT_EQ(W::gimmickHeading.get(c, w), 1.25f);
    EXPECT_EQ(W::prefetchUnder.get(c, w), -1);
    EXPECT_EQ(W::doorMapKind.get(c, w), -1);

    // The checks from nothing recorded: the event, then the door (the
    // gimmick door 900 has no entry), then the prefetch region.
    W::areaEventUnder.set(c, w, -1), W::doorUnder.set(c, w, -1), W::gimmickUnder.set(c, w, -1);
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0x02);
    EXPECT_EQ(W::iventNo.get(c, w), 100);
    W::iventReq.set(c, w, 0);
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0x01);
    EXPECT_EQ(W::iventNo.get(c, w), 7);
    EXPECT_EQ(D::doorId.get(c, w + W::doorInfo), 7);
    EXPECT_EQ(W::doorUnder.get(c, w), -1);  // not written when the door fires
    W::iventReq.set(c, w, 0), W::doorUnder.set(c, w, 7);
    calls.clear();
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0);
    EXPECT_EQ(registered(), (std::vector<s32>{17356, (s32)(s16)40000}));
    EXPECT_EQ(W::prefetchUnder.get(c, w), 5);
    check();
    EXPECT_TRUE(registered().empty());

    // Stepping off clears what the player stood on; back on, the event fires again.
    player(50.0f, 0.0f, 50.0f);
    check();
    EXPECT_EQ(W::areaEventUnder.get(c, w), -1);
    EXPECT_EQ(W::doorUnder.get(c, w), -1);
    EXPECT_EQ(registered(), (std::vector<s32>{}));
    EXPECT_EQ(W::prefetchUnder.get(c, w), -1);
    player(5.0f, 0.0f, 5.0f);
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0x02);
    EXPECT_EQ(W::iventNo.get(c, w), 100);
}

TEST_F(EventAreaTest, TheCheckTakesTheHighestAreaEventTheStartTheLast) {
    u32 b = block();
    tri(b, 4, 11, 1.5f), tri(b, 4, 12, 1.5f), tri(b, 4, 10, 1.0f);
    player(5.0f, 0.0f, 5.0f);
    check();
    EXPECT_EQ(W::iventNo.get(c, w), 11);
    init();
    EXPECT_EQ(W::areaEventUnder.get(c, w), 10);
}

TEST_F(EventAreaTest, TriggerBoundsAreInclusive) {
    struct Case {
        const char* what;
        float x, y, z, floor;
        bool inside_poly;
        s16 want;
    } cases[] = {
        {"inside", 5.0f, 0.0f, 5.0f, 0.0f, true, 7},
        {"on the block's low corner", 0.0f, 0.0f, 0.0f, 0.0f, true, 7},
        {"on the block's high corner", 10.0f, 0.0f, 10.0f, 0.0f, true, 7},
        {"past the block", 10.001f, 0.0f, 5.0f, 0.0f, true, -1},
        {"on the block's top", 5.0f, 10.0f, 5.0f, 10.0f, true, 7},
        {"above the block", 5.0f, 10.5f, 5.0f, 10.0f, true, -1},
        {"floor 2.0 above", 5.0f, 0.0f, 5.0f, 2.0f, true, 7},
        {"floor 2.0 below", 5.0f, 0.0f, 5.0f, -2.0f, true, 7},
        {"floor 2.0001 above", 5.0f, 0.0f, 5.0f, 2.0001f, true, -1},
        {"floor 2.0001 below", 5.0f, 0.0f, 5.0f, -2.0001f, true, -1},
        {"outside the triangle", 5.0f, 0.0f, 5.0f, 0.0f, false, -1},
    };
    u32 t = tri(block(), 8, 7);
    for (const Case& k : cases) {
        st<float>(c, t + 40, k.floor);
        wr8(c, t + 36, k.inside_poly ? 0 : 1);
        player(k.x, k.y, k.z);
        init();
        EXPECT_EQ(W::doorUnder.get(c, w), k.want) << k.what;
    }
    // The triangle's rectangle, x 3..10 in whole units: 2.9 truncates to 2,
    // left of it; 3.9 to 3, on its bound.
    FMAP_AtariPoly::minX.set(c, t, 3);
    st<float>(c, t + 40, 0.0f), wr8(c, t + 36, 0);
    for (auto [x, want] : {std::pair{2.9f, -1}, std::pair{3.0f, 7}, std::pair{3.9f, 7}}) {
        player(x, 0.0f, 5.0f);
        init();
        EXPECT_EQ(W::doorUnder.get(c, w), want) << x;
    }
}

TEST_F(EventAreaTest, AnAreaEventOfTheContactKindRaisesAContact) {
    tri(block(), 4, 1255);
    player(5.0f, 0.0f, 5.0f);
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0x08);
    EXPECT_EQ(W::contactNpc.get(c, w), 1255);
    EXPECT_EQ(W::iventNo.get(c, w), -1);
    EXPECT_EQ(W::areaEventUnder.get(c, w), 1255);
}

TEST_F(EventAreaTest, TheTimeLimitRunsOutOnTheFourthCheckFromThree) {
    fake(fn(R.FMAP_IventTalkChk), [](EeCtx* c) { ret(c, 0); });
    fake(fn(R.FMAP_IventAtariChk), [](EeCtx* c) { ret(c, 0); });
    W::timeLimit.set(c, w, 3);
    check(1);  // paused: the limit holds, the other checks still run
    EXPECT_EQ(W::timeLimit.get(c, w), 3);
    EXPECT_EQ(calls_to(fn(R.FMAP_IventTalkChk)).size(), 1u);
    EXPECT_EQ(calls_to(fn(R.FMAP_IventAtariChk)).size(), 1u);
    for (s16 left : {2, 1, 0}) {
        check();
        EXPECT_EQ(W::timeLimit.get(c, w), left);
        EXPECT_EQ(W::iventReq.get(c, w), 0);
    }
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0x02);
    EXPECT_EQ(W::iventNo.get(c, w), 4749);
    // While the request waits nothing runs; taken, it is raised again.
    calls.clear();
    check();
    EXPECT_TRUE(calls_to(fn(R.FMAP_IventTalkChk)).empty());
    W::iventReq.set(c, w, 0), W::iventNo.set(c, w, -1);
    check();
    EXPECT_EQ(W::iventNo.get(c, w), 4749);
}

TEST_F(EventAreaTest, TalkTakesTheNearestCharacterInFront) {
    W::padTrg.set(c, w, 0x40);
    player(0.0f, 0.0f, 0.0f);
    auto r = npcs({
        {0, 21, 0.0f, 0.0f, 3.0f, 3.0f},   // squared distance 9
        {1, 22, 0.0f, 0.0f, 2.0f, 3.0f},   // 4
        {3, 0, 0.0f, 0.0f, 0.0f, 0.0f},    // a short record
        {0, 23, 0.0f, 0.0f, -1.0f, 3.0f},  // behind
        {0, 24, 0.0f, 6.0f, 1.0f, 3.0f},   // too high
        {2, 25, 0.0f, 0.0f, 1.0f, 3.0f},   // a kind talk passes over
        {0, 2000, 0.0f, 0.0f, 1.0f, 3.0f}, // its animation still running
        {0, 26, 0.0f, 0.0f, 1.0f, 3.0f},   // the player's own record
        {0, 27, 0.0f, 0.0f, 5.0f, 3.0f},   // out of reach: 25 > (3 + 1)^2
    });
    own = r[7];
    FMAP_NpcRec::bodyRadius.set(c, own, 1.0f);
    EXPECT_EQ(run(R.FMAP_IventTalkChk), 1);
    EXPECT_EQ(W::talkNpc.get(c, w), 22);
    EXPECT_EQ(W::iventReq.get(c, w), 0x04);
    // A talk target already recorded stays.
    W::talkNpc.set(c, w, 99), W::iventReq.set(c, w, 0);
    EXPECT_EQ(run(R.FMAP_IventTalkChk), 1);
    EXPECT_EQ(W::talkNpc.get(c, w), 99);
    EXPECT_EQ(W::iventReq.get(c, w), 0x04);
    // The sector turns with the heading: a quarter turn faces x.
    W::talkNpc.set(c, w, -1);
    npcs({{0, 31, 0.0f, 0.0f, 2.0f, 3.0f}, {0, 32, 2.5f, 0.0f, 0.0f, 3.0f}});
    player(0.0f, 0.0f, 0.0f, 1.5707964f);
    EXPECT_EQ(run(R.FMAP_IventTalkChk), 1);
    EXPECT_EQ(W::talkNpc.get(c, w), 32);
    // Without the button or in a town map's narrow height window, nothing.
    W::talkNpc.set(c, w, -1), W::iventReq.set(c, w, 0);
    npcs({{0, 33, 2.0f, 1.6f, 0.0f, 3.0f}});
    wr8(c, AREA + 16, 1);
    EXPECT_EQ(run(R.FMAP_IventTalkChk), 0);
    W::padTrg.set(c, w, 0);
    wr8(c, AREA + 16, 0);
    EXPECT_EQ(run(R.FMAP_IventTalkChk), 0);
    EXPECT_EQ(W::talkNpc.get(c, w), -1);
}

// The sector's turns end on any heading: one no turn can bring back finds
// no one (no finite sector), 1e30 turns no further and still answers, and
// whole turns more or less than a quarter turn face x as it does.
TEST_F(EventAreaTest, TalkEndsOnHeadingsNoTurnCanWrap) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN(), INF = std::numeric_limits<float>::infinity();
    W::padTrg.set(c, w, 0x40);
    npcs({{0, 31, 0.0f, 0.0f, 2.0f, 3.0f}, {0, 32, 2.5f, 0.0f, 0.0f, 3.0f}});
    struct Case {
        float heading;
        s16 talk;  // -1 none; -2 either answer
    } cases[] = {
        {NaN, -1}, {INF, -1}, {-INF, -1}, {1e30f, -2}, {-1e30f, -2},
        {(float)(1.5707963267948966 + 8 * 3.141592653589793), 32},
        {(float)(1.5707963267948966 - 8 * 3.141592653589793), 32},
    };
    for (const Case& k : cases) {
        W::talkNpc.set(c, w, -1), W::iventReq.set(c, w, 0);
        player(0.0f, 0.0f, 0.0f, k.heading);
        s32 r = run(R.FMAP_IventTalkChk);
        if (k.talk == -2) {
            EXPECT_EQ(r, W::talkNpc.get(c, w) == -1 ? 0 : 1) << k.heading;
            continue;
        }
        EXPECT_EQ(r, k.talk == -1 ? 0 : 1) << k.heading;
        EXPECT_EQ(W::talkNpc.get(c, w), k.talk) << k.heading;
    }
}

TEST_F(EventAreaTest, AContactIsReportedOnceWhileItLasts) {
    player(0.0f, 0.0f, 0.0f);
    auto r = npcs({
        {1, 41, 2.0f, 0.0f, 0.0f, 2.5f},  // squared distance 4
        {2, 42, 1.0f, 0.0f, 0.0f, 2.5f},  // 1: the nearest
        {0, 43, 0.5f, 0.0f, 0.0f, 2.5f},  // a kind contact passes over
        {1, 44, 0.5f, 0.0f, 0.0f, 0.0f},  // no contact radius
        {1, 45, 0.5f, 5.5f, 0.0f, 2.5f},  // out of the height window
    });
    FMAP_NpcRec::ofs.set(c, r[0], 1, 4.9f);  // the centre's offset counts: 4.9 within 5.0
    EXPECT_EQ(run(R.FMAP_IventAtariChk), 1);
    EXPECT_EQ(W::contactNpc.get(c, w, 0), 42);
    EXPECT_EQ(W::contactNpc.get(c, w, 1), -1);
    EXPECT_EQ(W::iventReq.get(c, w), 0x08);
    // The id already reported is not reported again.
    W::iventReq.set(c, w, 0), W::contactsReported.set(c, w, 0, 42);
    EXPECT_EQ(run(R.FMAP_IventAtariChk), 0);
    EXPECT_EQ(W::contactNpc.get(c, w, 0), -1);
    EXPECT_EQ(W::iventReq.get(c, w), 0);
    // Touching only another: the reported id is dropped and the new one reported.
    FMAP_NpcRec::pos.set(c, r[1], 0, 9.0f);
    EXPECT_EQ(run(R.FMAP_IventAtariChk), 1);
    EXPECT_EQ(W::contactNpc.get(c, w, 0), 41);
    EXPECT_EQ(W::contactsReported.get(c, w, 0), -1);
    // Touching nothing clears it too.
    W::contactsReported.set(c, w, 0, 41);
    FMAP_NpcRec::pos.set(c, r[0], 0, 9.0f);
    EXPECT_EQ(run(R.FMAP_IventAtariChk), 0);
    EXPECT_EQ(W::contactsReported.get(c, w, 0), -1);
}

TEST_F(EventAreaTest, TalkAndContactInOneFrameLeaveTheTriggersAlone) {
    tri(block(-5.0f, -5.0f), 8, 7);
    doors({{7, 0, 10, 3}});
    W::padTrg.set(c, w, 0x40);
    player(0.0f, 0.0f, 0.0f);
    npcs({{1, 51, 0.0f, 0.0f, 1.0f, 2.0f}});
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0x04 | 0x08);
    EXPECT_EQ(W::talkNpc.get(c, w), 51);
    EXPECT_EQ(W::contactNpc.get(c, w), 51);
    EXPECT_EQ(W::iventNo.get(c, w), -1);
}

TEST_F(EventAreaTest, DoorDestinations) {
    u32 tbl = global(R.FMAP_mapFileTbl_hi);
    for (u32 i = 0; i < 785; i++) st<s16>(c, tbl + 2 * i, (s16)(20000 + i));
    doors({{7, 3, 0, 5}, {8, 0, 1, 6}, {9, 1, 2, 0}, {10, 2, 234, 0}, {11, 0, 235, 0}, {12, 0, 784, 0}, {13, 0, 9000, 0}});
    for (u32 i = 0; i < 7; i++) st<u16>(c, DOORS + 36 * i + 4, (u16)(rd16(c, DOORS + 36 * i + 4) + 20000 - 17355));
    player(1.0f, 2.0f, 3.0f);
    PW::rot.set(c, pw, 0, 0.25f), PW::rot.set(c, pw, 1, 0.5f), PW::rot.set(c, pw, 2, 0.75f);
    PW::mapNo.set(c, pw, 42);
    constexpr u32 OUT = 0x1C98000;
    struct Case {
        s16 id, map, kind, entrance;
        bool own_pos, own_rot;
    } cases[] = {
        {7, 0, 0, 5, true, true},    {8, 1, 0, 6, false, false}, {9, 2, 1, 0, false, true},
        {10, 234, 1, 0, true, false}, {11, 235, 2, 0, false, false}, {12, 784, 2, 0, false, false},
        {13, -1, 0, 0, false, false},
    };
    for (const Case& k : cases) {
        for (u32 j = 0; j < 36; j += 4) wr32(c, OUT + j, 0xAAAAAAAA);
        ASSERT_EQ(run(R.FMAP_getDoorChunk, {(u32)k.id, OUT}), 1) << k.id;
        EXPECT_EQ(D::mapNo.get(c, OUT), k.map) << k.id;
        EXPECT_EQ(D::mapKind.get(c, OUT), k.kind) << k.id;
        EXPECT_EQ(D::iriguchiNo.get(c, OUT), k.entrance) << k.id;
        EXPECT_EQ(D::doorId.get(c, OUT), k.id);
        EXPECT_EQ(D::fromMapNo.get(c, OUT), 42);
        EXPECT_EQ(rd16(c, OUT + 6), 0xAAAA);
        EXPECT_EQ(D::pos.get(c, OUT, 1), k.own_pos ? 2.0f : 101.0f) << k.id;
        EXPECT_EQ(D::rot.get(c, OUT, 1), k.own_rot ? 0.5f : 104.0f) << k.id;
    }
    // A door not in the area, a negative id, no area: 0 with no destination.
    for (s16 id : {14, -1}) {
        wr32(c, OUT, 0x12345678), wr32(c, OUT + 4, 0x12345678);
        EXPECT_EQ(run(R.FMAP_getDoorChunk, {(u32)(s32)id, OUT}), 0);
        EXPECT_EQ(rd32(c, OUT), 0xFFFF5678u);
        EXPECT_EQ(rd16(c, OUT + 4), 0xFFFF);
        EXPECT_EQ(rd16(c, OUT + 6), 0x1234);
    }
    W::areaHandle.set(c, w, 0);
    EXPECT_EQ(run(R.FMAP_getDoorChunk, {7, OUT}), 0);
    run(R.FMAP_sakiyomiAreaObj, {7});
    EXPECT_TRUE(calls_to(fn(R.FMAP_sakiyomiRegist)).empty());
}

TEST_F(EventAreaTest, DoorAndPrefetchTablesAreReadWithinTheirChunk) {
    doors({{7, 0, 10, 3}, {8, 0, 11, 4}});
    prefetch({{5, 1}, {5, 2}, {5, 3}});
    u32 out = 0x1C98000;
    // The chunk ends inside the second door entry: only the first is read.
    wr32(c, AREA + 12, DOORS + 36 + 35 - AREA);
    EXPECT_EQ(run(R.FMAP_getDoorChunk, {7, out}), 1);
    EXPECT_EQ(run(R.FMAP_getDoorChunk, {8, out}), 0);
    run(R.FMAP_sakiyomiAreaObj, {5});
    EXPECT_TRUE(registered().empty());
    // Two prefetch entries within it: those two.
    wr32(c, AREA + 12, DOORS + 72 + 8 - AREA);
    run(R.FMAP_sakiyomiAreaObj, {5});
    EXPECT_EQ(registered(), (std::vector<s32>{17356, 17357}));
    // A damaged grid puts the tables outside the chunk altogether.
    st<s16>(c, AREA + 160, 0x7FFF), st<s16>(c, AREA + 162, 0x7FFF);
    EXPECT_EQ(run(R.FMAP_getDoorChunk, {7, out}), 0);
    st<s16>(c, AREA + 160, -0x7FFF);
    EXPECT_EQ(run(R.FMAP_getDoorChunk, {7, out}), 0);
}

TEST_F(EventAreaTest, AnElevatorStartsItsRideAndHoldsTheChecks) {
    tri(block(), 32, 3451);
    prefetch({{3451, 4}, {3450, 5}});
    player(5.0f, 0.0f, 5.0f, 2.0f);
    W::gimmickUnder.set(c, w, 3451);
    check();
    EXPECT_TRUE(calls_to(fn(npc().FMAP_setIdoScript)).empty());
    EXPECT_EQ(W::mode.get(c, w), 0);

    W::gimmickUnder.set(c, w, 3450), W::gimmickHeading.set(c, w, 1.0f);
    check();
    auto moved = calls_to(fn(npc().FMAP_getNpcData));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ((s32)moved[0].a[0], -1);
    EXPECT_EQ((s32)moved[0].a[1], -1);
    EXPECT_EQ((s32)moved[0].a[2], 1);
    EXPECT_EQ(calls_to(fn(npc().FMAP_setNpcMoveAUTO))[0].a[0], NPC_ONE);
    auto script = calls_to(fn(npc().FMAP_setIdoScript));
    ASSERT_EQ(script.size(), 1u);
    EXPECT_EQ((s32)script[0].a[0], 3451);
    EXPECT_EQ((s32)script[0].a[1], 1);
    EXPECT_EQ(registered(), (std::vector<s32>{17359}));
    EXPECT_EQ(W::gimmickUnder.get(c, w), 3451);
    EXPECT_EQ(W::gimmickHeading.get(c, w), -4.0f);
    EXPECT_EQ(W::mode.get(c, w), 0x10);
    EXPECT_EQ(W::iventReq.get(c, w), 0);
    // Held: not even the time limit runs.
    W::timeLimit.set(c, w, 0);
    check();
    EXPECT_EQ(W::iventReq.get(c, w), 0);
    // Off the gimmick with no heading recorded, it is forgotten.
    W::mode.set(c, w, 0), W::timeLimit.set(c, w, -1);
    player(50.0f, 0.0f, 50.0f);
    check();
    EXPECT_EQ(W::gimmickUnder.get(c, w), -1);
}

TEST_F(EventAreaTest, GimmickDoors) {
    tri(block(), 32, 900);
    tri(block(), 8, 7);  // a door under it too
    doors({{900, 0, 10, 3}, {7, 0, 11, 4}});
    player(5.0f, 0.0f, 5.0f);
    u32 flags = global(R.FMAP_gimmickFlags_hi);
    struct Case {
        const char* what;
        u32 placement;
        float diff;
        u16 flags;
        s16 under;
        u8 req;
        s16 no;
    } cases[] = {
        {"no placement record", 0, 0.0f, 0, -1, 0x02, 900},
        {"switched off", 0, 0.0f, 0x40, -1, 0, -1},
        {"already under", 0, 0.0f, 0, 900, 0, -1},
        // A placement record keeps the door shut while the angle lies within half a turn.
        {"faced within", 0x1C98000, 3.14159f, 0, -1, 0x01, 7},
        {"faced outside", 0x1C98000, 3.2f, 0, -1, 0x02, 900},
    };
    for (const Case& k : cases) {
        placement = k.placement, angle_diff = k.diff;
        st<u16>(c, flags, k.flags);
        W::gimmickUnder.set(c, w, k.under), W::doorUnder.set(c, w, -1);
        W::iventReq.set(c, w, 0), W::iventNo.set(c, w, -1);
        D::doorId.set(c, w + W::doorInfo, -1);
        check();
        EXPECT_EQ(W::iventReq.get(c, w), k.req) << k.what;
        EXPECT_EQ(W::iventNo.get(c, w), k.no) << k.what;
        EXPECT_EQ(D::doorId.get(c, w + W::doorInfo), k.no == 7 ? 7 : 900) << k.what;
    }
}

}  // namespace
