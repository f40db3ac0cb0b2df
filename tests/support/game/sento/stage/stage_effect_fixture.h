// The effect programs' fixture: the battle image with a small effect kind
// built in guest memory and the functions of the other stage and
// presentation parts the programs call faked.
// - the four id sets (models 115-242, animations 73-200, dictionaries
//   276-403, particles 0-127) are host sets: Search answers the lowest
//   free id (-1 none), Use and Free mark it; `used_ids` shows them;
// - SES_GetModelID answers 10 + unit, SES_GetModelPosition writes
//   `unit_pos`, SEF_AddTagOffset adds (0, tag, 0), SES_SetModelCallback
//   and SES_SetFunnelCallback answer 0, 1, 2, ... (logged), the clears log;
// - SefTimeStep is 1.0; the command table holds the six label words;
// - kind(...) writes a kind description with its element descriptions,
//   timing and keys in scratch, slot(...) an effect slot, pack(file, n) a
//   data pack of n entries in FIFO memory.
//
//     class ProgramsTest : public StageEffectFixture {};
//     TEST_F(ProgramsTest, ...) {
//         u32 d = element(0, 0, model_timing(1, 1));
//         kind(KIND, {d}); slot(0, KIND, 1);
//         EXPECT_EQ(run(S.sef_effectMain, {0}), 1);
//     }
#pragma once
#include <array>
#include <map>
#include <set>
#include <vector>

#include "support/game/sento/stage/stage_fixture.h"

class StageEffectFixture : public StageFixture {
protected:
    static constexpr u16 KIND = 7, FILE = 900;
    static constexpr u32 ENTRIES = 8;

    void SetUp() override {
        StageFixture::SetUp();
        if (HasFatalFailure()) return;
        wr32(c, at(S.SefTimeStep), float_bits(1.0f));
        put_words(at(S.SefCmdJumpTable), {fn(S.sef_effectMain_1504), fn(S.sef_effectMain_15FC),
                                          fn(S.sef_effectMain_16F8), fn(S.sef_effectMain_1774),
                                          fn(S.sef_effectMain_1790), fn(S.sef_effectMain_17E4)});
        id_set(S.SEF_ModelSlotSearch, S.SEF_ModelSlotUse, S.SEF_ModelSlotFree, 115, 242);
        id_set(S.SEF_AnimSlotSearch, S.SEF_AnimSlotUse, S.SEF_AnimSlotFree, 73, 200);
        id_set(S.SEF_TexDictSlotSearch, S.SEF_TexDictSlotUse, S.SEF_TexDictSlotFree, 276, 403);
        id_set(S.SEF_PtclSlotSearch, S.SEF_PtclSlotUse, S.SEF_PtclSlotFree, 0, 127);
        fake(fn(S.SES_GetModelID), [](EeCtx* c) { ret(c, 10 + (s32)arg<u8>(c, 0)); }, "SES_GetModelID");
        fake(fn(S.SES_GetModelPosition), [this](EeCtx* c) {
            u32 v = arg(c, 1);
            for (u32 k = 0; k < 3; k++) st<float>(c, v + 4 * k, unit_pos[k]);
        }, "SES_GetModelPosition");
        fake(fn(S.SEF_AddTagOffset), [](EeCtx* c) {
            u32 v = arg(c, 2);
            st<float>(c, v + 4, fpu_add(ld<float>(c, v + 4), (float)arg<u8>(c, 1)));
        }, "SEF_AddTagOffset");
        fake(fn(S.SES_SetModelCallback), [this](EeCtx* c) { ret(c, next_callback++); }, "SES_SetModelCallback");
        fake(fn(S.SES_SetFunnelCallback), [this](EeCtx* c) { ret(c, next_callback++); }, "SES_SetFunnelCallback");
        fake(fn(S.SES_ClearModelCallback), {}, "SES_ClearModelCallback");
        fake(fn(S.SES_ClearFunnelCallback), {}, "SES_ClearFunnelCallback");
        fake(addr_of::B3D_SetMatrixLookAt, {}, "B3D_SetMatrixLookAt");
        dll_main_calls.B3D_RotateObject = ROTATE;
        fake(ROTATE, {}, "B3D_RotateObject");
        pack(FILE, ENTRIES);
        calls.clear();
    }

    // The half turn logged rather than made, so a test sees its arguments
    // (a0 matrix, a1 pivot, a2 axis, a3 0 = pre-concatenate, f12 turns);
    // the fixture's TearDown puts the real call-table entry back.
    static constexpr u32 ROTATE = 0x00013F00;
    // A logged half turn of matrix m: about the pivot and axis in that
    // order, pre-concatenated, half a turn.
    void expect_half_turn(const FakeCall& turn, u32 m) {
        EXPECT_EQ((u32)turn.a[0], m);
        EXPECT_EQ((u32)turn.a[1], at(S.SefHalfTurnPivot));
        EXPECT_EQ((u32)turn.a[2], at(S.SefHalfTurnAxis));
        EXPECT_EQ(turn.a[3], 0u);
        EXPECT_EQ(turn.f[0], 0.5f);
    }

    // An id set of the effect slots' part, kept on the host.
    void id_set(const Off& search, const Off& use, const Off& free, s32 lo, s32 hi) {
        std::set<s32>* used = &used_ids[lo];
        fake(fn(search), [used, lo, hi](EeCtx* c) {
            for (s32 id = lo; id <= hi; id++)
                if (!used->count(id)) return ret(c, id);
            ret(c, -1);
        }, search.name);
        fake(fn(use), [used](EeCtx* c) { used->insert(arg<s16>(c, 0)); }, use.name);
        fake(fn(free), [used](EeCtx* c) { used->erase(arg<s16>(c, 0)); }, free.name);
    }
    std::map<s32, std::set<s32>> used_ids;  // by the set's lowest id: 115, 73, 276, 0
    void free_ids() {
        for (auto& set : used_ids) set.second.clear();
    }
    // Element 0 freed and every id given back, for the next case of a table.
    void free_element() {
        wr8(c, el(0), 0);
        free_ids();
    }
    std::array<float, 3> unit_pos{10.0f, 20.0f, 30.0f};
    s32 next_callback = 0;

    // A data pack of n entries of 16 bytes each, in FIFO memory.
    u32 pack(u16 file, u32 n) {
        std::vector<u8> bytes(12 + 4 * n + 16 * n, 0);
        for (u32 k = 0; k < n; k++) {
            u32 off = 12 + 4 * n + 16 * k;
            for (u32 b = 0; b < 4; b++) bytes[12 + 4 * k + b] = (u8)(off >> (8 * b));
            bytes[off] = (u8)(0xA0 + k);
        }
        return pack_addr[file] = put_file(file, bytes);
    }
    std::map<u16, u32> pack_addr;
    u32 entry_addr(u16 file, u32 n) { return pack_addr[file] + 12 + 4 * ENTRIES + 16 * n; }

    // Timings in scratch.
    u32 model_timing(s16 start, s16 end) {
        u32 t = scratch(4);
        wr16(c, t, (u16)start);
        wr16(c, t + 2, (u16)end);
        return t;
    }
    struct NodeTime {
        s16 start, end, stop;
    };
    u32 particle_timing(std::initializer_list<NodeTime> nodes) {
        u32 t = scratch(6 * ((u32)nodes.size() + 1));
        u32 a = t;
        for (const NodeTime& n : nodes) {
            wr16(c, a, (u16)n.start), wr16(c, a + 2, (u16)n.end), wr16(c, a + 4, (u16)n.stop);
            a += 6;
        }
        wr16(c, a, 0xFFFF);
        return t;
    }
    // Model keys: a colour list of one entry (R, G, B, end alpha) and no
    // node keys unless given.
    u32 keys(u32 fades = 0, u8 nfades = 0, u32 cmds = 0, u8 ncmds = 0) {
        u32 colours = scratch(16), nodes = scratch(8), k = scratch(20);
        put_words(colours, {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0});
        wr16(c, nodes, 0xFFFF);
        put_words(k, {colours, nodes, fades, cmds});
        wr8(c, k + 16, nfades);
        wr8(c, k + 17, ncmds);
        return k;
    }
    // An element description: flags (kind in bits 0-4), placement byte,
    // timing, keys; entries 1, 2, 3 of the pack for the model or particle,
    // dictionary and animation (0xFFFF with `tex`/`anim` false).
    u32 element(u8 flags, u8 place, u32 timing, u32 model_keys = 0, bool tex = true, bool anim = true) {
        u32 d = scratch(16);
        wr8(c, d, flags);
        wr8(c, d + 1, place);
        wr16(c, d + 2, 1);
        wr16(c, d + 4, tex ? 2 : 0xFFFF);
        wr16(c, d + 6, anim ? 3 : 0xFFFF);
        wr32(c, d + 8, model_keys ? model_keys : keys());
        wr32(c, d + 12, timing);
        return d;
    }
    // The kind's description with its elements (copied in order) and its
    // definition lists.
    u32 kind(u16 k, std::initializer_list<u32> elements, u32 uv = 0, u32 scales = 0, u32 disps = 0) {
        u32 descs = scratch(16 * (u32)elements.size() + 16), a = descs;
        for (u32 e : elements) {
            for (u32 b = 0; b < 16; b += 4) wr32(c, a + b, rd32(c, e + b));
            a += 16;
        }
        u32 kd = at(S.SefKindDesc) + 20 * k;
        wr8(c, kd, (u8)elements.size());
        put_words(kd + 4, {descs, uv, scales, disps});
        return kd;
    }
    // An effect slot, not started: class, repeat count, acting and target
    // units, scale 1.0 and colour bytes 0.
    u32 slot(u32 n, u16 k, u16 repeat, u16 cls = 0, u8 unit = 6, u8 target = 0, u16 file = FILE) {
        u32 s = at(S.SefEffectSlot) + 116 * n;
        for (u32 b = 0; b < 116; b += 4) wr32(c, s + b, 0);
        SefEffectSlot::cls.set(c, s, cls);
        SefEffectSlot::kind.set(c, s, k);
        SefEffectSlot::file.set(c, s, file);
        SefEffectSlot::repeat.set(c, s, repeat);
        for (u32 i = 0; i < 3; i++) SefEffectSlot::scale.set(c, s, i, 1.0f);
        SefEffectSlot::unit.set(c, s, unit);
        SefEffectSlot::target.set(c, s, target);
        return s;
    }
    u32 el(u32 e) const { return at(S.SefElement) + 364 * e; }
    s16 handle(u32 s, u32 i) { return (s16)SefEffectSlot::element.get(c, s, i); }
    float time(u32 s) { return SefEffectSlot::time.get(c, s); }
    s32 step(u32 n = 0) { return run(S.sef_effectMain, {n}); }
    static float fl(u64 reg) { return std::bit_cast<float>((u32)reg); }
};
