// The guest ABI: the call form, guest frames, the FPU and division rules,
// jump tables, overlay globals and calls, variadic arguments and the game's
// fatal stop.
#include <cfloat>
#include <stdexcept>

#include "support/game/game_fixture.h"
#include "support/tools/tools.h"

// These tests pin down the contract between translated guest code and its host support, by running
// small guest functions and comparing registers, guest memory and stop messages with expected
// values. Most go through `call`, which places arguments, runs a host function or a guest address,
// and hands back the result. `fake` puts a host lambda at a guest address, and the `GAME_FUNC`,
// `GAME_LABEL` and layout registrations supply the translated targets. Context, guest memory and
// the list of recorded calls come from the fixture. Overlay tests must register a module at a base
// before calling into it.
class GuestAbiTest : public GameFixture {};
using GuestAbiDeathTest = GuestAbiTest;

// A translated callee that reads mixed arguments the way every function does.
GAME_FUNC(TEST_Mixed, 0x110000, 0x40) {
    u32 a = arg(c, 0);
    s16 b = arg<s16>(c, 1);
    float x = farg(c, 0), y = farg(c, 1);
    // Integer arguments are numbered without counting floats, so in the calls below indices 8 and
    // 9 are 10 and 20, read from the stack.
    u32 ninth = arg(c, 8), tenth = arg(c, 9);
    // The integer sum wraps in u32: 1 + 0xFFFFFFFF + 10 + 20 is 30, and 2 * 3 + 30 gives the
    // expected 36.
    ret(c, fpu_add(fpu_mul(x, y), (float)(a + (u32)b + ninth + tenth)));
}

TEST_F(GuestAbiTest, CallSetsRegistersByTypeAndCountsFloatsApart) {
    fake(0x200000, [](EeCtx* c) { ret(c, (s32)-5); });
    // Six integers take integer slots 0 to 5 in order, and the two floats between them take float
    // slots 0 and 1 without using up integer slots.
    s32 r = call<s32>(c, 0x100010, 0x200000, 1, -2, (u8)0xFF, 1.5f, (s16)-1, 2.5f, 0x80000000u, (u64)1 << 40);
    EXPECT_EQ(r, -5);
    EXPECT_EQ(c->r[R_V0].d[0], 0xFFFFFFFFFFFFFFFBull);  // a 32-bit result is sign-extended
    ASSERT_EQ(calls.size(), 1u);
    const FakeCall& k = calls[0];
    EXPECT_EQ(k.a[0], 1u);
    EXPECT_EQ(k.a[1], 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(k.a[2], 0xFFu);
    EXPECT_EQ(k.a[3], 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(k.a[4], 0xFFFFFFFF80000000ull);  // a u32 too, as MIPS holds it
    EXPECT_EQ(k.a[5], (u64)1 << 40);
    EXPECT_EQ(k.f[0], 1.5f);
    EXPECT_EQ(k.f[1], 2.5f);
    // The return address is the call site plus 8, past the call and its delay slot: 0x100010
    // becomes 0x100018.
    EXPECT_EQ(k.ra, 0x100018u);  // names the caller in messages
    EXPECT_EQ(c->r[R_RA].w[0], 0x100018u);
    EXPECT_EQ(k.sp, STACK_TOP);  // no outgoing area for eight or fewer
}

TEST_F(GuestAbiTest, ArgumentsBeyondEightGoToTheOutgoingArea) {
    u32 seen_sp = 0;
    fake(0x200000, [&](EeCtx* c) {
        seen_sp = c->r[R_SP].w[0];
        ret(c, arg(c, 8) * 100 + arg(c, 9) * 10 + arg<u32>(c, 10));
    });
    // Eleven integers: 0 to 7 fill the registers, and 8, 9 and 1 go to the stack, so the fake
    // returns 800 + 90 + 1.
    EXPECT_EQ(call<u32>(c, 0, 0x200000, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1), 891u);
    EXPECT_EQ(seen_sp, STACK_TOP - 32);  // three 8-byte slots, rounded to 16
    EXPECT_EQ(rd32(c, STACK_TOP - 32), 8u);
    EXPECT_EQ(rd32(c, STACK_TOP - 24), 9u);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
    for (int i = 0; i < 8; i++) EXPECT_EQ(c->r[R_A0 + i].d[0], (u64)i);
}

TEST_F(GuestAbiTest, DirectCallsAndResultsInV0OrF0) {
    float r = call<float>(c, 0, TEST_Mixed, 1, (s16)-1, 2.0f, 3.0f, 0, 0, 0, 0, 0, 0, 10, 20);
    EXPECT_EQ(r, 36.0f);
    EXPECT_EQ(c->f[0], 36.0f);
    // The same function by its guest address.
    EXPECT_EQ(call<float>(c, 0, 0x110000, 1, (s16)-1, 2.0f, 3.0f, 0, 0, 0, 0, 0, 0, 10, 20), 36.0f);
    // A double is passed and returned as 64 bits in the integer registers, which is why it is read
    // with `arg` and not `farg`.
    fake(0x200000, [](EeCtx* c) { ret(c, arg<double>(c, 0) * 2); });
    EXPECT_EQ(call<double>(c, 0, 0x200000, 1.25), 2.5);
    fake(0x200010, [](EeCtx* c) { ret(c, (u64)0x123456789ull); });
    EXPECT_EQ(call<u64>(c, 0, 0x200010), 0x123456789ull);
    EXPECT_EQ(call<u16>(c, 0, 0x200010), 0x6789u);  // a narrow result from the low bits
}

static u32 frame_depth_sp[3];
static void frame_user(EeCtx* c, bool early) {
    // Sizes round up to 16 bytes: 0x14 takes 0x20, and the one-byte frame inside it takes 0x10
    // more, ending at STACK_TOP - 0x30.
    GuestFrame f(c, 0x14);
    frame_depth_sp[1] = f.addr();
    {
        GuestFrame g(c, 1);
        frame_depth_sp[2] = g.addr(4) - 4;
        // Leaves with both frames open, so the destructors must close the inner one and then the
        // outer one.
        if (early) return;
    }
    // Here only the outer frame is open, and sp must come back through stack unwinding.
    if (arg(c, 0) == 7) throw std::runtime_error("stop");
}

TEST_F(GuestAbiTest, FramesNestAndRestoreSpOnEveryExit) {
    frame_user(c, false);
    EXPECT_EQ(frame_depth_sp[1], STACK_TOP - 0x20);
    EXPECT_EQ(frame_depth_sp[2], STACK_TOP - 0x30);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
    frame_user(c, true);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
    // `frame_user` is called as a plain host function, so its argument has to be put in a0 by
    // hand.
    c->r[R_A0].d[0] = 7;
    EXPECT_THROW(frame_user(c, false), std::runtime_error);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
}

struct Rec {
    static constexpr Field<u32> next{0x0};
    static constexpr Field<s16> prio{0xC};
    static constexpr Field<float> pos{0x10};
};

TEST_F(GuestAbiTest, TypedRecordsAndGlobals) {
    constexpr Global<u8> flags{0x300100};
    Rec::next.set(c, 0x300000, 0x300040);
    Rec::prio.set(c, 0x300000, -3);
    // The index scales by the field's type: element 2 of a float field at 0x10 is at 0x10 + 2 * 4
    // = 0x18.
    Rec::pos.set(c, 0x300000, 2, 1.5f);
    flags.set(c, 3, 0xAB);
    EXPECT_EQ(rd32(c, 0x300000), 0x300040u);
    EXPECT_EQ(Rec::prio.get(c, 0x300000), -3);
    EXPECT_EQ(rd16(c, 0x30000C), 0xFFFDu);
    EXPECT_EQ(Rec::pos.get(c, 0x300000, 2), 1.5f);
    EXPECT_EQ(Rec::pos.at(0x300000, 2), 0x300018u);
    EXPECT_EQ(rd8(c, 0x300103), 0xABu);
    EXPECT_EQ(ld<s8>(c, 0x300103), (s8)0xAB);
    u128 q{};
    q.w[0] = 1, q.w[3] = 4;
    st<u128>(c, 0x300200, q);
    EXPECT_EQ(rd32(c, 0x30020C), 4u);
    EXPECT_EQ(ld<u128>(c, 0x300200).w[0], 1u);
}

TEST_F(GuestAbiTest, FloatRules) {
    const float big = FLT_MAX, tiny = 1e-30f;
    // Results beyond the float range become the largest finite value, and results too small become
    // zero, both keeping their sign. In the last case the product overflows to FLT_MAX before
    // -FLT_MAX is added, giving 0; an unclamped product would not cancel.
    struct Case {
        const char* what;
        float got;
        u32 want;
    } cases[] = {
        {"overflow", fpu_add(big, big), 0x7F7FFFFF},
        {"negative overflow", fpu_mul(-big, 2.0f), 0xFF7FFFFF},
        {"underflow", fpu_mul(tiny, tiny), 0x00000000},
        {"negative underflow", fpu_mul(-tiny, tiny), 0x80000000},
        {"denormal difference", fpu_sub(1.5f * FLT_MIN, FLT_MIN), 0x00000000},
        {"ordinary", fpu_sub(1.0f, 0.25f), 0x3F400000},
        {"divide by +0", fpu_div(1.0f, 0.0f), 0x7F7FFFFF},
        {"divide by -0", fpu_div(1.0f, -0.0f), 0xFF7FFFFF},
        {"negative by -0", fpu_div(-1.0f, -0.0f), 0x7F7FFFFF},
        {"zero by zero", fpu_div(0.0f, 0.0f), 0x7F7FFFFF},
        {"square root of a negative", fpu_sqrt(-4.0f), 0x40000000},
        {"reciprocal root of a negative", fpu_rsqrt(1.0f, -4.0f), 0x3F000000},
        {"product ruled before the sum", fpu_madd(-big, big, 2.0f), 0x00000000},
    };
    // Bits are compared because +0 and -0 are equal as floats, which would hide a lost sign.
    for (const Case& k : cases) EXPECT_EQ(float_bits(k.got), k.want) << k.what;

    // Inputs are held as bits so that infinity and NaN patterns can be listed. Conversion
    // truncates toward zero, and whatever does not fit goes to the s32 limit on the side of its
    // sign bit.
    struct Cvt {
        u32 bits;
        s32 want;
    } cvts[] = {
        {float_bits(3.9f), 3},          {float_bits(-3.9f), -3},
        {float_bits(2147483648.0f), 0x7FFFFFFF}, {float_bits(-2147483648.0f), (s32)0x80000000u},
        {float_bits(3e9f), 0x7FFFFFFF}, {float_bits(-3e9f), (s32)0x80000000u},
        {0x7F800000, 0x7FFFFFFF},       {0xFFC00000, (s32)0x80000000u},
        {float_bits(2147483520.0f), 2147483520},
    };
    for (const Cvt& k : cvts) EXPECT_EQ(fpu_cvt_w(bits_float(k.bits)), k.want) << std::hex << k.bits;
}

TEST_F(GuestAbiTest, IntegerDivisionHasTheConsoleResults) {
    EXPECT_EQ(div_q(c, -7, 2), -3);
    EXPECT_EQ(div_r(c, -7, 2), -1);
    // This quotient does not fit in s32 and is undefined in C++, so a plain host division cannot
    // stand in for the helper.
    EXPECT_EQ(div_q(c, (s32)0x80000000u, -1), (s32)0x80000000u);
    EXPECT_EQ(div_r(c, (s32)0x80000000u, -1), 0);
    // Without a guard, division by zero yields -1 for a dividend of zero or more and 1 for a
    // negative one, with the dividend as remainder.
    EXPECT_EQ(div_q(c, 5, 0), -1);  // unguarded: the console's values
    EXPECT_EQ(div_q(c, -5, 0), 1);
    EXPECT_EQ(div_r(c, -5, 0), -5);
    EXPECT_EQ(divu_q(c, 5, 0), 0xFFFFFFFFu);
    EXPECT_EQ(divu_r(c, 0xFFFFFFFFu, 16), 15u);
    EXPECT_EQ(rem_trap(c, 0x100040, 9, 4), 1);
    EXPECT_EQ(add32(0x7FFFFFFF, 1), (s32)0x80000000u);
    EXPECT_EQ(mul32(0x10000, 0x10000), 0);
}

TEST_F(GuestAbiDeathTest, GuardedDivisionByZeroBreaks) {
    EXPECT_EXIT(div_trap(c, 0x100040, 7, 0), ::testing::ExitedWithCode(1), "break at 00100040");
}

// A function with a jump table: its labels are registered, and it switches
// on the table word.
static void TEST_Switch_body(EeCtx* c, u32 at) {
    // The result differs from the 40 of the table path, so a test can tell a direct entry at the
    // label from a switch that reached it.
    if (at == 0x120040) return ret(c, 4000u);  // entered at the label itself
    u32 i = arg(c, 0);
    // Reads word i of the table at 0x300000. The cases compare guest addresses, so the table's
    // contents decide the branch, not the index itself.
    switch (u32 to = jump_word(c, 0x300000, i)) {
    case 0x120020: return ret(c, 20u);
    case 0x120040: return ret(c, 40u);
    default: return jump(c, to);
    }
}
// The function and its labels share one body, and each passes its own address to say where control
// came in.
GAME_FUNC(TEST_Switch, 0x120000, 0x80) { TEST_Switch_body(c, 0x120000); }
GAME_LABEL(TEST_Switch_20, TEST_Switch, 0x120020) { TEST_Switch_body(c, 0x120020); }
GAME_LABEL(TEST_Switch_40, TEST_Switch, 0x120040) { TEST_Switch_body(c, 0x120040); }

TEST_F(GuestAbiTest, JumpTablesDispatchOnLabelAddresses) {
    put_words(0x300000, {0x120020, 0x120040, 0x200000, 0x123456});
    fake(0x200000, [](EeCtx* c) { ret(c, 99u); });
    EXPECT_EQ(call<u32>(c, 0, TEST_Switch, 0), 20u);
    EXPECT_EQ(call<u32>(c, 0, TEST_Switch, 1), 40u);
    EXPECT_EQ(call<u32>(c, 0, TEST_Switch, 2), 99u);  // another function: a tail call
    ASSERT_NE(rt_find(0x120040), nullptr);
    EXPECT_EQ(rt_find(0x120040)->size, 0u);
    EXPECT_STREQ(rt_find(0x120040)->name, "TEST_Switch+0x40");
    // A jump outside `call` returns no value to the host, so the result is read from v0.
    jump(c, 0x120040);
    EXPECT_EQ(c->r[R_V0].w[0], 4000u);
}

TEST_F(GuestAbiDeathTest, UnknownLabelIsTheJumpFatalStop) {
    put_words(0x300000, {0x120020, 0x120040, 0x200000, 0x123456});
    // Index 3 picks 0x123456, which is neither a label nor a registered function. The site
    // 0x120000 lies in TEST_Switch, the name the message gives.
    EXPECT_EXIT(call(c, 0x120000, TEST_Switch, 3), ::testing::ExitedWithCode(1),
                "call to 00123456, which is not a known function \\(from TEST_Switch\\)");
}

// ---- Overlays --------------------------------------------------------------------
//
// A counter routine that the field and the town module both carry, at other
// offsets and with its pair at other offsets: written once over a module
// layout, registered in each module's table.
struct CounterRows {
    Off count{"COMMON_Count"}, lui{"counter lui"}, imm{"counter imm"};
};
struct CounterLayout : DllLayout, CounterRows {};
static void COMMON_Count_body(EeCtx* c, const CounterLayout& L) {
    // The address is rebuilt from the module's own instruction words on each run, so one body
    // follows whatever the loader patched in that copy.
    u32 counter = L.pair(c, L.lui, L.imm);
    st<u32>(c, counter, ld<u32>(c, counter) + arg(c, 0));
    // Returns the counter's address, not its count, so a test can check where the pair led.
    ret(c, counter);
}
// Fills in offsets only; the row names keep the defaults that `CounterRows` gives them.
static constexpr CounterRows counter_rows(u32 count, u32 lui, u32 imm) {
    CounterRows t;
    t.count.off = count, t.lui.off = lui, t.imm.off = imm;
    return t;
}
constexpr CounterLayout fmap_counter{{"fmap", &dll_fmap_base}, counter_rows(0x100, 0x104, 0x10C)};
constexpr CounterLayout tmap_counter{{"tmap", &dll_tmap_base}, counter_rows(0x2E0, 0x2F0, 0x2F8)};
// Taking the layout as a reference parameter gives each module its own table of entries, each
// bound to its layout, while the body is written once.
template <const CounterLayout& L>
constexpr LayoutFunc counter_funcs[] = {{&L.count, 0x20, layout_entry<L, COMMON_Count_body>}};
// Static objects, so both modules' functions are registered before any test runs.
static DllLayoutRegistration fmap_counter_reg{&fmap_registry, "COMMON_Count", fmap_counter, counter_funcs<fmap_counter>};
static DllLayoutRegistration tmap_counter_reg{&tmap_registry, "COMMON_Count", tmap_counter, counter_funcs<tmap_counter>};
DLL_FUNC(fmap, FMAP_Plus1, 0x200, 0x10) { ret(c, arg(c, 0) + 1); }

// A main-executable function that calls into the field module through the
// call word the loader patched.
GAME_FUNC(TEST_CallOverlay, 0x130000, 0x40) {
    // The target is decoded from the call word at 0x130010 at run time, so that word must be
    // patched before this runs.
    ret(c, call<u32>(c, 0x130010, jal_target(c, 0x130010), arg(c, 0)));
}

static DllModule& module_named(const char* name) {
    for (DllModule& m : dll_modules)
        if (std::string(m.name) == name) return m;
    throw std::runtime_error("no module");
}

TEST_F(GuestAbiTest, OverlayGlobalThroughRelocatedPairAtTwoLoadBases) {
    for (u32 base : {0x600000u, 0x9A0000u}) {
        // Drops the module registered at the previous base, so the second pass resolves addresses
        // against the new one alone.
        rt_dll_reset();
        rt_dll_register(base, &module_named("fmap"));
        // For base 0x600000 the counter is 0x609ABC. The low half counts as -0x6544, so the high
        // half must be 0x61: 0x610000 - 0x6544 = 0x609ABC.
        u32 counter = base + 0x9ABC;  // its low half is negative as an immediate
        put_pair(base + 0x104, base + 0x10C, counter);
        wr32(c, counter, 5);
        EXPECT_EQ(call<u32>(c, 0, base + 0x100, 3), counter);
        EXPECT_EQ(rd32(c, counter), 8u);
    }
}

TEST_F(GuestAbiTest, SharedCodeRunsInEachModuleAtItsOffsets) {
    rt_dll_register(0x600000, &module_named("fmap"));
    rt_dll_register(0xA00000, &module_named("tmap"));
    put_pair(0x600104, 0x60010C, 0x640000);
    put_pair(0xA002F0, 0xA002F8, 0xA50000);
    call(c, 0, 0x600100, 2);
    call(c, 0, 0xA002E0, 7);
    // Neither counter is written beforehand, so these values rely on guest memory starting at
    // zero.
    EXPECT_EQ(rd32(c, 0x640000), 2u);
    EXPECT_EQ(rd32(c, 0xA50000), 7u);
}

TEST_F(GuestAbiTest, CrossModuleCallThroughPatchedCallWord) {
    rt_dll_register(0x700000, &module_named("fmap"));
    put_jal(0x130010, 0x700200);
    EXPECT_EQ(call<u32>(c, 0, TEST_CallOverlay, 41), 42u);
}

TEST_F(GuestAbiTest, FixtureModulesTakeTheirOwnTables) {
    // Reuses a function registered for fmap at 0x200 under another name and offset, showing that
    // the fake module answers from the table given here.
    FakeModule& m = fake_module("made", 0x1000, {{0x40, 0x10, FMAP_Plus1, "MADE_Plus1"}});
    load_module(m, 0x800000);
    EXPECT_EQ(m.dll().at(0x40), 0x800040u);
    EXPECT_EQ(call<u32>(c, 0, 0x800040, 1), 2u);
    // The address is 4 bytes into a 0x10-byte function; names are found by range, not just by
    // start address.
    EXPECT_STREQ(rt_name_of(0x800044), "MADE_Plus1");
}

// ---- Variadic calls -------------------------------------------------------------------

// sum(count, ...): count s32 values, then one double.
static void TEST_Sum(EeCtx* c) {
    s32 n = arg<s32>(c, 0);
    VarArgs va(c);
    // Starts the list at argument 1, after the count.
    u32 ap = va.list(1);
    s32 total = 0;
    // Each read moves `ap` on, so values must be taken in argument order and the double read last.
    for (s32 i = 0; i < n; i++) total += vararg<s32>(c, ap);
    ret(c, (double)total + vararg<double>(c, ap));
}

TEST_F(GuestAbiTest, VariadicArgumentsRunOnIntoTheStack) {
    // The count and 1 to 7 fill the eight registers, so the loop crosses into the stack at -8. The
    // sum is 28 - 8 + 9 + 0.5 = 29.5.
    EXPECT_EQ(call<double>(c, 0, TEST_Sum, 9, 1, 2, 3, 4, 5, 6, 7, -8, 9, 0.5), 29.5);
    EXPECT_EQ(call<double>(c, 0, TEST_Sum, 1, 10, (double)0.25f), 10.25);
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
}

// ---- The game's fatal stop ----------------------------------------------------------------

TEST_F(GuestAbiTest, GameStopThrowsInTheFixture) {
    put_text(0x3B3B20, "bad task");
    try {
        game_fatal(c, 0x3B3B20, {1, 0xFFFF});
        // Reached only if the stop returns to its caller, which the fixture's hook must prevent by
        // throwing.
        FAIL() << "returned";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.msg, 0x3B3B20u);
        EXPECT_EQ(s.values, (std::vector<u32>{1, 0xFFFF}));
        EXPECT_EQ(s.text, "bad task");
    }
}

TEST_F(GuestAbiDeathTest, GameStopIsFatalInTheRuntime) {
    put_text(0x3B3B20, "bad\ttask");
    // Replaces the fixture's throwing hook with the runtime's own, which ends the process. Its
    // message escapes the tab as \x09 and prints each value as eight hex digits.
    game_fatal_hook = game_fatal_default;
    EXPECT_EXIT(game_fatal(c, 0x3B3B20, {1}), ::testing::ExitedWithCode(1),
                "game stop at 003B3B20: \"bad\\\\x09task\" 00000001");
}

TEST_F(GuestAbiTest, FixtureFixturesLandAtGuestAddresses) {
    TempDir dir;
    // The length is given explicitly so the string holds exactly these four raw bytes.
    write_file(dir / "blob", std::string("\x01\x02\x03\x04", 4));
    ASSERT_TRUE(load_file(0x3C0000, dir / "blob"));
    EXPECT_EQ(rd32(c, 0x3C0000), 0x04030201u);
    // Four bytes from 0x1FFFFFE would end at 0x2000002, two past the end of RAM at 0x2000000, so
    // the load is refused.
    EXPECT_FALSE(load_file(0x1FFFFFE, dir / "blob"));  // would leave RAM
    put(0x3C0010, {0xAA, 0xBB});
    EXPECT_EQ(rd16(c, 0x3C0010), 0xBBAAu);
}
