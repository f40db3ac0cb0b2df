// The installing of the area's entries and the set-up of model records:
// storage by name, lists, the id override, NPC chunks, map screens, and the
// 3-D resources, worlds, particle systems and shadows of model records.
#include <gtest/gtest.h>

#include <map>

#include "game/fmap/field/scene_setup.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

namespace X = field_scene;

// The id kinds of the NPC code, by range in its order.
s32 chk_id(s16 id) {
    struct Range {
        s16 lo, hi;
        s32 kind;
    };
    static constexpr Range ranges[] = {{1200, 1238, 12}, {740, 741, 10},   {314, 743, 4},    {1, 749, 0},
                                       {1107, 1179, 8},  {750, 1105, 1},   {1300, 1982, 5},  {2000, 2689, 3},
                                       {2800, 3345, 2},  {4753, 4792, 6},  {2700, 2777, 9},  {5000, 11048, 7},
                                       {4793, 4796, 11}, {1250, 1260, 13}};
    for (const Range& r : ranges)
        if (id >= r.lo && id <= r.hi) return r.kind;
    return -1;
}

class FieldAreaTest : public FieldFixture {
protected:
    static constexpr u32 AREA = 0x1A10000, CHUNKS = 0x1A20000, ENTRY = 0x1A80000, MODELS = 0x1A90000,
                         MATRICES = 0x1A98000;
    u32 W = 0;
    s16 next_handle = 10;
    std::map<s16, s16> model_handles;  // model id -> B3D slot, for FMAP_MlHandleSerch

    void SetUp() override {
        FieldFixture::SetUp();
        W = make_task();
        st<s16>(c, W + 104, 5);
        st<s32>(c, W + 88, 0x0204);
        next_handle = 10;
        fake(fn(R.FMAP_maddress), [](EeCtx* c) {
            s16 h = arg<s16>(c, 0);
            ret(c, h == 5 ? AREA : h >= 10 ? CHUNKS + 0x1000 * (u32)(h - 10) : 0xFFFFFFFFu);
        });
        fake(fn(R.FMAP_allocChunk), [this](EeCtx* c) { ret(c, (u32)next_handle++); });
        fake(fn(R.FMAP_linkChunk), [](EeCtx* c) { st<u32>(c, arg(c, 0), arg(c, 1)); });
        fake(fn(event().FMAP_StrEqual), [this](EeCtx* c) { ret(c, text(arg(c, 0), 16) == text(arg(c, 1), 16) ? 1 : 0); });
        fake(fn(npc().FMAP_ChkID), [](EeCtx* c) { ret(c, chk_id(arg<s16>(c, 0))); });
        fake(fn(R.FMAP_MlHandleSerch), [this](EeCtx* c) {
            auto it = model_handles.find(arg<s16>(c, 0));
            ret(c, it == model_handles.end() ? -1 : (s32)it->second);
        });
        fake(fn(R.FMAP_AnHandleSerch), [](EeCtx* c) { ret(c, -1); });
        fake(fn(R.FMAP_TxHandleSerch), [](EeCtx* c) { ret(c, -1); });
        fake(fn(R.FMAP_setAnimeBlend));
        fake(addr_of::B3D_GetModel, [](EeCtx* c) {
            s16 s = arg<s16>(c, 0);
            ret(c, s >= 0 && s < 200 ? MODELS + 124 * (u32)s : 0u);
        });
        for (u32 s = 0; s < 200; s++) st<u32>(c, MODELS + 124 * s + 20, MATRICES + 64 * s);
        // Names as the module's data has them.
        put_entry_names();
    }

    u32 chunk(s16 h) const { return CHUNKS + 0x1000 * (u32)(h - 10); }
    // An entry of `size` bytes named `name`, its bytes after the name counting up.
    void entry(const char* name, u32 size) {
        for (u32 k = 4; k < size; k++) st<u8>(c, ENTRY + k, (u8)k);
        put_text(ENTRY, name);
    }
    void setup(u32 size, s16 owner = 7, s16 id = -1) {
        run(R.FMAP_setupArea, {ENTRY, size, (u32)(u16)owner, (u32)(u16)id});
    }
};

TEST_F(FieldAreaTest, EntriesAreStoredAndLinkedByName) {
    entry("L32", 40);
    setup(40);
    EXPECT_EQ(ld<u32>(c, AREA + 132), 10u);
    EXPECT_EQ(ld<s16>(c, chunk(10) + 20), 7);
    EXPECT_EQ(ld<u8>(c, chunk(10) + 39), 39);
    EXPECT_EQ(calls_to(fn(R.FMAP_allocChunk))[0].a[0], 40u);

    entry("L40", 30);
    setup(30, 8);
    EXPECT_EQ(ld<u32>(c, AREA + 140), 11u);
    EXPECT_EQ(ld<s16>(c, chunk(11) + 20), 8);
    entry("ENC", 30);
    setup(30, 9);
    EXPECT_EQ(ld<u32>(c, AREA + 144), 12u);
    EXPECT_EQ(ld<s16>(c, chunk(12) + 24), 9);
    EXPECT_EQ(ld<s16>(c, chunk(12) + 20), 20 | 21 << 8);  // the entry's own bytes

    // An unknown name is stored whole and left alone.
    entry("ZZZ", 24);
    setup(24);
    EXPECT_EQ(calls_to(fn(R.FMAP_allocChunk)).size(), 4u);
    EXPECT_EQ(calls_to(fn(R.FMAP_linkChunk)).size(), 3u);

    // A buffer entry goes to its buffer, with no chunk.
    entry("BFB", 12);
    setup(12);
    EXPECT_EQ(text(global(R.FMAP_entryBufB_hi)), "BFB");
    EXPECT_EQ(ld<u8>(c, global(R.FMAP_entryBufB_hi) + 11), 11);
    EXPECT_EQ(calls_to(fn(R.FMAP_allocChunk)).size(), 4u);
}

TEST_F(FieldAreaTest, MapScreensAndLightFiltersTakeTheEntryUnlessLocked) {
    GlbMapNo.set(c, 321);
    entry("FGM", 64);
    setup(64);
    ASSERT_EQ(calls_to(fn(map_screen().GM_SetFGMap)).size(), 1u);
    EXPECT_EQ(calls_to(fn(map_screen().GM_SetFGMap))[0].a[0], ENTRY);
    EXPECT_EQ(ld<u8>(c, W + 244), 1);
    entry("DGM", 64);
    setup(64);
    auto dg = calls_to(fn(map_screen().GM_SetDGMap));
    ASSERT_EQ(dg.size(), 1u);
    EXPECT_EQ(dg[0].a[1], 321u);
    EXPECT_EQ(ld<u8>(c, W + 244), 2);
    entry("LFT", 64);
    setup(64);
    EXPECT_EQ(calls_to(fn(seff().lf_make_chunk)).size(), 1u);
    EXPECT_TRUE(calls_to(fn(R.FMAP_allocChunk)).size() == 1u);  // the light filter's chunk only

    // With the lock bits set, nothing changes, the screen byte included.
    st<u16>(c, global(R.FMAP_fgMapLock_hi), 1);
    st<u16>(c, global(R.FMAP_lfilterLock_hi), 3);
    entry("FGM", 64);
    setup(64);
    entry("LFT", 64);
    setup(64);
    EXPECT_EQ(calls_to(fn(map_screen().GM_SetFGMap)).size(), 1u);
    EXPECT_EQ(calls_to(fn(seff().lf_make_chunk)).size(), 1u);
    EXPECT_EQ(ld<u8>(c, W + 244), 2);
}

TEST_F(FieldAreaTest, AModelRecordTakesTheIdOverrideAndJoinsTheModelList) {
    fake(fn(R.FMAP_setupAreaModel));
    struct Case {
        s16 init_anim;
        s16 expect;
    };
    // +44 follows the override only where it named the record's own animation.
    for (Case k : {Case{0x123, 1500}, Case{0x124, 0x124}}) {
        entry("MDL", 132);
        st<u16>(c, ENTRY + 16, 1), st<u16>(c, ENTRY + 18, 0x8001), st<u16>(c, ENTRY + 22, 0x8123);
        st<s16>(c, ENTRY + 26, 2), st<s16>(c, ENTRY + 32, 3), st<s16>(c, ENTRY + 44, k.init_anim);
        for (u32 o : {120u, 124u, 128u}) st<u32>(c, ENTRY + o, 0);
        setup(132, 6, 1500);
        u32 rec = chunk(next_handle - 1);
        EXPECT_EQ(ld<s16>(c, rec + 44), k.expect);
        EXPECT_EQ(ld<u16>(c, rec + 16), 1500);
        EXPECT_EQ(ld<u16>(c, rec + 18), 0x8000 | 1500);
        EXPECT_EQ(ld<u16>(c, rec + 22), 0x8000 | 1500);
        EXPECT_EQ(ld<s16>(c, rec + 26), 1500);
        EXPECT_EQ(ld<s16>(c, rec + 32), 1500);
        EXPECT_EQ(ld<s16>(c, rec + 20), 6);
        auto m = calls_to(fn(R.FMAP_setupAreaModel));
        EXPECT_EQ(m.back().a[0], rec);
        EXPECT_EQ(m.back().a[1], ENTRY);
        EXPECT_EQ(ld<u32>(c, AREA + 128), (u32)(next_handle - 1));
    }
    EXPECT_EQ(calls_to(fn(R.FMAP_allocChunk))[0].a[0], 132u);
}

TEST_F(FieldAreaTest, EventArrayObjectsAndSwitchedOffIds) {
    fake(fn(R.FMAP_setupAreaModel));
    s32 element = 1;
    fake(dll_main_calls.EvtGetHairetsu.addr, [&](EeCtx* c) { ret(c, element); });
    fake(fn(npc().FMAP_SerchChunkID), [](EeCtx* c) { ret(c, arg<s16>(c, 2) == 2300 ? 0x1AB0000u : 0u); });
    struct Case {
        s16 id;
        s32 element;
        u32 array, index;
        bool blend;
    };
    for (Case k : {Case{2300, 1, 97, 44, true}, Case{2000, 1, 96, 0, true}, Case{2600, 0, 98, 88, false}}) {
        calls.clear();
        element = k.element;
        entry("MDL", 132);
        st<s16>(c, ENTRY + 32, k.id);
        for (u32 o : {120u, 124u, 128u}) st<u32>(c, ENTRY + o, 0);
        setup(132);
        u32 rec = chunk(next_handle - 1);
        auto e = calls_to(dll_main_calls.EvtGetHairetsu.addr);
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].a[0], k.array);
        EXPECT_EQ(e[0].a[1], k.index);
        auto b = calls_to(fn(R.FMAP_setAnimeBlend));
        ASSERT_EQ(b.size(), k.blend ? 1u : 0u) << k.id;
        if (!k.blend) continue;
        // On the NPC that shows the id when there is one, else on the record.
        EXPECT_EQ(b[0].a[0], k.id == 2300 ? 0x1AB0000u + 84 : rec + 76);
        EXPECT_EQ((s16)b[0].a[1], k.id);
        EXPECT_EQ(b[0].a[2], 1u);
        EXPECT_EQ(b[0].f[0], 1000.0f);
        EXPECT_EQ(b[0].f[1], 0.0f);
    }
    entry("MDL", 132);
    st<s16>(c, ENTRY + 32, 4760), st<u16>(c, ENTRY + 16, 9), st<u16>(c, ENTRY + 18, 0x0042);
    setup(132);
    EXPECT_EQ(ld<u16>(c, chunk(next_handle - 1) + 16), 0);
    EXPECT_EQ(ld<u16>(c, chunk(next_handle - 1) + 18), 0x8000);
}

TEST_F(FieldAreaTest, NpcRecordsAreWalkedByKindWrappedAndPlaced) {
    // Records of kinds 0, 3 and 1: at 52, 224 and 232 of the chunk.
    const u32 size = 52 + 172 + 8 + 172;
    entry("NPC", size);
    st<s16>(c, ENTRY + 48, 3);
    st<u16>(c, ENTRY + 52, 0), st<u16>(c, ENTRY + 224, 3), st<u16>(c, ENTRY + 232, 1);
    st<s16>(c, ENTRY + 52 + 6, 40), st<s16>(c, ENTRY + 232 + 6, 41);
    st<float>(c, ENTRY + 52 + 24, 250.0f), st<float>(c, ENTRY + 52 + 32, -30.0f);
    st<float>(c, ENTRY + 232 + 24, 100.0f), st<float>(c, ENTRY + 232 + 32, 0.0f);
    st<s8>(c, AREA + 16, 0);
    for (const Off* g : {&R.FMAP_wrapMaxX_hi, &R.FMAP_wrapStepX_hi, &R.FMAP_wrapAddX_hi, &R.FMAP_wrapMaxZ_hi,
                         &R.FMAP_wrapStepZ_hi, &R.FMAP_wrapAddZ_hi})
        st<float>(c, global(*g), 100.0f);
    st<u8>(c, W + 1, 0x80);
    st<s16>(c, global(R.FMAP_PlayerWork_hi) + 4, 12);
    fake(fn(npc().FMAP_chkHaichiCond), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 41 ? 0 : 1); });
    setup(size, 3);

    u32 ch = chunk(10);
    EXPECT_EQ(ld<u32>(c, AREA + 136), 10u);
    EXPECT_EQ(ld<s16>(c, ch + 20), 3);
    EXPECT_EQ(ld<s16>(c, ch + 52 + 80), -1);
    EXPECT_EQ(ld<s16>(c, ch + 232 + 80), -1);
    EXPECT_EQ(ld<u32>(c, ch + 224 + 4), ld<u32>(c, ENTRY + 224 + 4));  // the short record is passed over
    EXPECT_EQ(ld<float>(c, ch + 52 + 24), 50.0f);
    EXPECT_EQ(ld<float>(c, ch + 52 + 32), 70.0f);
    EXPECT_EQ(ld<float>(c, ch + 232 + 24), 100.0f);
    EXPECT_EQ(ld<float>(c, ch + 232 + 32), 0.0f);
    auto placed = calls_to(fn(npc().FMAP_chkHaichiCond));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].a[1], 12u);
    // Record 41 is not placed: condition 0 switched off, id and key -1.
    EXPECT_EQ(ld<u16>(c, ch + 232 + 2), 0);
    EXPECT_EQ(ld<u16>(c, ch + 232 + 4), 0x8000);
    EXPECT_EQ(ld<s16>(c, ch + 232 + 6), -1);
    EXPECT_EQ(ld<s16>(c, ch + 232 + 8), -1);
    EXPECT_EQ(ld<s16>(c, ch + 52 + 6), 40);

    // After the opening load, and on a town map, ids stay and nothing wraps.
    st<u8>(c, W + 1, 0);
    st<s8>(c, AREA + 16, 1);
    setup(size, 3);
    EXPECT_EQ(calls_to(fn(npc().FMAP_chkHaichiCond)).size(), 2u);
    EXPECT_EQ(ld<s16>(c, chunk(11) + 232 + 6), 41);
    EXPECT_EQ(ld<float>(c, chunk(11) + 52 + 24), 250.0f);
}

TEST_F(FieldAreaTest, DamagedEntriesAreSkippedNotFollowed) {
    // Wrap lengths that would never end: a zero step and an add too small to change the value.
    st<s8>(c, AREA + 16, 0);
    st<float>(c, global(R.FMAP_wrapMaxX_hi), 10.0f), st<float>(c, global(R.FMAP_wrapStepX_hi), 0.0f);
    st<float>(c, global(R.FMAP_wrapMaxZ_hi), 10.0f), st<float>(c, global(R.FMAP_wrapStepZ_hi), 100.0f);
    st<float>(c, global(R.FMAP_wrapAddZ_hi), 1.0f);
    // An NPC chunk that claims 5 records but holds one: the walk ends at the chunk's end.
    const u32 size = 52 + 172;
    entry("NPC", size);
    st<s16>(c, ENTRY + 48, 5);
    st<u16>(c, ENTRY + 52, 0);
    st<float>(c, ENTRY + 52 + 24, 50.0f), st<float>(c, ENTRY + 52 + 32, -1.0e10f);
    st<u16>(c, ENTRY + size, 0);
    st<s16>(c, chunk(10) + size + 80, 0x1234);
    setup(size);
    EXPECT_EQ(ld<float>(c, chunk(10) + 52 + 24), 50.0f);
    EXPECT_EQ(ld<float>(c, chunk(10) + 52 + 32), -1.0e10f);
    EXPECT_EQ(ld<s16>(c, chunk(10) + 52 + 80), -1);
    EXPECT_EQ(ld<s16>(c, chunk(10) + size + 80), 0x1234);

    // An entry of a list without a chunk (size 0) or too short for its owner word is skipped.
    for (u32 bytes : {0u, 12u}) {
        entry("L32", 40);
        setup(bytes);
    }
    EXPECT_EQ(ld<u32>(c, AREA + 132), 0u);

    // An entry larger than its buffer is refused, not copied over what follows.
    u32 buf = global(R.FMAP_entryBufA_hi);
    st<u32>(c, buf + 0x100, 0xCAFEu);
    entry("BFA", 0x104);
    setup(0x104);
    EXPECT_EQ(ld<u32>(c, buf), 0u);
    EXPECT_EQ(ld<u32>(c, buf + 0x100), 0xCAFEu);
    entry("BFA", 0x100);
    setup(0x100);
    EXPECT_EQ(text(buf), "BFA");

    // A model entry whose streams run past its end: those streams count as absent.
    fake(fn(R.FMAP_setupAreaModel));
    entry("MDL", 132 + 64);
    st<u32>(c, ENTRY + 120, 32), st<u32>(c, ENTRY + 124, 32), st<u32>(c, ENTRY + 128, 1);
    setup(132 + 64);
    u32 rec = chunk(next_handle - 1);
    EXPECT_EQ(ld<u32>(c, rec + 120), 32u);
    EXPECT_EQ(ld<u32>(c, rec + 124), 32u);
    EXPECT_EQ(ld<u32>(c, rec + 128), 0u);
}

class FieldAreaModelTest : public FieldAreaTest {
protected:
    static constexpr u32 REC = 0x1AA0000, STREAMS = 0x1AB0000, PART = 0x1AC0000, CLUMP = 0x1AC0100,
                         FRAME = 0x1AC0200;
    s32 next_slot = 60;
    u32 stream_type = 16;

    void SetUp() override {
        FieldAreaTest::SetUp();
        fake(fn(R.FMAP_B3D_SetAnimation), [](EeCtx* c) { ret(c, 23); });
        fake(fn(R.FMAP_B3D_SetTextureDictionary), [](EeCtx* c) { ret(c, 66); });
        fake(fn(R.FMAP_B3D_SetModel), [this](EeCtx* c) { ret(c, next_slot++); });
        fake(fn(R.FMAP_B3D_CloneModel), [this](EeCtx* c) { ret(c, next_slot++); });
        fake(dll_main_calls.B3D_StreamGetType.addr, [this](EeCtx* c) {
            if (stream_type) st<u32>(c, arg(c, 1), stream_type);
            ret(c, stream_type ? 1 : 0);
        });
        fake(dll_main_calls.B3D_SetScene.addr, [](EeCtx* c) { ret(c, arg<s32>(c, 2)); });
        model(5, 0x0101, 0x0202, 12, 12, 16);
        model_handles = {{12309, 50}, {12310, 51}, {12488, 52}};
        st<s16>(c, global(R.FMAP_kageTbl_hi), -1);  // an empty shadow table: its end mark alone
    }
    // A record with its three stream sizes; the entry's streams follow at STREAMS.
    void model(s16 id, u16 anim, s16 tex, u32 a, u32 t, u32 m) {
        for (u32 k = 0; k < 132; k += 4) st<u32>(c, REC + k, 0);
        st<s16>(c, REC + 32, id), st<u16>(c, REC + 22, anim), st<s16>(c, REC + 26, tex);
        st<s16>(c, REC + 44, 0x77), st<s16>(c, REC + 46, -1);
        st<u32>(c, REC + 120, a), st<u32>(c, REC + 124, t), st<u32>(c, REC + 128, m);
    }
    void run_model() { run(R.FMAP_setupAreaModel, {REC, STREAMS - 132}); }
};

TEST_F(FieldAreaModelTest, AFirstRecordLoadsItsStreamsAndALaterOneSharesThem) {
    run_model();
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_SetAnimation))[0].a[0], STREAMS);
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_SetTextureDictionary))[0].a[0], STREAMS + 12);
    auto sm = calls_to(fn(R.FMAP_B3D_SetModel));
    ASSERT_EQ(sm.size(), 1u);
    EXPECT_EQ(sm[0].a[0], STREAMS + 24);
    EXPECT_EQ((s32)sm[0].a[1], 66);  // the record's own dictionary
    EXPECT_EQ(ld<s16>(c, REC + 24), 23);
    EXPECT_EQ(ld<s16>(c, REC + 28), 66);
    EXPECT_EQ(ld<s16>(c, REC + 34), 60);
    u32 m = MODELS + 124 * 60;
    EXPECT_EQ(ld<s8>(c, m + 8), 4);
    EXPECT_EQ(ld<u16>(c, m + 14), 0);
    EXPECT_EQ(ld<s16>(c, m + 40), -1);
    EXPECT_EQ(ld<float>(c, m + 56), 1.0f);
    auto b = calls_to(fn(R.FMAP_setAnimeBlend));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].a[0], REC + 76);
    EXPECT_EQ((s16)b[0].a[1], 0x77);
    EXPECT_EQ(b[0].f[0], 1.0f);

    // The same ids again: the animation and dictionary handles are shared and
    // the model cloned; each search runs with the record's own id hidden.
    calls.clear();
    std::vector<s16> seen;
    fake(fn(R.FMAP_AnHandleSerch), [&](EeCtx* c) { seen.push_back((s16)ld<u16>(c, REC + 22)), ret(c, 31); });
    fake(fn(R.FMAP_TxHandleSerch), [&](EeCtx* c) { ret(c, arg<s16>(c, 0) == 0x0202 ? 70 : -1); });
    model_handles[5] = 45;
    fake(fn(R.FMAP_MlHandleSerch), [&](EeCtx* c) {
        seen.push_back(ld<s16>(c, REC + 32));
        auto it = model_handles.find(arg<s16>(c, 0));
        ret(c, it == model_handles.end() ? -1 : (s32)it->second);
    });
    model(5, 0x0101, 0x0202, 12, 12, 16);
    run_model();
    EXPECT_EQ(ld<s16>(c, REC + 24), 31);
    EXPECT_EQ(ld<s16>(c, REC + 28), 70);
    EXPECT_EQ(ld<u16>(c, REC + 22), 0x0101);
    EXPECT_EQ(ld<s16>(c, REC + 32), 5);
    EXPECT_EQ(seen.front(), -1);
    EXPECT_EQ(seen[1], -1);
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_SetAnimation)).empty());
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_SetTextureDictionary)).empty());
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_SetModel)).empty());
    auto cl = calls_to(fn(R.FMAP_B3D_CloneModel));
    ASSERT_GE(cl.size(), 1u);
    EXPECT_EQ(cl[0].a[0], 45u);
}

// A model of the id of a record that holds the scene's world (a cell's
// world and an object of it may share an id): the world's mark is no model
// slot to clone, and the record loads its own stream.
TEST_F(FieldAreaModelTest, ARecordHoldingTheSceneWorldIsNoModelToClone) {
    model_handles[5] = -2;
    run_model();
    auto sm = calls_to(fn(R.FMAP_B3D_SetModel));
    ASSERT_EQ(sm.size(), 1u);
    EXPECT_EQ(sm[0].a[0], STREAMS + 24);
    EXPECT_EQ(ld<s16>(c, REC + 34), 60);
    for (const auto& k : calls_to(fn(R.FMAP_B3D_CloneModel))) EXPECT_GE((s32)k.a[0], 0) << "cloned the world's mark";
}

// The engine reads a model stream as far as its chunk's size word says:
// a chunk that claims more than the record's bytes is not handed over, as a
// model or as the scene's world; one that ends at the record's end is.
TEST_F(FieldAreaModelTest, AStreamWhoseChunkClaimsMoreThanItsBytesIsDropped) {
    struct Case {
        u32 type, claimed;
        bool loaded;
    } cases[] = {{16, 4, true}, {16, 5, false}, {16, 0xFFFFFFF8u, false}, {11, 4, true}, {11, 5, false}};
    for (const Case& k : cases) {
        calls.clear();
        stream_type = k.type;
        model(5, 0x0101, 0x0202, 12, 12, 16);
        st<u32>(c, STREAMS + 24 + 4, k.claimed);  // the model chunk's size word
        run_model();
        const bool made =
            !calls_to(fn(R.FMAP_B3D_SetModel)).empty() || !calls_to(dll_main_calls.B3D_SetScene.addr).empty();
        EXPECT_EQ(made, k.loaded) << k.type << " " << k.claimed;
        EXPECT_EQ(ld<u32>(c, REC + 128), k.loaded ? 16u : 0u) << k.type << " " << k.claimed;
        if (!k.loaded) EXPECT_EQ(ld<s16>(c, REC + 34), -1) << k.type << " " << k.claimed;
    }
    st<u32>(c, STREAMS + 24 + 4, 0);
}

TEST_F(FieldAreaModelTest, AWorldStreamTakesTheSceneSlot) {
    stream_type = 11;
    run_model();
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelScene.addr)[0].a[0], 0x0204u);
    auto s = calls_to(dll_main_calls.B3D_SetScene.addr);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].a[0], STREAMS + 24);
    EXPECT_EQ(s[0].a[2], 0x0204u);
    EXPECT_EQ(ld<s16>(c, REC + 30), 1);
    EXPECT_EQ(ld<s16>(c, REC + 34), -2);
    EXPECT_TRUE(calls_to(fn(R.FMAP_setAnimeBlend)).empty());
    EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_CloneModel)).empty());

    // A clump stream turns a record given as a world back into a model; a
    // stream whose type cannot be read keeps the kind.
    for (u32 type : {16u, 0u}) {
        stream_type = type;
        model(5, 0x0101, 0x0202, 12, 12, 16);
        st<s16>(c, REC + 30, 1);
        run_model();
        EXPECT_EQ(ld<s16>(c, REC + 30), type ? 0 : 1) << type;
    }
}

TEST_F(FieldAreaModelTest, AParticleRecordIsPlacedByEulerAnglesOrQuaternion) {
    fake(fn(R.FMAP_B3D_SetParticle), [](EeCtx* c) { ret(c, 13); });
    fake(addr_of::B3D_GetParticle, [](EeCtx* c) { ret(c, PART); });
    fake(addr_of::B3D_MatrixUpdate);
    st<u32>(c, PART, CLUMP), st<u32>(c, CLUMP + 4, FRAME);
    for (float w : {-1.5f, -1.4f}) {
        calls.clear();
        model(5, 0x0101, 0x0202, 0, 0, 16);
        st<s16>(c, REC + 30, 2);
        st<float>(c, REC + 48, 1.0f), st<float>(c, REC + 52, 2.0f), st<float>(c, REC + 56, 3.0f);
        st<float>(c, REC + 60, 0.1f), st<float>(c, REC + 64, 0.2f), st<float>(c, REC + 68, 0.3f);
        st<float>(c, REC + 72, w);
        run_model();
        EXPECT_EQ(ld<s16>(c, REC + 34), 13);
        EXPECT_EQ(ld<float>(c, PART + 44), 1.0f);
        EXPECT_EQ(ld<s16>(c, PART + 28), -1);
        EXPECT_EQ(ld<float>(c, FRAME + 16 + 52), 2.0f);
        ASSERT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 1u);
        EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate)[0].a[0], FRAME + 16);
        auto q = calls_to(dll_main_calls.B3D_QuatConvertToMatrix.addr);
        auto z = calls_to(dll_main_calls.sceVu0RotMatrixZ.addr);
        if (w == -1.5f) {
            EXPECT_TRUE(q.empty());
            ASSERT_EQ(z.size(), 1u);
            EXPECT_EQ(z[0].f[0], 0.3f);
            EXPECT_EQ(calls_to(dll_main_calls.sceVu0RotMatrixX.addr)[0].f[0], 0.1f);
            EXPECT_EQ(calls_to(dll_main_calls.sceVu0RotMatrixY.addr)[0].f[0], 0.2f);
            // Z, then X, then Y.
            std::vector<u32> order;
            for (const FakeCall& k : calls)
                if (k.addr == dll_main_calls.sceVu0RotMatrixX.addr || k.addr == dll_main_calls.sceVu0RotMatrixY.addr ||
                    k.addr == dll_main_calls.sceVu0RotMatrixZ.addr)
                    order.push_back(k.addr);
            EXPECT_EQ(order, (std::vector<u32>{dll_main_calls.sceVu0RotMatrixZ.addr, dll_main_calls.sceVu0RotMatrixX.addr,
                                               dll_main_calls.sceVu0RotMatrixY.addr}));
        } else {
            EXPECT_TRUE(z.empty());
            ASSERT_EQ(q.size(), 1u);
            EXPECT_EQ(q[0].a[0], FRAME + 16);
            EXPECT_EQ(q[0].f[3], -1.4f);
        }
        EXPECT_TRUE(calls_to(fn(R.FMAP_setAnimeBlend)).empty());
        EXPECT_TRUE(calls_to(fn(R.FMAP_B3D_CloneModel)).empty());
    }
}

TEST_F(FieldAreaModelTest, ShadowsByIdKindAndTheShadowTable) {
    u32 kage = global(R.FMAP_kageTbl_hi);
    st<s16>(c, kage, 300), st<s16>(c, kage + 2, 2), st<u16>(c, kage + 4, 0x1111);
    st<s16>(c, kage + 6, 301), st<s16>(c, kage + 8, 0), st<u16>(c, kage + 10, 0x2222);
    st<s16>(c, kage + 12, -1);
    struct Case {
        s16 id;
        u16 shadow, anchor;
        float offset;
        bool zmask;
    };
    const Case cases[] = {
        {800, 61, 0xFFFF, 0.1f, true},    // a Vrek unit up to 1020: no anchor
        {1100, 61, 0x8001, 0.1f, true},   // a Vrek unit above
        {740, 61, 0xFFFF, 52.1f, true},   // a ship
        {5, 61, 0x8001, 0.02f, true},     // a character
        {300, 0xFFFF, 0xFFFF, 0.0f, false},  // listed with no shadow kind
        {301, 61, 0x2222, 0.0f, false},      // listed as a character shadow
        {1300, 0xFFFF, 0xFFFF, 0.0f, false}, // a kind with no shadow
    };
    for (const Case& k : cases) {
        calls.clear();
        next_slot = 60;
        model(k.id, 0x0101, 0x0202, 0, 0, 16);
        run_model();
        EXPECT_EQ(ld<u16>(c, REC + 36), k.shadow) << k.id;
        EXPECT_EQ(ld<u16>(c, REC + 38), k.anchor) << k.id;
        EXPECT_EQ(ld<float>(c, REC + 40), k.offset) << k.id;
        EXPECT_EQ(calls_to(dll_main_calls.B3D_ModelSetNodeZMask.addr).size(), k.zmask ? 1u : 0u) << k.id;
        if (k.shadow == 0xFFFF) continue;
        u32 s = MODELS + 124 * 61;
        EXPECT_EQ(ld<s8>(c, s + 8), 4);
        EXPECT_EQ(ld<float>(c, s + 56), 1.0f);
        // A ship's shadow sits at 1.3 + 52.1, 53.399998 in single precision.
        EXPECT_EQ(ld<u32>(c, MATRICES + 64 * 61 + 52), float_bits(k.id == 740 ? 53.399998f : -999999.0f)) << k.id;
        s16 source = k.id == 800 || k.id == 1100 ? 50 : k.id == 740 ? 52 : 51;
        EXPECT_EQ(calls_to(fn(R.FMAP_B3D_CloneModel)).back().a[0], (u32)source) << k.id;
    }

    // The area's shadow model not loaded yet: no shadow.
    model_handles.erase(12309);
    model(800, 0x0101, 0x0202, 0, 0, 16);
    run_model();
    EXPECT_EQ(ld<u16>(c, REC + 36), 0xFFFF);
    EXPECT_EQ(ld<u16>(c, REC + 38), 0xFFFF);
    EXPECT_EQ(ld<float>(c, REC + 40), 0.0f);
}

}  // namespace
