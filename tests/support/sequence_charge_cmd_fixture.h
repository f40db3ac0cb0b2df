// A bench for the charge script's command bodies run one at a time: a
// record of the charge routine, a ScriptCall over the charge dialect, the
// command's bytes as the script, and a call log of the functions a test
// names, each call written as "Name a b c" (integer arguments in order,
// then the float arguments as "f1.5").
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/sento/sequences/charge_commands.h"
#include "support/sequence_bench.h"

class ChargeCommandBench : public SequenceBench {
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
    u32 work_rec() const { return at(S.ChargeSeqWork); }
    void presence(std::initializer_list<u8> bytes) {
        u32 u = 0;
        for (u8 b : bytes) wr8(c, at(S.SesUnitPresence) + u++, b);
    }
};
