// The guest ABI's further forms: overlay switches over relocated table words
// and module layouts, labels entered by a jump, host replacements and hooks,
// 128-bit values, VU0 macro code, the DMA wait, both kinds of relocated
// pair, handlers written in translated code, aligned frames and records by
// value.
#include <atomic>
#include <chrono>
#include <thread>

#include "game/dll_main_calls.h"
#include "game/main/core/game_calls.h"
#include "game/guest_memory.h"
#include "game/vu0_macro.h"
#include "runtime/ee/fps.h"
#include "support/game/game_fixture.h"

class GuestFormsTest : public GameFixture {};
using GuestFormsDeathTest = GuestFormsTest;

// ---- Overlay switch through a module layout ---------------------------------------
//
// A kind dispatcher that the field and the battle module both carry: its
// rows are named once, each image's table gives their offsets, the same
// body serves both copies, and the table words the loader relocated hold
// base + label offset.
struct KindRows {
    Off dispatch{"KIND_Dispatch"}, case_one{"KIND_Dispatch+0x20"}, case_two{"KIND_Dispatch+0x40"};
    Off table{"kind table"}, result_lui{"kind result lui"}, result_ori{"kind result ori"};
};
struct KindLayout : DllLayout, KindRows {};
static void KIND_Dispatch_body(EeCtx* c, const KindLayout& L) {
    u32 kind = arg(c, 0);
    u32 result = L.pair_ori(c, L.result_lui, L.result_ori);
    u32 to = jump_word(c, L.at(c, L.table), kind);
    if (to == L.label(c, L.case_one)) st<u32>(c, result, 100);
    else if (to == L.label(c, L.case_two)) st<u32>(c, result, 200);
    else return jump(c, to);
    ret(c, ld<u32>(c, result));
}
template <const KindLayout& L>
constexpr LayoutFunc kind_funcs[] = {{&L.dispatch, 0x80, layout_entry<L, KIND_Dispatch_body>},
                                     {&L.case_one, 0, layout_entry<L, KIND_Dispatch_body>},
                                     {&L.case_two, 0, layout_entry<L, KIND_Dispatch_body>}};

// The fixture's table: the function at 0x400, its labels after it, the table and the pair.
static KindRows kind_fixture() {
    KindRows t;
    t.dispatch.off = 0x400, t.case_one.off = 0x420, t.case_two.off = 0x440;
    t.table.off = 0x2000, t.result_lui.off = 0x404, t.result_ori.off = 0x408;
    return t;
}
static KindLayout fixture_kind{{"fmap", nullptr}, kind_fixture()};

TEST_F(GuestFormsTest, OverlaySwitchOnRelocatedTableWordsAtTwoLoadBases) {
    FakeModule& fmap = fake_module("fmap", 0x4000, dll_layout_entries(kind_funcs<fixture_kind>));
    fixture_kind.base = &fmap.base;
    for (u32 base : {0x600000u, 0x9A0000u}) {
        load_module(fmap, base);
        // The table words and the pair as the loader relocated them for this base.
        put_words(base + 0x2000, {base + 0x420, base + 0x440, 0x200000});
        u32 result = base + 0x3FF0;
        wr32(c, base + 0x404, 0x3C010000 | (result >> 16));   // lui at, hi
        wr32(c, base + 0x408, 0x34210000 | (result & 0xFFFF));  // ori at, at, lo
        EXPECT_EQ(call<u32>(c, 0, base + 0x400, 0), 100u) << std::hex << base;
        EXPECT_EQ(call<u32>(c, 0, base + 0x400, 1), 200u);
        fake(0x200000, [](EeCtx* c) { ret(c, 7u); });
        EXPECT_EQ(call<u32>(c, 0, base + 0x400, 2), 7u);  // any other word: a jump
    }
}

// A table that gives no offsets: the rows stay out of the module's table,
// and the body run on them stops naming the module and the row it reads first.
constexpr KindLayout bmap_kind{{"bmap", &dll_bmap_base}, KindRows{}};

TEST_F(GuestFormsDeathTest, UnknownLayoutRowStaysOutAndStopsWithTheModuleName) {
    EXPECT_TRUE(dll_layout_entries(kind_funcs<bmap_kind>).empty());
    EXPECT_EXIT(KIND_Dispatch_body(c, bmap_kind), ::testing::ExitedWithCode(1),
                "the bmap layout lacks the offset of kind result (lui|ori)");
}

// A layout registered in a real module's registry: its rows are in the
// module's table when it loads.
struct EchoRows {
    Off echo{"ECHO_Run"}, echo_again{"ECHO_Run+0x10"};
};
struct EchoLayout : DllLayout, EchoRows {};
constexpr EchoRows stest_echo_rows = [] {
    EchoRows t;
    t.echo.off = 0x7100, t.echo_again.off = 0x7110;
    return t;
}();
constexpr EchoLayout stest_echo{{"stest", &dll_stest_base}, stest_echo_rows};
static void ECHO_Run_body(EeCtx* c, const EchoLayout& L) { ret(c, arg(c, 0) + L.off(c, L.echo)); }
template <const EchoLayout& L>
constexpr LayoutFunc echo_funcs[] = {{&L.echo, 0x20, layout_entry<L, ECHO_Run_body>},
                                     {&L.echo_again, 0, layout_entry<L, ECHO_Run_body>}};
static DllLayoutRegistration stest_echo_reg{&stest_registry, "ECHO_Run", stest_echo, echo_funcs<stest_echo>};

TEST_F(GuestFormsTest, LayoutRegistrationFillsTheModuleTable) {
    EXPECT_EQ(stest_echo_reg.refused(), "");
    DllModule* stest = nullptr;
    for (DllModule& m : dll_modules)
        if (std::string(m.name) == "stest") stest = &m;
    ASSERT_NE(stest, nullptr);
    ASSERT_EQ(rt_functab_build(), 0);
    rt_dll_register(0x800000, stest);
    EXPECT_EQ(call<u32>(c, 0, 0x807100, 5u), 0x7105u);
    EXPECT_EQ(call<u32>(c, 0, 0x807110, 6u), 0x7106u);
    EXPECT_STREQ(rt_name_of(0x807110), "ECHO_Run+0x10");
    EXPECT_EQ(stest_echo.at(c, stest_echo.echo), 0x807100u);
}

// ---- The check at registration -----------------------------------------------------
//
// A synthetic image registers the kind dispatcher in a registry of its own.
struct LayoutCheckCase {
    const char* what;
    KindRows rows;
    const char* refused;  // the message's text, "" when it registers
    int entered;
};

static void kind_entry(EeCtx*) {}

static KindRows kind_rows(std::initializer_list<std::pair<Off KindRows::*, u32>> given) {
    KindRows t;
    for (auto [row, off] : given) (t.*row).off = off;
    return t;
}

TEST(DllLayoutCheck, ALabelApartFromItsFunctionIsRefusedAndKnownFunctionsRegister) {
    const KindRows whole = kind_fixture();
    const LayoutCheckCase cases[] = {
        {"every row known", whole, "", 3},
        {"no row known", KindRows{}, "", 0},
        {"the table and a label missing", kind_rows({{&KindRows::dispatch, 0x400}, {&KindRows::case_one, 0x420}}),
         "the fmap layout of KIND_Dispatch is half known: it has KIND_Dispatch but lacks KIND_Dispatch+0x40", 0},
        {"a label known without its function", kind_rows({{&KindRows::case_two, 0x440}}),
         "the fmap layout of KIND_Dispatch is half known: it has KIND_Dispatch+0x40 but lacks KIND_Dispatch", 0},
        // The functions run; the body stops when it reads the table.
        {"every function known, the table not",
         [&] {
             KindRows t = whole;
             t.table.off = OFF_UNKNOWN;
             return t;
         }(),
         "", 3},
        {"only a data row known", kind_rows({{&KindRows::table, 0x2000}}), "", 0},
        {"a label away from its function",
         [&] {
             KindRows t = whole;
             t.case_two.off = 0x444;
             return t;
         }(),
         "the fmap layout of KIND_Dispatch disagrees with itself: KIND_Dispatch+0x40 is 0x444 but KIND_Dispatch "
         "0x400 puts it at 0x440",
         0},
    };
    for (const LayoutCheckCase& k : cases) {
        FuncRegistry live{"fmap", nullptr, 0};
        const KindLayout layout{{"fmap", nullptr}, k.rows};
        const LayoutFunc funcs[] = {{&layout.dispatch, 0x80, kind_entry},
                                    {&layout.case_one, 0, kind_entry},
                                    {&layout.case_two, 0, kind_entry}};
        DllLayoutRegistration r(&live, "KIND_Dispatch", "fmap", dll_layout_rows(layout), funcs, 3);
        EXPECT_EQ(r.refused(), k.refused) << k.what;
        EXPECT_EQ(r.entered(), k.entered) << k.what;
        EXPECT_EQ(live.count, k.entered) << k.what;
        if (k.entered) EXPECT_EQ(live.head->e.addr, 0x440u);
        bool listed = false;
        for (const std::string& m : dll_layout_refusals()) listed |= m == k.refused;
        EXPECT_EQ(listed, *k.refused != 0) << k.what;
    }
}

// A body whose functions have no known offset enters nothing; once a test
// fixture gives its layout's rows offsets, the registry's listing has them.
static EchoLayout late_echo{{"fmap", nullptr}, EchoRows{}};
TEST(DllLayoutCheck, RowsFilledLaterAreListedWithTheRegistrysEntries) {
    FuncRegistry reg{"fmap", nullptr, 0};
    DllLayoutRegistration r(&reg, "ECHO_Run", late_echo, echo_funcs<late_echo>);
    EXPECT_EQ(r.refused(), "");
    EXPECT_EQ(reg.count, 0);
    EXPECT_TRUE(dll_registry_entries(&reg).empty());
    const EchoRows saved = late_echo;
    late_echo.echo.off = 0x7100, late_echo.echo_again.off = 0x7110;
    std::vector<FuncTabEntry> e = dll_registry_entries(&reg);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].addr, 0x7100u);
    EXPECT_EQ(e[0].size, 0x20u);
    EXPECT_STREQ(e[1].name, "ECHO_Run+0x10");
    EXPECT_EQ(e[1].size, 0u);
    static_cast<EchoRows&>(late_echo) = saved;
}

TEST(DllLayoutCheck, TwoBodiesThatGiveOneRowTwoOffsetsAreRefusedNamingBoth) {
    FuncRegistry reg{"fmap", nullptr, 0};
    const KindLayout first{{"fmap", nullptr}, kind_fixture()};
    DllLayoutRegistration a(&reg, "KIND_Dispatch", "fmap", dll_layout_rows(first), nullptr, 0);
    EXPECT_EQ(a.refused(), "");
    // Another body reads the kind table too, from a table of its own.
    const EchoLayout echo{{"fmap", nullptr}, EchoRows{{"ECHO_Run", 0x7100}, {"kind table", 0x2100}}};
    DllLayoutRegistration b(&reg, "ECHO_Run", "fmap", dll_layout_rows(echo), nullptr, 0);
    EXPECT_EQ(b.refused(), "the fmap layouts disagree on kind table: 0x2000 in the layout of KIND_Dispatch, 0x2100 "
                           "in the layout of ECHO_Run");
    // The same offset under both is accepted, and another module's rows are its own.
    const EchoLayout same{{"fmap", nullptr}, EchoRows{{"ECHO_Run", 0x7100}, {"kind table", 0x2000}}};
    DllLayoutRegistration c(&reg, "ECHO_Run", "fmap", dll_layout_rows(same), nullptr, 0);
    EXPECT_EQ(c.refused(), "");
    FuncRegistry other{"tmap", nullptr, 0};
    DllLayoutRegistration d(&other, "ECHO_Run", "tmap", dll_layout_rows(echo), nullptr, 0);
    EXPECT_EQ(d.refused(), "");
}

// Two rows of one layout under one name at two offsets are one name for
// two things: the layout is refused naming the row; alike at one offset
// (the same row held twice) it is not.
TEST(DllLayoutCheck, ALayoutNamingTwoRowsAlikeIsRefused) {
    FuncRegistry reg{"fmap", nullptr, 0};
    const EchoLayout twice{{"fmap", nullptr}, EchoRows{{"ECHO_Run", 0x7100}, {"ECHO_Run", 0x7200}}};
    DllLayoutRegistration a(&reg, "ECHO_Run", "fmap", dll_layout_rows(twice), nullptr, 0);
    EXPECT_EQ(a.refused(), "the fmap layout of ECHO_Run names two rows ECHO_Run: 0x7100 and 0x7200");
    const EchoLayout held_twice{{"fmap", nullptr}, EchoRows{{"ECHO_Run", 0x7100}, {"ECHO_Run", 0x7100}}};
    DllLayoutRegistration b(&reg, "ECHO_Run", "fmap", dll_layout_rows(held_twice), nullptr, 0);
    EXPECT_EQ(b.refused(), "");
}

// ---- Call tables ----------------------------------------------------------------------
//
// An entry of a function not translated yet stops naming it; a test points
// an entry at a fake, by function or, in the overlays' table, by address.
TEST_F(GuestFormsDeathTest, AnEntryNotTranslatedYetStopsNamingIt) {
    EXPECT_EXIT(call(c, 0, NOT_TRANSLATED(mwPlyGetStat)), ::testing::ExitedWithCode(1),
                "mwPlyGetStat is not translated yet");
}

TEST_F(GuestFormsTest, ATestPointsAnEntryAtItsFake) {
    main_calls.LDVREK_Init = [](EeCtx* c) { ret(c, 5); };
    EXPECT_EQ(call<s32>(c, 0, main_calls.LDVREK_Init), 5);
    main_calls = main_call_defaults;
    fake(0x1E0000, [](EeCtx* c) { ret(c, arg(c, 0) + 1); });
    dll_main_calls.FIFO_GetSize = 0x1E0000u;
    EXPECT_EQ(call<u32>(c, 0, dll_main_calls.FIFO_GetSize, 6u), 7u);
    dll_main_calls = dll_main_call_defaults;
}

// ---- Labels entered by a jump ------------------------------------------------------
//
// A body with mid-body entries: the prologue opens the frame and keeps the
// function's locals in saved registers; a label reached by a jump finds
// them there, as the jumping code left them, and shares the epilogue.
static void STEP_Run_body(EeCtx* c, u32 entry);
GAME_FUNC(STEP_Run, 0x140000, 0x100) {
    enter(c, 0x140000);
    STEP_Run_body(c, 0x140000);
}
GAME_LABEL(STEP_Run_30, STEP_Run, 0x140030) { STEP_Run_body(c, 0x140030); }
GAME_LABEL(STEP_Run_60, STEP_Run, 0x140060) { STEP_Run_body(c, 0x140060); }
static void STEP_Run_body(EeCtx* c, u32 entry) {
    switch (entry) {
    case 0x140030: goto L30;
    case 0x140060: goto L60;
    default: break;
    }
    // Prologue: a 0x20-byte frame, s0 saved at sp+0, the step count in s0.
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] - 0x20);
    st<u64>(c, c->r[R_SP].w[0], c->r[R_S0].d[0]);
    c->r[R_S0].d[0] = sext32(arg(c, 0));
    st<u32>(c, c->r[R_SP].w[0] + 8, 0);  // the total, in the frame
    return jump(c, jump_word(c, 0x310000, c->r[R_S0].w[0] & 1));
L30:
    st<u32>(c, c->r[R_SP].w[0] + 8, ld<u32>(c, c->r[R_SP].w[0] + 8) + 30 * c->r[R_S0].w[0]);
    goto out;
L60:
    st<u32>(c, c->r[R_SP].w[0] + 8, ld<u32>(c, c->r[R_SP].w[0] + 8) + 60 * c->r[R_S0].w[0]);
out:
    // Epilogue: the result, s0 back, the frame closed.
    ret(c, ld<u32>(c, c->r[R_SP].w[0] + 8));
    c->r[R_S0].d[0] = ld<u64>(c, c->r[R_SP].w[0]);
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + 0x20);
}

TEST_F(GuestFormsTest, LabelEnteredByJumpContinuesWithTheCallersFrame) {
    put_words(0x310000, {0x140030, 0x140060});
    c->r[R_S0].d[0] = 0xABCD;
    EXPECT_EQ(call<u32>(c, 0, STEP_Run, 2u), 60u);
    EXPECT_EQ(call<u32>(c, 0, 0x140000, 3u), 180u);
    EXPECT_EQ(c->r[R_S0].d[0], 0xABCDu);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
    EXPECT_STREQ(rt_name_of(0x140060), "STEP_Run+0x60");
}

// ---- Host replacements and hooks --------------------------------------------------

GAME_FUNC(TEST_VsyncWakeUp, 0x141000, 0x30) {
    enter(c, 0x141000);
    hle_SYS_VsyncWakeUp(c);
}

// The widescreen form: a host hook runs first and keeps a0 and ra, then the
// translated body goes on as if nothing happened.
static void TEST_Camera_body(EeCtx* c) {
    u32 cam = arg(c, 0);
    ret(c, ld<u32>(c, cam) + c->r[R_RA].w[0]);
}
static void test_camera_hook(EeCtx* c) {
    u32 cam = arg(c, 0);
    st<u32>(c, cam, ld<u32>(c, cam) * 2);
    c->r[R_T0].d[0] = 0x5555;  // a scratch register is the hook's to use
}
GAME_FUNC(TEST_CameraBeginUpdate, 0x141100, 0x40) {
    enter(c, 0x141100);
    test_camera_hook(c);
    TEST_Camera_body(c);
}

TEST_F(GuestFormsTest, HostEntryAndHookThenContinue) {
    EXPECT_EQ(call<u32>(c, 0x100000, 0x141000, 2u), 0u);
    if (!fps_sixty()) EXPECT_EQ(rd32(c, 0x442CC8), 2u);
    else EXPECT_EQ(rd32(c, 0x442CC8), 1u);
    wr32(c, 0x320000, 21);
    EXPECT_EQ(call<u32>(c, 0x100000, 0x141100, 0x320000u), 42u + 0x100008u);
    EXPECT_EQ(rd32(c, 0x320000), 42u);
}

// ---- 128-bit values -----------------------------------------------------------------

// swap(q): the two doublewords of a quadword exchanged, through memory.
static void TEST_Swap128(EeCtx* c) {
    u128 q = arg<u128>(c, 1);
    GuestFrame f(c, 16);
    set_gpr128(c, R_T4, q);
    sq(c, R_T4, f.addr(4));  // the low four bits are ignored
    lq(c, R_T5, f.addr());
    mmi_pcpyud(c, R_T6, R_T5, R_T5);  // {high, high}
    mmi_pcpyld(c, R_V0, R_T5, R_T6);  // {high, low}
    ret(c, gpr128(c, R_V0));
}

TEST_F(GuestFormsTest, Int128ArgumentAndResultTakeWholeRegisters) {
    u128 q{};
    q.d[0] = 0x1111222233334444ull;
    q.d[1] = 0x5555666677778888ull;
    u128 r = call<u128>(c, 0, TEST_Swap128, 9u, q);
    EXPECT_EQ(c->r[R_A1].d[1], q.d[1]);  // the upper half travelled in a1
    EXPECT_EQ(r.d[0], q.d[1]);
    EXPECT_EQ(r.d[1], q.d[0]);
    EXPECT_EQ(c->r[R_V0].d[1], q.d[0]);
}

// ---- VU0 macro mode -----------------------------------------------------------------

// scale(v0, v1, s): v0.xyz = v1.xyz * s through ctc2 into I, Q read back.
static void TEST_Vu0Scale(EeCtx* c) {
    using namespace vu0m;
    u32 dst = arg(c, 0), src = arg(c, 1);
    c->r[R_T0].d[0] = float_bits(farg(c, 0));
    lqc2(c, 1, src + 8);  // aligned down to src
    qmtc2(c, R_T0, 2);    // vf2.x = s
    vu0_exec(c, vmul_bc(XYZ, 3, 1, 2, BC_X));
    vu0_exec(c, vrsqrt(0, 3, 2, 0));  // Q = VF0.w / sqrt(s) = 1 / sqrt(s)
    cfc2(c, R_V1, 22);
    sqc2(c, 3, dst);
    qmfc2(c, R_V0, 3);
}

TEST_F(GuestFormsTest, Vu0MacroSequenceWithRegisterMoves) {
    put_words(0x330000, {float_bits(1), float_bits(-2), float_bits(3), float_bits(9)});
    put_words(0x330100, {0, 0, 0, 0x11});
    c->vf[3][3] = 0.5f;
    call(c, 0, TEST_Vu0Scale, 0x330100u, 0x330000u, 4.0f);
    EXPECT_EQ(ld<float>(c, 0x330100), 4.0f);
    EXPECT_EQ(ld<float>(c, 0x330104), -8.0f);
    EXPECT_EQ(ld<float>(c, 0x330108), 12.0f);
    EXPECT_EQ(ld<float>(c, 0x33010C), 0.5f);  // w is outside the mask
    EXPECT_EQ(c->r[R_V0].w[1], float_bits(-8.0f));
    EXPECT_EQ(bits_float(c->r[R_V1].w[0]), 0.5f);
    u32 one = float_bits(1.0f);
    c->r[R_T1].w[3] = 0x40000000;
    vu0m::qmtc2(c, R_T1, 0);  // VF0 stays (0, 0, 0, 1)
    EXPECT_EQ(float_bits(c->vf[0][3]), one);
}

TEST_F(GuestFormsDeathTest, Vu0MicroprogramCallStops) {
    EXPECT_EXIT(vu0_exec(c, vu0m::vcallms(0x100)), ::testing::ExitedWithCode(1),
                "unimplemented VU0 macro instruction 4A000838");
}

// ---- Kernel and hardware ------------------------------------------------------------

std::atomic<int> dma_handler_runs{0};
GAME_FUNC(TEST_DmaEndHandler, 0x142000, 0x40) {
    enter(c, 0x142000);
    dma_handler_runs++;
    ret(c, 0);
}
GAME_FUNC(TEST_WaitDma, 0x142100, 0x40) {
    enter(c, 0x142100);
    wait_cpcond0(c);
}

TEST_F(GuestFormsTest, DmaWaitEndsWhenTheChannelEndsAndRunsItsHandler) {
    kernel_reset();
    dma_handler_runs = 0;
    c->r[R_A0].d[0] = 3, c->r[R_A1].d[0] = 0x142000, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 0;
    guest_syscall(c, 0x100000, 18);  // AddDmacHandler(3, handler, 0)
    ASSERT_GE(c->r[R_V0].sd[0], 0);
    c->r[R_A0].d[0] = 3;
    guest_syscall(c, 0x100000, 22);  // EnableDmac(3)
    dmac_write(DMAC_D_PCR, 1u << 3);
    dmac_write(DMAC_D_STAT, dmac_read(DMAC_D_STAT) & (1u << 3));  // CIS3 clear
    ASSERT_FALSE(rt_cpcond0());
    // The fake channel: a host thread ends channel 3 a little later.
    std::thread channel([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dmac_finish(3);
    });
    call<u32>(c, 0, 0x142100);
    channel.join();
    EXPECT_TRUE(rt_cpcond0());
    // The channel's end is pending interrupt work: the next preemption point
    // (the wait's own, when the loop goes round once more) runs the handler.
    preempt(c);
    EXPECT_EQ(dma_handler_runs.load(), 1);
    dmac_write(DMAC_D_PCR, 0);
    kernel_reset();
}

// A vertical-blank handler written in translated code: it runs on the
// interrupt context with its own stack and the running thread's gp, and
// ends as the game's handlers do, with EI and a result of 0.
struct HandlerSeen {
    u32 sp, gp, cause, arg;
};
HandlerSeen handler_seen{};
GAME_FUNC(TEST_VblankHandler, 0x142200, 0x40) {
    enter(c, 0x142200);
    handler_seen = {c->r[R_SP].w[0], c->r[R_GP].w[0], arg(c, 0), arg(c, 1)};
    rt_ei(c);
    ret(c, 0);
}

TEST_F(GuestFormsTest, HandlerInTranslatedCodeRunsInTheInterruptPass) {
    kernel_reset();
    handler_seen = {};
    c->r[R_A0].d[0] = 2, c->r[R_A1].d[0] = 0x142200, c->r[R_A2].d[0] = 0, c->r[R_A3].d[0] = 0x77;
    guest_syscall(c, 0x100000, 16);  // AddIntcHandler(2, handler, 0) with the argument 0x77 in a3
    ASSERT_GE(c->r[R_V0].sd[0], 0);
    c->r[R_A0].d[0] = 2;
    guest_syscall(c, 0x100000, 20);  // EnableIntc(2)
    u64 sp = c->r[R_SP].d[0];
    rt_di(c);
    kernel_raise_vblank();
    rt_poll(c);
    EXPECT_EQ(handler_seen.cause, 0u);  // held while interrupts are disabled
    rt_ei(c);
    rt_poll(c);
    EXPECT_EQ(handler_seen.cause, 2u);
    EXPECT_EQ(handler_seen.arg, 0x77u);
    EXPECT_TRUE(rt_cop0_status & 0x10000);  // the handler ends with EI
    EXPECT_NE(handler_seen.sp, 0u);
    EXPECT_NE(handler_seen.sp, (u32)sp);  // not the interrupted thread's stack
    EXPECT_EQ(c->r[R_SP].d[0], sp);
    kernel_reset();
}

// ---- Relocated pairs ----------------------------------------------------------------

TEST_F(GuestFormsTest, OriAndAddiuPairsDifferAtTheCarryBoundary) {
    struct {
        u32 target;
    } cases[] = {{0x00457FFC}, {0x00458000}, {0x0045FFFF}, {0x00460000}};
    for (auto k : cases) {
        put_pair(0x340000, 0x340004, k.target);  // lui / addiu: hi carries the sign
        EXPECT_EQ(hi_lo(c, 0x340000, 0x340004), k.target) << std::hex << k.target;
        wr32(c, 0x340010, 0x3C010000 | (k.target >> 16));
        wr32(c, 0x340014, 0x34210000 | (k.target & 0xFFFF));
        EXPECT_EQ(hi_ori(c, 0x340010, 0x340014), k.target);
        // Read the other way round, each pair is off by 0x10000 once the low half is 0x8000 or more.
        u32 want_cross = (k.target & 0x8000) ? k.target - 0x10000 : k.target;
        EXPECT_EQ(hi_lo(c, 0x340010, 0x340014), want_cross);
    }
    u32 base = 0x500000;
    Dll d{&base};
    wr32(c, 0x500010, 0x3C010046);
    wr32(c, 0x500014, 0x34218000);
    EXPECT_EQ(d.pair_ori(c, 0x10, 0x14), 0x00468000u);
    EXPECT_EQ(d.pair(c, 0x10, 0x14), 0x00458000u);
    EXPECT_EQ(d.label(0x20), 0x500020u);
}

// ---- Frames and records by value ----------------------------------------------------

TEST_F(GuestFormsTest, AlignedFramesAndRecordsByValue) {
    c->r[R_SP].d[0] = STACK_TOP - 0x30;  // 16-aligned, not 64
    {
        GuestFrame m(c, 0x40, 64);
        EXPECT_EQ(m.addr() % 64, 0u);
        EXPECT_LE(m.addr() + 0x40, STACK_TOP - 0x30);
        {
            GuestFrame inner(c, 4);
            EXPECT_EQ(inner.addr(), m.addr() - 16);
        }
        EXPECT_EQ(c->r[R_SP].w[0], m.addr());
    }
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP - 0x30);
    put(0x350000, {0x11, 0x22, 0x33, 0x44, 0x55});
    EXPECT_EQ(record_bits(c, 0x350000, 4), 0x44332211u);
    put_record_bits(c, 0x350010, 3, 0xAABBCCDDu);
    EXPECT_EQ(rd32(c, 0x350010), 0x00BBCCDDu);
}

TEST_F(GuestFormsTest, VariadicCallCarriesDoubles) {
    put_text(0x360000, "%.2f|%d");
    EXPECT_EQ(vcall<s32>(c, 0, libc::sprintf, 0x360100u, 0x360000u, dp_widen(1.5f), 7), 6);
    EXPECT_EQ(text(0x360100), "1.50|7");
}

// ---- Records through one checked host view --------------------------------------
//
// The view reads and writes the same bytes as ld/st wherever the record is:
// in RAM and the scratchpad through its host bytes, across the end of RAM
// and on hardware registers field by field. A walk steps on by itself to
// the adjacent record and takes a new view for any other.
struct ViewRec {
    static constexpr Field<u32> a{0};
    static constexpr Field<u16> b{4};
    static constexpr Field<u64> d{8};
};
TEST_F(GuestFormsTest, RecordViewsReadAndWriteWhatLoadsAndStoresDo) {
    struct Case {
        u32 at;
        bool host;
    } cases[] = {{0x00800000, true}, {0x20800010, true}, {0x70003FF0, true},
                 {0x01FFFFF8, false},  // across the end of RAM: its first two fields are in RAM
                 {0x12000080, false}};  // GS registers
    for (const Case& k : cases) {
        GuestRec r(c, k.at, 16);
        EXPECT_EQ((bool)r, k.host) << std::hex << k.at;
        r.set(ViewRec::a, 0x11223344u);
        EXPECT_EQ(ld<u32>(c, k.at), 0x11223344u);
        r.set(ViewRec::b, (u16)0xBEEF);
        EXPECT_EQ(r.get(ViewRec::b), 0xBEEF);
        EXPECT_EQ(ld<u16>(c, k.at + 4), 0xBEEF);
        if (k.at != 0x01FFFFF8) {
            st<u64>(c, k.at + 8, 0x0102030405060708ull);
            EXPECT_EQ(r.get(ViewRec::d), 0x0102030405060708ull);
        }
    }
    // A list of three 16-byte records: two adjacent, then one elsewhere.
    wr32(c, 0x00900000, 0x00900010);
    wr32(c, 0x00900010, 0x00A00000);
    wr32(c, 0x00A00000, 0);
    std::vector<u32> seen;
    for (GuestRec p(c, 0x00900000, 16); p.a; p.move(p.get(ViewRec::a))) {
        seen.push_back(p.a);
        EXPECT_EQ(p.h, rt_guest_range(p.a, 16));
    }
    EXPECT_EQ(seen, (std::vector<u32>{0x00900000, 0x00900010, 0x00A00000}));
}

// Two host ranges are apart when they share no byte: ranges that touch end
// to start are apart, one shared byte is not, and an empty range at the
// edge of another shares nothing.
TEST(HostApart, RangesThatShareNoByte) {
    u8 b[64];
    const struct {
        u32 a, na, x, nx;
        bool apart;
    } cases[] = {
        {0, 16, 16, 16, true},   // touching, either order
        {16, 16, 0, 16, true},
        {0, 16, 15, 16, false},  // one shared byte, either order
        {15, 16, 0, 16, false},
        {0, 64, 20, 4, false},   // one inside the other
        {20, 4, 0, 64, false},
        {8, 8, 8, 8, false},     // the same range
        {16, 0, 0, 16, true},    // empty, at the other's end
        {0, 16, 16, 0, true},
        {40, 1, 8, 32, true},    // apart with a gap
    };
    for (const auto& k : cases)
        EXPECT_EQ(host_apart(b + k.a, k.na, b + k.x, k.nx), k.apart) << k.a << "+" << k.na << " " << k.x << "+" << k.nx;
}

// A byte move leaves what a byte loop from the lowest leaves, on host bytes
// and off them: a move down over an overlap and a move between ranges apart
// as memmove does, a move up over an overlap as the loop does (the bytes it
// has already written are read again), at RAM's end as well.
TEST_F(GuestFormsTest, AByteMoveLeavesWhatTheLoopLeaves) {
    constexpr u32 AT = 0x00100000, END = 0x02000000;
    const struct {
        u32 base, to, from, n;
        const char* want;  // the eight bytes at base after the move
    } cases[] = {
        {AT, AT, AT + 2, 6, "CDEFGHGH"},              // down over an overlap
        {AT, AT + 2, AT, 6, "ABABABAB"},              // up over an overlap
        {AT, AT + 4, AT, 4, "ABCDABCD"},              // apart, touching
        {END - 8, END - 8, END - 6, 6, "CDEFGHGH"},   // down, ending at RAM's end
    };
    for (const auto& k : cases) {
        for (u32 i = 0; i < 8; i++) wr8(c, k.base + i, (u32)('A' + i));
        move_bytes(c, k.to, k.from, k.n);
        std::string got;
        for (u32 i = 0; i < 8; i++) got += (char)rd8(c, k.base + i);
        EXPECT_EQ(got, k.want) << std::hex << k.to << " <- " << k.from;
    }
}
