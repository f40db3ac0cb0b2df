// The presentation scripts' command loop: the clock and the wait, the
// unit orders made before every command, unknown opcodes in the two
// dialects and a command that retries.
#include <algorithm>
#include <vector>

#include "game/sento/sequences/script_run.h"
#include "support/game/sento/sequences/sequence_fixture.h"

namespace {
// A dialect over the fixture's rows whose commands log here: opcode 0 reads
// one operand, 1 waits its operand's frames, 2 ends, 3 retries.
std::vector<u32> ran;
void command(ScriptCall& k, u32 op) {
    ran.push_back(op);
    if (op == 0) ran.push_back(k.operand());
    if (op == 1) st<float>(k.c, k.L.at(k.c, k.L.SesActionValueA), (float)k.operand());
    if (op == 2) k.end = true;
    if (op == 3) k.retry();
}

class ScriptRunTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        ran.clear();
    }
    ScriptDialect dialect(bool end_on_unknown) const {
        return {"a test script", &SentoLayout::SesActionParam, &SentoLayout::SesActionValueA,
                &SentoLayout::SesActionValueB, &SentoLayout::SesFrameStep, &SentoLayout::SesFrameStep, 4,
                end_on_unknown};
    }
    // One call's clock and command loop.
    void call_once(const ScriptDialect& d) {
        ScriptCall k(c, S, 0, ::seq_rec(c, S, 0), d);
        script_clock(k);
        script_commands(k, command);
    }
};

TEST_F(ScriptRunTest, AWaitOfHalfAFrameRunsTheScriptInTheNextCall) {
    ScriptDialect d = dialect(true);
    start_script({0, 7, 2});
    st<float>(c, at(S.SesActionValueA), 0.5f);
    call_once(d);
    EXPECT_EQ(ran, (std::vector<u32>{0, 7, 2}));
    EXPECT_EQ(ld<float>(c, at(S.SesActionValueA)), -0.5f);
    EXPECT_EQ(ld<float>(c, at(S.SesActionValueB)), 1.0f);
}

TEST_F(ScriptRunTest, AWaitOfThreeFramesHoldsTwoCallsAndAWaitOfZeroGoesOn) {
    ScriptDialect d = dialect(true);
    u32 s = start_script({1, 0, 0, 5, 1, 3, 0, 6, 2});
    call_once(d);
    EXPECT_EQ(ran, (std::vector<u32>{1, 0, 5, 1}));
    EXPECT_EQ(script_ptr(), s + 6);
    for (int n = 0; n < 2; n++) call_once(d);
    EXPECT_EQ(ran.size(), 4u);
    call_once(d);
    EXPECT_EQ(ran, (std::vector<u32>{1, 0, 5, 1, 0, 6, 2}));
}

TEST_F(ScriptRunTest, EveryCommandDrawsANewOrderOfTheUnitsOnTheStage) {
    // Units 6 and 9 alone on the stage: the order holds them and nine 255s.
    for (u32 u = 0; u < 11; u++) wr8(c, at(S.SesUnitPresence) + u, u == 6 || u == 9 ? 0 : 1);
    ScriptDialect d = dialect(true);
    start_script({2});
    ScriptCall k(c, S, 0, ::seq_rec(c, S, 0), d);
    script_commands(k, command);
    std::vector<u8> all(k.orders.all, k.orders.all + 11);
    EXPECT_EQ(std::count(all.begin(), all.end(), 255), 9);
    EXPECT_EQ(std::count(all.begin(), all.end(), 6), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), 9), 1);
    for (u8 f : k.orders.friends) EXPECT_EQ(f, 255);
    std::vector<u8> enemies(k.orders.enemies, k.orders.enemies + 5);
    EXPECT_TRUE((enemies == std::vector<u8>{6, 9, 255, 255, 255}) || (enemies == std::vector<u8>{9, 6, 255, 255, 255}));
}

TEST_F(ScriptRunTest, AnUnknownOpcodeEndsOneDialectsScriptAndIsSkippedInTheOther) {
    ScriptDialect ends = dialect(true), skips = dialect(false);
    start_script({9, 0, 1});
    call_once(ends);
    EXPECT_TRUE(ran.empty());
    start_script({9, 0, 1, 2});
    call_once(skips);
    EXPECT_EQ(ran, (std::vector<u32>{0, 1, 2}));
}

TEST_F(ScriptRunTest, ARetryingCommandRunsAgainNextFrameFromItsOpcode) {
    ScriptDialect d = dialect(true);
    u32 s = start_script({0, 4, 3, 2});
    call_once(d);
    EXPECT_EQ(ran, (std::vector<u32>{0, 4, 3}));
    EXPECT_EQ(script_ptr(), s + 2);
    call_once(d);
    EXPECT_EQ(ran, (std::vector<u32>{0, 4, 3, 3}));
}
}  // namespace
