// The NPC data interface over NPC records of a small chain.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/fmap/npc/npc_records.h"
#include "support/game/fmap/npc/npc_fixture.h"

namespace {
using Rec = FMAP_NpcRec;
using AS = FMAP_AnimeState;
constexpr u32 AREA = 0x1D08000, NODE = 0x1D10000, OUT = 0x1D20000, HEAD_BUFS = 0x1D30000;
}  // namespace

// Runs the data routines on one node of four records, with the callees that matter to a test
// replaced by fakes. Tests that look a record up through the current area must call make_area
// first, since SetUp creates only the records.
class NpcDataTest : public NpcFixture {
protected:
    void SetUp() override {
        NpcFixture::SetUp();
        // The numbers are the record kinds. Kinds 0 to 2 are NPC records and kind 3 is a short
        // one, so a search has to step over recs[1] to reach other.
        recs = put_npc_node(NODE, {0, 3, 1, 2});
        npc = recs[0];
        Rec::condFlags.set(c, npc, 5);
        Rec::key.set(c, npc, 40);
        Rec::id.set(c, npc, 12);
        other = recs[2];
        Rec::key.set(c, other, 41);
        Rec::x.set(c, other, 3.0f);
        Rec::z.set(c, other, 4.0f);
    }
    // A field task whose current area (chunk 9) holds the chain.
    void make_area() {
        make_task();
        FMAP_TaskWork::areaHandle.set(c, work(), 9);
        FMAP_AreaDir::npcList.set(c, AREA, NODE);
        FMAP_AreaDir::modelList.set(c, AREA, 0x1D40000);
        // Only handle 9 resolves to the area; any other gets 0xFFFFFFFF. A routine that passed the
        // wrong handle would therefore not find the records.
        fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == 9 ? AREA : 0xFFFFFFFFu); });
    }
    s32 run_f(const Off& row, std::initializer_list<u32> args, std::initializer_list<float> fs) {
        // Float arguments travel in their own registers from f12 on, so they are loaded here and
        // run() gets only the integer ones.
        int i = 12;
        for (float f : fs) c->f[i++] = f;
        return run(row, args);
    }
    // The headings the angle routines were asked about: the vectors given
    // to calcVectorAngle (which answers `angle`), and TurnTo moving by at
    // most its step.
    void fake_angles(float angle) {
        fake(fn(N.FMAP_calcVectorAngle), [this, angle](EeCtx* c) {
            // The first vector is kept as an address and the second by its four values, because
            // the second may lie in memory that is reused after the call.
            vec_a.push_back(arg(c, 0));
            u32 b = arg(c, 1);
            vecs.push_back({ld<float>(c, b), ld<float>(c, b + 4), ld<float>(c, b + 8), ld<float>(c, b + 12)});
            ret(c, angle);
        });
        fake(fn(N.FMAP_AngleTurnTo), [](EeCtx* c) {
            // A target within one step is reached exactly, otherwise the heading moves by one
            // step: 0.9 toward 1.0 by 0.2 gives 1.0, and 0.0 toward 1.0 by 0.5 gives 0.5. Angles
            // are not wrapped here.
            float h = farg(c, 0), t = farg(c, 1), s = farg(c, 2);
            ret(c, std::fabs(t - h) <= s ? t : h + (t > h ? s : -s));
        });
    }
    std::vector<u32> recs;
    u32 npc = 0, other = 0;
    std::vector<u32> vec_a;
    std::vector<std::vector<float>> vecs;
};

TEST_F(NpcDataTest, FindsTheFirstMatchingRecordOfTheCurrentArea) {
    EXPECT_EQ(run(N.FMAP_getNpcData, {5, (u32)-1, (u32)-1}), 0);  // no field task
    make_task();
    EXPECT_EQ(run(N.FMAP_getNpcData, {5, (u32)-1, (u32)-1}), 0);  // no area
    make_area();
    Rec::condFlags.set(c, npc, 0x8005);  // hidden records are found too
    // A key of -1 matches any record, and the keys that are given must all match the same one.
    // Number 5 with scene 41 finds nothing, as 5 belongs to npc and 41 to other. With three
    // wildcards the first record is the answer.
    const struct {
        u32 no, scene, model, found;
    } cases[] = {
        {5, (u32)-1, (u32)-1, npc},     {(u32)-1, 41, (u32)-1, other}, {(u32)-1, (u32)-1, 12, npc},
        {5, 40, 12, npc},               {5, 41, (u32)-1, 0},           {0xFFFF, 0xFFFF, 0xFFFF, npc},  // s16 -1
        {0x10005, 0xFFFF, 0xFFFF, npc}, // the keys' low halves
    };
    for (auto& k : cases) EXPECT_EQ((u32)run(N.FMAP_getNpcData, {k.no, k.scene, k.model}), k.found) << k.no;
}

TEST_F(NpcDataTest, HidingAndShowingReportTheOldStateAndKeepTheNumber) {
    for (const Off* row : {&N.FMAP_setNpcDisp, &N.FMAP_setNpcLink}) {
        // The top bit means hidden and the other 15 hold the number, so hiding turns 0x1234 into
        // 0x9234 and showing turns it back. The result is the hidden state before the call: 0, 1,
        // 1 and 0 for the four calls.
        Rec::condFlags.set(c, npc, 0x1234);
        EXPECT_EQ(run(*row, {npc, 0}), 0);
        EXPECT_EQ(Rec::condFlags.get(c, npc), 0x9234);
        EXPECT_EQ(run(*row, {npc, 0}), 1);
        EXPECT_EQ(run(*row, {npc, 7}), 1);
        EXPECT_EQ(Rec::condFlags.get(c, npc), 0x1234);
        EXPECT_EQ(run(*row, {npc, 7}), 0);
    }
}

TEST_F(NpcDataTest, PositionsRotationsAndTheHeightMode) {
    Rec::flags.set(c, npc, 0x0004);
    run_f(N.FMAP_setNpcXZ, {npc}, {1.5f, 2.5f});
    EXPECT_EQ(Rec::x.get(c, npc), 1.5f);
    // Setting x and z leaves y alone and adds the 0x0200 bit to the 0x0004 already there.
    EXPECT_EQ(Rec::y.get(c, npc), 0.0f);
    EXPECT_EQ(Rec::z.get(c, npc), 2.5f);
    EXPECT_EQ(Rec::flags.get(c, npc), 0x0204);
    Rec::flags.set(c, npc, 0);
    run_f(N.FMAP_setNpcY, {npc}, {7.0f});
    EXPECT_EQ(Rec::y.get(c, npc), 7.0f);
    // Setting y alone does not set the 0x0200 bit, unlike the two setters that write x and z.
    EXPECT_EQ(Rec::flags.get(c, npc), 0);
    run_f(N.FMAP_setNpcXYZ, {npc}, {-1.0f, -2.0f, -3.0f});
    EXPECT_EQ(Rec::flags.get(c, npc), 0x0200);
    put_words(OUT, {0xAAAAAAAA, 0xAAAAAAAA, 0xAAAAAAAA});
    // An output address of 0 means that the value is not wanted. The pattern put in OUT beforehand
    // shows that nothing was written in its place.
    EXPECT_EQ(run(N.FMAP_getNpcXYZ, {npc, OUT, 0, OUT + 8}), 1);
    EXPECT_EQ(ld<float>(c, OUT), -1.0f);
    EXPECT_EQ(rd32(c, OUT + 4), 0xAAAAAAAAu);  // y not wanted
    EXPECT_EQ(ld<float>(c, OUT + 8), -3.0f);

    run_f(N.FMAP_setNpcRoteto, {npc}, {0.1f, 0.2f, 0.3f});
    run_f(N.FMAP_setNpcRotetoY, {npc}, {0.25f});
    EXPECT_EQ(run(N.FMAP_getNpcRoteto, {npc, OUT, OUT + 4, OUT + 8}), 1);
    EXPECT_EQ(ld<float>(c, OUT), 0.1f);
    EXPECT_EQ(ld<float>(c, OUT + 4), 0.25f);
    EXPECT_EQ(ld<float>(c, OUT + 8), 0.3f);

    EXPECT_EQ(run(N.FMAP_setNpcZmode, {npc, 2}), 1);
    // Any value but 0 sets bit 0x0001, so the 2 is not stored as such. The 0x0200 from the last
    // placement must survive both calls.
    EXPECT_EQ(Rec::flags.get(c, npc), 0x0201);
    EXPECT_EQ(run(N.FMAP_setNpcZmode, {npc, 0}), 1);
    EXPECT_EQ(Rec::flags.get(c, npc), 0x0200);
}

TEST_F(NpcDataTest, TurningTowardAHeadingOrAPoint) {
    fake_angles(1.0f);
    Rec::heading.set(c, npc, 0.9f);
    // Within one step: the heading reaches the target, then stays.
    EXPECT_EQ(run_f(N.FMAP_calcNpcRotetoYR, {npc}, {1.0f, 0.2f}), 1);
    EXPECT_EQ(Rec::heading.get(c, npc), 1.0f);
    // The result tells whether the heading changed, so a second call at the target gives 0.
    EXPECT_EQ(run_f(N.FMAP_calcNpcRotetoYR, {npc}, {1.0f, 0.2f}), 0);
    // Toward a point: the difference vector from heading 0's direction.
    Rec::heading.set(c, npc, 0.0f);
    Rec::x.set(c, npc, 1.0f), Rec::y.set(c, npc, 2.0f), Rec::z.set(c, npc, 3.0f);
    put_words(OUT, {std::bit_cast<u32>(4.0f), std::bit_cast<u32>(4.0f), std::bit_cast<u32>(5.0f)});
    // The vector is point minus NPC, (4, 4, 5) - (1, 2, 3) = (3, 2, 2), with 1 as its fourth
    // value. The fake answers 1.0 for it, and one step of 0.5 from heading 0 ends at 0.5.
    EXPECT_EQ(run_f(N.FMAP_calcNpcRotetoYV, {npc, OUT}, {0.5f}), 1);
    EXPECT_EQ(Rec::heading.get(c, npc), 0.5f);
    ASSERT_EQ(vecs.size(), 1u);
    EXPECT_EQ(vec_a[0], at(N.FMAP_headingRefVec));
    EXPECT_EQ(vecs[0], (std::vector<float>{3.0f, 2.0f, 2.0f, 1.0f}));
}

TEST_F(NpcDataTest, TheReportedHeadingFollowsTheLookAtTarget) {
    make_area();
    fake_angles(2.0f);
    Rec::rot.set(c, npc, 0, 0.1f), Rec::heading.set(c, npc, 0.5f), Rec::rot.set(c, npc, 2, 0.3f);
    Rec::x.set(c, npc, 1.0f), Rec::z.set(c, npc, 1.0f);
    Rec::lookX.set(c, npc, 2.0f), Rec::lookHeading.set(c, npc, -1.25f), Rec::lookZ.set(c, npc, 5.0f);
    // Bit 0x0002 selects the look-at target: -2 is a fixed heading, -1 the stored point and any
    // other number a scene id. The point gives (2, 5) - (1, 1) = (1, 4) in x and z, and NPC 41 at
    // (3, 4) gives (2, 3). An id that is not found falls back to the stored heading.
    const struct {
        u16 flags;
        s16 target;
        float heading;
        std::vector<float> vec;
    } cases[] = {
        {0x0000, -2, 0.5f, {}},                         // not turning: the stored heading
        {0x0002, -2, -1.25f, {}},                       // a fixed heading
        {0x0002, -1, 2.0f, {1.0f, 0.0f, 4.0f, 1.0f}},   // the point
        {0x0002, 41, 2.0f, {2.0f, 0.0f, 3.0f, 1.0f}},   // another NPC by scene id
        {0x0002, 99, 0.5f, {}},                         // no NPC has that scene id
    };
    for (auto& k : cases) {
        vecs.clear();
        Rec::flags.set(c, npc, k.flags);
        Rec::lookTarget.set(c, npc, k.target);
        put_words(OUT, {0, 0, 0});
        EXPECT_EQ(run(N.FMAP_getNpcRoteto2, {npc, OUT, OUT + 4, OUT + 8}), 1);
        EXPECT_EQ(ld<float>(c, OUT), 0.1f);
        EXPECT_EQ(ld<float>(c, OUT + 4), k.heading) << k.target;
        EXPECT_EQ(ld<float>(c, OUT + 8), 0.3f);
        // The look-at heading is only reported. The stored one must stay, or asking would turn the
        // NPC.
        EXPECT_EQ(Rec::heading.get(c, npc), 0.5f);
        if (k.vec.empty()) {
            EXPECT_TRUE(vecs.empty()) << k.target;
        } else {
            EXPECT_EQ(vecs, std::vector<std::vector<float>>{k.vec}) << k.target;
        }
    }
}

TEST_F(NpcDataTest, AnimationRequestsAndTheirEnd) {
    std::vector<std::pair<s16, s16>> seen;  // +64 and +66 while the blend starts
    // The fake reads the record in the middle of the call to catch the order of the writes: the
    // request is already 5020, while the acknowledged number is still the old 3 and follows only
    // after the blend has started.
    fake(fn(R.FMAP_setAnimeBlend), [&](EeCtx* c) { seen.push_back({Rec::reqAnim.get(c, npc), Rec::ackAnim.get(c, npc)}); });
    // -1 means that no fade is running, so the current motion, 12, is the one reported.
    AS::nextMotion.set(c, npc + 84, -1);
    AS::motion.set(c, npc + 84, 12);
    Rec::ackAnim.set(c, npc, 3);
    EXPECT_EQ(run(N.FMAP_getNpcAnime, {npc}), 12);
    // The result is the animation from before the request.
    EXPECT_EQ(run_f(N.FMAP_setNpcAnime, {npc, 5020, 1}, {1.5f, 999.0f}), 12);
    EXPECT_EQ(Rec::reqAnim.get(c, npc), 5020);
    EXPECT_EQ(Rec::ackAnim.get(c, npc), 5020);
    ASSERT_EQ(calls_to(fn(R.FMAP_setAnimeBlend)).size(), 1u);
    FakeCall b = calls_to(fn(R.FMAP_setAnimeBlend))[0];
    EXPECT_EQ((u32)b.a[0], npc + 84);
    EXPECT_EQ((u32)b.a[1], 5020u);
    EXPECT_EQ((u32)b.a[2], 1u);
    EXPECT_EQ(b.f[0], 1.5f);
    EXPECT_EQ(b.f[1], 999.0f);
    EXPECT_EQ(seen, (std::vector<std::pair<s16, s16>>{{5020, 3}}));
    AS::nextMotion.set(c, npc + 84, 7);  // a fade running: the incoming one
    EXPECT_EQ(run(N.FMAP_getNpcAnime, {npc}), 7);

    // The end bit of kinds 0 and 1; a kind-2 record's state is not read.
    for (u32 r : {npc, other, recs[3]}) AS::flags.set(c, r + 84, 1);
    EXPECT_EQ(run(N.FMAP_chkNpcAnimeIsEnd, {npc}), 1);
    EXPECT_EQ(run(N.FMAP_chkNpcAnimeIsEnd, {other}), 1);
    EXPECT_EQ(run(N.FMAP_chkNpcAnimeIsEnd, {recs[3]}), 0);
    // Every bit except the end bit is set, so a test for a nonzero word would fail here.
    AS::flags.set(c, npc + 84, 0xFFFE);
    EXPECT_EQ(run(N.FMAP_chkNpcAnimeIsEnd, {npc}), 0);
}

TEST_F(NpcDataTest, ModelIdAndItsLoadInTheModelChain) {
    make_area();
    // Only the low half of the argument is the model id, so 900 is stored. The result is the id it
    // replaces.
    EXPECT_EQ(run(N.FMAP_setNpcModel, {npc, 0xFFFF0000u | 900}), 12);
    EXPECT_EQ(run(N.FMAP_getNpcModel, {npc}), 900);
    EXPECT_EQ(Rec::slotModel.get(c, npc), 0);  // only +6 changes
    Rec::slotFirst.set(c, npc, -1);
    u32 found = 0;
    // Captures found by reference, so changing the variable below changes the answer of later
    // searches: 0 means that the model is not in the chain, an address that it is.
    fake(fn(R.FMAP_MdlSerch), [&found](EeCtx* c) { ret(c, found); });
    EXPECT_EQ(run(N.FMAP_chkNpcLoadIsEnd, {npc}), 0);
    found = 0x1D40000;
    EXPECT_EQ(run(N.FMAP_chkNpcLoadIsEnd, {npc}), 1);
    FakeCall m = calls_to(fn(R.FMAP_MdlSerch)).back();
    // The search starts at the area's model list and asks for id 900, with -1 for the two other
    // keys.
    EXPECT_EQ((u32)m.a[0], 0x1D40000u);
    EXPECT_EQ((s32)m.a[1], -1);
    EXPECT_EQ((s32)m.a[2], 900);
    EXPECT_EQ((s32)m.a[3], -1);
}

TEST_F(NpcDataTest, CollisionTestAtAPoint) {
    std::vector<float> point;
    s32 hit = 0;
    fake(fn(R.FMAP_chkMapAtari), [&](EeCtx* c) {
        u32 p = arg(c, 0);
        point = {ld<float>(c, p), ld<float>(c, p + 4), ld<float>(c, p + 8), ld<float>(c, p + 12)};
        ret(c, hit);
    });
    // The record's kind is not tested: a short record works too.
    EXPECT_EQ(run_f(N.FMAP_chkNpcAtari, {recs[1], OUT}, {1.0f, 2.0f, 3.0f}), 0);
    // 0x40 shows that any nonzero hit is turned into 1.
    hit = 0x40;
    EXPECT_EQ(run_f(N.FMAP_chkNpcAtari, {recs[1], OUT}, {1.0f, 2.0f, 3.0f}), 1);
    EXPECT_EQ(point, (std::vector<float>{1.0f, 2.0f, 3.0f, 1.0f}));
    FakeCall a = calls_to(fn(R.FMAP_chkMapAtari)).back();
    EXPECT_EQ((u32)a.a[1], recs[1]);
    EXPECT_EQ((u32)a.a[2], OUT);
    EXPECT_EQ((u32)a.a[3], 3u);
}

// Every routine: a record address of 0 gives 0 and calls nothing; a record
// of kind 3 or more stays as it was.
TEST_F(NpcDataTest, NoRecordAndNoNpcRecordsChangeNothing) {
    make_area();
    fake_angles(1.0f);
    fake(fn(R.FMAP_setAnimeBlend));
    fake(fn(R.FMAP_MdlSerch), [](EeCtx* c) { ret(c, 0x1D40000u); });
    fake(fn(R.FMAP_setObjSlot));
    fake(fn(N.HFaceAnimGetBuf), [](EeCtx* c) { ret(c, HEAD_BUFS); });
    const struct {
        const Off* row;
        s32 on_short;  // the result for a kind-3 record; INT32_MIN = not defined
    } rows[] = {
        {&N.FMAP_setNpcDisp, INT32_MIN},    {&N.FMAP_setNpcLink, INT32_MIN},     {&N.FMAP_setNpcXYZ, INT32_MIN},
        {&N.FMAP_setNpcXZ, INT32_MIN},      {&N.FMAP_setNpcY, INT32_MIN},        {&N.FMAP_setNpcZmode, 1},
        {&N.FMAP_getNpcXYZ, 1},             {&N.FMAP_setNpcRoteto, INT32_MIN},   {&N.FMAP_setNpcRotetoY, INT32_MIN},
        {&N.FMAP_calcNpcRotetoYV, 1},       {&N.FMAP_calcNpcRotetoYR, 1},        {&N.FMAP_getNpcRoteto, 1},
        {&N.FMAP_getNpcRoteto2, 1},         {&N.FMAP_setNpcAnime, INT32_MIN},    {&N.FMAP_getNpcAnime, INT32_MIN},
        {&N.FMAP_chkNpcAnimeIsEnd, INT32_MIN}, {&N.FMAP_setNpcModel, INT32_MIN}, {&N.FMAP_getNpcModel, INT32_MIN},
        {&N.FMAP_chkNpcLoadIsEnd, 0},       {&N.FMAP_NpcDelete, INT32_MIN},
    };
    for (u16 kind : {3, 4, 0xFFFF}) {
        u32 r = 0x1D50000;
        // Each word gets its own byte pattern, from 0x01010101 up to 0x2B2B2B2B for the 43rd, so a
        // stray write or a swap of two fields shows in the comparison.
        for (u32 k = 0; k < 172; k += 4) wr32(c, r + k, 0x01010101u * (k / 4 + 1));
        Rec::kind.set(c, r, kind);
        // The turn bit and the scene id of an existing NPC would lead getNpcRoteto2 to a look-at
        // heading if it did not test the kind first.
        Rec::flags.set(c, r, 0x0002);
        Rec::lookTarget.set(c, r, 41);
        std::vector<u8> before(172), after(172);
        for (u32 k = 0; k < 172; k++) before[k] = rd8(c, r + k);
        put_words(OUT, {0x77777777, 0x77777777, 0x77777777});
        for (auto& x : rows) {
            if (x.row == &N.FMAP_NpcDelete) continue;  // takes a node, below
            c->f[12] = c->f[13] = c->f[14] = 9.0f;
            s32 v = run(*x.row, {r, OUT, OUT + 4, OUT + 8});
            if (x.on_short != INT32_MIN) {
                EXPECT_EQ(v, x.on_short) << x.row->name << " kind " << kind;
            }
            for (u32 k = 0; k < 172; k++) after[k] = rd8(c, r + k);
            EXPECT_EQ(before, after) << x.row->name << " kind " << kind;
        }
        // The getters answer 1 for such a record and still write nothing to their outputs, so a
        // caller cannot take that 1 as proof of fresh values.
        EXPECT_EQ(rd32(c, OUT), 0x77777777u);
        EXPECT_EQ(rd32(c, OUT + 4), 0x77777777u);
    }
    calls.clear();
    for (auto& x : rows) {
        // The result register is filled beforehand, so a 0 must have been set by the routine and
        // cannot be left over from the run before. FMAP_NpcDelete is included here, with 0 as its
        // node.
        c->r[R_V0].d[0] = 0x1234;
        EXPECT_EQ(run(*x.row, {0, OUT, OUT + 4, OUT + 8}), 0) << x.row->name;
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(NpcDataTest, DeletingANodeGivesBackItsSlotsAndFaceBuffers) {
    // Records: one with two model slots from 5, animation slots 20 and 21
    // and head buffer 2; a short one; one with blink buffer 3 while
    // another NPC's head face runs in head buffer 3; one with indexes that
    // name no buffer; then an unknown kind that ends the walk.
    auto r = put_npc_node(NODE, {0, 3, 1, 2, 9, 0});
    for (u32 x : r) {
        // Short and unknown kinds are left alone, since the fields below belong to NPC records.
        if (Rec::kind.get(c, x) > 2) continue;
        // -1 means that nothing is held. With that as the starting state, only the slots and
        // buffers assigned below can be given back.
        Rec::slotFirst.set(c, x, -1);
        // A record's animation state starts at +84, so the field offsets are added to that.
        for (u32 o : {AS::loadSlot.off, AS::nextLoadSlot.off}) wr16(c, x + 84 + o, 0xFFFF);
        Rec::headBuf.set(c, x, -1);
        Rec::blinkBuf.set(c, x, -1);
    }
    Rec::slotFirst.set(c, r[0], 5);
    Rec::slotCount.set(c, r[0], 2);
    AS::loadSlot.set(c, r[0] + 84, 20);
    AS::nextLoadSlot.set(c, r[0] + 84, 21);
    Rec::headBuf.set(c, r[0], 2);
    Rec::blinkBuf.set(c, r[2], 3);
    Rec::headBuf.set(c, r[3], 24);
    Rec::blinkBuf.set(c, r[3], -5);
    Rec::slotFirst.set(c, r[5], 30);  // behind the unknown kind: not reached
    const u32 neck = global(R.FMAP_neckSlotTbl_hi), blink = at(N.FMAP_npcBlinkFaceUsed);
    // Both tables have one byte per buffer. With all 24 marked as used, a wrongly freed neighbour
    // shows as clearly as one that was not freed.
    for (u32 i = 0; i < 24; i++) wr8(c, neck + i, 1), wr8(c, blink + i, 1);
    for (u32 i = 0; i < 24; i++) wr32(c, HEAD_BUFS + 32 * i + 28, 0x50100000u);
    // Buffers are 32 bytes apart, so the word at +28 set above belongs to the buffer with the same
    // index.
    fake(fn(N.HFaceAnimGetBuf), [](EeCtx* c) { ret(c, HEAD_BUFS + 32 * arg(c, 0)); });
    std::vector<s32> released;
    fake(fn(R.FMAP_setObjSlot), [&](EeCtx* c) {
        EXPECT_EQ(arg<s32>(c, 1), -1);
        EXPECT_EQ((s16)arg(c, 2), -1) << "no Vrek model";
        EXPECT_EQ((s16)arg(c, 3), -1) << "no set-up argument";
        released.push_back(arg<s32>(c, 0));
    });
    run(N.FMAP_NpcDelete, {NODE});
    // Model slots 5 and 6 come from first 5 and count 2, then the two animation slots follow. Slot
    // 30 is missing because the walk ended at kind 9.
    EXPECT_EQ(released, (std::vector<s32>{5, 6, 20, 21}));
    // Only the first slot is reset to -1. The count keeps its 2, so it means nothing without a
    // valid first slot.
    EXPECT_EQ(Rec::slotFirst.get(c, r[0]), -1);
    EXPECT_EQ(Rec::slotCount.get(c, r[0]), 2);
    EXPECT_EQ(AS::loadSlot.get(c, r[0] + 84), 20);  // the animation slots keep their numbers
    EXPECT_EQ(AS::nextLoadSlot.get(c, r[0] + 84), 21);
    EXPECT_EQ(Rec::headBuf.get(c, r[0]), -1);
    EXPECT_EQ(Rec::blinkBuf.get(c, r[2]), -1);
    // Just one entry changes in each table: head buffer 2 loses its used mark and its word at +28,
    // and blink buffer 3 only its used mark. The word of head buffer 3 must stay, as the two kinds
    // of buffer share index numbers but not memory.
    for (u32 i = 0; i < 24; i++) {
        EXPECT_EQ(rd8(c, neck + i), i == 2 ? 0 : 1) << i;
        EXPECT_EQ(rd8(c, blink + i), i == 3 ? 0 : 1) << i;
        EXPECT_EQ(rd32(c, HEAD_BUFS + 32 * i + 28), i == 2 ? 0u : 0x50100000u) << i;
    }
    // Indexes outside 0-23 name no buffer and stay.
    EXPECT_EQ(Rec::headBuf.get(c, r[3]), 24);
    EXPECT_EQ(Rec::blinkBuf.get(c, r[3]), -5);
    EXPECT_EQ(Rec::slotFirst.get(c, r[5]), 30);
}
