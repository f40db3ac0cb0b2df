// The event-script machine and its driver over a synthetic handler table,
// definition table and variable words, with a fake event-command function
// that records its calls and can sleep, yield and start waits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "support/game/game_fixture.h"
#include "support/tools/stderr_capture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/evt.h"
#include "support/game/main/core/evt_script.h"

namespace {

constexpr u32 DEFS = 0x2854A0, WORDS = 0x1FFF5B4;
constexpr u32 BLOCK = 0x600000;    // the event data block
constexpr u32 FUNC = 0x1C00000;    // the fake event-command function
constexpr u32 EXVAR = 0x1C00100;   // the fake extended-data address function
constexpr u32 MEM = 0x700000;      // memory the raw commands reach

// The fixture's command numbers.
using namespace evt_cmd;

// Variables: 1..3 signed words, 4 an unsigned word, 5 a kind-3 halfword,
// 6 an array of 8-bit signed elements.
constexpr u32 V1 = 1, V2 = 2, V3 = 3, VU = 4, VK3 = 5, ARR = 6;

using Script = EvtScript;

class InterpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        evt_machine_tables(c);
        put_text(EvtUndefMsg, "EVT: undefined command %02X\n");

        call(c, 0, EvtInit, DEFS, WORDS);
        def(V1, 31, 0), def(V2, 31, 1), def(V3, 31, 2);
        def(VU, 31 | 1 << 13, 3);
        def(VK3, 15 | 3 << 13, 4);
        def(ARR, 0x8000 | 7 | 15 << 5, 5);

        fake(FUNC, [this](EeCtx* g) {
            u32 fn = arg(g, 0), argv = arg(g, 1), n = arg(g, 2);
            std::vector<s32> a;
            for (u32 i = 0; i < n && i < 8; i++) a.push_back(ld<s32>(g, argv + 4 * i));
            func_log.push_back({fn, a});
            if (auto it = behaviour.find(fn); it != behaviour.end()) it->second(g, a);
            ret(g, 0x5555);
        }, "EVENT_func");
        call(c, 0, EvtSet_EvtFunc, FUNC);
    }
    void def(u32 n, u16 attr, u32 word) {
        put(DEFS + 6 * n, {(u8)attr, (u8)(attr >> 8), (u8)word, (u8)(word >> 8), (u8)(word >> 16), (u8)(word >> 24)});
    }
    s32 var(u32 n) { return call<s32>(c, 0, EvtGetHensu, n); }
    void set_var(u32 n, s32 v) { call(c, 0, EvtSetHensu, n, v); }

    // Event 3 of the block is the script; the header's low two bits are not offset bits.
    void start(const Script& s, bool restart = false) {
        wr32(c, BLOCK + 12 + 4 * 3, 0x40 | 3);
        ASSERT_TRUE(rt_copy_to_guest(BLOCK + 0x40, s.b.data(), s.size()));
        call(c, 0, restart ? EVTHI_RestartEvent : EVTHI_StartEvent, BLOCK, 0x103u);  // low 8 bits: 3
        EXPECT_EQ(EvtScriptTop.get(c), BLOCK + 0x40);
    }
    s32 frame() { return call<s32>(c, 0, EVTHI_EventMain); }
    // Runs the event to its end; the number of frames it took.
    int run(int max = 100) {
        for (int f = 1; f <= max; f++)
            if (frame() == 1) return f;
        return -1;
    }
    void wait_state(u32 i, u8 s) { EVTHI_WaitEntry::state.set(c, EVTHI_WaitTbl + 8 * i, s); }
    u8 wait_state(u32 i) { return EVTHI_WaitEntry::state.get(c, EVTHI_WaitTbl + 8 * i); }

    struct FuncCall {
        u32 fn;
        std::vector<s32> args;
    };
    std::vector<FuncCall> func_log;
    std::map<u32, std::function<void(EeCtx*, const std::vector<s32>&)>> behaviour;
};

TEST_F(InterpTest, EndFirstEndsInTheFirstFrame) {
    start(Script().op(END));
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(EVTHI_State.get(c), 0u);
}

TEST_F(InterpTest, Arithmetic) {
    Script s;
    s.op(SET).var(V1).imm(40);
    s.op(ADD).var(V1).imm(2);                          // 42
    s.op(INC).var(V2);                                 // INT_MAX wraps to INT_MIN
    s.op(SET).var(V3).var(V2);
    s.op(DEC).var(V3);                                 // wraps to INT_MAX
    s.op(MUL).elem(ARR, 1).var(V1).imm(3);             // 126 into an 8-bit element
    s.op(SET).elem(ARR, 2).elem(ARR, 1);
    s.op(SUB).elem(ARR, 2).imm(127);                   // -1
    s.op(SUB).elem(ARR, 2).imm(1);                     // -2
    s.op(DIV).var(VU).imm(-7).imm(2);                  // -3, truncated
    s.op(MOD).var(VK3).imm(-7).imm(2);                 // -1, the sign of the dividend
    s.op(END);
    set_var(V2, INT32_MAX);
    start(s);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(var(V1), 42);
    EXPECT_EQ(var(V2), INT32_MIN);
    EXPECT_EQ(var(V3), INT32_MAX);
    EXPECT_EQ(call<s32>(c, 0, EvtGetHairetsu, ARR, 1), 126);
    EXPECT_EQ(call<s32>(c, 0, EvtGetHairetsu, ARR, 2), -2);
    EXPECT_EQ(var(VU), -3);
    EXPECT_EQ(var(VK3), -1);
}

TEST_F(InterpTest, DivisionEdges) {
    Script s;
    s.op(DIV).var(V1).var(V3).imm(-1);  // the console's INT_MIN, no host trap
    s.op(MOD).var(V2).var(V3).imm(-1);  // 0
    s.op(SET).imm(4).imm(77);           // an immediate destination names variable 4
    s.op(END);
    set_var(V2, 5);
    set_var(V3, INT32_MIN);
    start(s);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(var(V1), INT32_MIN);
    EXPECT_EQ(var(V2), 0);
    EXPECT_EQ(var(4), 77);
}

TEST_F(InterpTest, DivisionByZeroTraps) {
    start(Script().op(DIV).var(V1).imm(5).imm(0).op(END));
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(1), "break at 001073E8");
    start(Script().op(MOD).var(V1).imm(5).var(V2).op(END));
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(1), "break at 00107464");
}

TEST_F(InterpTest, ComparisonsAndJumps) {
    // A loop: V1 counts to 5 with a backward jump, V2 counts the passes.
    Script s;
    s.op(SET).var(V1).imm(0);
    u32 top = s.size();
    s.op(INC).var(V1);
    s.op(INC).var(V2);
    s.op(GT).imm(5).var(V1);  // 5 > V1
    s.op(JUMP_IF);
    s.ofs((s32)top - (s32)(s.size() + 4));
    // A jump with offset 0 goes on with the next command.
    s.op(JUMP).ofs(0);
    s.op(INC).var(V3);
    s.op(END);
    start(s);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(var(V1), 5);
    EXPECT_EQ(var(V2), 5);
    EXPECT_EQ(var(V3), 1);
}

TEST_F(InterpTest, ConditionFlagRules) {
    // A taken conditional jump clears the flag: the second test falls through.
    Script s;
    s.op(EQ).imm(3).imm(3);
    s.op(JUMP_IF).ofs(0);
    s.op(JUMP_IF).ofs(3);
    s.op(INC).var(V1);      // reached
    s.op(JUMP).ofs(0);
    // A jump over a command.
    s.op(JUMP).ofs(2);
    s.op(INC).var(V2);      // skipped (2 bytes)
    s.op(END);
    start(s);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(var(V1), 1);
    EXPECT_EQ(var(V2), 0);

    // Each compare by its operands' kinds; V3 collects one bit per true result.
    set_var(VU, -1);   // 0xFFFFFFFF unsigned
    set_var(VK3, -2);  // 0xFFFE in a kind-3 halfword: -2
    struct Cmp {
        u8 cmd;
        bool want;
        std::function<void(Script&)> ops;
    } cmps[] = {
        {GT, true, [](Script& t) { t.var(VU).imm(-1); }},      // unsigned beats negative
        {GT, false, [](Script& t) { t.imm(-1).var(VU); }},
        {EQ, true, [](Script& t) { t.var(VK3).imm(-2); }},     // -2 against -2
        {GT, true, [](Script& t) { t.imm(1).var(VK3); }},
        {GE, true, [](Script& t) { t.imm(7).imm(7); }},
        {GE, false, [](Script& t) { t.imm(6).imm(7); }},
        {NE, true, [](Script& t) { t.imm(6).imm(7); }},
        {NE, false, [](Script& t) { t.var(VU).var(VU); }},
        {EQ, false, [](Script& t) { t.imm(1).imm(2); }},
    };
    for (const Cmp& k : cmps) {
        Script t;
        t.op(k.cmd);
        k.ops(t);
        t.op(JUMP_IF).ofs(1).op(END).op(INC).var(V3).op(END);
        set_var(V3, 0);
        start(t);
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(var(V3), k.want ? 1 : 0) << "command " << (int)k.cmd;
    }
}

TEST_F(InterpTest, FunctionCallArguments) {
    call(c, 0, EvtSetHairetsu, ARR, 3, -9);
    set_var(V2, 12);
    Script s;
    s.op(FUNC0).imm(17);                               // no arguments, no further operand
    s.op(FUNC0 + 3).var(V2).imm(-5).var(V2).elem(ARR, 3);  // a0 is the variable's number
    s.op(FUNC0 + 8).imm(99);
    for (s32 i = 1; i <= 8; i++) s.imm(i * 100);
    s.op(END);
    start(s);
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(func_log.size(), 3u);
    EXPECT_EQ(func_log[0].fn, 17u);
    EXPECT_TRUE(func_log[0].args.empty());
    EXPECT_EQ(func_log[1].fn, V2);
    EXPECT_EQ(func_log[1].args, (std::vector<s32>{-5, 12, -9}));
    EXPECT_EQ(func_log[2].fn, 99u);
    EXPECT_EQ(func_log[2].args, (std::vector<s32>{100, 200, 300, 400, 500, 600, 700, 800}));
    auto k = calls_to(FUNC);
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0].a[2], 0u);
    EXPECT_EQ(k[1].a[2], 3u);
    EXPECT_EQ(k[2].a[2], 8u);
    EXPECT_EQ(k[1].ra, EVT_H_FUNC + 8);
}

TEST_F(InterpTest, MoreArgumentsThanTheAreaHoldsStop) {
    start(Script().op(FUNC0 + 9).imm(1).op(END));
    EXPECT_THROW(frame(), GameStop);
    EXPECT_TRUE(func_log.empty());
}

TEST_F(InterpTest, SleepIsFrameExact) {
    behaviour[1] = [](EeCtx* g, const std::vector<s32>& a) { call(g, 0, EVTHI_SetSleepCnt, a[0]); };
    for (s32 n : {3, 1, 0, -2}) {
        SCOPED_TRACE(testing::Message() << "sleep " << n);
        // The request takes effect at the yield; the command after it still runs.
        Script s;
        s.op(FUNC0 + 1).imm(1).imm(n).op(INC).var(V1).op(YIELD).op(INC).var(V2).op(END);
        set_var(V1, 0), set_var(V2, 0);
        start(s);
        EXPECT_EQ(frame(), 0);
        EXPECT_EQ(var(V1), 1);
        int still = n < 1 ? 1 : n;
        for (int f = 0; f < still; f++) {
            EXPECT_EQ(frame(), 0);
            EXPECT_EQ(var(V2), 0) << "frame " << f;
        }
        EXPECT_EQ(frame(), 1);
        EXPECT_EQ(var(V2), 1);
    }
}

TEST_F(InterpTest, SleepAtTheEnd) {
    behaviour[1] = [](EeCtx* g, const std::vector<s32>& a) { call(g, 0, EVTHI_SetSleepCnt, a[0]); };
    for (s32 n : {3, 1, 0}) {
        start(Script().op(FUNC0 + 1).imm(1).imm(n).op(END));
        EXPECT_EQ(run(), 1 + (n < 1 ? 1 : n)) << "sleep " << n;
        EXPECT_EQ(EVTHI_SleepFlag.get(c), 0u);
    }
}

TEST_F(InterpTest, CommandFunctionYields) {
    // Raising the yield count ends the run after the command.
    behaviour[2] = [](EeCtx* g, const std::vector<s32>&) { EvtYieldCnt.set(g, EvtYieldCnt.get(g) + 1); };
    start(Script().op(FUNC0).imm(2).op(INC).var(V1).op(END));
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(var(V1), 0);
    EXPECT_EQ(EvtYieldCnt.get(c), 0);  // cleared by the driver
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(var(V1), 1);
}

TEST_F(InterpTest, WaitThenContinue) {
    behaviour[3] = [](EeCtx* g, const std::vector<s32>& a) {
        EVTHI_WaitEntry::state.set(g, EVTHI_WaitTbl + 8 * (u32)a[0], EVT_WAIT_RUN);
    };
    start(Script().op(FUNC0 + 1).imm(3).imm(5).op(YIELD).op(INC).var(V1).op(END));
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(EVTHI_State.get(c), 1u);
    for (int f = 0; f < 4; f++) EXPECT_EQ(frame(), 0);
    EXPECT_EQ(var(V1), 0);
    wait_state(5, EVT_WAIT_END);
    EXPECT_EQ(frame(), 0);  // the wait ends; the script resumes next frame
    EXPECT_EQ(wait_state(5), EVT_WAIT_FREE);
    EXPECT_EQ(var(V1), 0);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(var(V1), 1);
}

TEST_F(InterpTest, EndWhileAWaitRuns) {
    start(Script().op(END));
    wait_state(17, EVT_WAIT_RUN);
    wait_state(2, EVT_WAIT_END);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(EVTHI_State.get(c), 2u);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(wait_state(2), EVT_WAIT_FREE);  // finished entries are freed while others run
    EXPECT_EQ(frame(), 0);
    wait_state(17, EVT_WAIT_END);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(wait_state(17), EVT_WAIT_FREE);
}

TEST_F(InterpTest, RestartKeepsARunningWait) {
    start(Script().op(END));
    wait_state(4, EVT_WAIT_RUN);
    start(Script().op(YIELD).op(END), true);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(EVTHI_State.get(c), 1u);
    // A fresh start frees the entries: the same yield just continues.
    wait_state(4, EVT_WAIT_RUN);
    EvtYieldCnt.set(c, 0);
    start(Script().op(YIELD).op(END));
    EXPECT_EQ(wait_state(4), EVT_WAIT_FREE);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(EVTHI_State.get(c), 0u);
    EXPECT_EQ(frame(), 1);
}

TEST_F(InterpTest, RawMemoryWidthsAndZeroExtension) {
    fake(EXVAR, [](EeCtx* g) { ret(g, MEM + 0x10 * arg(g, 0) + arg(g, 1)); }, "exvar");
    call(c, 0, EvtSet_ExVarFunc, EXVAR);
    put(MEM, {0xFF, 0x80, 0x12, 0x34});
    rt_fill_guest(MEM + 0x10, 0xEE, 0x60);
    Script s;
    s.op(0x5A).var(V1).imm(0);                      // byte 0xFF -> 255
    s.op(0x5B).var(V2).imm(0);                      // 0xFF 0x80 -> 0x80FF
    s.op(0x5C).var(V3).imm(0);                      // a word
    s.op(0x5E).elem(ARR, 0).imm(0).imm(1).imm(-1);  // at ExVar(0, 1) - 1, into an element
    s.op(0x46).imm(4).imm(0x1234);                  // the low byte at MEM + 0x40
    s.op(0x48).imm(2).imm(0x5678);                  // the low halfword at MEM + 0x20
    s.op(0x49).imm(3).imm(-1);                      // the second halfword number, MEM + 0x30
    s.op(0x4A).imm(1).imm(0x0ABBCCDD);              // a word at MEM + 0x10
    s.op(0x4C).imm(2).imm(5).imm(4).imm(0x77);      // ExVar(2, 5) + 4 = MEM + 0x29
    s.op(0x50).imm(5).imm(1).imm(0xC).imm(0x1122);  // a word at MEM + 0x5D, unaligned
    s.op(0x60).var(VU).imm(5).imm(1).imm(0xC);      // read back
    s.op(END);
    start(s);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(var(V1), 255);
    EXPECT_EQ(var(V2), 0x80FF);
    EXPECT_EQ(var(V3), 0x341280FF);
    EXPECT_EQ(call<s32>(c, 0, EvtGetHairetsu, ARR, 0), -1);  // the element's kind applies on reading
    auto bytes = [&](u32 at, u32 n) {
        std::vector<u8> v(n);
        EXPECT_TRUE(rt_copy_from_guest(v.data(), at, n));
        return v;
    };
    using V = std::vector<u8>;
    EXPECT_EQ(bytes(MEM + 0x40, 2), (V{0x34, 0xEE}));
    EXPECT_EQ(bytes(MEM + 0x20, 3), (V{0x78, 0x56, 0xEE}));
    EXPECT_EQ(bytes(MEM + 0x30, 3), (V{0xFF, 0xFF, 0xEE}));
    EXPECT_EQ(bytes(MEM + 0x10, 5), (V{0xDD, 0xCC, 0xBB, 0x0A, 0xEE}));
    EXPECT_EQ(bytes(MEM + 0x28, 3), (V{0xEE, 0x77, 0xEE}));
    EXPECT_EQ(bytes(MEM + 0x5C, 6), (V{0xEE, 0x22, 0x11, 0x00, 0x00, 0xEE}));
    EXPECT_EQ(var(VU), 0x1122);
    auto k = calls_to(EXVAR);
    ASSERT_EQ(k.size(), 11u);
    EXPECT_EQ(k[3].a[0], 0u);
    EXPECT_EQ(k[3].a[1], 1u);
    EXPECT_EQ(k[4].a[1], 0u);  // the one-operand forms pass 0
}

// The second number of each width: 0x47 a byte like 0x46, 0x4D a byte and
// 0x4E / 0x4F halfwords with an offset, 0x5F a halfword read with an
// offset, zero-extended.
TEST_F(InterpTest, RawMemorySecondNumbersOfEachWidth) {
    fake(EXVAR, [](EeCtx* g) { ret(g, MEM + 0x10 * arg(g, 0) + arg(g, 1)); }, "exvar");
    call(c, 0, EvtSet_ExVarFunc, EXVAR);
    struct {
        u8 cmd;
        bool offset;
        u32 width;
    } pokes[] = {{0x47, false, 1}, {0x4D, true, 1}, {0x4E, true, 2}, {0x4F, true, 2}};
    for (auto& k : pokes) {
        SCOPED_TRACE(testing::Message() << "command " << std::hex << (int)k.cmd);
        rt_fill_guest(MEM, 0xEE, 0x40);
        Script s;
        if (k.offset) s.op(k.cmd).imm(1).imm(2).imm(3).imm(0x01223344);  // ExVar(1, 2) + 3 = MEM + 0x15
        else s.op(k.cmd).imm(1).imm(0x01223344);  // ExVar(1, 0) = MEM + 0x10
        s.op(END);
        start(s);
        EXPECT_EQ(run(), 1);
        u32 at = MEM + (k.offset ? 0x15 : 0x10);
        u8 want[4] = {0x44, 0x33, 0xEE, 0xEE};
        if (k.width == 1) want[1] = 0xEE;
        for (u32 i = 0; i < 4; i++) EXPECT_EQ(rd8(c, at + i), want[i]) << i;
        EXPECT_EQ(rd8(c, at - 1), 0xEEu);
    }
    put(MEM + 0x15, {0xFE, 0xFF, 0x7F, 0x12});
    set_var(V1, -1);
    start(Script().op(0x5F).var(V1).imm(1).imm(2).imm(3).op(END));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(var(V1), 0xFFFE);
}

// A restart clears a sleep that the event asked for before it: the new run
// starts at once and is not put to sleep when it ends.
TEST_F(InterpTest, RestartClearsTheSleepFlag) {
    EVTHI_SleepFlag.set(c, 1);
    EVTHI_SleepCnt.set(c, 5);
    start(Script().op(INC).var(V1).op(END), true);
    EXPECT_EQ(EVTHI_SleepFlag.get(c), 0u);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(var(V1), 1);
}

TEST_F(InterpTest, RawMemoryOutsideRamStops) {
    fake(EXVAR, [](EeCtx* g) { ret(g, arg(g, 0) == 1 ? 0x12000000u : arg(g, 0)); }, "exvar");
    call(c, 0, EvtSet_ExVarFunc, EXVAR);
    start(Script().op(0x4A).imm(0x1FFFFFE).imm(1).op(END));  // a word across the end of RAM
    EXPECT_THROW(frame(), GameStop);
    start(Script().op(0x5C).var(V1).imm(1).op(END));  // hardware registers
    EXPECT_THROW(frame(), GameStop);
    EXPECT_EQ(var(V1), 0);
}

TEST_F(InterpTest, UndefinedCommandsReachTheHalt) {
    struct Case {
        Script s;
        u32 number;
        const char* text;
    } cases[] = {
        {Script().op(UNDEF), 0x7F, "EVT: undefined command 7F\n"},
        {Script().var(0x100), 0x100, "EVT: undefined command 100\n"},
        {Script().imm(-3), 0xFFFFFFFD, "EVT: undefined command FFFFFFFD\n"},
    };
    for (const Case& k : cases) {
        start(k.s);
        StderrCapture err;
        try {
            frame();
            ADD_FAILURE() << "no halt for " << k.text;
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.msg, EvtUndefMsg);
            EXPECT_EQ(stop.values, std::vector<u32>{k.number});
        }
        EXPECT_EQ(err.text(), k.text);
    }
    // The guest's format is the game library's, never the host's: %n and
    // extra conversions read only guest memory.
    put_text(EvtUndefMsg, "bad %n %s %d\n");
    start(Script().op(UNDEF));
    StderrCapture err;
    EXPECT_THROW(frame(), GameStop);
    EXPECT_NE(err.text().find("bad"), std::string::npos);
}

TEST_F(InterpTest, HaltKeepsServingInterrupts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start(Script().op(UNDEF));
    // With the runtime's own stop the thread idles at its preemption point;
    // QORVEL_DUMP_AT=0 makes the first poll end the process, showing it polls.
    EXPECT_EXIT(
        {
            game_fatal_hook = game_fatal_default;
            setenv("QORVEL_DUMP_AT", "0", 1);
            rt_irq_pending = 1;
            frame();
        },
        ::testing::ExitedWithCode(1), "undefined command 7F.*QORVEL_DUMP_AT 0: thread 1 is here");
}

TEST_F(InterpTest, AMissingCommandFunctionIsACallToZero) {
    call(c, 0, EvtInit, DEFS, WORDS);  // clears both installed functions
    start(Script().op(FUNC0).imm(1).op(END));
    EXPECT_EXIT(frame(), ::testing::ExitedWithCode(1), "call to 00000000");
}

}  // namespace
