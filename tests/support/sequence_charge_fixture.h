// The charge sequence's bench: SequenceBench with the charge command table
// filled (the opcodes below run the bodies they name; the others name
// bodies in a shuffled order, opcode NO_BODY a word that is no body), the
// routine's record started for a charge step, and a call log of the rows
// the commands call, in call order, as text ("SES_SetMotion(2,19,1,0)").
#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/sento/sequences/charge_commands.h"
#include "support/sequence_bench.h"

class ChargeBench : public SequenceBench {
protected:
    // Opcodes of the bench's command table.
    static constexpr u8 SETUP = 7, FINISH = 3, UNIT_MOTION = 12, NO_BODY = 20;

    void SetUp() override {
        SequenceBench::SetUp();
        if (HasFatalFailure()) return;
        const Off* bodies[] = {
            &S.ChargeSeqCmdSetup, &S.ChargeSeqCmdFinish, &S.ChargeSeqCmdUnitMotion, &S.ChargeSeqCmdEffect,
            &S.ChargeSeqCmdCamera, &S.ChargeSeqCmdHideUnits, &S.ChargeSeqCmdShowUnits, &S.ChargeSeqCmdSound,
            &S.ChargeSeqCmdSetModelLight, &S.ChargeSeqCmdFadeModelLight, &S.ChargeSeqCmdRestoreModelLight,
            &S.ChargeSeqCmdFadeBgLight, &S.ChargeSeqCmdRestoreBgLight, &S.ChargeSeqCmdBlurStart,
            &S.ChargeSeqCmdBlurStop, &S.ChargeSeqCmdApplyDamage, &S.ChargeSeqCmdMoveUnits, &S.ChargeSeqCmdHitEffect,
            &S.ChargeSeqCmdCameraSpeed, &S.ChargeSeqCmdNodeDisp, &S.ChargeSeqCmdMotionActive,
            &S.ChargeSeqCmdPlayMotion, &S.ChargeSeqCmdNextMotion, &S.ChargeSeqCmdWait, &S.ChargeSeqCmdEnd};
        // Body b sits at opcode (7b + 9) mod 25, then the three commands
        // the tests run are swapped to the opcodes of the constants.
        u32 tbl = at(S.ChargeSeqCmdTbl);
        for (u32 b = 0; b < 25; b++) wr32(c, tbl + 4 * ((b * 7 + 9) % 25), at(*bodies[b]));
        auto put = [&](u8 op, const Off& row) {
            for (u32 o = 0; o < 25; o++)
                if (rd32(c, tbl + 4 * o) == at(row)) wr32(c, tbl + 4 * o, rd32(c, tbl + 4 * op));
            wr32(c, tbl + 4 * op, at(row));
        };
        put(SETUP, S.ChargeSeqCmdSetup);
        put(FINISH, S.ChargeSeqCmdFinish);
        put(UNIT_MOTION, S.ChargeSeqCmdUnitMotion);
        wr32(c, tbl + 4 * NO_BODY, 0x00123450);
        // The motion starts and steps are logged, not played (the motion
        // watch answers 0: still playing), and the battle windows the
        // commands call are fakes.
        for (const Off* row : {&S.SES_SetMotion, &S.SES_StartMotion, &S.SES_NextMotionAnim, &S.INFOW_Open,
                               &S.INFOW_Close, &S.SNTZENEIW_ChangeCharge})
            record(*row);
        // Every unit off the stage and without a model unless a test says.
        for (u32 u = 0; u < 11; u++) {
            wr8(c, at(S.SesUnitPresence) + u, 1);
            SesUnitRec::model.set(c, unit_rec(u), -1);
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 0xFFFFFFFFu);
            SesMotionRec::lookAtSlot.set(c, motion_rec(u), 255);
            for (u32 e = 0; e < 3; e++) wr8(c, motion_rec(u) + 3 + e, 255);
        }
        for (u32 s = 0; s < 11; s++) wr8(c, cwork() + ChargeSeqWorkRec::moveUnit.off + s, 255);
        for (u32 e = 0; e < SesSoundSlot::COUNT; e++) SesSoundSlot::sound.set(c, at(S.SesSoundSlot) + 8 * e, -1);
    }

    u32 cwork() const { return at(S.ChargeSeqWork); }
    u8 flags() const { return rd8(c, cwork()); }
    void set_flags(u8 f) { wr8(c, cwork(), f); }

    // A unit on the stage with body model slot `model` and second model
    // slot `sub` (-1 none).
    void on_stage(u32 u, s32 model_slot, s32 sub_slot = -1, u8 presence = 0) {
        wr8(c, at(S.SesUnitPresence) + u, presence);
        SesUnitRec::model.set(c, unit_rec(u), model_slot);
        wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, (u32)sub_slot);
    }
    // The charge step the routine plays: step 0 of the table, its record
    // started; a charge record of kind `kind` and target kind `target_kind`.
    u8 start_charge(u8 act, u8 target, u8 charge, u8 kind = 12, u8 target_kind = 0, u16 step_kind = 42) {
        step(0, act, target, step_kind, charge);
        GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(charge), kind);
        GlbChargeRec::targetKind.set(c, GlbChargeRec::at(charge), target_kind);
        kekka(0, act);
        return seq_start(S.SES_PlayChargeSeq, {.unit = act, .second = target, .kind = step_kind, .a = charge});
    }
    void play(u8 index) { run(S.SES_PlayChargeSeq, {index}); }

    // The rows logged, with their argument counts.
    std::vector<std::pair<const Off*, int>> logged;
    void log_rows(std::initializer_list<std::pair<const Off*, int>> rows) {
        for (auto& r : rows) {
            record(*r.first);
            logged.push_back(r);
        }
    }
    // The logged calls in order, as text.
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        for (const FakeCall& k : calls)
            for (auto& r : logged)
                if (k.addr == fn(*r.first)) {
                    std::string s = r.first->name;
                    s += "(";
                    for (int i = 0; i < r.second; i++) {
                        char b[16];
                        std::snprintf(b, sizeof b, "%d", (int)(s32)k.a[i]);
                        s += (i ? "," : "") + std::string(b);
                    }
                    out.push_back(s + ")");
                }
        return out;
    }
    std::vector<std::string> log_of(const Off& row) const {
        std::vector<std::string> out;
        for (const std::string& s : log())
            if (s.rfind(std::string(row.name) + "(", 0) == 0) out.push_back(s);
        return out;
    }
};
