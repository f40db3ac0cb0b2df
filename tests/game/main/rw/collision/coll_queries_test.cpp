// The world-sector and atomic intersection queries over a world's sector
// tree.
#include "support/game/main/rw/collision_fixture.h"

namespace {

class CollQueryTest : public CollisionFixture {
protected:
    static constexpr u32 CB = 0x000F4000, INTER = 0x00B00000;
    // Four sectors along x: [0,1], [1,2], [2,3], [3,4] (y, z in [0,1]),
    // split at 1, 2 and 3 with overlapping bounds at the middle plane.
    u32 s[4], w = 0;
    std::vector<u32> reported;
    std::vector<float> dists;
    int stop_after = -1;
    void SetUp() override {
        CollisionFixture::SetUp();
        for (int i = 0; i < 4; i++) s[i] = sector_box({(float)i + 1, 1, 1}, {(float)i, 0, 0});
        u32 lo = plane(0, 1.0f, s[0], s[1]), hi = plane(0, 3.0f, s[2], s[3]);
        w = world(plane(0, 2.0f, lo, hi, 2.25f, 1.75f));
        fake(CB, [this](EeCtx* c) {
            reported.push_back(arg(c, 1) == INTER ? arg(c, 2) : arg(c, 1));
            dists.push_back(farg(c, 0));
            ret(c, (int)reported.size() == stop_after ? 0u : 1u);
        });
    }
    std::vector<u32> sectors(s32 type, std::initializer_list<float> data) {
        reported.clear();
        u32 i = 0;
        for (float v : data) st<float>(c, INTER + 4 * i++, v);
        st<s32>(c, INTER + 24, type);
        EXPECT_EQ(call<u32>(c, 0, RpWorldForAllWorldSectorIntersections, w, INTER, CB, 0x1234u), w);
        return reported;
    }
    std::vector<u32> idx(std::initializer_list<int> is) {
        std::vector<u32> o;
        for (int i : is) o.push_back(s[i]);
        return o;
    }
};

TEST_F(CollQueryTest, SectorQueriesByPrimitive) {
    struct Case {
        const char* what;
        s32 type;
        std::vector<float> data;
        std::vector<int> want;
    };
    const Case cases[] = {
        {"point inside", 2, {0.5f, 0.5f, 0.5f}, {0}},
        {"point in the overlap goes both ways, left first", 2, {2.0f, 0.5f, 0.5f}, {1, 2}},
        {"point on a plane's bound", 2, {1.0f, 0.5f, 0.5f}, {0, 1}},
        {"box touching a bound", 4, {3.0f, 1, 1, 2.5f, 0, 0}, {2, 3}},
        {"box below rightValue", 4, {0.9f, 1, 1, 0.1f, 0, 0}, {0}},
        {"line forward, near side first", 1, {0.5f, 0.5f, 0.5f, 3.5f, 0.5f, 0.5f}, {0, 1, 2, 3}},
        {"line backward", 1, {3.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {3, 2, 1, 0}},
        {"zero-length line on a bound: right first", 1, {2.0f, 0.5f, 0.5f, 2.0f, 0.5f, 0.5f}, {2, 1}},
        {"line parallel to the planes", 1, {0.5f, 0.0f, 0.5f, 0.5f, 1.0f, 0.5f}, {0}},
        {"sphere touching a sector's box", 3, {0.5f, 0.5f, 2.0f, 1.0f}, {0}},
        {"sphere with a gap", 3, {0.5f, 0.5f, 2.0f, 0.99f}, {}},
        {"sphere of radius 0 on a face", 3, {1.0f, 0.5f, 0.5f, 0.0f}, {0, 1}},
        {"type 0", 0, {0.5f, 0.5f, 0.5f}, {}},
        {"type 6", 6, {0.5f, 0.5f, 0.5f}, {}},
        {"type -1", -1, {0.5f, 0.5f, 0.5f}, {}},
    };
    for (const Case& k : cases) {
        reported.clear();
        for (size_t i = 0; i < k.data.size(); i++) st<float>(c, INTER + 4 * (u32)i, k.data[i]);
        st<s32>(c, INTER + 24, k.type);
        EXPECT_EQ(call<u32>(c, 0, RpWorldForAllWorldSectorIntersections, w, INTER, CB, 0x1234u), w) << k.what;
        std::vector<u32> want;
        for (int i : k.want) want.push_back(s[i]);
        EXPECT_EQ(reported, want) << k.what;
    }
    for (const FakeCall& fc : calls_to(CB)) {
        EXPECT_EQ((u32)fc.a[0], INTER);
        EXPECT_EQ((u32)fc.a[2], 0x1234u);
    }
}

TEST_F(CollQueryTest, CallbackStopAndAtomicCase) {
    stop_after = 1;
    EXPECT_EQ(sectors(1, {0.5f, 0.5f, 0.5f, 3.5f, 0.5f, 0.5f}), idx({0}));
    stop_after = -1;
    u32 a = atomic({3.5f, 0.5f, 0.5f}, 0.25f);
    put_words(INTER, {a});
    st<s32>(c, INTER + 24, 5);
    reported.clear();
    call(c, 0, RpWorldForAllWorldSectorIntersections, w, INTER, CB, 0u);
    EXPECT_EQ(reported, idx({3}));
}

// A table word that is none of the labels continues as a jump there; the
// labels themselves run their case from a0..a3.
TEST_F(CollQueryTest, ForeignTableWordsAndLabels) {
    wr32(c, rpCollisionSectorDispatch + 4, 0x000F4100);
    bool jumped = false;
    fake(0x000F4100, [&](EeCtx* c) {
        jumped = true;
        EXPECT_EQ(arg(c, 0), w);
        ret(c, 0x77u);
    });
    st<s32>(c, INTER + 24, 2);
    call(c, 0, RpWorldForAllWorldSectorIntersections, w, INTER, CB, 0u);
    EXPECT_TRUE(jumped);
    put_v3(INTER, {0.5f, 0.5f, 0.5f});
    reported.clear();
    EXPECT_EQ(call<u32>(c, 0, 0x2650ACu, w, INTER, CB, 0u), w);
    EXPECT_EQ(reported, idx({0}));
    // The atomic query's table the same way.
    wr32(c, rpCollisionAtomicDispatch + 8, 0x000F4100);
    jumped = false;
    st<s32>(c, INTER + 24, 3);
    call(c, 0, RpWorldForAllAtomicIntersections, w, INTER, CB, 0u);
    EXPECT_TRUE(jumped);
}

TEST_F(CollQueryTest, AtomicsReportedOncePerQuery) {
    u32 big = atomic({2.0f, 0.5f, 0.5f}, 1.2f);      // in sectors 1, 2 and 3 (and 0)
    u32 off = atomic({2.0f, 0.5f, 0.5f}, 1.2f, false);  // no collision test
    u32 me = atomic({0.5f, 0.5f, 0.5f}, 0.3f);
    for (int i = 1; i < 4; i++) tie(s[i], big), tie(s[i], off);
    tie(s[0], me);
    tie(s[0], 0);  // a tie without an atomic
    st<u32>(c, off + ATOMIC_TAG, 0x55);
    // A box over everything: big once, from sector 1, its first in walk order.
    reported.clear();
    std::vector<u32> sec;
    for (int round = 0; round < 2; round++) {
        put_v3(INTER, {4, 1, 1}), put_v3(INTER + 12, {0, 0, 0});
        st<s32>(c, INTER + 24, 4);
        sec.clear();
        fake(CB, [&](EeCtx* c) { reported.push_back(arg(c, 2)), sec.push_back(arg(c, 1)), dists.push_back(farg(c, 0)), ret(c, 1u); });
        reported.clear();
        call(c, 0, RpWorldForAllAtomicIntersections, w, INTER, CB, 0u);
        EXPECT_EQ(reported, (std::vector<u32>{me, big})) << round;
        EXPECT_EQ(sec, (std::vector<u32>{s[0], s[1]}));
        EXPECT_EQ(ld<u32>(c, off + ATOMIC_TAG), 0x55u);
        EXPECT_EQ(ld<u32>(c, big + ATOMIC_TAG), (u32)round + 1);
    }
    // An atomic query skips its own atomic; a point query reports the
    // spheres holding the point, with distance over the radius.
    put_words(INTER, {me});
    st<s32>(c, INTER + 24, 5);
    reported.clear();
    call(c, 0, RpWorldForAllAtomicIntersections, w, INTER, CB, 0u);
    EXPECT_EQ(reported, (std::vector<u32>{}));
    put_v3(INTER, {1.5f, 0.5f, 0.5f});
    st<s32>(c, INTER + 24, 2);
    reported.clear(), dists.clear();
    call(c, 0, RpWorldForAllAtomicIntersections, w, INTER, CB, 0u);
    ASSERT_EQ(reported, (std::vector<u32>{big}));
    EXPECT_FLOAT_EQ(dists[0], 0.5f / 1.2f);
}

// Segment against sphere, against a double model of the same test.
TEST_F(CollQueryTest, AtomicLinesAgainstADoubleModel) {
    u32 a = atomic({2.0f, 0.5f, 0.5f}, 0.5f);
    for (int i = 0; i < 4; i++) tie(s[i], a);
    std::vector<u32> got;
    std::vector<float> d;
    fake(CB, [&](EeCtx* c) { got.push_back(arg(c, 2)), d.push_back(farg(c, 0)), ret(c, 1u); });
    srand(7);
    auto rnd = [] { return (float)(rand() % 4000) / 1000.0f; };
    for (int n = 0; n < 200; n++) {
        V3 p{rnd(), rnd() / 4, rnd() / 4}, q{rnd(), rnd() / 4, rnd() / 4};
        put_v3(INTER, p), put_v3(INTER + 12, q);
        st<s32>(c, INTER + 24, 1);
        got.clear(), d.clear();
        call(c, 0, RpWorldForAllAtomicIntersections, w, INTER, CB, 0u);
        double dd = 0, dot = 0, v2 = 0;
        for (int k = 0; k < 3; k++) {
            double dk = (double)q[k] - p[k], vk = (double)(k == 0 ? 2.0 : 0.5) - p[k];
            dd += dk * dk, dot += vk * dk, v2 += vk * vk;
        }
        double t = dd > 0 ? std::clamp(dot / dd, 0.0, 1.0) : 0.0;
        double dist2 = v2 - 2 * t * dot + t * t * dd;
        bool hit = dist2 <= 0.25;
        if (std::fabs(dist2 - 0.25) < 1e-3 || dd < 1e-6) continue;  // too close to call in single precision
        EXPECT_EQ(got.size(), hit ? 1u : 0u) << n;
        if (hit && dd > 0) EXPECT_NEAR(d[0], dot / dd, 1e-4) << n;
    }
    // A zero-length line reports with the console's division by zero.
    put_v3(INTER, {1.8f, 0.5f, 0.5f}), put_v3(INTER + 12, {1.8f, 0.5f, 0.5f});
    got.clear(), d.clear();
    call(c, 0, RpWorldForAllAtomicIntersections, w, INTER, CB, 0u);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(float_bits(d[0]), 0x7F7FFFFFu);
}

// The walks never grow their stacks past 65 entries: where a path needs
// more, the side that would be pushed is not searched.
TEST_F(CollQueryTest, DeepSectorTreesStayInsideTheWalkStack) {
    u32 leaf = sector_box({1, 1, 1}, {0, 0, 0});
    u32 root = leaf;
    for (int i = 0; i < 80; i++) root = plane(0, 0.5f, root, sector_box({1, 1, 1}, {0, 0, 0}), 2.0f, -1.0f);
    w = world(root);
    // A sentinel just above the walk's frame (the caller's area).
    const u32 sp = c->r[R_SP].w[0];
    st<u32>(c, sp - 4, 0x5E5E5E5E);
    put_v3(INTER, {0.5f, 0.5f, 0.5f});
    st<s32>(c, INTER + 24, 2);
    reported.clear();
    call(c, 0, RpWorldForAllWorldSectorIntersections, w, INTER, CB, 0u);
    EXPECT_EQ(reported.size(), 65u);  // the 64 pushes that fit, and the side taken at the full stack
    EXPECT_EQ(std::count(reported.begin(), reported.end(), leaf), 0);
    EXPECT_EQ(ld<u32>(c, sp - 4), 0x5E5E5E5Eu);
    put_v3(INTER + 12, {0.6f, 0.5f, 0.5f});
    st<s32>(c, INTER + 24, 1);
    reported.clear();
    call(c, 0, RpWorldForAllWorldSectorIntersections, w, INTER, CB, 0u);
    EXPECT_EQ(reported.size(), 65u);
    EXPECT_EQ(std::count(reported.begin(), reported.end(), leaf), 0);
    EXPECT_EQ(ld<u32>(c, sp - 4), 0x5E5E5E5Eu);
}

}  // namespace
