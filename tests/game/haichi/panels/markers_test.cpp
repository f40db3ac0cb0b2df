// The markers and editing aids: the four prims' set-up, the arcs of the
// placement entries by kind and status, the phase, the pulse bytes and
// tints, the two triangle passes with their shared cap, the marker arrays'
// cap, the pad and flag controls, the missing area and the prim pair's
// unlinking.
#include <cmath>

#include "game/fmap/field/field_records.h"
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/markers_funcs.h"
#include "game/main/b3d/b3d.h"
#include "support/game/haichi/haichi_fixture.h"

namespace {
using E = HaichiEntry;
using LL = B3D2DLineList;

class Markers : public HaichiFixture {
protected:
    static constexpr u32 TASK_PTR = 0x121000, TASK_REC = 0x121010, FIELD_WORK = 0x121100, AREA = 0x122000;
    static constexpr u32 PRIMS = 0x125000, TABLE1 = 0xA00000, TABLE2 = 0xA10000, BLOCK1 = 0xA40000,
                         BLOCK2 = 0xA60000, MODELS = 0xA80000, JUMP_AWAY = 0x3F2040;
    static constexpr u16 FIRST = 550;
    void SetUp() override {
        HaichiFixture::SetUp();
        // The bodies run at their rows; the editor's own tests keep them as
        // logging fakes.
        fake(at(L.setupmarkerprims), [](EeCtx* c) { setupmarkerprims_body(c, HaichiFixture::L); }, "setupmarkerprims");
        fake(at(L.dispmarkers), [](EeCtx* c) { dispmarkers_body(c, HaichiFixture::L); }, "dispmarkers");
        fake(at(L.unlinkprimpair), [](EeCtx* c) { unlinkprimpair_body(c, HaichiFixture::L); }, "unlinkprimpair");
        fake(at(L.dispmarkers_outline), [](EeCtx* c) { dispmarkers_outline_body(c, HaichiFixture::L); },
             "dispmarkers outline case");
        fake(at(L.dispmarkers_pass), [](EeCtx* c) { dispmarkers_pass_body(c, HaichiFixture::L); },
             "dispmarkers pass case");
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), TASK_PTR);
        st<u32>(c, TASK_PTR, TASK_REC);
        st<u32>(c, TASK_REC + 4, FIELD_WORK);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, AREA);
        answer(L.maddr2ptr, [](EeCtx* c) { ret(c, arg(c, 0)); });
        answer(L.isnullref, [](EeCtx* c) { ret(c, arg(c, 0) == 0 ? 1 : 0); });
        answer(L.nextmref, [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + 8)); });
        answer(L.FMAP_MdlSerch, [](EeCtx* c) {
            u32 r = arg(c, 0);
            s16 id = (s16)arg(c, 2);
            while (r && ld<s16>(c, r + 32) != id) r = ld<u32>(c, r + 8);
            ret(c, r);
        });
        fake(
            addr_of::B3D_Get2DDrawPrim,
            [](EeCtx* c) {
                s32 n = (s32)arg(c, 0);
                ret(c, n >= FIRST && n < FIRST + 4 ? PRIMS + 160 * (u32)(n - FIRST) : 0u);
            },
            "B3D_Get2DDrawPrim");
        fake(addr_of::B3D_Link2DDrawPrim, {}, "B3D_Link2DDrawPrim");
        fake(addr_of::B3D_UnLink2DDrawPrim, {}, "B3D_UnLink2DDrawPrim");
        fake(addr_of::B3D_ModelSetMaterialColorInFrame, {}, "B3D_ModelSetMaterialColorInFrame");
        fake(JUMP_AWAY, {}, "elsewhere");
        const Off* numbers[4] = {&L.markprim1, &L.markprim2, &L.markprim3, &L.markprim4};
        for (u16 k = 0; k < 4; k++) st<u16>(c, at(*numbers[k]), (u16)(FIRST + k));
        st<u32>(c, at(L.markenable), 1);
        // Arc row R, point i: x offset R + i/4, z offset -(R + i/8); the
        // second arc's tables are ten times larger.
        for (u32 r = 0; r < 8; r++)
            for (u32 i = 0; i < 7; i++) {
                u32 o = 28 * r + 4 * i;
                st<float>(c, at(L.markarcx1) + o, (float)r + 0.25f * (float)i);
                st<float>(c, at(L.markarcz1) + o, -((float)r + 0.125f * (float)i));
                st<float>(c, at(L.markarcx2) + o, 10.0f * ((float)r + 0.25f * (float)i));
                st<float>(c, at(L.markarcz2) + o, -10.0f * ((float)r + 0.125f * (float)i));
            }
        // The first triangle pass outlines the even attributes.
        for (u32 k = 2; k <= 32; k++)
            st<u32>(c, at(L.trikindtable) + 4 * (k - 2),
                    L.label(c, k % 2 == 0 ? L.dispmarkers_outline : L.dispmarkers_pass));
        area({}, {});
    }
    // The area's placement tables and terrain blocks (0 ends each list).
    void area(std::vector<u32> tables, std::vector<u32> blocks, u32 models = 0) {
        tables.push_back(0), blocks.push_back(0);
        for (size_t i = 0; i + 1 < tables.size(); i++) HaichiTable::nextref.set(c, tables[i], tables[i + 1]);
        for (size_t i = 0; i + 1 < blocks.size(); i++) st<u32>(c, blocks[i] + 8, blocks[i + 1]);
        st<u32>(c, AREA + 136, tables[0]);
        st<u32>(c, AREA + 132, blocks[0]);
        st<u32>(c, AREA + 128, models);
    }
    u32 record(u32 table, u32 off) { return table + 52 + off; }
    // A used entry at `e`: position (x, 2, 3) + offset (0.5, 0, -1), radii 2 and 0.5.
    void entry(u32 e, u16 kind, float x, u16 status = 0) {
        E::kind.set(c, e, kind);
        E::status.set(c, e, status);
        E::pos.set(c, e, 0, x), E::pos.set(c, e, 1, 2.0f), E::pos.set(c, e, 2, 3.0f);
        E::posofs.set(c, e, 0, 0.5f), E::posofs.set(c, e, 1, 0.0f), E::posofs.set(c, e, 2, -1.0f);
        E::radius1.set(c, e, 2.0f), E::radius2.set(c, e, 0.5f);
    }
    void triangle(u32 block, u32 i, u8 attr, float a = 0.0f, float b = 2.0f, float cc = 0.0f, float d = -8.0f) {
        u32 t = block + 64 + 56 * i;
        st<u8>(c, t, attr);
        for (u32 j = 0; j < 3; j++) {
            st<float>(c, t + 12 + 8 * j, (float)(j + 1));
            st<float>(c, t + 16 + 8 * j, 10.0f * (float)(j + 1));
        }
        st<float>(c, t + 40, a), st<float>(c, t + 44, b), st<float>(c, t + 48, cc), st<float>(c, t + 52, d);
    }
    void frame() { call(c, 0, at(L.dispmarkers)); }
    u32 prim(u32 k) const { return PRIMS + 160 * k; }
    u16 count(u32 k) { return LL::count.get(c, prim(k)); }
    u16 flags(u32 k) { return B3D2DPrim::flags.get(c, prim(k)); }
    s16 phase() { return ld<s16>(c, at(L.markphase)); }
    // Coordinate `xyz` (0-2) of end `end` of segment s of the arrays at x.
    float vtx(u32 x_array, u32 stride, u32 xyz, u32 s, u32 end) {
        return ld<float>(c, x_array + stride * xyz + 8 * s + 4 * end);
    }
    float arc1(u32 xyz, u32 s, u32 end) { return vtx(MARKVTX, 0x4000, xyz, s, end); }
    float arc2(u32 xyz, u32 s, u32 end) { return vtx(MARKVTX + 0xC000, 0x4000, xyz, s, end); }
    float tri(u32 xyz, u32 s, u32 end) { return vtx(TRIVTX, 0x8000, xyz, s, end); }
};

TEST_F(Markers, SetupTakesFourPrimsFromTheCounterAndLinksThem) {
    st<u16>(c, at(L.panelprimnext), FIRST);
    st<u16>(c, at(L.markclearword), 0x1234);
    for (u32 k = 0; k < 4; k++) B3D2DPrim::flags.set(c, prim(k), 0xFFFF), LL::count.set(c, prim(k), 9);
    call(c, 0, at(L.setupmarkerprims));
    EXPECT_EQ(ld<u16>(c, at(L.panelprimnext)), FIRST + 4);
    EXPECT_EQ(ld<u16>(c, at(L.markclearword)), 0);
    const Off* numbers[4] = {&L.markprim1, &L.markprim2, &L.markprim3, &L.markprim4};
    const u8 colours[4][4] = {{255, 0, 0, 64}, {255, 255, 0, 64}, {0, 0, 255, 64}, {255, 0, 0, 64}};
    const u32 xs[4] = {MARKVTX, MARKVTX + 0xC000, TRIVTX, TRIVTX};
    for (u32 k = 0; k < 4; k++) {
        u32 p = prim(k);
        EXPECT_EQ(ld<u16>(c, at(*numbers[k])), FIRST + k);
        EXPECT_EQ(flags(k), 0xA802) << k;
        EXPECT_EQ(B3D2DPrim::camera.get(c, p), 3);
        EXPECT_EQ(B3D2DPrim::blend.get(c, p), 0);
        EXPECT_EQ(B3D2DPrim::priority.get(c, p), 253);
        EXPECT_EQ(B3D2DPrim::layer.get(c, p), 3);
        for (u32 i = 0; i < 8; i++) EXPECT_EQ(ld<u8>(c, p + 24 + i), colours[k][i % 4]) << k << " " << i;
        u32 stride = k < 2 ? 0x4000 : 0x8000;
        EXPECT_EQ(LL::xs.get(c, p), xs[k]);
        EXPECT_EQ(LL::ys.get(c, p), xs[k] + stride);
        EXPECT_EQ(LL::zs.get(c, p), xs[k] + 2 * stride);
        EXPECT_EQ(count(k), 0);
    }
    auto links = calls_to(addr_of::B3D_Link2DDrawPrim);
    ASSERT_EQ(links.size(), 4u);
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(links[k].a[0], FIRST + k);
}

TEST_F(Markers, ArcsOfUsedEntriesOfKindOneAndTwoWhileTheWalkCanStep) {
    // Table 1: kind 1 used, kind 2 empty, kind 0 used, kind 3 (8 bytes),
    // kind 2 used, kind 4 (stops the table), kind 1 used (never reached).
    // Table 2: one kind 1 entry.
    entry(record(TABLE1, 0), 1, 1.0f);
    entry(record(TABLE1, 172), 2, 50.0f, 0x8000);
    entry(record(TABLE1, 344), 0, 60.0f);
    E::kind.set(c, record(TABLE1, 516), 3);
    entry(record(TABLE1, 524), 2, 5.0f);
    E::kind.set(c, record(TABLE1, 696), 4);
    entry(record(TABLE1, 868), 1, 70.0f);
    HaichiTable::entrycount.set(c, TABLE1, 7);
    entry(record(TABLE2, 0), 1, 9.0f);
    HaichiTable::entrycount.set(c, TABLE2, 1);
    area({TABLE1, TABLE2}, {});
    frame();
    EXPECT_EQ(count(0), 18);
    EXPECT_EQ(count(1), 18);
    EXPECT_EQ(flags(0) & 0x0401, 0x0401);
    // Centre (x + 0.5, 2, 2); phase 0: first arc row 0 (radius 2), second
    // arc row 7 (radius 0.5, tables times ten).
    const float xs[3] = {1.5f, 5.5f, 9.5f};
    for (u32 m = 0; m < 3; m++)
        for (u32 j = 0; j < 6; j++) {
            u32 s = 6 * m + j;
            EXPECT_EQ(arc1(0, s, 0), xs[m] + 2.0f * 0.25f * (float)j) << s;
            EXPECT_EQ(arc1(0, s, 1), xs[m] + 2.0f * 0.25f * (float)(j + 1)) << s;
            EXPECT_EQ(arc1(1, s, 0), 2.0f);
            EXPECT_EQ(arc1(1, s, 1), 2.0f);
            EXPECT_EQ(arc1(2, s, 1), 2.0f - 2.0f * 0.125f * (float)(j + 1)) << s;
            EXPECT_EQ(arc2(0, s, 0), xs[m] + 0.5f * 10.0f * (7.0f + 0.25f * (float)j)) << s;
            EXPECT_EQ(arc2(2, s, 0), 2.0f - 0.5f * 10.0f * (7.0f + 0.125f * (float)j)) << s;
        }
    EXPECT_EQ(phase(), 1);
}

TEST_F(Markers, NothingToMarkLeavesTheMarkerPrimsHidden) {
    for (u32 k = 0; k < 2; k++) B3D2DPrim::flags.set(c, prim(k), 0xA803), LL::count.set(c, prim(k), 30);
    entry(record(TABLE1, 0), 1, 1.0f, 0x8000);
    entry(record(TABLE1, 172), 0, 1.0f);
    E::kind.set(c, record(TABLE1, 344), 3);
    HaichiTable::entrycount.set(c, TABLE1, 3);
    area({TABLE1}, {});
    frame();
    for (u32 k = 0; k < 2; k++) {
        EXPECT_EQ(count(k), 0);
        EXPECT_EQ(flags(k), 0xA802);
    }
    EXPECT_EQ(phase(), 1);  // the frame went on
}

TEST_F(Markers, PhaseRunsThroughTheEightRowsBothWays) {
    entry(record(TABLE1, 0), 1, 0.0f);
    HaichiTable::entrycount.set(c, TABLE1, 1);
    area({TABLE1}, {});
    st<s16>(c, at(L.markphase), 6);
    const struct {
        s16 row;  // the first arc's row this frame, the second's is 7 - row
        s16 next;
    } frames[] = {{6, 7}, {7, 0}, {0, 1}};
    for (auto f : frames) {
        frame();
        // Point 0 of each arc: centre 0.5 + radius x row (x ten for the second).
        EXPECT_EQ(arc1(0, 0, 0), 0.5f + 2.0f * (float)f.row);
        EXPECT_EQ(arc2(0, 0, 0), 0.5f + 0.5f * 10.0f * (float)(7 - f.row));
        EXPECT_EQ(phase(), f.next);
    }
}

TEST_F(Markers, PulseBytesStepPastTwoFiftyFiveAndLoadedModelsTakeTheTints) {
    // Models: 4751 in slot 3, 4751 not loaded, 4752 in slot 5, 4000 in slot 7.
    const struct {
        s16 id, slot;
    } models[] = {{4751, 3}, {4751, -1}, {4752, 5}, {4000, 7}};
    for (u32 i = 0; i < 4; i++) {
        u32 m = MODELS + 64 * i;
        st<u32>(c, m + 8, i < 3 ? m + 64 : 0);
        st<s16>(c, m + 32, models[i].id);
        st<s16>(c, m + 34, models[i].slot);
    }
    area({}, {}, MODELS);
    const struct {
        u8 before, after;
    } pulses[] = {{239, 0}, {240, 0}, {16, 32}, {0, 16}, {200, 216}};
    for (auto p : pulses) {
        st<u8>(c, at(L.markpulse1), p.before);
        st<u8>(c, at(L.markpulse2), (u8)(p.before + 1));
        calls.clear();
        frame();
        EXPECT_EQ(ld<u8>(c, at(L.markpulse1)), p.after) << (int)p.before;
        u8 second = (u8)(p.before + 17) == 255 ? 0 : (u8)(p.before + 17);
        EXPECT_EQ(ld<u8>(c, at(L.markpulse2)), second) << (int)p.before;
    }
    auto tints = calls_to(addr_of::B3D_ModelSetMaterialColorInFrame);
    ASSERT_EQ(tints.size(), 2u);
    const u32 want[2][4] = {{at(L.marktint1), 15, 3, 0xFFFFFFFFu}, {at(L.marktint2), 15, 5, 0xFFFFFFFFu}};
    for (u32 i = 0; i < 2; i++)
        for (u32 k = 0; k < 4; k++) EXPECT_EQ((u32)tints[i].a[k], want[i][k]) << i << " " << k;
}

TEST_F(Markers, TrianglePassesByAttribute) {
    // Block 1: attributes 2 (first pass), 3 (passed by), 1 (second pass),
    // 33 and 0 (neither); block 2: attribute 4 (first pass), 1.
    const u8 attrs1[5] = {2, 3, 1, 33, 0};
    for (u32 i = 0; i < 5; i++) triangle(BLOCK1, i, attrs1[i]);
    st<u16>(c, BLOCK1 + 60, 5);
    triangle(BLOCK2, 0, 4, 1.0f, 4.0f, 0.5f, 2.0f);
    triangle(BLOCK2, 1, 1);
    st<u16>(c, BLOCK2 + 60, 2);
    area({}, {BLOCK1, BLOCK2});
    frame();
    EXPECT_EQ(count(3), 6);
    EXPECT_EQ(count(2), 6);
    EXPECT_EQ(flags(2) & 0x0401, 0x0401);
    EXPECT_EQ(flags(3) & 0x0401, 0x0401);
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(LL::xs.get(c, prim(3)), TRIVTX);
    EXPECT_EQ(LL::xs.get(c, prim(2)), TRIVTX + 8 * 6);
    EXPECT_EQ(LL::zs.get(c, prim(2)), TRIVTX + 0x10000 + 8 * 6);
    // Corner j: x = j + 1, z = 10 (j + 1); the plane y = (x(-a) - zc - d) / b.
    auto y_of = [](float x, float z, float a, float b, float cc, float d) {
        return fpu_div(fpu_sub(fpu_sub(fpu_mul(x, -a), fpu_mul(z, cc)), d), b);
    };
    for (u32 s = 0; s < 12; s++) {
        bool second_block_first_pass = s >= 3 && s < 6;
        float a = second_block_first_pass ? 1.0f : 0.0f, b = second_block_first_pass ? 4.0f : 2.0f;
        float cc = second_block_first_pass ? 0.5f : 0.0f, d = second_block_first_pass ? 2.0f : -8.0f;
        u32 j = s % 3, e = (j + 1) % 3;
        float x0 = (float)(j + 1), z0 = 10.0f * (float)(j + 1), x1 = (float)(e + 1), z1 = 10.0f * (float)(e + 1);
        EXPECT_EQ(tri(0, s, 0), x0) << s;
        EXPECT_EQ(tri(2, s, 0), z0) << s;
        EXPECT_EQ(tri(1, s, 0), y_of(x0, z0, a, b, cc, d)) << s;
        EXPECT_EQ(tri(0, s, 1), x1) << s;
        EXPECT_EQ(tri(1, s, 1), y_of(x1, z1, a, b, cc, d)) << s;
        EXPECT_EQ(tri(2, s, 1), z1) << s;
    }
    EXPECT_EQ(tri(1, 0, 0), 4.0f);  // y = 8 / 2 on the flat plane
}

TEST_F(Markers, TheFirstPassCanFillTheSharedTriangleArrays) {
    // 1,100 selected triangles and one of attribute 1 after them: the first
    // pass stops at 1,023 triangles (3,069 segments), the second draws none.
    for (u32 i = 0; i < 1100; i++) triangle(BLOCK1, i, 2);
    triangle(BLOCK1, 1100, 1);
    st<u16>(c, BLOCK1 + 60, 1101);
    st<u32>(c, TRIVTX + 8 * 3069, 0xABCDABCD);
    area({}, {BLOCK1});
    frame();
    EXPECT_EQ(count(3), 3069);
    EXPECT_EQ(count(2), 0);
    EXPECT_EQ(flags(2) & 1, 0);
    EXPECT_EQ(LL::xs.get(c, prim(2)), TRIVTX + 8 * 3069);
    EXPECT_EQ(ld<u32>(c, TRIVTX + 8 * 3069), 0xABCDABCDu);
}

TEST_F(Markers, MarkersStopAtTheSizeOfTheMarkerArrays) {
    // 300 used entries in two tables; the arrays hold 1,536 segments (256
    // markers). The word after each array stays.
    for (u32 t : {TABLE1, TABLE2}) {
        for (u32 i = 0; i < 150; i++) entry(record(t, 172 * i), 1, (float)i);
        HaichiTable::entrycount.set(c, t, 150);
    }
    area({TABLE1, TABLE2}, {});
    for (u32 k = 0; k < 6; k++) st<u32>(c, MARKVTX + 0x4000 * k + MARKVTX_BYTES, 0xABCDABCD);
    frame();
    EXPECT_EQ(count(0), 1536);
    EXPECT_EQ(count(1), 1536);
    for (u32 k = 0; k < 6; k++) EXPECT_EQ(ld<u32>(c, MARKVTX + 0x4000 * k + MARKVTX_BYTES), 0xABCDABCDu) << k;
    EXPECT_EQ(arc1(0, 1535, 1), 105.5f + 2.0f * 1.5f);  // marker 256: entry 105 of the second table
}

TEST_F(Markers, ControlsAndAMissingAreaEndTheFrameHidden) {
    entry(record(TABLE1, 0), 1, 1.0f);
    HaichiTable::entrycount.set(c, TABLE1, 1);
    area({TABLE1}, {}, MODELS);
    st<s16>(c, MODELS + 32, 4751);
    const struct {
        const char* what;
        u16 hold, trg;
        u32 sel, enable, field_work, area;
        u32 sel_after;
        bool drawn;
    } cases[] = {
        {"drawn", 0, 0, 0, 1, FIELD_WORK, AREA, 0, true},
        {"R1 held", 0x0008, 0x0100, 0, 1, FIELD_WORK, AREA, 0, false},
        {"Select hides", 0, 0x0100, 0, 1, FIELD_WORK, AREA, 1, false},
        {"Select shows", 0, 0x0100, 1, 1, FIELD_WORK, AREA, 0, true},
        {"held Select alone", 0x0100, 0, 0, 1, FIELD_WORK, AREA, 0, true},
        {"disabled", 0, 0, 0, 0, FIELD_WORK, AREA, 0, false},
        {"no field task", 0, 0, 0, 1, 0, AREA, 0, false},
        {"no area", 0, 0, 0, 1, FIELD_WORK, 0, 0, false},
        {"area of no chunk", 0, 0, 0, 1, FIELD_WORK, 0xFFFFFFFFu, 0, false},
    };
    for (auto k : cases) {
        for (u32 p = 0; p < 4; p++) B3D2DPrim::flags.set(c, prim(p), 0xA803), LL::count.set(c, prim(p), 12);
        SYS_PadHold.set(c, 0, k.hold);
        SYS_PadTrg.set(c, 0, k.trg);
        st<u32>(c, at(L.markselflag), k.sel);
        st<u32>(c, at(L.markenable), k.enable);
        st<u32>(c, at(L.markresetflag), 7);
        st<u32>(c, TASK_REC + 4, k.field_work);
        FMAP_TaskWork::areaHandle.set(c, FIELD_WORK, (s32)k.area);
        st<s16>(c, at(L.markphase), 2);
        st<u8>(c, at(L.markpulse1), 16);
        calls.clear();
        frame();
        EXPECT_EQ(count(0), k.drawn ? 6 : 0) << k.what;
        for (u32 p = 1; p < 4; p++) EXPECT_EQ(flags(p) & 1, p == 1 && k.drawn ? 1 : 0) << k.what << p;
        EXPECT_EQ(phase(), k.drawn ? 3 : 2) << k.what;
        EXPECT_EQ(ld<u8>(c, at(L.markpulse1)), k.drawn ? 32 : 16) << k.what;
        EXPECT_EQ(calls_to(addr_of::B3D_ModelSetMaterialColorInFrame).size(), k.drawn ? 1u : 0u) << k.what;
        EXPECT_EQ(ld<u32>(c, at(L.markselflag)), k.sel_after) << k.what;
        EXPECT_EQ(ld<u32>(c, at(L.markresetflag)), (k.hold & 0x0008) ? 0u : 7u) << k.what;
    }
}

TEST_F(Markers, ATriangleCaseOfNoLabelLeavesTheFrameThere) {
    triangle(BLOCK1, 0, 2);
    triangle(BLOCK1, 1, 5);
    st<u16>(c, BLOCK1 + 60, 2);
    st<u32>(c, at(L.trikindtable) + 4 * 3, JUMP_AWAY);  // attribute 5
    area({}, {BLOCK1}, MODELS);
    st<s16>(c, MODELS + 32, 4751);
    frame();
    EXPECT_EQ(calls_to(JUMP_AWAY).size(), 1u);
    EXPECT_EQ(count(3), 0);  // the pass had not ended
    EXPECT_EQ(ld<u8>(c, at(L.markpulse1)), 0);
}

TEST_F(Markers, EachTriangleCaseEnteredAtItsRowWithTheJumpersStateGoesOnWithThePass) {
    // Triangles: 2 (outlined), 5 (its word jumps to a stand-in that keeps
    // the registers the jump leaves), 2 (outlined) and 1 (second pass).
    // Entering a case's row with those registers handles triangle 1 as the
    // case does and runs the rest of the frame once, through the one
    // epilogue back to the caller.
    triangle(BLOCK1, 0, 2);
    triangle(BLOCK1, 1, 5, 1.0f, 4.0f, 0.5f, 2.0f);  // y = (-x - z/2 - 2) / 4: -2 at corner 0
    triangle(BLOCK1, 2, 2);                          // y = 4 everywhere
    triangle(BLOCK1, 3, 1);
    st<u16>(c, BLOCK1 + 60, 4);
    st<u32>(c, at(L.trikindtable) + 4 * 3, JUMP_AWAY);
    area({}, {BLOCK1}, MODELS);
    st<s16>(c, MODELS + 32, 4751);
    u64 kept[32] = {};
    fake(JUMP_AWAY, [&](EeCtx* c) { for (u32 r = 0; r < 32; r++) kept[r] = c->r[r].d[0]; }, "elsewhere");
    const struct {
        const Off* row;
        u16 first_pass;  // segments of the first pass
        float y3;        // y at the start of segment 3: triangle 1's or triangle 2's
    } cases[] = {{&L.dispmarkers_outline, 9, -2.0f}, {&L.dispmarkers_pass, 6, 4.0f}};
    for (auto k : cases) {
        for (u32 r = 0; r < 8; r++) c->r[R_S0 + r].d[0] = 0x5000 + r;
        c->r[R_RA].d[0] = 0x00ABCDE0;
        st<s16>(c, at(L.markphase), 2);
        st<u8>(c, at(L.markpulse1), 16);
        calls.clear();
        jump(c, at(L.dispmarkers));
        ASSERT_EQ(calls_to(JUMP_AWAY).size(), 1u) << k.row->name;
        EXPECT_EQ(count(3), 0) << k.row->name;
        for (u32 r = 0; r < 32; r++) c->r[r].d[0] = kept[r];
        jump(c, L.label(c, *k.row));
        EXPECT_EQ(count(3), k.first_pass) << k.row->name;
        EXPECT_EQ(tri(1, 3, 0), k.y3) << k.row->name;
        EXPECT_EQ(LL::xs.get(c, prim(2)), TRIVTX + 8 * k.first_pass) << k.row->name;
        EXPECT_EQ(count(2), 3) << k.row->name;
        EXPECT_EQ(phase(), 3) << k.row->name;  // advanced once, by the start
        EXPECT_EQ(ld<u8>(c, at(L.markpulse1)), 32) << k.row->name;
        EXPECT_EQ(calls_to(addr_of::B3D_ModelSetMaterialColorInFrame).size(), 1u) << k.row->name;
        EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP) << k.row->name;
        EXPECT_EQ(c->r[R_RA].w[0], 0x00ABCDE0u) << k.row->name;
        for (u32 r = 0; r < 8; r++) EXPECT_EQ(c->r[R_S0 + r].d[0], 0x5000u + r) << k.row->name << " s" << r;
    }
}

TEST_F(Markers, ABlockCountAbove32767IsWalkedToItsEnd) {
    st<u16>(c, BLOCK1 + 60, 0x8001);
    triangle(BLOCK1, 0x8000, 1);
    area({}, {BLOCK1});
    frame();
    EXPECT_EQ(count(2), 3);
}

TEST_F(Markers, ListElementsOfNoAddressArePassedOver) {
    // The first table and the first block resolve to no address (a chunk
    // of no data); the walk goes on to the next element of each list.
    entry(record(TABLE2, 0), 1, 1.0f);
    HaichiTable::entrycount.set(c, TABLE2, 1);
    triangle(BLOCK2, 0, 1);
    st<u16>(c, BLOCK2 + 60, 1);
    area({TABLE1, TABLE2}, {BLOCK1, BLOCK2});
    answer(L.maddr2ptr, [](EeCtx* c) {
        u32 r = arg(c, 0);
        ret(c, r == TABLE1 || r == BLOCK1 ? 0xFFFFFFFFu : r);
    });
    frame();
    EXPECT_EQ(count(0), 6);
    EXPECT_EQ(count(2), 3);
}

TEST_F(Markers, PrimNumbersOutsideThePoolWriteNothing) {
    // The pool's look-up gives 0 for these numbers: nothing is written at
    // the low addresses a prim at 0 would cover.
    st<u16>(c, at(L.panelprimnext), 2000);
    for (u32 a = 0; a < 48; a += 4) st<u32>(c, a, 0xA5A5A5A5);
    call(c, 0, at(L.setupmarkerprims));
    EXPECT_EQ(calls_to(addr_of::B3D_Link2DDrawPrim).size(), 4u);
    entry(record(TABLE1, 0), 1, 1.0f);
    HaichiTable::entrycount.set(c, TABLE1, 1);
    triangle(BLOCK1, 0, 1);
    st<u16>(c, BLOCK1 + 60, 1);
    area({TABLE1}, {BLOCK1});
    frame();
    for (u32 a = 0; a < 48; a += 4) EXPECT_EQ(ld<u32>(c, a), 0xA5A5A5A5u) << a;
    EXPECT_EQ(phase(), 1);  // the frame itself ran
    EXPECT_EQ(arc1(0, 0, 0), 1.5f);
}

TEST_F(Markers, UnlinkTakesOutTheTwoPrimsOfItsWords) {
    st<u16>(c, at(L.unlinkprim1), 600);
    st<u16>(c, at(L.unlinkprim2), 0xFFFF);
    call(c, 0, at(L.unlinkprimpair));
    auto q = calls_to(addr_of::B3D_UnLink2DDrawPrim);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ((s32)q[0].a[0], 600);
    EXPECT_EQ((s32)q[1].a[0], -1);
}
}  // namespace
