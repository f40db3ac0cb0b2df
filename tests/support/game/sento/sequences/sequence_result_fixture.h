// What the result sequence's test programs share on top of the sequence
// fixture: the status windows' mark lists and the message window's openings
// as their fakes record them, the call values of a result record as the
// sequence's entry makes them, and a fake's arguments read back.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/sento/sequences/result_seq.h"
#include "support/game/sento/sequences/sequence_fixture.h"

class SequenceResultFixture : public SequenceFixture {
protected:
    // The five status-window functions record their mark list (argument 1)
    // under their name; INFOW_Open records its message and the first word
    // of its parameter block (-1 without one).
    void fake_windows() {
        for (const Off* r : {&S.SNTANALYSEW_SetVREKStatus, &S.SNTANALYSEW_SetCharaStatus,
                             &S.SNTZENEIW_SetVREKStatus, &S.SNTSTW_SetVREKStatus, &S.SNTZENEIW_SetCharaStatus})
            fake(fn(*r), [this, r](EeCtx* c) { lists[r->name].push_back(list(arg(c, 1))); }, r->name);
        fake(fn(S.INFOW_Open), [this](EeCtx* c) {
            u32 p = arg(c, 1);
            info.push_back({arg<s32>(c, 0), p ? (s32)rd32(c, p) : -1});
        }, "INFOW_Open");
    }

    // A mark list: its bytes up to and with the closing 0xFF (40 at most).
    std::vector<u8> list(u32 a) {
        std::vector<u8> v;
        for (u32 k = 0; k < 40; k++) {
            v.push_back(rd8(c, a + k));
            if (v.back() == 0xFF) break;
        }
        return v;
    }
    std::map<std::string, std::vector<std::vector<u8>>> lists;
    struct Info {
        s32 msg, param;
        bool operator==(const Info&) const = default;
    };
    std::vector<Info> info;

    // The values of a call on record i as the entry makes them: the acting
    // unit's motion record, the kind row and its flags and end index, and
    // the two steps before.
    ResultCall call_of(u8 i) {
        ResultCall r(c, S, fn(S.SES_PlayResultSeq), ::seq_rec(c, S, i));
        r.motion = motion_rec(r.s.unit);
        r.kind_row = at(S.SesResultKindTbl) + 16 * rd8(c, at(S.SesResultKindIdx) + r.s.kind);
        r.flags = rd16(c, r.kind_row);
        r.end_index = rd16(c, r.kind_row + 2);
        u32 steps = at(S.SesStepTbl);
        r.prev_kind = SesStepRec::kind.get(c, SesStepRec::at(steps, r.s.step - 1));
        r.prev2_kind = SesStepRec::kind.get(c, SesStepRec::at(steps, r.s.step - 2));
        r.prev_unit = SesStepRec::unit.get(c, SesStepRec::at(steps, r.s.step - 1));
        return r;
    }
    // Argument i of every call of a recorded row.
    std::vector<u64> args(const Off& row, u32 i) const {
        std::vector<u64> v;
        for (const FakeCall& f : calls_to(fn(row))) v.push_back(f.a[i]);
        return v;
    }
};
