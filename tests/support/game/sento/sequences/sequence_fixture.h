// The battle fixture for the action sequences' tests: StageFixture with the
// stage's, the presentation control's and most of the playback engine's
// bodies running (the engine's look-ups StageFixture answers from its maps:
// SES_GetEnemyModelKind, SES_WeaponKindCheck, SES_GetWeaponMotionNo,
// SES_EnemyTypeCheck; a test fakes what it isolates: `record(S.X)` puts a
// logging fake answering 0 at a row, whose calls `calls_to(fn(S.X))`
// gives), with the engine's handler pool, the step table, the result
// records and the scripts within reach:
//
//     class ChargeSeqTest : public SequenceFixture {};
//     TEST_F(ChargeSeqTest, WaitZeroGoesOn) {
//         u8 i = seq_start(S.SES_PlayChargeSeq, {.unit = 0, .second = 6, .kind = 42});
//         start_script({24, 0, 25});
//         run(S.SES_PlayChargeSeq, {i});
//         EXPECT_EQ(seq_count(), 0);
//     }
#pragma once
#include <initializer_list>
#include <vector>

#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_records.h"
#include "support/game/sento/stage/stage_fixture.h"

class SequenceFixture : public StageFixture {
protected:
    using H = SesHandlerRec;

    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        seq_reset();
        st<float>(c, at(S.SesFrameStep), 1.0f);
    }

    // The engine's pool as it is at the start of a group of steps: no chain,
    // the free list 0, 1, .. 99, no routine running.
    void seq_reset() {
        wr8(c, at(S.SesHandlerHead), H::LAST);
        wr8(c, at(S.SesHandlerFreeHead), 0);
        wr8(c, at(S.SesHandlerCount), 0);
        for (u32 k = 0; k + 1 < H::COUNT; k++) wr8(c, at(S.SesHandlerFreeNext) + k, (u8)(k + 1));
        wr8(c, at(S.SesHandlerFreeNext) + H::COUNT - 1, H::LAST);
    }
    // A record as the engine sets one up: taken from the free list, put at
    // the chain's tail (next 255), filled from `f` with phase 0, and
    // counted. Its index.
    struct SeqFields {
        u8 unit = 0, second = 0;
        u16 kind = 0, a = 0, b = 0, step = 0;
        float delay = 0.0f;
    };
    u8 seq_start(const Off& routine, const SeqFields& f) {
        u8 i = rd8(c, at(S.SesHandlerFreeHead));
        wr8(c, at(S.SesHandlerFreeHead), rd8(c, at(S.SesHandlerFreeNext) + i));
        u32 r = seq_rec(i);
        for (u32 k = 0; k < H::SIZE; k++) wr8(c, r + k, 0);
        H::unit.set(c, r, f.unit);
        H::target.set(c, r, f.second);
        H::kind.set(c, r, f.kind);
        H::id.set(c, r, f.a);
        H::id2.set(c, r, f.b);
        H::step.set(c, r, f.step);
        H::start.set(c, r, f.delay);
        H::link.set(c, r, H::LAST);
        H::routine.set(c, r, fn(routine));
        u8 head = rd8(c, at(S.SesHandlerHead));
        if (head == H::LAST) {
            wr8(c, at(S.SesHandlerHead), i);
        } else {
            u8 p = head;
            while (H::link.get(c, seq_rec(p)) != H::LAST) p = H::link.get(c, seq_rec(p));
            H::link.set(c, seq_rec(p), i);
        }
        wr8(c, at(S.SesHandlerCount), (u8)(rd8(c, at(S.SesHandlerCount)) + 1));
        return i;
    }
    u32 seq_rec(u8 i) const { return at(S.SesHandlerTbl) + H::SIZE * i; }
    u8 seq_count() const { return rd8(c, at(S.SesHandlerCount)); }
    u8 seq_head() const { return rd8(c, at(S.SesHandlerHead)); }
    u8 seq_phase(u8 i) const { return H::phase.get(c, seq_rec(i)); }
    u8 seq_next(u8 i) const { return H::link.get(c, seq_rec(i)); }
    // The chain as the engine walks it, head first.
    std::vector<u8> seq_chain() const {
        std::vector<u8> v;
        for (u8 i = seq_head(); i != H::LAST && i != H::LAST_RELEASING && v.size() < H::COUNT; i = seq_next(i))
            v.push_back(i);
        return v;
    }

    // Step n of the step table (SesStepRec, 40 bytes), zeroed then given its
    // unit, second unit, kind and values; its address for the other fields.
    u32 step(u32 n, u8 unit, u8 second, u16 kind, u16 a = 0, u16 b = 0) {
        u32 r = SesStepRec::at(at(S.SesStepTbl), n);
        for (u32 k = 0; k < SesStepRec::SIZE; k++) wr8(c, r + k, 0);
        SesStepRec::unit.set(c, r, unit);
        SesStepRec::target.set(c, r, second);
        SesStepRec::kind.set(c, r, kind);
        SesStepRec::id.set(c, r, a);
        SesStepRec::id2.set(c, r, b);
        SesStepRec::unitWord.set(c, r, 0xFFFFFFFFu);
        return r;
    }
    // The turn's result record k (of the first 8), given its unit.
    u32 kekka(u32 k, u8 unit) {
        u32 r = at(S.SentoKekkaTbl) + SentoKekkaRec::SIZE * k;
        SentoKekkaRec::unit.set(c, r, unit);
        return r;
    }
    // Every unit's presentation and motion record.
    u32 unit_rec(u32 u) const { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    u32 motion_rec(u32 u) const { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }

    // A script in scratch; start_script also points the script routines'
    // pointer at it with the wait and the clock at 0.0, as the play start
    // does.
    u32 script(std::initializer_list<u8> bytes) {
        u32 a = scratch((u32)bytes.size() + 16);
        u32 k = 0;
        for (u8 b : bytes) wr8(c, a + k++, b);
        return a;
    }
    u32 start_script(std::initializer_list<u8> bytes) {
        u32 a = script(bytes);
        wr32(c, at(S.SesActionParam), a);
        st<float>(c, at(S.SesActionValueA), 0.0f);
        st<float>(c, at(S.SesActionValueB), 0.0f);
        return a;
    }
    u32 script_ptr() const { return rd32(c, at(S.SesActionParam)); }

    // A logging fake answering 0 at a row's function.
    void record(const Off& row) {
        fake(fn(row), [](EeCtx* c) { ret(c, 0); }, row.name);
    }
};
