// The NPC step: presence, object slots and the loaders by id kind, the
// animation requests, pose and faces, the behaviours the flags switch on,
// and the per-frame step of every NPC of the area.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/fmap/field/field_records.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/npc/npc_fixture.h"
#include "support/game/fmap/npc/npc_host_angles.h"

namespace {
using Rec = FMAP_NpcRec;
using An = FMAP_AnimeState;
using Mdl = FMAP_ModelRec;

// Guest addresses for the fake area, its NPC records, its model records and the face buffers,
// spaced so that the blocks do not overlap.
constexpr u32 AREA = 0x1D10000, NPCS = 0x1D11000, MODELS = 0x1D20000, FACE_BUFS = 0x1D30000;
constexpr float DURATION = 2.0f;

// Id kinds as the map records classify them (the ranges the tests use).
s32 kind_of(s16 id) {
    // The order of these tests matters, since the ranges overlap: 740 also lies in 314..743 and in
    // 1..749, and must be caught here as kind 10 before it reads as 4 or 0.
    if (id >= 740 && id <= 741) return 10;
    if (id >= 314 && id <= 743) return 4;
    if (id >= 1 && id <= 749) return 0;
    if (id >= 1107 && id <= 1179) return 8;
    if (id >= 750 && id <= 1105) return 1;
    if (id >= 2000 && id <= 2689) return 3;
    if (id >= 2800 && id <= 3345) return 2;
    if (id >= 2700 && id <= 2777) return 9;
    if (id >= 1300 && id <= 1982) return 5;
    if (id >= 1200 && id <= 1238) return 12;
    return -1;
}

using npc_host::PI;
using npc_host::angle_diff;
using npc_host::turn_to;
}  // namespace

// Runs the NPC step against fakes of the field engine. Tests set the members below to steer the
// answers of those fakes, build records with `npc` and `model`, call `step`, and then check the
// records and the logged calls.
class NpcStepTest : public NpcFixture {
protected:
    // The slots handed out for a request of one and of two, and the cockpit number. A slot of -1
    // means none is free.
    s16 free_one = 10, free_two = 20, cockpit_no = 3;
    bool hit = true;
    float surface = 0.0f;
    s32 blink_handle = 7;
    std::vector<u32> npcs;  // the records the NPC search finds by scene id
    u32 next_model = MODELS;

    void SetUp() override {
        NpcFixture::SetUp();
        u32 w = make_task();
        // A nonzero area handle is needed, because with 0 the step over all NPCs does nothing.
        FMAP_TaskWork::areaHandle.set(c, w, 1);
        // Clears the area's chain heads, including those at +128 (models) and +136 (NPCs), so both
        // chains start empty.
        for (u32 k = 0; k < 256; k += 4) wr32(c, AREA + k, 0);
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, AREA); });
        fake(fn(N.FMAP_ChkID), [](EeCtx* c) { ret(c, kind_of(arg<s16>(c, 0))); });
        fake(fn(N.FMAP_getCokpitID), [this](EeCtx* c) { ret(c, (s32)cockpit_no); });
        // The low bit of the animation flags, at record offset 84, stands for an ended animation;
        // tests set it directly.
        fake(fn(N.FMAP_chkNpcAnimeIsEnd), [](EeCtx* c) { ret(c, ld<u16>(c, arg(c, 0) + 84) & 1); });
        fake(fn(N.FMAP_SerchChunkID), [this](EeCtx* c) {
            // The first record with the wanted scene id wins, and 0 means not found.
            for (u32 r : npcs)
                if (Rec::key.get(c, r) == arg<s16>(c, 2)) return ret(c, r);
            ret(c, 0);
        });
        // The signed angle between two vectors on the ground plane, ignoring y. From (0, 1) to (1,
        // 0) the dot product is 0 and the cross term is 1, so the result is plus a quarter turn:
        // +Z toward +X is positive.
        fake(fn(N.FMAP_calcVectorAngle), [](EeCtx* c) {
            u32 a = arg(c, 0), b = arg(c, 1);
            float ax = ld<float>(c, a), az = ld<float>(c, a + 8), bx = ld<float>(c, b), bz = ld<float>(c, b + 8);
            double q = (double)(ax * bx + az * bz) / (std::sqrt((double)(ax * ax + az * az)) * std::sqrt((double)(bx * bx + bz * bz)));
            // The quotient is rounded to single precision before the arc cosine, which fixes the
            // result to what a float argument gives.
            float ang = (float)std::acos((double)(float)q);
            ret(c, (az * bx - ax * bz) < 0 ? -ang : ang);
        });
        fake(fn(N.FMAP_AngleDiff), [](EeCtx* c) { ret(c, angle_diff(farg(c, 0), farg(c, 1))); });
        fake(fn(N.FMAP_AngleTurnTo), [](EeCtx* c) { ret(c, turn_to(farg(c, 0), farg(c, 1), farg(c, 2))); });
        for (const Off* o : {&N.FMAP_stopLoopSound, &N.FMAP_ShipSwayStart, &N.FMAP_ShipSwayStop, &N.EVPF_PachiCharaFaceStart})
            fake(fn(*o));
        fake(fn(N.EVPF_PachiGetHandle), [this](EeCtx* c) { ret(c, blink_handle); });
        fake(fn(N.HFaceAnimGetBuf), [](EeCtx* c) { ret(c, FACE_BUFS + 32 * arg(c, 0)); });
        fake(fn(N.HFaceAnimGetAnimDuration), [](EeCtx* c) { ret(c, 1.5f); });
        for (const Off* o : {&R.FMAP_setObjSlotFile, &R.FMAP_setObjSlotFileArg, &R.FMAP_setObjSlotVrek,
                             &R.FMAP_setAnimeBlend, &R.FMAP_updateAnimeState})
            fake(fn(*o));
        fake(fn(R.FMAP_getFreeObjSlots), [this](EeCtx* c) { ret(c, (s32)(arg(c, 0) == 2 ? free_two : free_one)); });
        // Motion numbers are 1000 plus the requested index, so 1008 in a test means that index 8
        // was looked up.
        fake(fn(R.FMAP_getMotionNo), [](EeCtx* c) { ret(c, 1000 + arg<s32>(c, 1)); });
        fake(fn(R.FMAP_IdoHosei), [](EeCtx* c) {  // no walls: start + movement
            u32 out = arg(c, 0), mv = arg(c, 1), st0 = arg(c, 2);
            for (u32 k = 0; k < 12; k += 4) st<float>(c, out + k, ld<float>(c, st0 + k) + ld<float>(c, mv + k));
        });
        fake(fn(R.FMAP_chkMapAtari), [this](EeCtx* c) {
            // The caller may pass no place for the height, so a zero pointer is skipped.
            if (arg(c, 2)) st<float>(c, arg(c, 2), surface);
            ret(c, hit ? 1 : 0);
        });
        fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, DURATION); });
        fake(addr_of::B3D_GetModel);
        // The real routine is used here, since directions of movement depend on its result.
        dll_main_calls.sceVu0Normalize = ::sceVu0Normalize;
        // Heading 0 is the direction (0, 0, 1), the vector against which headings are measured.
        put_words(at(N.FMAP_headingRefVec), {0, 0, float_bits(1.0f), 0});
    }

    // An NPC record of model id `id` and scene id `scene`, present, with its
    // slots already for that id and nothing requested.
    u32 npc(u32 i, s16 id, s16 scene = -1) {
        u32 r = NPCS + i * Rec::SIZE;
        // Everything is set to -1 first, the value for no id, slot or request; then the parts that
        // hold numbers are zeroed. Bytes 60 to 99 and 128 to 135 keep -1, apart from fields set by
        // name below.
        for (u32 k = 0; k < Rec::SIZE; k += 4) wr32(c, r + k, 0xFFFFFFFFu);
        for (u32 k = 0; k < 60; k += 4) wr32(c, r + k, 0);
        for (u32 k = 100; k < 128; k += 4) wr32(c, r + k, 0);
        for (u32 k = 136; k < Rec::SIZE; k += 4) wr32(c, r + k, 0);
        // The slot's model equals the id, so the step sees no change of model. A test that wants a
        // reload changes the id afterwards.
        Rec::id.set(c, r, id), Rec::key.set(c, r, scene), Rec::slotModel.set(c, r, id);
        Rec::flags.set(c, r, 0), Rec::slotCount.set(c, r, 0);
        An::flags.set(c, r + 84, 0), An::seList.set(c, r + 84, 0);
        npcs.push_back(r);
        return r;
    }
    // A model record of the area's model chain (at its head).
    u32 model(s16 id, s16 slot = -1) {
        // Records are handed out one after another and not reused, so two calls with the same id
        // give two models in the chain.
        u32 m = next_model;
        next_model += 0x100;
        for (u32 k = 0; k < Mdl::SIZE; k += 4) wr32(c, m + k, 0);
        Mdl::modelId.set(c, m, id), Mdl::owner.set(c, m, slot), Mdl::modelHandle.set(c, m, -1);
        Mdl::condFlags.set(c, m, 0x7FFF), Mdl::shadowAnchor.set(c, m, -1);
        // The new record points to the old head before it becomes the head, which keeps the
        // earlier models reachable.
        Mdl::next.set(c, m, ld<u32>(c, AREA + 128));
        wr32(c, AREA + 128, m);
        return m;
    }
    void step(u32 r, u32 cond = 1) { run(N.FMAP_NpcStep, {0, r, cond}); }
    // The NPC step's calls of a function: their a1, or another argument.
    std::vector<s64> args_of(const Off& row, int i) {
        std::vector<s64> v;
        for (const FakeCall& k : calls_to(fn(row))) v.push_back((s64)k.a[i]);
        return v;
    }
    s32 last_motion() {
        auto v = calls_to(fn(R.FMAP_setAnimeBlend));
        // With no logged request the answer is -1, which the tables below use for "no motion
        // asked".
        return v.empty() ? -1 : (s32)v.back().a[1];
    }
    // Each kind has one 4-byte word in the jump table holding a full address, hence the image base
    // plus the label's offset.
    void set_loader(s32 kind, const Off& label) { wr32(c, at(N.FMAP_npcLoaderTbl) + 4 * (u32)kind, BASE + label.off); }
};

// ---- Presence and slots -----------------------------------------------------------

TEST_F(NpcStepTest, AnAbsentNpcGivesBackEverySlotAndDoesNotAnimate) {
    struct Case {
        const char* what;
        u32 cond;
        u16 hidden;
        s16 id;
    } cases[] = {{"node condition false", 0, 0, 5}, {"own condition off", 1, 0x8000, 5}, {"no model id", 1, 0, -1}};
    for (const Case& k : cases) {
        calls.clear();
        u32 r = npc(0, k.id);
        Rec::slotFirst.set(c, r, 5), Rec::slotCount.set(c, r, 2);
        // The NPC's own condition lies at +2 in its record; bit 0x8000 switches it off.
        FMAP_EventCond::flags.set(c, r + 2, k.hidden);
        step(r, k.cond);
        EXPECT_EQ(args_of(R.FMAP_setObjSlotFile, 0), (std::vector<s64>{5, 6})) << k.what;
        EXPECT_EQ(args_of(R.FMAP_setObjSlotFile, 1), (std::vector<s64>{-1, -1})) << k.what;
        EXPECT_EQ(Rec::slotFirst.get(c, r), -1) << k.what;
        EXPECT_TRUE(calls_to(fn(R.FMAP_updateAnimeState)).empty()) << k.what;
    }
}

TEST_F(NpcStepTest, ANewModelIdReleasesTheOldSlotsAndLoadsInTheSameCall) {
    set_loader(0, N.FMAP_NpcStep_16b8);
    // The table is indexed by id - 1, so id 7 reads entry 6.
    wr16(c, at(N.FMAP_npcModelFileTbl) + 2 * 6, 4321);
    u32 r = npc(0, 5);
    Rec::slotFirst.set(c, r, 3), Rec::slotCount.set(c, r, 1);
    An::motion.set(c, r + 84, 12), An::handle.set(c, r + 84, 4), An::nextMotion.set(c, r + 84, 13);
    An::nextHandle.set(c, r + 84, 6);
    // Only the id changes; the slot still belongs to model 5, and that mismatch is what triggers
    // the release.
    Rec::id.set(c, r, 7);
    step(r);
    // The order counts: old slot 3 is emptied first, and only then is the new file put into the
    // free slot.
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFile, 0), (std::vector<s64>{3, free_one}));
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFile, 1), (std::vector<s64>{-1, 4321}));
    EXPECT_EQ(Rec::slotModel.get(c, r), 7);
    EXPECT_EQ(Rec::slotFirst.get(c, r), free_one);
    EXPECT_EQ(Rec::slotCount.get(c, r), 1);
    // Motions and handles belong to the old model, so they must be dropped along with it.
    for (const Field<s16>& f : {An::motion, An::handle, An::nextMotion, An::nextHandle}) EXPECT_EQ(f.get(c, r + 84), -1);
}

// A model record with the NPC's id already in the area takes the place of a load. The step then
// just copies position and heading to it.
TEST_F(NpcStepTest, AnIdWithAModelInTheAreaLoadsNothingAndDrivesThatModel) {
    u32 m = model(5);
    u32 r = npc(0, 5);
    Rec::x.set(c, r, 3.0f), Rec::heading.set(c, r, 0.25f);
    step(r);
    EXPECT_TRUE(calls_to(fn(R.FMAP_getFreeObjSlots)).empty());
    EXPECT_EQ(Rec::slotFirst.get(c, r), -1);
    EXPECT_EQ(Mdl::x.get(c, m), 3.0f);
    EXPECT_EQ(Mdl::ry.get(c, m), 0.25f);
}

// With bit 0x02 of the field mode byte, an NPC stands where its scene
// model's matrix puts it, before its behaviours run; each missing link of
// the chain (bit, model slot, matrix) leaves the position alone.
TEST_F(NpcStepTest, TheModeByteMovesTheNpcToItsModelsMatrix) {
    constexpr u32 B3D = 0x1D40000, MTX = 0x1D40100;
    fake(addr_of::B3D_GetModel, [](EeCtx* c) { ret(c, B3D); });
    // The position is the fourth row of the matrix, at +48, +52 and +56.
    st<float>(c, MTX + 48, 4.0f), st<float>(c, MTX + 52, 5.0f), st<float>(c, MTX + 56, 6.0f);
    struct Case {
        u8 mode;
        s16 slot;
        u32 matrix;
        float x;
    } cases[] = {{0x02, 2, MTX, 4.0f}, {0xFD, 2, MTX, 1.0f}, {0x02, -1, MTX, 1.0f}, {0x02, 2, 0, 1.0f}};
    for (const Case& k : cases) {
        calls.clear();
        wr8(c, at(N.FMAP_fieldModeByte), k.mode);
        wr32(c, B3D + 20, k.matrix);
        // Emptying the chain removes the model of the round before, which has the same id and
        // would be driven too.
        wr32(c, AREA + 128, 0);
        u32 m = model(5);
        Mdl::modelHandle.set(c, m, k.slot);
        u32 r = npc(0, 5);
        Rec::x.set(c, r, 1.0f);
        step(r);
        EXPECT_EQ(Rec::x.get(c, r), k.x) << (int)k.mode << " " << k.slot << " " << k.matrix;
        // The second case, 0xFD, has every bit of the mode byte but 0x02, so it shows that no
        // other bit moves the NPC.
        EXPECT_EQ(Rec::z.get(c, r), k.x == 4.0f ? 6.0f : 0.0f);
        EXPECT_EQ(Mdl::x.get(c, m), k.x);  // the pose copy sees it in the same frame
        if (k.x == 4.0f) EXPECT_EQ((s16)calls_to(addr_of::B3D_GetModel).at(0).a[0], 2);
    }
}

// Each loader through the jump table of the image, by the kind of the id.
TEST_F(NpcStepTest, EachLoaderLabelLoadsItsFile) {
    set_loader(0, N.FMAP_NpcStep_16b8);
    set_loader(1, N.FMAP_NpcStep_1714);
    set_loader(2, N.FMAP_NpcStep_16d0);
    set_loader(4, N.FMAP_NpcStep_1728);
    set_loader(5, N.FMAP_NpcStep_18c8);
    set_loader(9, N.FMAP_NpcStep_1740);
    set_loader(10, N.FMAP_NpcStep_16e8);
    // Id 5 reads entry 4 of this table, while the ship table below starts at 740, so id 741 reads
    // entry 1 and gets file 9741.
    wr16(c, at(N.FMAP_npcModelFileTbl) + 2 * 4, 501);
    wr16(c, at(N.FMAP_shipModelFileTbl) + 2 * 1, 741 + 9000);
    struct Case {
        s16 id;
        const Off* fn;
        s64 file;  // the file (or the id for the built model)
        s8 slot;
    } cases[] = {{5, &R.FMAP_setObjSlotFile, 501, 10},     {800, &R.FMAP_setObjSlotVrek, 800, 10},
                 {2801, &R.FMAP_setObjSlotFileArg, 25468, 10}, {400, &R.FMAP_setObjSlotFileArg, 20179, 10},
                 {2701, &R.FMAP_setObjSlotFileArg, 20191, 10}, {741, &R.FMAP_setObjSlotFile, 9741, 10},
                 {1300, nullptr, 0, -1},                         {4000, nullptr, 0, -1}};
    for (const Case& k : cases) {
        calls.clear();
        u32 r = npc(0, k.id);
        step(r);
        EXPECT_EQ(Rec::slotFirst.get(c, r), k.slot) << k.id;
        // The slot count is 1 even for 1300 and 4000, which load nothing. Only the first slot,
        // still -1, tells that no model was requested.
        EXPECT_EQ(Rec::slotCount.get(c, r), 1) << k.id;
        for (const Off* f : {&R.FMAP_setObjSlotFile, &R.FMAP_setObjSlotFileArg, &R.FMAP_setObjSlotVrek}) {
            auto v = calls_to(fn(*f));
            if (f != k.fn) {
                EXPECT_TRUE(v.empty()) << k.id;
                continue;
            }
            ASSERT_EQ(v.size(), 1u) << k.id;
            EXPECT_EQ((s64)v[0].a[0], free_one) << k.id;
            EXPECT_EQ((s64)v[0].a[1], k.file) << k.id;
            // The loader with an argument also passes the NPC's id, so the built model can be told
            // apart from others of the same file.
            if (f == &R.FMAP_setObjSlotFileArg) EXPECT_EQ((s64)v[0].a[2], k.id) << k.id;
        }
    }
}

// When the search for a slot fails, the count stays 0 and no file is requested, so the record
// looks just as it did before and the next step can try again.
TEST_F(NpcStepTest, NoFreeSlotLeavesTheLoadForTheNextFrame) {
    set_loader(0, N.FMAP_NpcStep_16b8);
    free_one = -1;
    u32 r = npc(0, 5);
    step(r);
    EXPECT_EQ(Rec::slotFirst.get(c, r), -1);
    EXPECT_EQ(Rec::slotCount.get(c, r), 0);
    EXPECT_TRUE(calls_to(fn(R.FMAP_setObjSlotFile)).empty());
}

// A table word that matches none of the known loader labels is treated as a plain code address and
// called, here a faked one.
TEST_F(NpcStepTest, ATableWordThatIsNoLabelIsAJump) {
    u32 other = 0x1E8000;
    fake(other);
    wr32(c, at(N.FMAP_npcLoaderTbl), other);
    u32 r = npc(0, 5);
    step(r);
    ASSERT_EQ(calls_to(other).size(), 1u);
}

TEST_F(NpcStepTest, PairListWithoutAMatchSplitsAt2154) {
    set_loader(3, N.FMAP_NpcStep_1764);
    // A pair holds the model id in its low half and a file index in its high half, and 0xFFFF ends
    // the list. Id 2100 therefore gets index 3, the file at +6; ids without a pair get index 0 up
    // to 2154 and index 1 from 2155.
    put_words(at(N.FMAP_npcModelPairTbl), {(3u << 16) | 2100u, 0xFFFFu});
    u32 files = at(N.FMAP_npcModelIdxFileTbl);
    wr16(c, files, 700), wr16(c, files + 2, 701), wr16(c, files + 6, 703);
    for (auto [id, file] : {std::pair<s16, s64>{2154, 700}, {2155, 701}, {2100, 703}}) {
        calls.clear();
        step(npc(0, id));
        EXPECT_EQ(args_of(R.FMAP_setObjSlotFileArg, 1), std::vector<s64>{file}) << id;
    }
}

TEST_F(NpcStepTest, ACockpitWithASecondFileTakesTwoSlotsAndDrivesBothModels) {
    set_loader(8, N.FMAP_NpcStep_17fc);
    // An entry is two 16-bit file numbers, picked by the cockpit number, here 3. A second file
    // makes the step ask for two neighbouring slots.
    u32 e = at(N.FMAP_cockpitModelFileTbl) + 4 * 3;
    wr16(c, e, 900), wr16(c, e + 2, 901);
    u32 r = npc(0, 1150);
    step(r);
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFileArg, 0), (std::vector<s64>{20, 21}));
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFileArg, 1), (std::vector<s64>{900, 901}));
    // The second model goes under its own id, 22 above the NPC's: 1150 gives 1172.
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFileArg, 2), (std::vector<s64>{1150, 1172}));
    EXPECT_EQ(Rec::slotFirst.get(c, r), 20);
    EXPECT_EQ(Rec::slotCount.get(c, r), 2);

    // Once both stand in the area, both follow the NPC; a cockpit has no
    // faces and no shift mirror even where both would apply.
    u32 m = model(1150), m2 = model(1172);
    Mdl::shadowAnchor.set(c, m, 0x0003);
    Rec::x.set(c, r, 4.0f), Rec::rot.set(c, r, 2, 0.5f);
    An::time.set(c, r + 84, 1.25f);
    put_text(at(N.FMAP_npcHeadFaceCode), "NAC");
    put_text(at(N.FMAP_npcBlinkFaceCode), "FAC");
    Rec::headLoop.set(c, r, 9), Rec::blinkReq.set(c, r, 2);
    // A shift toward x = 14 at speed 1 is started, so that the NPC moves from 4 to 5 and the flag
    // is still set when the models are updated.
    Rec::flags.set(c, r, 0x0010), Rec::moveTarget.set(c, r, -1), Rec::moveX.set(c, r, 14.0f), Rec::speed.set(c, r, 1.0f);
    Rec::moveY.set(c, r, 0.0f), Rec::moveZ.set(c, r, 0.0f);
    step(r);
    EXPECT_EQ(Mdl::x.get(c, m), 5.0f);  // one shift step, the flag still set
    EXPECT_EQ(Rec::flags.get(c, r), 0x0210);
    EXPECT_EQ(Mdl::timeMain.get(c, m), 1.25f);
    // The second model gets position and rotation but none of the animation times, which stay at
    // 0.
    EXPECT_EQ(Mdl::x.get(c, m2), 5.0f);
    EXPECT_EQ(Mdl::rz.get(c, m2), 0.5f);
    EXPECT_EQ(Mdl::timeMain.get(c, m2), 0.0f);  // only the place
    // For other NPCs a running shift would add bit 0x4000 here, giving 0x4003.
    EXPECT_EQ(Mdl::shadowAnchor.get(c, m), 0x0003);
    EXPECT_TRUE(calls_to(fn(N.EVPF_PachiGetHandle)).empty());
    EXPECT_EQ(Rec::headBuf.get(c, r), -1);
}

TEST_F(NpcStepTest, ACockpitWithoutTwoFreeSlotsOrWithoutANumberLoadsNothing) {
    set_loader(8, N.FMAP_NpcStep_17fc);
    u32 e = at(N.FMAP_cockpitModelFileTbl) + 4 * 3;
    wr16(c, e, 900), wr16(c, e + 2, 901);
    free_two = -1;
    u32 r = npc(0, 1150);
    step(r);
    EXPECT_EQ(Rec::slotFirst.get(c, r), -1);
    // The count is already 1 although no slot was found, unlike a one-slot load that fails, which
    // leaves it at 0.
    EXPECT_EQ(Rec::slotCount.get(c, r), 1);
    // A cockpit number below 0 names no entry of the table.
    free_two = 20, cockpit_no = -147;
    r = npc(0, 1150);
    step(r);
    EXPECT_EQ(Rec::slotFirst.get(c, r), -1);
    EXPECT_TRUE(calls_to(fn(R.FMAP_setObjSlotFileArg)).empty());
}

// The loader label entered by a jump: the record, id and slot in the
// saved registers and the step's frame open below the caller's sp.
TEST_F(NpcStepTest, ALoaderLabelEnteredByAJumpFinishesTheStep) {
    wr16(c, at(N.FMAP_npcModelFileTbl) + 2 * 4, 501);
    u32 r = npc(0, 5);
    u32 top = c->r[R_SP].w[0];
    // The test builds the frame that the step would have opened itself: 0xA0 bytes below the
    // caller's stack pointer, with the saved registers inside.
    u32 sp = top - 0xA0;
    for (u32 k = 0; k < 0x90; k += 8) wr64(c, sp + k, 0);
    wr64(c, sp + 0x50, 0x1111);  // the caller's s0
    c->r[R_SP].d[0] = sext32(sp);
    // Slot 12 differs from the faked free slot 10, so the checks below prove that the label takes
    // its slot from s4 and does not search again.
    c->r[R_S0].d[0] = r, c->r[R_S2].d[0] = 5, c->r[R_S3].d[0] = 0, c->r[R_S4].d[0] = 12, c->r[R_S5].d[0] = AREA;
    run(N.FMAP_NpcStep_16b8);
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFile, 0), std::vector<s64>{12});
    EXPECT_EQ(args_of(R.FMAP_setObjSlotFile, 1), std::vector<s64>{501});
    EXPECT_EQ(Rec::slotFirst.get(c, r), 12);
    EXPECT_EQ(calls_to(fn(R.FMAP_updateAnimeState)).size(), 1u);
    // The label has to close the frame it was entered with: sp returns to the caller's value, and
    // s0 is reloaded from +0x50.
    EXPECT_EQ(c->r[R_SP].w[0], top);
    EXPECT_EQ(c->r[R_S0].d[0], 0x1111u);
}

// The step's frame: s0..s5 at +0x50 upward and ra at +0x80 of the 0xA0
// bytes below the caller's sp, each register given back, with the stack in
// RAM or in the scratchpad.
TEST_F(NpcStepTest, TheStepSavesItsRegistersInItsFrameAndGivesThemBack) {
    model(5);
    const u32 ram_top = c->r[R_SP].w[0];
    for (u32 top : {ram_top, 0x70003F00u}) {
        SCOPED_TRACE(top);
        u32 r = npc(0, 5);
        c->r[R_SP].d[0] = sext32(top);
        u64 saved[6];
        // Each register gets its own 64-bit pattern, which also depends on the stack in use. A
        // swapped pair, a save of only the low 32 bits or a value left from the first round would
        // all show.
        for (int i = 0; i < 6; i++) c->r[R_S0 + i].d[0] = saved[i] = 0x0102030405060708ull * (u64)(i + 1) ^ (u64)top;
        step(r);
        EXPECT_EQ(c->r[R_SP].w[0], top);
        for (u32 i = 0; i < 6; i++) {
            EXPECT_EQ(c->r[R_S0 + i].d[0], saved[i]) << "s" << i;
            EXPECT_EQ(ld<u64>(c, top - 0xA0 + 0x50 + 8 * i), saved[i]) << "s" << i;
        }
        EXPECT_EQ(ld<u64>(c, top - 0xA0 + 0x80), c->r[R_RA].d[0]);
        // The stack pointer goes back to RAM, so later calls of the fixture do not run on the
        // scratchpad.
        c->r[R_SP].d[0] = sext32(ram_top);
    }
}

// ---- Animation, pose and faces -------------------------------------------------------

TEST_F(NpcStepTest, AnAnimationRequestIsAppliedOnce) {
    model(5);
    u32 r = npc(0, 5);
    // The request and its acknowledgement are compared, so once the step has copied 30 across, a
    // second step with the same request does nothing.
    Rec::reqAnim.set(c, r, 30);
    step(r);
    auto v = calls_to(fn(R.FMAP_setAnimeBlend));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ((s64)v[0].a[1], 30);
    EXPECT_EQ(v[0].a[2], 0u);
    EXPECT_EQ(v[0].f[0], 1.0f);
    EXPECT_EQ(v[0].f[1], 999.0f);
    EXPECT_EQ(Rec::ackAnim.get(c, r), 30);
    step(r);
    EXPECT_EQ(calls_to(fn(R.FMAP_setAnimeBlend)).size(), 1u);
}

TEST_F(NpcStepTest, AnEndedOneShotReturnsToTheStandingAnimation) {
    model(5);
    struct Case {
        s16 main;
        s16 handle;
        bool switched;
    } cases[] = {{7, 3, true}, {5, 3, false}, {7, (s16)0x8003, false}};
    for (const Case& k : cases) {
        calls.clear();
        u32 r = npc(0, 5);
        Rec::standAnim.set(c, r, 5);
        An::flags.set(c, r + 84, 1);
        An::motion.set(c, r + 84, k.main), An::handle.set(c, r + 84, k.handle);
        step(r);
        auto v = calls_to(fn(R.FMAP_setAnimeBlend));
        ASSERT_EQ(v.size(), k.switched ? 1u : 0u) << k.main;
        if (!k.switched) continue;
        EXPECT_EQ((s64)v[0].a[1], 5);
        EXPECT_EQ(v[0].a[2], 1u);
        // Request and acknowledgement both become 5, or the next step would take the change for a
        // new request and start the animation again.
        EXPECT_EQ(Rec::reqAnim.get(c, r), 5);
        EXPECT_EQ(Rec::ackAnim.get(c, r), 5);
    }
}

TEST_F(NpcStepTest, ThePoseAndTheShiftFlagGoToEveryModelOfTheId) {
    u32 m1 = model(5), m2 = model(5), unused = model(5);
    // One model has the shift bit clear, one has it set already, and one holds -1, which means no
    // anchor and must stay untouched.
    Mdl::shadowAnchor.set(c, m1, 0x0003), Mdl::shadowAnchor.set(c, m2, 0x4003), Mdl::shadowAnchor.set(c, unused, -1);
    u32 r = npc(0, 5);
    An::handle.set(c, r + 84, 9), An::nextHandle.set(c, r + 84, 10);
    An::time.set(c, r + 84, 0.5f), An::nextTime.set(c, r + 84, 0.75f);
    An::blendTime.set(c, r + 84, 0.2f), An::blendProgress.set(c, r + 84, 0.1f);
    Mdl::timeMain.set(c, m1, 9.0f);
    st<float>(c, m1 + 96, 3.0f);
    Rec::flags.set(c, r, 0x0010), Rec::moveTarget.set(c, r, -1), Rec::moveY.set(c, r, 5.0f), Rec::speed.set(c, r, 1.0f);
    // Each word gets its own value, 0.5 plus its offset, so that two swapped fields would be
    // noticed when the six are compared.
    for (u32 k = 0; k < 24; k += 4)
        if (k != 4) st<float>(c, r + 24 + k, 0.5f + (float)k);  // all but y, which the shift moves
    // The target equals the present x and z, so only y has a way to go and the other five words
    // must arrive unchanged.
    Rec::moveX.set(c, r, 0.5f), Rec::moveZ.set(c, r, 8.5f);
    step(r);
    EXPECT_EQ(Mdl::shadowAnchor.get(c, m1), 0x4003);
    EXPECT_EQ(Mdl::shadowAnchor.get(c, m2), 0x4003);
    EXPECT_EQ(Mdl::shadowAnchor.get(c, unused), -1);
    EXPECT_EQ(Mdl::animMain.get(c, m1), 9);
    EXPECT_EQ(Mdl::animNext.get(c, m1), 10);
    EXPECT_EQ(Mdl::timeMain.get(c, m1), 0.5f);
    EXPECT_EQ(ld<float>(c, m1 + 96), 0.0f);
    EXPECT_EQ(Mdl::timeNext.get(c, m2), 0.75f);
    EXPECT_EQ(Mdl::blendTime.get(c, m2), 0.2f);
    EXPECT_EQ(Mdl::blendPos.get(c, m2), 0.1f);
    EXPECT_EQ(Mdl::y.get(c, m1), 1.0f);  // one shift step
    // The six words of the place, in order.
    for (u32 k = 0; k < 24; k += 4)
        for (u32 m : {m1, m2}) EXPECT_EQ(ld<u32>(c, m + 48 + k), ld<u32>(c, r + 24 + k)) << k;
    // Without the shift flag the next step takes bit 0x4000 out again and leaves the rest of the
    // anchor, 0x0003, as it was.
    Rec::flags.set(c, r, 0);
    step(r);
    EXPECT_EQ(Mdl::shadowAnchor.get(c, m1), 0x0003);
}

// An NPC of id 5 with its model in place and the head-face gate open, so a test only needs to
// request a face.
class NpcFaceTest : public NpcStepTest {
protected:
    u32 r = 0;
    u32 used() { return global(R.FMAP_neckSlotTbl_hi); }
    void SetUp() override {
        NpcStepTest::SetUp();
        // Only the first three bytes of the gate text count; the tail shows that the comparison
        // stops there.
        put_text(at(N.FMAP_npcHeadFaceCode), "NACxx");
        u32 t = at(N.FMAP_npcHeadFaceTbl);
        // The face table holds offsets into the face data, so face 3 starts at +0x30 and face 9 at
        // +0x90.
        wr32(c, t + 4 * 3, 0x30), wr32(c, t + 4 * 9, 0x90);
        model(5);
        r = npc(0, 5);
    }
};

TEST_F(NpcFaceTest, AOneShotHeadFacePlaysToItsEndAndGivesWayToTheLoopInThatFrame) {
    Rec::headOnce.set(c, r, 3), Rec::headLoop.set(c, r, 9);
    step(r);
    u32 buf = FACE_BUFS;
    EXPECT_EQ(Rec::headBuf.get(c, r), 0);
    EXPECT_EQ(rd8(c, used()), 1u);
    EXPECT_EQ(rd32(c, buf), at(N.FMAP_npcHeadFaceData) + 0x30);
    // The word at +24 is the character's blink handle, which the fake gives as 7.
    EXPECT_EQ(rd32(c, buf + 24), 7u);
    EXPECT_EQ(rd32(c, buf + 28), 0x50100000u);
    EXPECT_EQ(Rec::headShown.get(c, r), 3);
    st<float>(c, buf + 8, 1.0f);  // still playing
    step(r);
    EXPECT_EQ(Rec::headShown.get(c, r), 3);
    // The faked duration is 1.5, and reaching it exactly is enough to end the face. In that one
    // step the request is cleared, the loop face goes into the same buffer, and its time starts at
    // 0.
    st<float>(c, buf + 8, 1.5f);  // the duration reached
    step(r);
    EXPECT_EQ(Rec::headOnce.get(c, r), -1);
    EXPECT_EQ(Rec::headShown.get(c, r), 9);
    EXPECT_EQ(rd32(c, buf), at(N.FMAP_npcHeadFaceData) + 0x90);
    EXPECT_EQ(rd32(c, buf + 28), 0x50100000u);
    EXPECT_EQ(ld<float>(c, buf + 8), 0.0f);
}

TEST_F(NpcFaceTest, NoFreeHeadBufferMeansNoFaceThisFrame) {
    // The table has 24 in-use bytes. With all of them taken the search must fail without marking
    // the byte that follows.
    for (u32 i = 0; i < 24; i++) wr8(c, used() + i, 1);
    Rec::headLoop.set(c, r, 9);
    step(r);
    EXPECT_EQ(Rec::headBuf.get(c, r), -1);
    EXPECT_TRUE(calls_to(fn(N.HFaceAnimGetBuf)).empty());
    for (u32 i = 0; i < 24; i++) EXPECT_EQ(rd8(c, used() + i), 1u);
    EXPECT_EQ(rd8(c, used() + 24), 0u);
}

TEST_F(NpcFaceTest, ABufferIndexOutsideTheTableCountsAsNone) {
    wr8(c, used(), 1);
    // Index 30 is beyond the 24 buffers, so a new one is searched for. Buffer 0 is taken, which
    // makes 1 the expected result.
    Rec::headBuf.set(c, r, 30), Rec::headLoop.set(c, r, 9);
    step(r);
    EXPECT_EQ(Rec::headBuf.get(c, r), 1);
    EXPECT_EQ(args_of(N.HFaceAnimGetBuf, 0), std::vector<s64>{1});
}

TEST_F(NpcFaceTest, AGateTextDifferingInOneOfItsThreeBytesSwitchesItsFaceOff) {
    put_text(at(N.FMAP_npcHeadFaceCode), "NAB");
    Rec::headLoop.set(c, r, 9);
    step(r);
    EXPECT_EQ(Rec::headBuf.get(c, r), -1);
    EXPECT_TRUE(calls_to(fn(N.EVPF_PachiGetHandle)).empty());
    // A character without a blink handle gets no face either.
    put_text(at(N.FMAP_npcHeadFaceCode), "NAC");
    // The gate is open now, so the blink handle alone decides: below 0 no buffer is claimed.
    blink_handle = -1;
    step(r);
    EXPECT_EQ(Rec::headBuf.get(c, r), -1);
}

TEST_F(NpcFaceTest, BlinkFacesStartOnChangeAndBelowZeroMeanNone) {
    // The head-face gate is closed so that the blink faces are tested alone.
    put_text(at(N.FMAP_npcHeadFaceCode), "---");
    put_text(at(N.FMAP_npcBlinkFaceCode), "FAC");
    wr32(c, at(N.FMAP_npcBlinkFaceTbl) + 4 * 2, 0x20);
    Rec::blinkReq.set(c, r, 2);
    step(r);
    auto v = calls_to(fn(N.EVPF_PachiCharaFaceStart));
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ((s64)v[0].a[0], 5);
    EXPECT_EQ(v[0].a[1], 0u);
    EXPECT_EQ((u32)v[0].a[2], at(N.FMAP_npcBlinkFaceData) + 0x20);
    EXPECT_EQ(Rec::blinkBuf.get(c, r), 0);
    EXPECT_EQ(rd8(c, at(N.FMAP_npcBlinkFaceUsed)), 1u);
    step(r);
    EXPECT_EQ(calls_to(fn(N.EVPF_PachiCharaFaceStart)).size(), 1u);
    // A negative request is still recorded as shown, so asking for face 2 again later would count
    // as a change.
    Rec::blinkReq.set(c, r, -1);
    step(r);
    EXPECT_EQ(calls_to(fn(N.EVPF_PachiCharaFaceStart)).size(), 1u);
    EXPECT_EQ(Rec::blinkShown.get(c, r), -1);
}

// ---- Behaviours -----------------------------------------------------------------

class NpcMoveTest : public NpcStepTest {
protected:
    u32 r = 0;
    void SetUp() override { NpcStepTest::SetUp(); }
    u32 walker(s16 id, float speed, float tx, float tz, u16 flags = 0x0004) {
        // The model must stand in the area, since a walk waits without one. Each call adds another
        // model record at the head of the chain.
        model(id);
        r = npc(0, id);
        // A move target of -1 means the point below; other values are taken as the scene id of an
        // NPC to approach.
        Rec::flags.set(c, r, flags), Rec::moveTarget.set(c, r, -1);
        Rec::moveX.set(c, r, tx), Rec::moveZ.set(c, r, tz), Rec::speed.set(c, r, speed);
        An::handle.set(c, r + 84, 3);
        return r;
    }
};

// A distance equal to the speed counts as one step: the NPC is set on the point without a
// collision check, the walk bits go and its standing animation starts. At speed 0.4 the same
// distance needs a normal step through the collision function.
TEST_F(NpcMoveTest, AWalkWithinOneStepSnapsToThePoint) {
    walker(5, 0.5f, 0.5f, 0.0f, 0x0104);
    Rec::standAnim.set(c, r, 40);
    step(r);
    EXPECT_EQ(Rec::x.get(c, r), 0.5f);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0200);
    EXPECT_EQ(last_motion(), 40);
    EXPECT_TRUE(calls_to(fn(R.FMAP_IdoHosei)).empty());

    walker(5, 0.4f, 0.5f, 0.0f, 0x0104);
    step(r);
    EXPECT_FLOAT_EQ(Rec::x.get(c, r), 0.4f);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0304);
    EXPECT_EQ(calls_to(fn(R.FMAP_IdoHosei)).back().a[4], 0u);  // 0x0100: mode 0
    // Without bit 0x0100 the collision function gets mode 1 instead of 0.
    Rec::flags.set(c, r, 0x0004);
    Rec::x.set(c, r, -1.0f);
    step(r);
    EXPECT_EQ(calls_to(fn(R.FMAP_IdoHosei)).back().a[4], 1u);
}

TEST_F(NpcMoveTest, TheWalkMotionAndAnimationSpeedFollowTheStride) {
    // The expected speed makes the steps fit the ground covered: distance per second at 30 frames,
    // times the clip's length, over the stride. For 0.1 and a stride of 1.9 that is 0.1 * 30 * 2 /
    // 1.9, about 3.16. The guest's own arithmetic helpers keep the rounding the same.
    auto pace = [](float v, float stride) { return fpu_div(fpu_mul(fpu_mul(v, 30.0f), DURATION), stride); };
    struct Case {
        s16 id;
        float v;
        s32 motion;
        const Off* cues;
        float speed;
    } cases[] = {{5, 0.1f, 1008, &N.FMAP_charaWalkCues, pace(0.1f, 1.9f)},
                 {5, 0.2f, 1009, &N.FMAP_charaRunCues, pace(0.2f, 3.0f)},
                 {59, 0.1f, 1008, &N.FMAP_charaWalkCues, pace(0.1f, 1.9f)},
                 {60, 0.1f, 1008, nullptr, pace(0.1f, 1.9f)},
                 {800, 0.5f, 1009, &N.FMAP_vrekWalkCues, pace(0.5f, 6.8f)},
                 {800, 0.6f, 1010, &N.FMAP_vrekRunCues, pace(0.6f, 22.0f)},
                 {740, 0.6f, -1, nullptr, pace(0.6f, 22.0f)},
                 {400, 0.1f, -1, nullptr, 7.0f}};  // no strides for NPC bodies: the speed stays
    for (const Case& k : cases) {
        calls.clear();
        walker(k.id, k.v, 10.0f, 0.0f);
        // The value 7 is not a result of the formula for these cases, so it shows where the speed
        // was left alone.
        An::speed.set(c, r + 84, 7.0f);
        step(r);
        EXPECT_EQ(last_motion(), k.motion) << k.id << " at " << k.v;
        EXPECT_EQ(An::seList.get(c, r + 84), k.cues ? at(*k.cues) : 0u) << k.id;
        EXPECT_EQ(An::speed.get(c, r + 84), k.speed) << k.id << " at " << k.v;
    }
}

TEST_F(NpcMoveTest, AVrekArrivingStopsTheLoopSoundOnce) {
    // The first step covers the 0.3 at once and ends the walk. The second finds no walk flag, so
    // it must not stop the sound again.
    walker(800, 0.5f, 0.3f, 0.0f);
    step(r);
    step(r);
    EXPECT_EQ(calls_to(fn(N.FMAP_stopLoopSound)).size(), 1u);
    // Here the walk ends in motion index 1, where a character of id 5 ends in index 2.
    EXPECT_EQ(last_motion(), 1001);
}

// Each radius is squared and then added, so two radii of 1 give 2, not 4. The gap shrinks from
// 0.56 to 0.25 to -0.04, and the third step ends the walk without moving.
TEST_F(NpcMoveTest, AWalkTowardAnNpcEndsAtTheSumOfTheSquaredRadii) {
    u32 other = npc(1, 5, 77);
    Rec::x.set(c, other, 1.6f), Rec::bodyRadius.set(c, other, 1.0f);
    walker(5, 0.1f, 0.0f, 0.0f);
    Rec::moveTarget.set(c, r, 77), Rec::bodyRadius.set(c, r, 1.0f);
    int frames = 0;
    while ((Rec::flags.get(c, r) & 0x0004) && frames < 20) step(r), frames++;
    // 1.6 - 0.1 k squared, less 2.0, at most 0.01 ends the walk: at x = 0.2.
    EXPECT_EQ(frames, 3);
    EXPECT_FLOAT_EQ(Rec::x.get(c, r), 0.2f);
    // A target NPC missing from the area ends the walk at once.
    walker(5, 0.1f, 0.0f, 0.0f);
    Rec::moveTarget.set(c, r, 99);
    step(r);
    EXPECT_EQ(Rec::flags.get(c, r) & 0x0004, 0);
    EXPECT_EQ(Rec::x.get(c, r), 0.0f);
}

// The loader label chosen here loads nothing, so the model never appears. The walk flag must
// survive and the NPC must not move.
TEST_F(NpcMoveTest, AWalkWithoutAModelInTheAreaWaits) {
    r = npc(0, 5);
    Rec::flags.set(c, r, 0x0004), Rec::moveTarget.set(c, r, -1), Rec::moveX.set(c, r, 0.1f), Rec::speed.set(c, r, 0.5f);
    set_loader(0, N.FMAP_NpcStep_18c8);
    step(r);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0204);
    EXPECT_EQ(Rec::x.get(c, r), 0.0f);
}

// Unlike a walk, a slide does not snap to its point: 0.3 is less than one step of 0.5, yet the
// whole step is taken and the slide ends at 0.5.
TEST_F(NpcMoveTest, ASlideOvershootsByItsLastFullStep) {
    walker(5, 0.5f, 0.3f, 0.0f, 0x0008);
    step(r);
    EXPECT_FLOAT_EQ(Rec::x.get(c, r), 0.5f);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0200);
    EXPECT_EQ(last_motion(), 1002);
    EXPECT_EQ(An::nextSpeed.get(c, r + 84), 1.0f);
}

// Toward an NPC a slide takes no overshooting last step: it ends without
// moving once within the radii, or at once when the NPC is missing.
TEST_F(NpcMoveTest, ASlideTowardAnNpcStopsShortOfIt) {
    struct Case {
        s16 target;
        float other_x, x;
        // At 3.0 the gap is 9 - 2 = 7, so one step of 0.5 is made and the flag stays. At 1.5 it is
        // 2.25 - 2 = 0.25, no more than the step squared, so the slide ends on the spot.
        u16 flags;
    } cases[] = {{77, 3.0f, 0.5f, 0x0208}, {77, 1.5f, 0.0f, 0x0200}, {99, 3.0f, 0.0f, 0x0200}};
    for (const Case& k : cases) {
        // Records are rebuilt at the same addresses in every round, so the search list is emptied
        // to keep it from growing with repeats.
        npcs.clear();
        u32 other = npc(1, 5, 77);
        Rec::x.set(c, other, k.other_x), Rec::bodyRadius.set(c, other, 1.0f);
        walker(5, 0.5f, 0.0f, 0.0f, 0x0008);
        Rec::moveTarget.set(c, r, k.target), Rec::bodyRadius.set(c, r, 1.0f);
        step(r);
        EXPECT_FLOAT_EQ(Rec::x.get(c, r), k.x) << k.target << " at " << k.other_x;
        EXPECT_EQ(Rec::flags.get(c, r), k.flags) << k.target << " at " << k.other_x;
    }
}

TEST_F(NpcMoveTest, AShiftMovesStraightUpWithoutCollision) {
    walker(5, 1.0f, 0.0f, 0.0f, 0x0010);
    // The target height 2.5 is no multiple of the speed, so the shift passes it: 1, 2 and then 3,
    // where it ends.
    Rec::moveY.set(c, r, 2.5f);
    std::vector<float> ys;
    for (int i = 0; i < 3; i++) step(r), ys.push_back(Rec::y.get(c, r));
    EXPECT_EQ(ys, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(Rec::flags.get(c, r), 0x0200);
    EXPECT_TRUE(calls_to(fn(R.FMAP_IdoHosei)).empty());
}

// The behaviours after one that ran test the flags as its calls left them:
// a callee that switches the shift on or off decides whether it runs.
TEST_F(NpcMoveTest, ABehaviourAfterACallTestsTheFlagsTheCallLeft) {
    for (bool shift_on : {true, false}) {
        walker(5, 1.0f, 10.0f, 0.0f, shift_on ? 0x0004 : 0x0014);
        Rec::moveY.set(c, r, 2.5f);
        fake(fn(R.FMAP_IdoHosei), [shift_on](EeCtx* c) {
            u32 out = arg(c, 0), mv = arg(c, 1), st0 = arg(c, 2), rec = arg(c, 3);
            for (u32 k = 0; k < 12; k += 4) st<float>(c, out + k, ld<float>(c, st0 + k) + ld<float>(c, mv + k));
            // The fake flips the shift bit in the record in the middle of the walk. A step that
            // had read the flags only once at its start would do the opposite in both rounds.
            Rec::flags.set(c, rec, (u16)(Rec::flags.get(c, rec) ^ 0x0010));
        });
        step(r);
        EXPECT_EQ(Rec::y.get(c, r) > 0.0f, shift_on) << shift_on;  // a shift rises toward the point
    }
}

TEST_F(NpcMoveTest, AShipKeepsItsHeightAndTravelsInModeFiveOrFour) {
    for (auto [flags, mode] : {std::pair<u16, u32>{0x0020, 5}, {0x0120, 4}}) {
        calls.clear();
        walker(740, 1.0f, 10.0f, 0.0f, flags);
        Rec::y.set(c, r, 3.0f);
        fake(fn(R.FMAP_IdoHosei), [](EeCtx* c) {
            u32 out = arg(c, 0);
            // The collision function returns a height of -9 that a ship must ignore; x and z are
            // taken over, and y stays 3.
            st<float>(c, out, 0.75f), st<float>(c, out + 4, -9.0f), st<float>(c, out + 8, 0.25f);
        });
        step(r);
        EXPECT_EQ(calls_to(fn(R.FMAP_IdoHosei)).at(0).a[4], mode);
        EXPECT_EQ(Rec::x.get(c, r), 0.75f);
        EXPECT_EQ(Rec::y.get(c, r), 3.0f);
        EXPECT_EQ(Rec::z.get(c, r), 0.25f);
        EXPECT_EQ(args_of(N.FMAP_ShipSwayStart, 0), std::vector<s64>{740});
    }
}

TEST_F(NpcMoveTest, AHeightChangeRisesAtMostOneAFrame) {
    walker(740, 1.0f, 0.0f, 0.0f, 0x0140);
    // From height 0 to a surface at 2.5 takes steps of 1, 1 and 0.5. The last one lands exactly
    // and clears the change flag together with bit 0x0100.
    surface = 2.5f;
    std::vector<float> ys;
    std::vector<u16> flags;
    for (int i = 0; i < 3; i++) step(r), ys.push_back(Rec::y.get(c, r)), flags.push_back(Rec::flags.get(c, r));
    EXPECT_EQ(ys, (std::vector<float>{1.0f, 2.0f, 2.5f}));
    EXPECT_EQ(flags, (std::vector<u16>{0x0340, 0x0340, 0x0200}));
    EXPECT_EQ(calls_to(fn(R.FMAP_chkMapAtari)).at(0).a[3], 4u);
    // No surface ends the change at once; for mode 4 the sway starts again.
    hit = false;
    calls.clear();
    // The height is 2.5 already, and with no surface under the ship it must stay there while the
    // flags are cleared.
    Rec::flags.set(c, r, 0x00C0);
    step(r);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0200);
    EXPECT_EQ(Rec::y.get(c, r), 2.5f);
    EXPECT_EQ(args_of(N.FMAP_ShipSwayStart, 0), std::vector<s64>{740});
    EXPECT_EQ(args_of(N.FMAP_ShipSwayStop, 0), (std::vector<s64>{740, 740}));
}

TEST_F(NpcMoveTest, TurningShowsTheWalkUntilWithinTwentyDegrees) {
    walker(5, 0.0f, 0.0f, 0.0f, 0x0002);
    // A look target of -2 means that the heading is given directly, here 30 degrees.
    Rec::lookTarget.set(c, r, -2), Rec::lookHeading.set(c, r, 0.5235988f), Rec::turnStep.set(c, r, 0.1f);
    std::vector<s32> motions;
    int frames = 0;
    while ((Rec::flags.get(c, r) & 0x0002) && frames < 20) step(r), motions.push_back(last_motion()), frames++;
    // The motion follows the angle left after the turn: 0.424 after the first step is over 20
    // degrees (0.349), and 0.324 after the second is under it. The heading arrives in the sixth
    // frame, and the seventh clears the flag.
    EXPECT_EQ(motions, (std::vector<s32>{1008, 1002, 1002, 1002, 1002, 1002, 1002}));
    EXPECT_EQ(Rec::heading.get(c, r), 0.5235988f);
    EXPECT_EQ(An::speed.get(c, r + 84), 1.0f);
}

// Turning waits while a walk runs: a turn that would end at once (the NPC
// already faces its heading) stays set until the walk is over.
TEST_F(NpcMoveTest, TurningWaitsForTheWalk) {
    // Both the walk and the turn bit are set, and the wanted heading equals the present one, so
    // the turn would end in its first step if it ran.
    walker(5, 0.1f, 0.0f, 10.0f, 0x0006);
    Rec::lookTarget.set(c, r, -2), Rec::lookHeading.set(c, r, 0.0f), Rec::turnStep.set(c, r, 0.1f);
    step(r);
    EXPECT_FLOAT_EQ(Rec::z.get(c, r), 0.1f);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0206);
    Rec::flags.set(c, r, 0x0002);
    step(r);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0200);
}

TEST_F(NpcMoveTest, TurningTowardAPointOrAMissingNpc) {
    walker(5, 0.0f, 0.0f, 0.0f, 0x0002);
    // A look target of -1 means a point. The turn step of 4 is larger than half a circle, so the
    // whole quarter turn toward +X is done in one frame.
    Rec::lookTarget.set(c, r, -1), Rec::lookX.set(c, r, 1.0f), Rec::lookZ.set(c, r, 0.0f), Rec::turnStep.set(c, r, 4.0f);
    step(r);
    EXPECT_FLOAT_EQ(Rec::heading.get(c, r), (float)(PI / 2));
    // A look target missing from the area ends the turn where it stands.
    Rec::lookTarget.set(c, r, 99), Rec::heading.set(c, r, 0.25f), Rec::flags.set(c, r, 0x0002);
    step(r);
    EXPECT_EQ(Rec::flags.get(c, r), 0x0200);
    EXPECT_EQ(Rec::heading.get(c, r), 0.25f);
}

// ---- Every NPC of the area ---------------------------------------------------------

class NpcStepAllTest : public NpcStepTest {
protected:
    // A node of the NPC chain with records of the types given.
    u32 node(u32 at, std::vector<u16> types, bool cond = true, u32 next = 0) {
        // A node starts with a 52-byte header holding the next pointer at +8, the condition at +16
        // and the record count at +48. Its records follow at once.
        for (u32 k = 0; k < 52; k += 4) wr32(c, at + k, 0);
        wr32(c, at + 8, next);
        FMAP_EventCond::flags.set(c, at + 16, cond ? 0 : 0x8000);
        // The count covers every type given, even those after an unknown one that are not written.
        wr16(c, at + 48, (u16)types.size());
        u32 r = at + 52;
        for (u16 t : types) {
            wr16(c, r, t);
            if (t > 3) break;  // nothing after it is reached
            // Types 0 to 2 are full NPC records of 172 bytes, and type 3 is a short one of 8.
            r += t < 3 ? 172 : 8;
        }
        return at;
    }
    std::vector<std::pair<u32, u32>> stepped() {
        std::vector<std::pair<u32, u32>> v;
        for (const FakeCall& k : calls_to(fn(N.FMAP_NpcStep))) v.push_back({(u32)k.a[1], (u32)k.a[2]});
        return v;
    }
    void SetUp() override {
        NpcStepTest::SetUp();
        // The step itself is faked here, so these tests see only which records it is called for
        // and with what arguments.
        fake(fn(N.FMAP_NpcStep));
    }
};

TEST_F(NpcStepAllTest, ShortRecordsAreSteppedOverAndUnknownOnesEndTheirNode) {
    u32 a = 0x1D12000, b = 0x1D14000;
    // The first three records lie at 0, 172 and 344. The short one at 516 is skipped, which puts
    // the last two at 524 and 696.
    node(a, {0, 1, 2, 3, 0, 2});
    // Type 4 has no known size, so the records after it cannot be found and the walk over this
    // node must stop there.
    node(b, {0, 4, 0, 0, 0}, true);
    wr32(c, a + 8, b);
    wr32(c, AREA + 136, a);
    run(N.FMAP_NpcStepAll, {1});
    u32 r0 = a + 52;
    EXPECT_EQ(stepped(), (std::vector<std::pair<u32, u32>>{{r0, 1},
                                                          {r0 + 172, 1},
                                                          {r0 + 344, 1},
                                                          {r0 + 524, 1},
                                                          {r0 + 696, 1},
                                                          {b + 52, 1}}));
    // The argument of the outer call is handed on unchanged as the first argument of each step.
    for (const FakeCall& k : calls_to(fn(N.FMAP_NpcStep))) EXPECT_EQ(k.a[0], 1u);
}

TEST_F(NpcStepAllTest, EachNodesConditionGoesToItsRecords) {
    u32 a = 0x1D12000, b = 0x1D14000, e = 0x1D16000;
    node(a, {0}, false, b);
    node(b, {}, true, e);
    // The count is read as signed, so -3 means no records, and the chain goes on to the third
    // node.
    wr16(c, b + 48, (u16)-3);
    node(e, {1}, true);
    wr32(c, AREA + 136, a);
    run(N.FMAP_NpcStepAll, {0});
    // A false condition does not skip the record. The step is still called, with 0, because it is
    // what gives back the slots of an absent NPC.
    EXPECT_EQ(stepped(), (std::vector<std::pair<u32, u32>>{{a + 52, 0}, {e + 52, 1}}));
    calls.clear();
    // With no area loaded not one of the faked functions may be called, not even the one that
    // gives the area's address.
    FMAP_TaskWork::areaHandle.set(c, work(), 0);
    run(N.FMAP_NpcStepAll, {0});
    EXPECT_TRUE(calls.empty());
}
