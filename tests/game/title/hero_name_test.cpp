// The hero-name entry start: the task registered with its argument, a
// failed registration stopping, and the outcome read only after the task
// has ended.
#include "support/game/title/title_fixture.h"

namespace {
using W = InputCharaNameWork;

class HeroName : public TitleFixture {
protected:
    // The task record and its work block 0x100 past it (scratch memory, no function).
    static constexpr u32 TASK = 0x120000, WORK = TASK + 0x100;
    void SetUp() override {
        TitleFixture::SetUp();
        st<u32>(c, TASK + 4, WORK);
        fake(
            addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, TASK); }, "SYS_RgstTask");
        put_text(at(L.InputCharaNameError), "name entry task");
    }
    s32 is_end() { return call<s32>(c, 0, at(L.INPUTCHARANAME_IsEnd)); }
};

TEST_F(HeroName, StartRegistersTheTaskWithItsArgument) {
    put(WORK, {0xEE, 0xEE, 'n', 'a'});
    st<u32>(c, at(L.InputCharaNameHandle), 0);
    call(c, 0, at(L.INPUTCHARANAME_Start), 0x107u);  // a byte: 7
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.INPUTCHARANAME_Task));
    EXPECT_EQ(reg[0].a[1], 18u);
    EXPECT_EQ(reg[0].a[2], 10u);
    EXPECT_EQ(ld<u32>(c, at(L.InputCharaNameHandle)), TASK);
    EXPECT_EQ(W::state.get(c, WORK), 0);
    EXPECT_EQ(W::arg.get(c, WORK), 7);
    EXPECT_EQ(text(WORK + 2), "na");  // the name buffer is the task's
}

TEST_F(HeroName, NoTaskRecordStops) {
    fake(
        addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0); }, "SYS_RgstTask");
    try {
        call(c, 0, at(L.INPUTCHARANAME_Start), 0u);
        FAIL() << "no stop";
    } catch (const GameStop& stop) {
        EXPECT_EQ(stop.text, "name entry task");
    }
}

TEST_F(HeroName, IsEndAnswersTheOutcomeOnlyOnceTheTaskIsGone) {
    for (s32 outcome : {1, 2}) {
        st<s32>(c, at(L.InputCharaNameResult), outcome);
        st<u32>(c, at(L.InputCharaNameHandle), TASK);
        EXPECT_EQ(is_end(), 0) << outcome;
        st<u32>(c, at(L.InputCharaNameHandle), 0);
        EXPECT_EQ(is_end(), outcome);
    }
}
}  // namespace
