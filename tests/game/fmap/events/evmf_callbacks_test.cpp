/*
 * Exercises the callbacks of a message window: inserting names or values, reporting a choice,
 * switching the mouth, and animating frames and cursors. The fixture builds a window record and
 * forms in test memory, and the faked get_context hands that record to the callback; a test shapes
 * it first, runs a phase and reads back colours, sizes and counters. Phase 0 opens, 1 runs on and
 * 2 closes. EVMF_FrameMode chooses between the narration frame (0) and the window's own frame (1),
 * and state such as the fade carries over from call to call.
 */
#include <cmath>

#include "game/main/core/glb_data.h"
#include "evmf_fixture.h"

namespace {

class EvmfCallbacksTest : public EvmfFixture {
protected:
    static constexpr u32 WND = TEST_DATA + 0x100;  // a window record (688 bytes)
    static constexpr u32 OUT = TEST_DATA;
    u32 next = TEST_DATA + 0x1000;  // room for forms, elements, colours and primitives
    // Hands out memory from one rising pointer in steps of 16 bytes, so pieces do not overlap: a
    // request for 84 bytes moves it on by 96.
    u32 take(u32 n) {
        u32 a = next;
        next += (n + 15) & ~15u;
        return a;
    }
    // A form record at `form` of `n` elements, each with a primitive and
    // four colours of alpha `alpha`; the template's alpha of element i is
    // `tmpl`.
    void make_form(u32 form, u32 n, u8 tmpl, u8 alpha) {
        // The form holds the template pointer at 0, the element pointer at 4 and the count at 8. A
        // template is 28 bytes with its alpha at 21; an element is 52 bytes with its primitive
        // pointer at 0 and its colour pointer at 44.
        u32 t = take(28 * n), e = take(52 * n);
        wr32(c, form + 0, t), wr32(c, form + 4, e), st<s16>(c, form + 8, (s16)n);
        for (u32 i = 0; i < n; i++) {
            wr8(c, t + 28 * i + 21, tmpl);
            u32 colours = take(16), prim = take(16);
            wr32(c, e + 52 * i + 0, prim);
            wr32(c, e + 52 * i + 44, colours);
            for (u32 j = 0; j < 4; j++) wr32(c, colours + 4 * j, 0x00808080u | (u32)alpha << 24);
        }
    }
    u32 elem(u32 form, u32 i) const { return rd32(c, form + 4) + 52 * i; }
    u32 alpha(u32 form, u32 i, u32 j) const { return ld<u8>(c, rd32(c, elem(form, i) + 44) + 4 * j + 3); }
    float fade() const { return ld<float>(c, WND + 552); }
    void SetUp() override {
        EvmfFixture::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the writes below would go to a fixture that is not ready.
        if (HasFatalFailure()) return;
        for (u32 k = 0; k < 688; k += 4) wr32(c, WND + k, 0);
        answer(E.get_context, (s32)WND);
    }
};

TEST_F(EvmfCallbacksTest, AValueCodeInsertsANameOrTheValueItsTableEntryNames) {
    const Off* labels[] = {&E.EVMF_MsgInsertCallBack_28,  &E.EVMF_MsgInsertCallBack_3c, &E.EVMF_MsgInsertCallBack_98,
                           &E.EVMF_MsgInsertCallBack_c4,  &E.EVMF_MsgInsertCallBack_f0, &E.EVMF_MsgInsertCallBack_11c,
                           &E.EVMF_MsgInsertCallBack_148, &E.EVMF_MsgInsertCallBack_174, &E.EVMF_MsgInsertCallBack_190};
    // The nine labels repeat over the 44 codes, so a code behaves as code % 9 does: 12 acts as 3,
    // and 17 as 8.
    for (u32 k = 0; k < 44; k++) wr32(c, at(E.EVMF_InsertTbl) + 4 * k, at(*labels[k % 9]));
    u32 ins = at(E.EVMF_InsVal);
    wr32(c, ins + 0, 3);
    wr32(c, ins + 4, 1234);
    GlbBattleSlot.set(c, 3, 2);  // battle slot 3 holds member 2, character 5
    GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(2), 5);
    struct Case {
        u32 code, n;
        s32 result;
        u32 out;
    };
    constexpr u32 NONE = 0xDEAD;
    const Case cases[] = {
        {0, 0, 0, GlbPilotRec::at(0)},
        {1, 0, 0, GlbPilotRec::at(5)},
        {2, 0, 0, GlbPilotRec::at(3)},
        {3, 0, 0, GlbItemRec::at(3)},
        {4, 0, 0, GlbTechRec::at(3)},
        {5, 0, 0, GlbChargeRec::at(3)},
        {6, 0, 0, GlbEnemyVrekRec::at(3)},
        {7, 1, 1, ins + 4},  // the second insertion takes slot 1
        {9 + 3, 1, 0, GlbItemRec::at(1234)},
        {8, 0, -1, NONE},
        {17, 0, -1, NONE},  // the ninth label again: nothing
        {44, 0, -1, NONE},
        {7, 8, -1, NONE},  // more insertions than values insert nothing
        {2, 8, -1, NONE},
    };
    for (const Case& k : cases) {
        // NONE shows whether the callback wrote at all: on a result of -1 the output word must
        // stay as it was.
        wr32(c, OUT, NONE);
        EXPECT_EQ(run(E.EVMF_MsgInsertCallBack, {0, 17, k.code, k.n, OUT}), k.result) << k.code << ", " << k.n;
        EXPECT_EQ(rd32(c, OUT), k.out) << k.code << ", " << k.n;
    }
    wr32(c, OUT, 0);
    run(E.EVMF_MsgInsertCallBack, {0, 17, 7, 1, OUT});
    // Code 7 hands back the address of the value, not the value, so the number is read through one
    // more pointer.
    EXPECT_EQ(ld<s32>(c, rd32(c, OUT)), 1234);
}

TEST_F(EvmfCallbacksTest, TheChoiceGoesToVariable7AndTheTalkCodesToTheMouth) {
    event_vars();
    run(E.EVMF_MsgSelectCallBack, {0, 17, 2});
    EXPECT_EQ(var(7), 2u);

    run(E.EVMF_MsgPakCallBack, {0, 17, 5});
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_LipTalking)), 1);
    run(E.EVMF_MsgPakCallBack, {0, 17, 0});
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_LipTalking)), 0);
    auto pause = to(E.EVPF_PakPause);
    ASSERT_EQ(pause.size(), 2u);
    EXPECT_EQ(pause[0].a[0], 0u);
    EXPECT_EQ(pause[1].a[0], 1u);
}

TEST_F(EvmfCallbacksTest, ANarrationFrameFadesInOverTenFramesAndOutBy32) {
    u32 form = at(E.EVMF_Form);
    // Template alpha 200 differs from the starting 255, so an alpha of 20 after one frame can only
    // come from the template.
    make_form(form, 3, 200, 255);
    make_form(WND + 532, 1, 0, 0);
    wr8(c, rd32(c, elem(WND + 532, 0)) + 12, 2);  // the window's camera
    wr32(c, WND + 464, 0x1234);
    wr32(c, WND + 48, 77);
    answer(E.attr_form, 1);
    fake(at(E.get_size_max), [](EeCtx* c) { wr16(c, arg(c, 2), 100); });
    st<s32>(c, at(E.EVMF_FrameMode), 0);

    std::vector<s32> results;
    for (s32 f = 0; f < 10; f++) {
        results.push_back(run(E.EVMF_MsgAnimCallBack, {0, f == 0 ? 0u : 1u, 9}));
        EXPECT_EQ(rd32(c, WND + 528), WND + 532);  // the own frame again after each call
        if (f == 0) {
            EXPECT_EQ(fade(), 0.9f);
            EXPECT_EQ(alpha(form, 1, 0), 20u);  // (1 - 0.9) x 200
            EXPECT_EQ(alpha(form, 0, 1), 0u);   // element 0 transparent at its top
            EXPECT_EQ(alpha(form, 0, 2), 20u);
            u32 prim = rd32(c, elem(form, 2));
            EXPECT_EQ(ld<u8>(c, prim + 12), 2u);
            EXPECT_EQ(ld<u8>(c, prim + 14), 0x34u);
            // (512 - 100) / 2 = 206, with the 100 written by the faked get_size_max.
            EXPECT_EQ(ld<s16>(c, WND + 420), 206);  // centred on 512
            EXPECT_EQ(ld<s16>(c, WND + 422), 358);
            EXPECT_EQ(to(E.get_size_max)[0].a[1], 77u);
            EXPECT_EQ(to(E.update_form)[0].a[1], 0x10000000u);
        }
        EXPECT_EQ((rd32(c, WND + 44) & 0x02000000) != 0, f == 9) << f;
    }
    // The callback reports done from the eighth call, with the fade still near 0.2, while flag
    // 0x02000000 is raised only at the tenth, when the fade is 0.
    EXPECT_EQ(results, (std::vector<s32>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(fade(), 0.0f);
    EXPECT_EQ(alpha(form, 1, 3), 200u);
    EXPECT_EQ(ld<s16>(c, at(E.EVMF_AnimResult)), 1);

    // Shown again: the frame stays in.
    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack, {0, 0, 0}), 1);
    EXPECT_EQ(fade(), 0.0f);

    // Closing: by 32 a frame until an element runs out.
    wr8(c, rd32(c, elem(form, 0) + 44) + 15, 40);
    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack, {0, 2, 0}), 0);
    EXPECT_EQ(alpha(form, 0, 3), 8u);
    EXPECT_EQ(alpha(form, 0, 0), 0u);
    EXPECT_EQ(alpha(form, 2, 0), 168u);
    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack, {0, 2, 0}), 1);
    EXPECT_EQ(alpha(form, 0, 3), 0u);
    EXPECT_EQ(alpha(form, 1, 3), 136u);
}

TEST_F(EvmfCallbacksTest, TheOwnFrameIsShapedFromElementZeroAndPassesTheResultOn) {
    u32 form = WND + 532;
    make_form(form, 14, 200, 100);
    wr32(c, WND + 528, form);
    st<s16>(c, form + 12, 10), st<s16>(c, form + 14, 20);
    st<float>(c, elem(form, 0) + 12, 200.0f), st<float>(c, elem(form, 0) + 16, 100.0f);
    // -5 marks fields the callback must leave alone; U in the table below stands for it.
    for (u32 i = 1; i < 14; i++)
        for (u32 f = 4; f <= 16; f += 4) st<float>(c, elem(form, i) + f, -5.0f);
    st<float>(c, WND + 552, 0.5f);
    st<s32>(c, at(E.EVMF_FrameMode), 1);

    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack, {0, 1, 0x10001}), 1);  // the result as 16 bits
    struct Shape {
        u32 i;
        float x, y, w, h;
    };
    const float U = -5.0f;
    // The shapes follow from element 0 at (10, 20), 200 wide and 100 high. Element 2 has y = 20 +
    // 100 - 2 = 118, element 4 has x = 10 + 200 - 2 = 208 and height 100 - 4 = 96, and element 12
    // sits at 10 + 200 - 33 = 177 and 20 + 100 - 33 = 87.
    for (Shape k : {Shape{1, U, U, 200, U}, Shape{2, U, 118, 200, U}, Shape{3, U, U, U, 96}, Shape{4, 208, U, U, 96},
                    Shape{6, U, 116, 196, U}, Shape{8, 206, U, U, 92}, Shape{9, U, U, U, U}, Shape{10, 177, U, U, U},
                    Shape{11, U, 87, U, U}, Shape{12, 177, 87, U, U}, Shape{13, U, U, U, U}}) {
        u32 e = elem(form, k.i);
        EXPECT_EQ(ld<float>(c, e + 4), k.x) << k.i;
        EXPECT_EQ(ld<float>(c, e + 8), k.y) << k.i;
        EXPECT_EQ(ld<float>(c, e + 12), k.w) << k.i;
        EXPECT_EQ(ld<float>(c, e + 16), k.h) << k.i;
        EXPECT_EQ(alpha(form, k.i, 2), 150u) << k.i;  // (1 - 0.5 x 0.5) x 200
    }
    EXPECT_EQ(alpha(form, 0, 0), 100u);  // element 0 keeps its size and colours
    EXPECT_EQ(to(E.update_2d).size(), 13u);
    EXPECT_EQ((u32)to(E.update_2d)[0].a[1], 0x80000000u);

    // Closing: by 48, not below 0.
    wr8(c, rd32(c, elem(form, 5) + 44) + 3, 40);
    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack, {0, 2, 0}), 0);
    EXPECT_EQ(alpha(form, 5, 1), 0u);
    EXPECT_EQ(alpha(form, 4, 0), 102u);

    // Opening with a fade: element 0 takes the frame colours, the rest hide.
    put_words(at(E.EVMF_FrameColorTbl), {0x11111111, 0x22222222, 0x33333333, 0x44444444});
    run(E.EVMF_MsgAnimCallBack, {0, 0, 0});
    EXPECT_EQ(rd32(c, rd32(c, elem(form, 0) + 44) + 12), 0x44444444u);
    EXPECT_EQ(alpha(form, 13, 0), 0u);

    answer(E.get_context, 0);
    // Without a window the callback answers 0, even though 1 was passed in as the result.
    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack, {1, 1, 1}), 0);
}

TEST_F(EvmfCallbacksTest, TheCursorsPulseFrom63To255AndBackIn48Frames) {
    struct Cursor {
        const Off& row;
        u32 form, counter;
    };
    // The two cursors differ in where the window keeps their form pointer and frame counter; the
    // expected pulse is the same.
    for (Cursor k : {Cursor{E.EVMF_MsgAnimCallBack_Pgcur, 572, 598}, Cursor{E.EVMF_MsgAnimCallBack_Edcur, 616, 642}}) {
        u32 form = take(16);
        make_form(form, 2, 0, 0);
        wr32(c, WND + k.form, form);
        std::vector<u32> seen;
        for (u32 f = 0; f <= 48; f++) {
            EXPECT_EQ(run(k.row, {0, f == 0 ? 0u : 1u}), 1);
            seen.push_back(alpha(form, 1, 3));
        }
        EXPECT_EQ(seen[0], 63u) << k.row.name;
        EXPECT_EQ(seen[24], 255u) << k.row.name;
        EXPECT_EQ(seen[48], 63u) << k.row.name;
        EXPECT_EQ(alpha(form, 0, 3), 0u);  // only element 1 pulses
        EXPECT_EQ(ld<u16>(c, WND + k.counter), 49u);
        run(k.row, {0, 0});  // phase 0 restarts the pulse
        EXPECT_EQ(alpha(form, 1, 3), 63u);
        EXPECT_EQ(run(k.row, {0, 2}), 1);
        // The restart left the counter at 1 and phase 2 does not move it, so closing does not
        // advance the pulse.
        EXPECT_EQ(ld<u16>(c, WND + k.counter), 1u);
    }
    answer(E.get_context, 0);
    EXPECT_EQ(run(E.EVMF_MsgAnimCallBack_Pgcur, {1, 0}), 0);
}

}  // namespace
