// The object load slots: freeing, files found in block memory or read from
// the disc, the per-frame byte budget, damaged entry tables, Vrek models
// taken over from the viewer with their shadows, and the prefetch's hold
// on a file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "game/fmap/field/field_records.h"
#include "game/main/b3d/b3d.h"
#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/field/map_data_builder.h"

namespace {

using S = FMAP_ObjSlot;
using M = FMAP_ModelRec;

// Files 100 on, 256 KB apart; the key of file n is n + 26000 and its block
// number the key too.
constexpr u32 FILES = 0x1800000, FILE_ROOM = 0x40000, MODELS = 0x1C60000, MATRICES = 0x1C68000;

class ObjSlotTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        make_task();
        m = std::make_unique<MapDataBuilder>(c, BASE, (u32)MAP_DATA, work());
        m->open();
        dir = m->area();
        // The state table of the image's data.
        const Off* labels[9] = {&R.FMAP_ObjSlotLoad_4c8, &R.FMAP_ObjSlotLoad_64,  &R.FMAP_ObjSlotLoad_13c,
                                &R.FMAP_ObjSlotLoad_174, &R.FMAP_ObjSlotLoad_4c8, &R.FMAP_ObjSlotLoad_4c8,
                                &R.FMAP_ObjSlotLoad_270, &R.FMAP_ObjSlotLoad_4c8, &R.FMAP_ObjSlotLoad_3f8};
        for (u32 s = 0; s < 9; s++) wr32(c, global(R.FMAP_objSlotStateTbl_hi) + 4 * s, at(*labels[s]));
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<u16>(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, file_at(arg(c, 0) - 26000)); });
        fake(addr_of::FIFO_OpenMemory);
        fake(dll_main_calls.FIFO_GetSize.addr, [this](EeCtx* c) {
            auto it = sizes.find(arg(c, 0) - 26000);
            ret(c, it == sizes.end() ? FILE_ROOM : it->second);
        });
        fake(dll_main_calls.FIFO_CheckID.addr, [this](EeCtx* c) { ret(c, held.count(arg(c, 0) - 26000) ? 1 : -1); });
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, read_result); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, read_end); });
        fake(fn(R.FMAP_setupArea));
        fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, MODELS + 124 * arg<u32>(c, 0)); });
        for (u32 s = 0; s < 160; s++) wr32(c, MODELS + 124 * s + 20, MATRICES + 64 * s);
    }
    static u32 file_at(u32 file) { return FILES + (file - 100) * FILE_ROOM; }
    u32 slot(u32 i) { return global(R.FMAP_objSlotTbl_hi) + S::SIZE * i; }
    void request(u32 i, s16 file, s8 viewer = -1, u16 vrek = 0) {
        u32 s = slot(i);
        S::state.set(c, s, 1);
        S::owner.set(c, s, (s8)i);
        S::file.set(c, s, (u16)file);
        S::setupArg.set(c, s, 7);
        S::viewer.set(c, s, viewer);
        S::vrekId.set(c, s, vrek);
    }
    u8 state(u32 i) { return S::state.get(c, slot(i)); }
    void load(u32 i) { run(R.FMAP_ObjSlotLoad, {slot(i)}); }
    void load_all() { run(R.FMAP_ObjSlotLoadAll); }
    void field_running() { wr8(c, work(), 9); }
    u32 bytes() { return rd32(c, work() + 264); }
    // The (offset from the file, size) of each entry handed to the area set-up.
    std::vector<std::pair<u32, u32>> handed(u32 file) {
        std::vector<std::pair<u32, u32>> out;
        for (const FakeCall& k : calls_to(fn(R.FMAP_setupArea)))
            if ((u32)k.a[0] >= file_at(file) && (u32)k.a[0] < file_at(file) + FILE_ROOM)
                out.push_back({(u32)k.a[0] - file_at(file), (u32)k.a[1]});
        return out;
    }
    std::unique_ptr<MapDataBuilder> m;
    u32 dir = 0;
    std::set<u32> held;
    std::map<u32, u32> sizes;
    s32 read_result = 3, read_end = 0;
};

TEST_F(ObjSlotTest, AFileInBlockMemoryIsHandedOverInTheSameCall) {
    request(0, -1);
    load(0);
    EXPECT_EQ(state(0), 0);  // neither a file nor a Vrek model: free
    held.insert(100);
    m->object_file(file_at(100), {64, 32});
    request(1, 100);
    load(1);
    EXPECT_EQ(state(1), 4);
    EXPECT_EQ(handed(100), (std::vector<std::pair<u32, u32>>{{20, 64}, {84, 32}}));
    auto setup = calls_to(fn(R.FMAP_setupArea));
    EXPECT_EQ((s32)setup[0].a[2], 1);  // the owner
    EXPECT_EQ((s32)setup[0].a[3], 7);  // the set-up argument
    EXPECT_EQ(bytes(), 96u);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_CloseMemory.addr).size(), 1u);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_LockMemory.addr).size(), 1u);
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_UnLockMemory.addr).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).at(0).a[0], 26100u);
    // A state no code sets does nothing, whatever its table word.
    wr32(c, global(R.FMAP_objSlotStateTbl_hi) + 4 * 7, 0x12345678);
    S::state.set(c, slot(2), 7);
    load(2);
    EXPECT_EQ(state(2), 7);
}

TEST_F(ObjSlotTest, AFileReadFromTheDiscWaitsForItsRead) {
    m->object_file(file_at(101), {40});
    request(0, 101);
    read_result = -1;  // every request busy: try again
    load(0);
    EXPECT_EQ(state(0), 1);
    read_result = 0x105;
    load(0);
    EXPECT_EQ(state(0), 2);
    EXPECT_EQ(S::readReq.get(c, slot(0)), 5);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).back().a[1], 4u);
    EXPECT_EQ((s32)calls_to(addr_of::_DISC_RegistReadFile).back().a[2], -1);
    load(0);
    EXPECT_EQ(state(0), 2);
    read_end = 1;
    load(0);
    EXPECT_EQ(state(0), 4);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadEndChk).back().a[0], 5u);
    EXPECT_EQ(handed(101).size(), 1u);
}

TEST_F(ObjSlotTest, ARunningFieldHandsOverAtMostItsBudgetAFrame) {
    for (u32 f : {100u, 101u, 102u}) held.insert(f);
    m->object_file(file_at(100), {100000});
    m->object_file(file_at(101), {100000});
    m->object_file(file_at(102), {200000, 8});
    field_running();
    request(0, 100), request(1, 101);
    load_all();
    EXPECT_EQ(state(0), 4);
    EXPECT_EQ(state(1), 3);  // 200,000 would pass the budget: next frame
    EXPECT_EQ(S::nextEntry.get(c, slot(1)), 0);
    EXPECT_EQ(bytes(), 100000u);
    load_all();
    EXPECT_EQ(state(1), 4);
    EXPECT_EQ(bytes(), 100000u);
    // The first entry of a frame goes whole, however large.
    request(2, 102);
    load_all();
    EXPECT_EQ(state(2), 3);
    EXPECT_EQ(bytes(), 200000u);
    load_all();
    EXPECT_EQ(state(2), 4);
    EXPECT_EQ(bytes(), 8u);
    // Opening: no budget.
    wr8(c, work(), 6);
    request(0, 100), request(1, 101);
    load_all();
    EXPECT_EQ(state(0), 4);
    EXPECT_EQ(state(1), 4);
}

// A state-table word naming other code, which leaves a0 as it likes and
// jumps into a state label: the run goes on from that state only, on the
// slot in s0, and sp and s0 come back as they were.
TEST_F(ObjSlotTest, AJumpIntoAStateLabelRunsOnFromThatState) {
    constexpr u32 OTHER = 0x1E00000;
    struct Case {
        const Off& label;
        u8 state;       // the slot's state after the run
        size_t closed;  // FIFO_CloseMemory calls: only the start finds the block so
        size_t locked;  // FIFO_LockMemory calls
    } cases[] = {{R.FMAP_ObjSlotLoad_64, 4, 1, 1},
                 {R.FMAP_ObjSlotLoad_13c, 4, 0, 1},
                 {R.FMAP_ObjSlotLoad_174, 4, 0, 0},
                 {R.FMAP_ObjSlotLoad_4c8, 1, 0, 0}};
    held.insert(100);
    m->object_file(file_at(100), {64, 32});
    read_end = 1;
    S::state.set(c, slot(9), 9);  // a state past the table: returns at once
    for (const Case& k : cases) {
        calls.clear();
        request(0, 100);
        S::nextEntry.set(c, slot(0), 0);
        S::readReq.set(c, slot(0), 5);
        wr32(c, global(R.FMAP_objSlotStateTbl_hi) + 4 * 1, OTHER);
        u32 to = fn(k.label), other_slot = slot(9);
        fake(OTHER, [to, other_slot](EeCtx* c) {
            c->r[R_A0].d[0] = other_slot;
            jump(c, to);
        });
        u32 sp = c->r[R_SP].w[0];
        c->r[R_S0].d[0] = 0x5150;
        load(0);
        EXPECT_EQ(calls_to(OTHER).size(), 1u) << k.label.off;
        EXPECT_EQ(state(0), k.state) << k.label.off;
        EXPECT_EQ(handed(100).size(), k.state == 4 ? 2u : 0u) << k.label.off;
        EXPECT_EQ(calls_to(dll_main_calls.FIFO_CloseMemory.addr).size(), k.closed) << k.label.off;
        EXPECT_EQ(calls_to(dll_main_calls.FIFO_LockMemory.addr).size(), k.locked) << k.label.off;
        EXPECT_EQ(state(9), 9) << k.label.off;
        EXPECT_EQ(c->r[R_SP].w[0], sp) << k.label.off;
        EXPECT_EQ(c->r[R_S0].d[0], 0x5150u) << k.label.off;
    }
}

// Entry tables that do not fit their file: the entries that lie within it
// are handed over, the others skipped, and the file is released.
TEST_F(ObjSlotTest, DamagedEntryTablesHandOverOnlyWhatLiesInTheFile) {
    struct Case {
        const char* what;
        std::vector<u32> words;  // the file from +4
        u32 block;               // the block's bytes
        std::vector<std::pair<u32, u32>> want;
    } cases[] = {
        {"no entries", {64, 0}, FILE_ROOM, {}},
        {"a count past the end", {32, 0x7FFFFFFF, 20, 28}, FILE_ROOM, {}},
        {"an entry ending before it starts", {48, 3, 40, 24, 44}, FILE_ROOM, {{24, 20}, {44, 4}}},
        {"an entry past the end", {64, 3, 24, 80, 40}, FILE_ROOM, {{40, 24}}},
        {"an end past the block", {0x100000, 2, 20, 48}, 64, {{20, 28}}},
        {"a negative count", {64, 0xFFFFFFFF}, FILE_ROOM, {}},
    };
    u32 file = 100;
    for (const Case& k : cases) {
        held.insert(file);
        sizes[file] = k.block;
        for (size_t w = 0; w < k.words.size(); w++) wr32(c, file_at(file) + 4 + 4 * (u32)w, k.words[w]);
        request(0, (s16)file);
        load(0);
        EXPECT_EQ(state(0), 4) << k.what;
        EXPECT_EQ(handed(file), k.want) << k.what;
        file++;
    }
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), std::size(cases));
}

class VrekSlotTest : public ObjSlotTest {
protected:
    void SetUp() override {
        ObjSlotTest::SetUp();
        fake(fn(event().waitVrekModel), [this](EeCtx* c) { ret(c, loaded); });
        fake(fn(event().cutVrekModel), [](EeCtx* c) { ret(c, 40 + arg<s32>(c, 0)); });
        fake(fn(npc().FMAP_setEyeLightModel));
        fake(fn(R.FMAP_B3D_CloneModel), [this](EeCtx* c) { ret(c, clone); });
        // The initial image of a record.
        for (u32 k = 0; k < 132; k += 4) wr32(c, global(R.FMAP_vrekModelRecInit_hi) + k, 0x11111111u * (k / 4 % 7));
    }
    u32 record(u32 viewer) { return global(R.FMAP_vrekModelRecTbl_hi) + 132 * viewer; }
    s32 loaded = 0, clone = 50;
};

TEST_F(VrekSlotTest, AViewerModelJoinsTheModelListAndGetsItsShadow) {
    request(3, -1, 2, 1021);
    S::owner.set(c, slot(3), -3);
    load(3);
    EXPECT_EQ(state(3), 6);  // still loading
    loaded = 1;
    wr16(c, MODELS + 124 * 42 + 14, 0x0003);
    load(3);
    EXPECT_EQ(state(3), 8);
    u32 r = record(2);
    EXPECT_EQ(S::vrekModel.get(c, slot(3)), 42);
    EXPECT_EQ(rd16(c, MODELS + 124 * 42 + 14), 0x0002);  // no longer shown
    EXPECT_EQ(rd32(c, r + 12), 0x11111111u * 3);         // the initial image
    EXPECT_EQ(M::owner.get(c, r), -3);
    EXPECT_EQ(M::modelId.get(c, r), 1021);
    EXPECT_EQ(M::modelHandle.get(c, r), 42);
    EXPECT_EQ(M::animMain.get(c, r), -1);
    EXPECT_EQ(M::animNext.get(c, r), -1);
    EXPECT_EQ(rd32(c, dir + 128), r);  // at the head of the model list, by address
    // No shadow model in the area yet: the slot asks again every frame.
    EXPECT_EQ((s16)M::shadowHandle.get(c, r), -1);
    m->model({.modelId = 12309, .model = 33});
    clone = -1;  // no free model slot for the copy
    load(3);
    EXPECT_EQ((s16)M::shadowHandle.get(c, r), -1);
    clone = 50;
    load(3);
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_CloneModel)).back().a[0], 33u);
    EXPECT_EQ((s32)calls_to(fn(R.FMAP_B3D_CloneModel)).back().a[1], -1);
    EXPECT_EQ(M::shadowHandle.get(c, r), 50);
    EXPECT_EQ((u16)M::shadowAnchor.get(c, r), 0x8001);
    EXPECT_EQ(M::shadowHeight.get(c, r), 0.1f);
    u32 mdl = MODELS + 124 * 50;
    EXPECT_EQ(B3DModel::flags.get(c, mdl), 0);
    EXPECT_EQ(B3DModel::currentAnim.get(c, mdl), -1);
    EXPECT_EQ(B3DModel::t3.get(c, mdl), 1.0f);
    EXPECT_EQ(ld<float>(c, MATRICES + 64 * 50 + 52), -999999.0f);
    load(3);  // the shadow exists: nothing more
    EXPECT_EQ(calls_to(fn(R.FMAP_B3D_CloneModel)).size(), 2u);
    EXPECT_EQ(state(3), 8);
}

TEST_F(VrekSlotTest, EyeLightsAndShadowAnchorsByModelId) {
    loaded = 1;
    m->model({.modelId = 12309, .model = 33});
    wr32(c, work() + 88, 0x0107);
    struct Case {
        u16 id;
        u32 eyes;
        s16 anchor;
    } cases[] = {{1094, 0, (s16)0x8001}, {1099, 0, (s16)0x8001}, {1100, 1, (s16)0x8001},
                 {750, 1, -1},           {1020, 1, -1},           {1021, 1, (s16)0x8001}};
    u32 viewer = 0;
    for (const Case& k : cases) {
        request(viewer, -1, (s8)(viewer % 6), k.id);
        load(viewer);
        EXPECT_EQ(calls_to(fn(npc().FMAP_setEyeLightModel)).back().a[0], k.id);
        EXPECT_EQ(calls_to(fn(npc().FMAP_setEyeLightModel)).back().a[1], k.eyes) << k.id;
        EXPECT_EQ(M::shadowAnchor.get(c, record(viewer % 6)), k.anchor) << k.id;
        EXPECT_EQ(B3DModel::scene.get(c, MODELS + 124 * 50), 7);
        viewer++;
    }
}

// The prefetch work: 20 file numbers at +2, kinds at +42, request words at +62.
TEST_F(ObjSlotTest, ThePrefetchHoldsAFileUntilItsReadIsDone) {
    const u32 task = 0x1C8C000, pw = 0x1C8C100;
    u32 ptr = global(R.FMAP_sakiyomiTaskPtr_hi);
    auto take = [&](s16 file) { return run(R.FMAP_sakiyomi_takeFile, {(u32)(s32)file}); };
    EXPECT_EQ(take(100), 0);  // no prefetch task
    wr32(c, ptr, task);
    EXPECT_EQ(take(100), 0);  // no work
    wr32(c, task + 4, pw);
    for (u32 i = 0; i < 20; i++) wr16(c, pw + 2 + 2 * i, 0xFFFF), wr16(c, pw + 62 + 2 * i, 0xFFFF);
    struct Case {
        s8 kind;
        s16 req;
        s32 want;
        bool cleared;
    } cases[] = {{1, 4, 1, false}, {1, -2, 0, true}, {3, 4, 1, false}, {3, -2, 0, true},
                 {2, -2, 1, false}, {0, 4, 1, false}, {5, -2, 1, false}, {1, -1, 0, true}};
    u32 i = 19;  // the last entry: the search walks all twenty
    for (const Case& k : cases) {
        wr16(c, pw + 2 + 2 * i, 200);
        wr8(c, pw + 42 + i, (u8)k.kind);
        wr16(c, pw + 62 + 2 * i, (u16)k.req);
        calls.clear();
        EXPECT_EQ(take(200), k.want) << (int)k.kind << " " << k.req;
        EXPECT_EQ(rd16(c, pw + 2 + 2 * i) == 0xFFFF, k.cleared) << (int)k.kind << " " << k.req;
        bool done = k.req == -2 && k.want == 0;
        EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), done && k.kind == 1 ? 1u : 0u);
        EXPECT_EQ(calls_to(dll_main_calls.DISC_RegistTenkai.addr).size(), done && k.kind == 3 ? 1u : 0u);
        if (done) {
            EXPECT_EQ(rd16(c, pw + 62 + 2 * i), 0xFFFF);
        }
    }
    EXPECT_EQ(take(201), 0);  // never heard of
    // A slot waits while the prefetch still reads its file.
    wr16(c, pw + 2, 101), wr8(c, pw + 42, 1), wr16(c, pw + 62, 3);
    request(0, 101);
    load(0);
    EXPECT_EQ(state(0), 1);
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());
}

}  // namespace
