// The charge sequence's fixtures. ChargeFixture: what both share (the
// work record, the charge's record, the presence bytes). ChargeTableFixture: the
// routine played through SES_PlayChargeSeq, with the charge command table
// filled (the opcodes below run the bodies they name; the others name
// bodies in a shuffled order, opcode NO_BODY a word that is no body), the
// routine's record started for a charge step, and a call log of the rows
// the commands call, in call order, as text ("SES_SetMotion(2,19,1,0)").
// ChargeCommandFixture: the command bodies run one at a time over a
// ScriptCall, with a call log of the functions a test names.
#pragma once
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/sento/sequences/charge_commands.h"
#include "support/game/sento/sequences/sequence_fixture.h"

class ChargeFixture : public SequenceFixture {
protected:
    u32 work_rec() const { return at(S.ChargeSeqWork); }
    // Every movement slot of the work record free.
    void free_move_slots() {
        for (u32 s = 0; s < 11; s++) ChargeSeqWorkRec::moveUnit.set(c, work_rec(), s, 255);
    }
    // The charge's record: its kind (+26) and whether it strikes a whole
    // side (+27).
    void charge_record(u8 charge, u8 kind, u8 target_kind) {
        GlbChargeRec::chargeKind.set(c, GlbChargeRec::at(charge), kind);
        GlbChargeRec::targetKind.set(c, GlbChargeRec::at(charge), target_kind);
    }
    // The presence bytes of units 0, 1, ... in turn.
    void presence(std::initializer_list<u8> bytes) {
        u32 u = 0;
        for (u8 b : bytes) wr8(c, at(S.SesUnitPresence) + u++, b);
    }
};

class ChargeTableFixture : public ChargeFixture {
protected:
    // Opcodes of the fixture's command table.
    static constexpr u8 SETUP = 7, FINISH = 3, UNIT_MOTION = 12, NO_BODY = 20;

    void SetUp() override {
        SequenceFixture::SetUp();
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
        free_move_slots();
        for (u32 e = 0; e < SesSoundSlot::COUNT; e++) SesSoundSlot::sound.set(c, at(S.SesSoundSlot) + 8 * e, -1);
    }

    u8 flags() const { return rd8(c, work_rec()); }
    void set_flags(u8 f) { wr8(c, work_rec(), f); }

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
        charge_record(charge, kind, target_kind);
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

// A fixture for the charge script's command bodies run one at a time: a
// record of the charge routine, a ScriptCall over the charge dialect, the
// command's bytes as the script, and a call log of the functions a test
// names, each call written as "Name a b c" (integer arguments in order,
// then the float arguments as "f1.5").
class ChargeCommandFixture : public ChargeFixture {
protected:
    std::vector<std::string> log;

    // Logs calls of `addr` with `ints` integer and `floats` float
    // arguments; `answer` gives its result (0 unless given).
    void watch(u32 addr, const char* name, u32 ints, u32 floats = 0, std::function<s32(EeCtx*)> answer = {}) {
        std::string n = name;
        fake(addr, [this, n, ints, floats, answer](EeCtx* c) {
            std::string s = n;
            for (u32 i = 0; i < ints; i++) s += " " + std::to_string(arg<s32>(c, i));
            for (u32 i = 0; i < floats; i++) {
                char b[32];
                snprintf(b, sizeof b, " f%g", (double)farg(c, i));
                s += b;
            }
            log.push_back(s);
            ret(c, answer ? answer(c) : 0);
        }, name);
    }
    void watch(const Off& row, u32 ints, u32 floats = 0, std::function<s32(EeCtx*)> answer = {}) {
        watch(fn(row), row.name, ints, floats, std::move(answer));
    }

    // The charge routine's record: actor, second unit, charge number and
    // step kind; the charge strikes a whole side when `side` is set.
    u8 charge(u8 unit, u8 second, u8 charge_no, bool side = false, u16 kind = 42) {
        GlbChargeRec::targetKind.set(c, GlbChargeRec::at(charge_no), side ? 1 : 0);
        return seq_start(S.SES_PlayChargeSeq, {.unit = unit, .second = second, .kind = kind, .a = charge_no});
    }
    ScriptCall call_of(u8 index, u32 kekka_rec = 0) {
        ScriptCall k(c, S, 0, ::seq_rec(c, S, index), charge_dialect);
        k.kekka = kekka_rec ? kekka_rec : at(S.SentoKekkaTbl);
        return k;
    }
    // Runs a command body over `bytes` (opcode first); the script's start.
    u32 command(void (*body)(ScriptCall&), ScriptCall& k, std::initializer_list<u8> bytes) {
        u32 s = start_script(bytes);
        wr32(c, at(S.SesActionParam), s + 1);
        k.op_addr = s;
        k.leave = false;
        body(k);
        return s;
    }
};
