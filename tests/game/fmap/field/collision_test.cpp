// Map collision and the terrain look-ups over a small map data area.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/fmap/field/collision.h"
#include "support/game/fmap/field/field_map_fixture.h"

namespace {

constexpr u32 HOUT = 0x1C6F000;
using P = FMAP_AtariPoly;

class CollisionTest : public FieldMapFixture {
protected:
    struct Vec3 {
        float x, y, z;
    };
    // chkMapAtari at (x, y, z) with the flags; the height it writes.
    s32 at(float x, float y, float z, u32 flags, u32 own = 0) {
        st<float>(c, HOUT, 12345.0f);
        return run(R.FMAP_chkMapAtari, {vec(x, y, z), own, HOUT, flags});
    }
    float h() const { return ld<float>(c, HOUT); }
    s32 obj(u32 own, float x, float y, float z) {
        c->f[12] = x, c->f[13] = y, c->f[14] = z;
        return run(R.FMAP_chkObjAtari, {own});
    }
    void spans(float x, float z) {
        st<float>(c, global(R.FMAP_loopSpanX_hi), x);
        st<float>(c, global(R.FMAP_loopSpanZ_hi), z);
    }
    // The slide table: entry k turns by 10 (k + 1) degrees.
    void angles() {
        u32 t = global(R.FMAP_slideAngleTbl_hi);
        for (u32 k = 0; k < 16; k++) {
            double a = (k + 1) * 10.0 * 3.14159265358979 / 180.0;
            st<float>(c, t + 8 * k, (float)std::cos(a));
            st<float>(c, t + 8 * k + 4, (float)std::sin(a));
        }
    }
    s32 move(u32 out, Vec3 d, Vec3 s, u32 own, u32 flags) {
        return run(R.FMAP_IdoHosei, {out, vec(d.x, d.y, d.z), vec(s.x, s.y, s.z), own, flags});
    }
    // The fixture's block base: the offset of a chunk's header is its payload
    // minus 12 minus this.
    static constexpr u32 BLOCKS = MAP_DATA + 4 * HANDLES;
};

TEST_F(CollisionTest, BlockBoundsAndTriangleEdgesAreInclusive) {
    u32 area = make_area(1);
    u32 blk = add_block(area, box(0, 0, 10, 10, 0, 5), rect_tris(0, 0, 10, 10, 1.0f));
    struct Case {
        float x, y, z;
        s32 ok;
    };
    for (Case k : {Case{0, 1, 5, 1}, {10, 1, 5, 1}, {5, 0, 0, 1}, {5, 5, 10, 1}, {5, 1, 5, 1}, {10.001f, 1, 5, 0},
                   {5, 5.001f, 5, 0}, {5, -0.001f, 5, 0}}) {
        EXPECT_EQ(at(k.x, k.y, k.z, 0x02), k.ok) << k.x << " " << k.y << " " << k.z;
        EXPECT_EQ(h(), k.ok ? 1.0f : k.y);
    }
    // A point on the diagonal shared by the two triangles lies in both.
    u32 p = vec(5, 0, 5);
    EXPECT_EQ(run(R.FMAP_chkInPoly, {p, blk + 64}), 1);
    EXPECT_EQ(run(R.FMAP_chkInPoly, {p, blk + 64 + 56}), 1);
    EXPECT_EQ(run(R.FMAP_chkInPoly, {vec(6, 0, 6), blk + 64}), 0);
}

// The in-triangle test against the console's arithmetic, edge by edge, for
// triangles and points of every size: on edges, just off them, and where
// the products fall below the least normal float or near the largest.
TEST_F(CollisionTest, TheInTriangleTestFollowsTheConsolesArithmeticAtEverySize) {
    constexpr u32 TRI = 0x1C68000;
    auto console_in = [](float px, float pz, const float* vx, const float* vz) {
        for (int a = 0; a < 3; a++) {
            int b = a == 2 ? 0 : a + 1;
            float across = fpu_mul(fpu_sub(vz[b], vz[a]), fpu_sub(px, vx[a]));
            float along = fpu_mul(fpu_sub(vx[b], vx[a]), fpu_sub(pz, vz[a]));
            if (dp_widen(fpu_add(-across, along)) > 0.0) return 0;
        }
        return 1;
    };
    std::mt19937 rng(54);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> expo(-75, 70);
    int inside = 0, outside = 0;
    for (int n = 0; n < 3000; n++) {
        float s = std::ldexp(1.0f, expo(rng));
        float vx[3], vz[3], px, pz;
        if (n % 2) {
            // The scaled right triangle (0, 0), (0, 2s), (2s, 0) with a point
            // on its long edge, on a short one, or a step off.
            const float tx[3] = {0, 0, 2}, tz[3] = {0, 2, 0};
            for (int v = 0; v < 3; v++) vx[v] = tx[v] * s, vz[v] = tz[v] * s;
            float off = n % 3 == 0 ? 0.0f : n % 3 == 1 ? 1e-6f : -1e-6f;
            px = s * (1.0f + off), pz = (n % 5 == 0 ? 0.0f : s);
        } else {
            for (int v = 0; v < 3; v++) vx[v] = unit(rng) * s, vz[v] = unit(rng) * s;
            px = unit(rng) * s * 0.5f, pz = unit(rng) * s * 0.5f;
        }
        for (int v = 0; v < 3; v++) {
            st<float>(c, TRI + 12 + 8 * v, vx[v]);
            st<float>(c, TRI + 16 + 8 * v, vz[v]);
        }
        s32 want = console_in(px, pz, vx, vz);
        (want ? inside : outside)++;
        ASSERT_EQ(run(R.FMAP_chkInPoly, {vec(px, 0, pz), TRI}), want) << "case " << n << " size " << s;
    }
    EXPECT_GT(inside, 300);
    EXPECT_GT(outside, 300);
}

TEST_F(CollisionTest, TheStepLimitTakesAFloorTwoAboveAndNoHigher) {
    u32 area = make_area(1);
    add_block(area, box(0, 0, 10, 10, -10, 10), {floor_tri(0, 0, 10, 2.0f)});
    add_block(area, box(20, 0, 10, 10, -10, 10), {floor_tri(20, 0, 10, 2.0001f)});
    EXPECT_EQ(at(5, 0, 5, 0x02), 1);
    EXPECT_EQ(h(), 2.0f);
    EXPECT_EQ(at(25, 0, 5, 0x02), 0);
    EXPECT_EQ(h(), 0.0f);
    // Without a search flag the position is always standable; the ignored
    // floor leaves the position's own height.
    EXPECT_EQ(at(25, -0.5f, 5, 0x00), 1);
    EXPECT_EQ(h(), -0.5f);
    EXPECT_EQ(at(25, 0.5f, 50, 0x00), 1);
    EXPECT_EQ(h(), 0.5f);
}

TEST_F(CollisionTest, ABlockerComparesTheBestHeightWithItsOwnStep) {
    // y = 3.5: a floor at 4.0 (best 4.0) does not make a blocker at 4.5 (h - y
    // = 1.0) give way when compared with the absolute height, but does with
    // the step.
    u32 area = make_area(1);
    add_block(area, box(0, 0, 10, 10, -10, 10),
              {floor_tri(0, 0, 10, 4.0f), floor_tri(0, 0, 10, 4.5f, P::BLOCKER)});
    EXPECT_EQ(at(5, 3.5f, 5, 0x02), 1);
    EXPECT_EQ(h(), 4.0f);
    // Blocker first: nothing found yet, so it blocks.
    u32 area2 = make_area(1);
    add_block(area2, box(0, 0, 10, 10, -10, 10),
              {floor_tri(0, 0, 10, 4.5f, P::BLOCKER), floor_tri(0, 0, 10, 4.0f)});
    EXPECT_EQ(at(5, 3.5f, 5, 0x02), 0);
    EXPECT_EQ(h(), 3.5f);
    // A blocker more than 2.0 away in height is passed.
    EXPECT_EQ(at(5, 2.4f, 5, 0x02), 1);
    EXPECT_EQ(h(), 4.0f);
}

TEST_F(CollisionTest, ALayerOneSearchAfterABlockedLayerZeroSearch) {
    // Layer 0: a floor at 0.5 and then a blocker 1.0 above (0.5 > 1.0 fails).
    u32 area = make_area(1);
    u32 blk = add_block(area, box(0, 0, 10, 10, -10, 10),
                        {floor_tri(0, 0, 10, 0.5f), floor_tri(0, 0, 10, 1.0f, P::BLOCKER)});
    EXPECT_EQ(at(5, 0, 5, 0x02), 0);
    EXPECT_EQ(at(5, 0, 5, 0x0A), 1);  // the floor found before the block
    EXPECT_EQ(h(), 0.5f);
    // Without it, a layer-1 triangle of any kind is a floor.
    P::kind.set(c, blk + 64, P::BLOCKER);
    EXPECT_EQ(at(5, 0, 5, 0x0A), 0);
    add_block(area, box(0, 0, 10, 10, -10, 10), {floor_tri(0, 0, 10, 7.5f, P::BLOCKER, 1)});
    EXPECT_EQ(at(5, 0, 5, 0x0A), 1);
    EXPECT_EQ(h(), 7.5f);
}

TEST_F(CollisionTest, TheLayerTwoSearchHasNoStepLimitAndItsBlockersBlock) {
    u32 area = make_area(1);
    add_block(area, box(0, 0, 10, 10, -100, 100), {floor_tri(0, 0, 10, 50.0f, 1, 2), floor_tri(0, 0, 10, 1.0f)});
    EXPECT_EQ(at(5, 0, 5, 0x04), 1);
    EXPECT_EQ(h(), 50.0f);
    add_block(area, box(0, 0, 10, 10, -100, 100), {floor_tri(0, 0, 10, -80.0f, P::BLOCKER, 2)});
    EXPECT_EQ(at(5, 0, 5, 0x04), 0);
}

TEST_F(CollisionTest, NoAreaDataFindsNothingAndSwitchedOffBlocksAreSkipped) {
    EXPECT_EQ(at(5, 3, 5, 0x02), 0);
    EXPECT_EQ(h(), 3.0f);
    EXPECT_EQ(obj(0, 0, 0, 0), 0);
    EXPECT_TRUE(calls_to(fn(R.FMAP_maddress)).empty());
    u32 area = make_area(1);
    add_block(area, box(0, 0, 10, 10, -10, 10), {floor_tri(0, 0, 10, 1.0f)}, FMAP_EventCond::OFF);
    EXPECT_EQ(at(5, 0, 5, 0x02), 0);
    // A handle that names no chunk any more is no area data either.
    FMAP_TaskWork::areaHandle.set(c, work(), 40);
    EXPECT_EQ(at(5, 2, 5, 0x00), 0);
    EXPECT_EQ(h(), 2.0f);
}

TEST_F(CollisionTest, AWrappingAreaSearchesTheWrappedPositionAndLeavesTheCallersVector) {
    u32 area = make_area(0);
    spans(100, 100);
    add_block(area, box(45, 45, 10, 10, -10, 10), rect_tris(45, 45, 55, 55, 1.0f));
    add_block(area, box(70, 70, 10, 10, -10, 10), rect_tris(70, 70, 80, 80, 2.0f));
    u32 p = vec(250, 0, 250);
    EXPECT_EQ(run(R.FMAP_chkMapAtari, {p, 0, HOUT, 2}), 1);
    EXPECT_EQ(h(), 1.0f);
    EXPECT_EQ(ld<float>(c, p), 250.0f);
    EXPECT_EQ(at(-25, 0, -25, 2), 1);
    EXPECT_EQ(h(), 2.0f);
    // A span of 0, or one too small to change the value, ends the wrap.
    spans(0, 100);
    EXPECT_EQ(at(50, 0, 250, 2), 1);
    EXPECT_EQ(at(250, 0, 250, 2), 0);
    spans(1, 1);
    EXPECT_EQ(at(-1e20f, 0, 3e20f, 2), 0);
    // The corrected output of a move is wrapped.
    spans(100, 100);
    u32 out = vec(0, 0, 0);
    EXPECT_EQ(move(out, {10, 0, 0}, {45, 0, 145}, 0, 2), 0);
    EXPECT_EQ(ld<float>(c, out), 55.0f);
    EXPECT_EQ(ld<float>(c, out + 8), 45.0f);
    EXPECT_EQ(ld<float>(c, out + 12), 1.0f);
}

TEST_F(CollisionTest, BodiesAreCylindersWithinTheAreasHeightTolerance) {
    u32 area = make_area(1);
    u32 chunk = add_npcs(area, {NpcSpec{0, 1.0f, 1.0f, 0, 0},             // distance 1.0 from the origin
                                NpcSpec{0, 0.0f, 20, 0, 0},               // radius 0: never hit
                                NpcSpec{2, 3.0f, 40, 0, 0},               // kind 2: passed through
                                NpcSpec{3},                               // an 8-byte record
                                NpcSpec{1, 1.0f, 60, 5.0f, 0},            // 5.0 above
                                NpcSpec{0, 1.0f, 77, 0, 0, 3.0f, 0},      // centre at x 80
                                NpcSpec{0, 1.0f, 100, 0, 0, 0, 0, 0, 0x8000}});  // switched off
    u32 first = chunk + FMAP_NpcChunk::records;
    struct Case {
        u32 own;
        float x, y;
        s32 hit;
    };
    for (Case k : {Case{0, 0, 0, 1}, {0, -0.0001f, 0, 0}, {0, 20, 0, 0}, {0, 40, 0, 0}, {0, 60, 0, 0},
                   {0, 80, 0, 1}, {0, 77, 0, 0}, {0, 100, 0, 0}, {first, 0, 0, 0}})
        EXPECT_EQ(obj(k.own, k.x, k.y, 0), k.hit) << k.x;
    // The tolerance is 1.0 on a town area and 5.0 elsewhere.
    EXPECT_EQ(obj(0, 60, 0, 0), 0);
    FMAP_AreaDir::areaKind.set(c, area, 0);
    EXPECT_EQ(obj(0, 60, 0, 0), 1);
    EXPECT_EQ(obj(0, 60, -0.001f, 0), 0);
    // The console's squares of 1e-20 and 2e-20 are both zero: a body that
    // far off with that reach overlaps.
    add_npcs(area, {NpcSpec{0, 1e-20f, 2e-20f, 0, 500}});
    EXPECT_EQ(obj(0, 0, 0, 500), 1);
    EXPECT_EQ(obj(0, 0, 0, 500.0001f), 0);
    // Its own radius widens the test; with flag 1 the map test refuses the spot.
    u32 own = chunk + FMAP_NpcChunk::records + 172;  // the radius-0 record
    FMAP_NpcRec::bodyRadius.set(c, own, 0.5f);
    EXPECT_EQ(obj(own, 1.4f, 0, 1.4f), 1);
    add_block(area, box(-10, -10, 200, 20, -10, 10), rect_tris(-10, -10, 190, 10, 0.0f));
    EXPECT_EQ(at(0.5f, 0, 0, 0x03), 0);
    EXPECT_EQ(at(0.5f, 0, 0, 0x02), 1);
}

TEST_F(CollisionTest, TablesAreReadOnlyInsideTheirChunks) {
    u32 area = make_area(1);
    // The block's count says two triangles, its chunk holds one.
    u32 blk = add_block(area, box(0, 0, 10, 10, -10, 10), {floor_tri(30, 30, 1, 9.0f), floor_tri(0, 0, 10, 1.0f)});
    EXPECT_EQ(at(5, 0, 5, 0x02), 1);
    wr32(c, blk - 12 + 4, blk - 12 - BLOCKS + 12 + 64 + 56);
    EXPECT_EQ(at(5, 0, 5, 0x02), 0);
    // The NPC chunk's count says two records, its chunk ends after one.
    u32 chunk = add_npcs(area, {NpcSpec{0, 1.0f, 50, 0, 50}, NpcSpec{0, 1.0f, 0, 0, 0}});
    EXPECT_EQ(obj(0, 0, 0, 0), 1);
    wr32(c, chunk - 12 + 4, chunk - 12 - BLOCKS + 12 + 52 + 172);
    EXPECT_EQ(obj(0, 0, 0, 0), 0);
}

// Long tables: every triangle and body is found wherever it lies in its
// table, at the start, in the middle, next to a short record, at the end,
// and none past where the chunk ends.
TEST_F(CollisionTest, EveryTriangleAndBodyOfALongTableIsFound) {
    u32 area = make_area(1);
    // Nine cells of 4 x 4 from x -16, each of two triangles at its own height.
    std::vector<TriSpec> tris;
    for (int i = 0; i < 9; i++) {
        auto t = rect_tris(-16.0f + 4.0f * (float)i, 0, -12.0f + 4.0f * (float)i, 4, 0.125f * (float)(i + 1));
        tris.insert(tris.end(), t.begin(), t.end());
    }
    u32 blk = add_block(area, box(-20, -1, 60, 6, -10, 10), tris);
    for (int i = 0; i < 9; i++) {
        float x0 = -16.0f + 4.0f * (float)i;
        for (float z : {1.0f, 3.0f}) {  // one triangle of the cell, then the other
            EXPECT_EQ(at(x0 + 2.0f, 0, z, 0x02), 1) << i;
            EXPECT_EQ(h(), 0.125f * (float)(i + 1)) << i;
        }
        // On the edge shared with the cell before, both cells' triangles are
        // under the point; the higher floor is taken.
        if (i > 0) {
            EXPECT_EQ(at(x0, 0, 2, 0x02), 1) << i;
            EXPECT_EQ(h(), 0.125f * (float)(i + 1)) << i;
        }
    }
    // The integer rectangles decide first: a point inside a triangle but
    // beyond a side of its rectangle is not under it.
    auto rect = [&](int tri, u32 side, s16 v) {
        for (int k : {tri, tri + 1}) wr16(c, blk + 64 + 56 * (u32)k + side, (u16)v);
    };
    rect(8, 10, 2);   // cell 4 (x 0 to 4): max z 2
    rect(10, 4, 5);   // cell 5 (x 4 to 8): min x 5
    rect(12, 8, 10);  // cell 6 (x 8 to 12): max x 10
    rect(14, 6, 1);   // cell 7 (x 12 to 16): min z 1
    rect(16, 10, 2);  // cell 8 (x 16 to 20): max z 2
    struct Beyond {
        float x, z;
        s32 ok;
    };
    // Each side beyond in both triangles of the cell, and just inside.
    for (Beyond k : {Beyond{0.5f, 3.2f, 0}, {3, 3.2f, 0}, {2, 2.9f, 1}, {4.5f, 1, 0}, {4.9f, 3.5f, 0}, {5, 1, 1},
                     {11, 0.5f, 0}, {11, 2, 0}, {10.9f, 1, 1}, {13, 0.5f, 0}, {15.8f, 0.5f, 0}, {14, 1, 1},
                     {16.5f, 3.2f, 0}, {19, 3.2f, 0}, {18, 2.9f, 1}})
        EXPECT_EQ(at(k.x, 0, k.z, 0x02), k.ok) << k.x << " " << k.z;
    // The chunk ends after seven triangles: the fourth cell keeps one.
    wr32(c, blk - 12 + 4, blk - 12 - BLOCKS + 12 + 64 + 7 * 56);
    EXPECT_EQ(at(-2, 0, 1, 0x02), 1);
    EXPECT_EQ(at(-2, 0, 3, 0x02), 0);
    EXPECT_EQ(at(2, 0, 1, 0x02), 0);

    // Bodies of radius 1 along x, some moved by their offsets; one 8-byte
    // record in the middle.
    struct Body {
        NpcSpec rec;
        float cx, cz;  // the centre, or none for a body never hit
        bool hit;
    };
    const Body bodies[] = {
        {{0, 1.0f, 0, 0, 0}, 0, 0, true},
        {{1, 1.0f, 10, 0, 0, 3.0f, 0}, 13, 0, true},
        {{2, 1.0f, 20, 0, 0}, 20, 0, false},  // kind 2
        {{0, 0.0f, 30, 0, 0}, 30, 0, false},  // no radius
        {{0, 1.0f, 40, 0, 0}, 40, 0, true},
        {{3}, 0, 0, false},
        {{0, 1.0f, 60, 0, 0, 0, 4.0f}, 60, 4, true},
        {{1, 1.0f, 70, 0, 5.0f}, 70, 5, true},
        {{0, 1.0f, 80, 0, 0}, 80, 0, true},
        {{0, 1.0f, 90, 0, -5.0f}, 90, -5, true},
        {{0, 1.0f, 100, 0, 0}, 100, 0, true},
    };
    std::vector<NpcSpec> recs;
    for (const Body& b : bodies) recs.push_back(b.rec);
    u32 chunk = add_npcs(area, recs);
    for (const Body& b : bodies) {
        if (b.rec.kind == 3) continue;
        EXPECT_EQ(obj(0, b.cx, 0, b.cz), b.hit ? 1 : 0) << b.cx;
        EXPECT_EQ(obj(0, b.cx + 1.01f, 0, b.cz), 0) << b.cx;
        EXPECT_EQ(obj(0, b.cx, 0, b.cz + 1.01f), 0) << b.cx;
        EXPECT_EQ(obj(0, b.cx - 0.99f, 0, b.cz), b.hit ? 1 : 0) << b.cx;
    }
    // A body does not meet itself: the second record, with its radius,
    // finds nothing at its own centre.
    const u32 first = chunk + FMAP_NpcChunk::records;
    EXPECT_EQ(obj(first + 172, 13, 0, 0), 0);
    EXPECT_EQ(obj(first, 13, 0, 0), 1);
    // The chunk ends after three records.
    wr32(c, chunk - 12 + 4, chunk - 12 - BLOCKS + 12 + 52 + 3 * 172);
    EXPECT_EQ(obj(0, 13, 0, 0), 1);
    EXPECT_EQ(obj(0, 40, 0, 0), 0);
}

TEST_F(CollisionTest, AMoveToAFreeTargetTakesTheFloorHeight) {
    u32 area = make_area(1);
    add_block(area, box(0, 0, 20, 20, -10, 10), rect_tris(0, 0, 20, 20, 0.25f));
    u32 out = vec(0, 0, 0);
    EXPECT_EQ(move(out, {3, 0.5f, 4}, {5, 0, 5}, 0, 3), 0);
    EXPECT_EQ(ld<float>(c, out), 8.0f);
    EXPECT_EQ(ld<float>(c, out + 4), 0.25f);
    EXPECT_EQ(ld<float>(c, out + 8), 9.0f);
    EXPECT_EQ(ld<float>(c, out + 12), 1.0f);
}

TEST_F(CollisionTest, ABlockedMoveMakesThirteenSearchesAndStaysAtTheStart) {
    angles();
    u32 area = make_area(1);
    add_block(area, box(0, 0, 1, 1, -10, 10), rect_tris(0, 0, 1, 1, 0.0f));
    int searches = 0;
    fake(fn(R.FMAP_chkMapAtari), [&](EeCtx* c) {
        searches++;
        FMAP_chkMapAtari_body(c, R);
    });
    u32 out = vec(0, 0, 0);
    EXPECT_EQ(move(out, {10, 0, 0}, {0.5f, 0.25f, 0.5f}, 0, 2), 1);
    EXPECT_EQ(searches, 13);
    EXPECT_EQ(ld<float>(c, out), 0.5f);
    EXPECT_EQ(ld<float>(c, out + 4), 0.25f);
    EXPECT_EQ(ld<float>(c, out + 8), 0.5f);
    EXPECT_EQ(ld<float>(c, out + 12), 1.0f);
}

TEST_F(CollisionTest, ABlockedMoveSlidesByTheSmallestFreeTurnOfTheOpenSide) {
    // A floor everywhere and a wall of blockers over x 5..7, z below 8.3:
    // moving along +x from (4, 8) the right-hand turns (toward +z) come free
    // from 40 degrees on (table entry 3).
    angles();
    u32 area = make_area(1);
    add_block(area, box(0, 0, 20, 20, -10, 10), rect_tris(0, 0, 20, 20, 0.0f));
    add_block(area, box(0, 0, 20, 20, -10, 10), rect_tris(5, 0, 7, 8.3f, 0.0f, P::BLOCKER));
    u32 out = vec(0, 0, 0);
    EXPECT_EQ(move(out, {2, 0, 0}, {4, 0, 8}, 0, 2), 1);
    // The free end of the straight path after the halvings 5, 4.5, 4.75, 4.875.
    float ax = 4.875f;
    float cx = (0.9f * 6.0f + 1.1f * ax) * 0.5f, rx = (6.0f - ax) * 0.5f;
    float co = (float)std::cos(40.0 * 3.14159265358979 / 180.0), si = (float)std::sin(40.0 * 3.14159265358979 / 180.0);
    EXPECT_NEAR(ld<float>(c, out), cx + co * rx, 1e-5);
    EXPECT_NEAR(ld<float>(c, out + 8), 8.0f + si * rx, 1e-5);
    EXPECT_EQ(ld<float>(c, out + 4), 0.0f);
    EXPECT_EQ(at(ld<float>(c, out), 0, ld<float>(c, out + 8), 2), 1);
}

TEST_F(CollisionTest, ABodyOverlappingAtItsStartMovesWithoutTheObjectTest) {
    u32 area = make_area(1);
    add_block(area, box(0, 0, 20, 20, -10, 10), rect_tris(0, 0, 20, 20, 0.0f));
    add_npcs(area, {NpcSpec{0, 2.0f, 10, 0, 10}});
    u32 out = vec(0, 0, 0);
    EXPECT_EQ(move(out, {1, 0, 0}, {9, 0, 10}, 0, 3), 0);
    EXPECT_EQ(ld<float>(c, out), 10.0f);
    // From outside the body the same kind of step into it is corrected.
    EXPECT_EQ(move(out, {1.5f, 0, 0}, {7.5f, 0, 10}, 0, 3), 1);
}

// ---- Terrain ----

class TerrainTest : public CollisionTest {
protected:
    void SetUp() override {
        CollisionTest::SetUp();
        u32 t = global(R.FMAP_tikeiKindTbl_hi);
        for (u32 k = 0; k < 12; k++) wr8(c, t + k, 100 + k);
    }
    u16 attr(float x, float y, float z) { return (u16)run(R.FMAP_GetTikeiZokusei, {vec(x, y, z)}); }
    void player(float x, float y, float z) {
        u32 p = global(R.FMAP_playerPos_hi);
        st<float>(c, p, x), st<float>(c, p + 4, y), st<float>(c, p + 8, z);
    }
    static TriSpec with_attr(TriSpec t, u16 a) {
        t.attr = a;
        return t;
    }
};

TEST_F(TerrainTest, TheHighestFloorWithinTheStepGivesTheAttribute) {
    u32 area = make_area(1);
    add_block(area, box(0, 0, 10, 10, -10, 10),
              {with_attr(floor_tri(0, 0, 10, -3.0f), 5), with_attr(floor_tri(0, 0, 10, 2.5f), 6),
               with_attr(floor_tri(0, 0, 10, -1.0f), 7), with_attr(floor_tri(0, 0, 10, -1.0f), 8),
               with_attr(floor_tri(0, 0, 10, 1.0f, P::BLOCKER), 9), with_attr(floor_tri(0, 0, 10, 0.0f, 1, 2), 10)});
    EXPECT_EQ(attr(5, 0, 5), 10);    // any layer
    EXPECT_EQ(attr(5, -2.5f, 5), 7);  // -1 is the highest within 2.0; the first of equal ones
    EXPECT_EQ(attr(5, 0.5f, 5), 6);  // 2.0 above counts
    EXPECT_EQ(attr(5, 0.4999f, 5), 10);
    EXPECT_EQ(attr(50, 0, 5), 0xFFFF);
    player(50, 0, 5);
    EXPECT_EQ(run(R.FMAP_GetPlayerTikei), 101);  // no floor: the kind of attribute 1
}

TEST_F(TerrainTest, TheFloorTriangleIsTheHighestLayerZeroFloor) {
    u32 area = make_area(1);
    u32 blk = add_block(area, box(0, 0, 10, 10, -10, 10),
                        {floor_tri(0, 0, 10, 1.0f), floor_tri(0, 0, 10, 1.5f, 1, 1), floor_tri(0, 0, 10, 0.5f)});
    EXPECT_EQ((u32)run(R.FMAP_GetTikeiPoly, {vec(5, 0, 5), HOUT}), blk + 64);
    EXPECT_EQ(h(), 1.0f);
    add_block(area, box(20, 0, 10, 10, -10, 10), {floor_tri(20, 0, 10, 1.0f, 1, 1)});
    EXPECT_EQ(run(R.FMAP_GetTikeiPoly, {vec(25, 0, 5), HOUT}), 0);
    EXPECT_EQ(h(), -999999.0f);
    EXPECT_EQ(run(R.FMAP_GetTikeiPoly, {vec(25, 0, 5), 0}), 0);
}

TEST_F(TerrainTest, WithoutAreaDataTheLookUpsGiveZeroAndWriteNothing) {
    EXPECT_EQ(attr(5, 0, 5), 0);
    st<float>(c, HOUT, 7.0f);
    EXPECT_EQ(run(R.FMAP_GetTikeiPoly, {vec(5, 0, 5), HOUT}), 0);
    EXPECT_EQ(h(), 7.0f);
    EXPECT_EQ(run(R.FMAP_GetPlayerIriguchiPosition, {1, HOUT, 0, 0}), 0);
    EXPECT_EQ(run(R.FMAP_GetSavePointPosition, {0, HOUT, HOUT, HOUT}), 0);
}

TEST_F(TerrainTest, TerrainKinds) {
    for (auto [a, kind] : {std::pair<u32, s32>{0, 100}, {11, 111}, {12, 8}, {255, 251}, {0x123, 31}})
        EXPECT_EQ(run(R.FMAP_getTikeiKind, {a}), kind) << a;
    u32 area = make_area(1);
    add_block(area, box(0, 0, 10, 10, -10, 10), {with_attr(floor_tri(0, 0, 10, 0.0f), 0x0123)});
    player(5, 0, 5);
    EXPECT_EQ(run(R.FMAP_GetPlayerTikei), 31);
}

TEST_F(TerrainTest, EntrancesFollowTheGridOnAWordBoundary) {
    using E = FMAP_IriguchiRec;
    u32 area = make_area(1, 0x118);  // 280 bytes
    u32 out[3] = {HOUT, HOUT + 4, HOUT + 8};
    for (auto [w, hh, first] : {std::tuple<s16, s16, u32>{3, 2, 180}, {3, 1, 176}}) {
        FMAP_AreaDir::cellsX.set(c, area, w);
        FMAP_AreaDir::cellsZ.set(c, area, hh);
        FMAP_AreaDir::iriguchiCount.set(c, area, 3);
        u32 t = area + first;
        for (u32 i = 0; i < 3; i++) {
            E::no.set(c, t + 32 * i, i == 0 ? 4 : 7);
            E::flags.set(c, t + 32 * i, i == 1 ? 0x0002 : 0);
            E::x.set(c, t + 32 * i, 10.0f + i), E::y.set(c, t + 32 * i, 20.0f + i), E::z.set(c, t + 32 * i, 30.0f + i);
        }
        for (u32 a : out) st<float>(c, a, -1.0f);
        EXPECT_EQ(run(R.FMAP_GetPlayerIriguchiPosition, {7, out[0], 0, out[2]}), 1);
        EXPECT_EQ(ld<float>(c, out[0]), 12.0f);
        EXPECT_EQ(ld<float>(c, out[1]), -1.0f);
        EXPECT_EQ(ld<float>(c, out[2]), 32.0f);
        EXPECT_EQ(run(R.FMAP_GetPlayerIriguchiPosition, {(u32)-2, out[0], 0, 0}), 0);
    }
    for (s8 n : {0, -1}) {
        FMAP_AreaDir::iriguchiCount.set(c, area, n);
        EXPECT_EQ(run(R.FMAP_GetPlayerIriguchiPosition, {4, out[0], out[1], out[2]}), 0);
    }
    // Records past the area chunk's end are not read: of a count of 8 only
    // records 0 to 2 fit between 176 and 280.
    FMAP_AreaDir::iriguchiCount.set(c, area, 8);
    E::no.set(c, area + 176 + 96, 9);
    EXPECT_EQ(run(R.FMAP_GetPlayerIriguchiPosition, {9, out[0], out[1], out[2]}), 0);
    EXPECT_EQ(run(R.FMAP_GetPlayerIriguchiPosition, {4, out[0], out[1], out[2]}), 1);
}

TEST_F(TerrainTest, TheSavePointIsTheFirstNumberedRecordOfASwitchedOnChunk) {
    u32 area = make_area(1);
    NpcSpec off{0, 1, 1, 1, 1};
    off.id = 2700;
    add_npcs(area, {off}, FMAP_EventCond::OFF);
    NpcSpec a{0}, short_rec{3}, b{1, 1, 4, 5, 6}, late{0, 1, 9, 9, 9};
    a.id = 2778, b.id = 2777, late.id = 2700;
    b.cond_flags = FMAP_EventCond::OFF;  // the record's own condition is not looked at
    add_npcs(area, {a, short_rec, b, late});
    u32 out[3] = {HOUT, HOUT + 4, HOUT + 8};
    EXPECT_EQ(run(R.FMAP_GetSavePointPosition, {0, out[0], out[1], out[2]}), 1);
    EXPECT_EQ(ld<float>(c, out[0]), 4.0f);
    EXPECT_EQ(ld<float>(c, out[1]), 5.0f);
    EXPECT_EQ(ld<float>(c, out[2]), 6.0f);
}

}  // namespace
