// The memory-card check at start-up: the card answers by type, format, free
// clusters and listing as a table over a scripted card layer; the bound on a
// listing that keeps answering busy; the task's paths through both ports
// and the message as a table; its registration and end.
#include <deque>
#include <map>

#include "game/dll_main_calls.h"
#include "support/game/title/title_fixture.h"

namespace {
using W = McCheckWork;

// The main executable's card calls, faked 16 bytes apart.
constexpr u32 MC_FAKES = 0x1E0000;
// The task record and its work block 0x100 past it (scratch memory, no function).
constexpr u32 TASK = 0x120000, WORK = TASK + 0x100;

// One port's card: its information and the listing's answers in turn (the
// last one repeating).
struct Card {
    u32 type = 2, free = 200, format = 1;
    std::vector<s32> dir = {1};
};

class CardCheck : public TitleFixture {
protected:
    std::map<u32, Card> cards;
    std::map<u32, size_t> listed;  // the listings asked of each port
    u32 port = 0;
    std::deque<s32> keys;          // the window's answers, one a frame (-1 once they run out)
    std::vector<u32> opened;       // the window kinds opened

    void SetUp() override {
        TitleFixture::SetUp();
        u32 m = MC_FAKES;
        for (Callee* e : {&dll_main_calls.MC_SetPort, &dll_main_calls.MC_SetSlot, &dll_main_calls.MC_GetInfo,
                          &dll_main_calls.MC_GetDir})
            *e = Callee(m), m += 0x10;
        fake(dll_main_calls.MC_SetPort.addr, [this](EeCtx* c) { port = arg(c, 0); }, "MC_SetPort");
        fake(dll_main_calls.MC_SetSlot.addr, {}, "MC_SetSlot");
        fake(dll_main_calls.MC_GetInfo.addr, [this](EeCtx* c) {
            const Card& k = cards[port];
            st<u32>(c, arg(c, 0), k.type);
            st<u32>(c, arg(c, 1), k.free);
            st<u32>(c, arg(c, 2), k.format);
            ret(c, 1);
        }, "MC_GetInfo");
        fake(dll_main_calls.MC_GetDir.addr, [this](EeCtx* c) {
            const std::vector<s32>& d = cards[port].dir;
            size_t n = listed[port]++;
            ret(c, d[n < d.size() ? n : d.size() - 1]);
        }, "MC_GetDir");
        for (u32 k = 0; k < 16; k++) wr8(c, at(L.McCheckDirBlock) + k, (u8)(0x40 + k));
        put_text(at(L.McCheckFreeFormat), "free %d\n");
        put_text(at(L.McCheckNeedFormat), "need %d\n");
        st<u32>(c, TASK + 4, WORK);
        fake(
            addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, TASK); }, "SYS_RgstTask");
        fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
        answer(L.MCW_OpenMcWindow, [this](EeCtx* c) { opened.push_back(arg(c, 0)); });
        answer_value(L.MCW_OpenMcWindowIsEnd, 1);
        answer_value(L.MCW_CloseMcWindowIsEnd, 1);
        answer(L.MCW_GetMcWindowKey, [this](EeCtx* c) {
            s32 k = -1;
            if (!keys.empty()) k = keys.front(), keys.pop_front();
            ret(c, k);
        });
    }
    void TearDown() override {
        dll_main_calls = dll_main_call_defaults;
        TitleFixture::TearDown();
    }
    u32 state() { return ld<u32>(c, at(L.McCheckState)); }
    s32 check(u32 p) { return call<s32>(c, 0, at(L.MCK_CheckCard), p, 0u); }
    // The check of one port until it answers; the frames it took.
    s32 check_until(u32 p, int& frames) {
        for (frames = 1; frames < 1000; frames++)
            if (s32 r = check(p)) return r;
        return 0;
    }
    void frame() { call(c, 0, at(L.MCK_McCheckTask), TASK); }
};

TEST_F(CardCheck, TheCardAnswersByItsTypeFormatSpaceAndListing) {
    struct Case {
        const char* what;
        Card card;
        s32 answer;
        int frames;
        size_t listings;
    } cases[] = {
        {"no card", {.type = 0}, 2, 2, 0},
        {"another kind of card", {.type = 1}, 2, 2, 0},
        {"unformatted", {.free = 0, .format = 0}, 1, 2, 0},
        {"save directory there", {.free = 0, .dir = {3}}, 1, 3, 1},
        {"listing runs two frames", {.dir = {0, 0, 1}}, 1, 5, 3},
        {"no directory, 94 free", {.free = 94, .dir = {-3}}, 1, 3, 1},
        {"no directory, 93 free", {.free = 93, .dir = {-3}}, 3, 3, 1},
        {"no directory, none free", {.free = 0, .dir = {-3}}, 3, 3, 1},
        {"free clusters unsigned", {.free = 0xFFFFFFFF, .dir = {-3}}, 1, 3, 1},
        {"listing fails (-1)", {.dir = {-1}}, 2, 3, 1},
        {"listing fails (-2)", {.dir = {-2}}, 2, 3, 1},
        {"busy once, then there", {.dir = {-4, 2}}, 1, 4, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cards[1] = k.card;
        listed.clear();
        for (u32 b = 0; b < 16; b++) wr8(c, at(L.McCheckDirBuffer) + b, 0);
        int frames = 0;
        EXPECT_EQ(check_until(1, frames), k.answer);
        EXPECT_EQ(frames, k.frames);
        EXPECT_EQ(listed[1], k.listings);
        EXPECT_EQ(port, 1u);
        EXPECT_EQ(state(), 0u);  // back at the card selection
        // The block is copied before a listing, and only then.
        EXPECT_EQ(rd8(c, at(L.McCheckDirBuffer) + 15), k.listings ? 0x4Fu : 0u);
    }
    auto list = calls_to(dll_main_calls.MC_GetDir.addr);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ((u32)list[0].a[0], at(L.McCheckDirPattern));
    EXPECT_EQ(list[0].a[1], 16u);
    EXPECT_EQ((u32)list[0].a[2], at(L.McCheckDirTable));
    // A state word the check never leaves answers 0 and changes nothing.
    st<u32>(c, at(L.McCheckState), 3);
    EXPECT_EQ(check(0), 0);
    EXPECT_EQ(state(), 3u);
}

// A listing that answers busy (-4) is asked again each frame 150 times; the
// 151st busy answer counts the card as no usable card. The next check
// starts its count afresh.
TEST_F(CardCheck, ABusyListingIsRetried150FramesThenNoCard) {
    cards[0] = {.dir = {-4}};
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        listed.clear();
        EXPECT_EQ(check(0), 0);  // select
        EXPECT_EQ(check(0), 0);  // information
        for (int n = 1; n <= 150; n++) ASSERT_EQ(check(0), 0) << "busy answer " << n;
        EXPECT_EQ(check(0), 2);
        EXPECT_EQ(listed[0], 151u);
        EXPECT_EQ(state(), 0u);
    }
    // Busy answers interleaved with a running request count alike; a found
    // directory within the bound is usable.
    cards[0] = {.dir = {0, -4, 0, -4, 5}};
    listed.clear();
    int frames = 0;
    EXPECT_EQ(check_until(0, frames), 1);
    EXPECT_EQ(frames, 7);
}

// The task's paths, a frame at a time with the window's waits answering at
// once: the window kinds opened, whether the second port was looked at, and
// the end.
TEST_F(CardCheck, TheTaskLooksAtBothPortsAndAsksWhenNeitherWillDo) {
    const Card usable{}, none{.type = 0}, short_of_space{.free = 93, .dir = {-3}};
    struct Case {
        const char* what;
        Card first, second;
        std::deque<s32> keys;
        std::vector<u32> opened;
        bool second_looked_at;
    } cases[] = {
        {"first usable", usable, none, {}, {0}, false},
        {"second usable", none, usable, {}, {0}, true},
        {"neither: no card", none, none, {-1, -1, 0}, {0, 17}, true},
        {"first short, second none", short_of_space, none, {0}, {0, 18}, true},
        {"first none, second short", none, short_of_space, {0}, {0, 18}, true},
        {"both short", short_of_space, short_of_space, {0}, {0, 18}, true},
        {"check again, then go on", none, none, {1, 0}, {0, 17, 0, 17}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cards[0] = k.first, cards[1] = k.second;
        keys = k.keys;
        opened.clear();
        listed.clear();
        size_t from = calls.size();
        for (u32 b = 0; b < W::SIZE; b++) wr8(c, WORK + b, 0xEE);
        call(c, 0, at(L.MCK_StartMcCheck));
        EXPECT_EQ(W::step.get(c, WORK), 0u);
        EXPECT_EQ(W::finished.get(c, WORK), 0u);
        EXPECT_EQ(W::firstLacked.get(c, WORK), 0u);
        int n = 0;
        while (call<s32>(c, 0, at(L.MCK_McCheckIsEnd)) == 0 && n++ < 200) frame();
        ASSERT_LT(n, 200);
        EXPECT_EQ(opened, k.opened);
        bool second = false;
        for (size_t i = from; i < calls.size(); i++)
            if (calls[i].addr == dll_main_calls.MC_SetPort.addr && calls[i].a[0] == 1) second = true;
        EXPECT_EQ(second, k.second_looked_at);
        EXPECT_EQ(W::step.get(c, WORK), 8u);
        EXPECT_EQ(ld<u32>(c, at(L.McCheckTaskHandle)), 0u);
        // Every window opened is closed again before the check ends.
        size_t closes = 0;
        for (size_t i = from; i < calls.size(); i++) closes += calls[i].addr == at(L.MCW_CloseMcWindow);
        EXPECT_EQ(closes, k.opened.size());
        frame();  // step 8 does nothing
        EXPECT_EQ(W::step.get(c, WORK), 8u);
    }
}

// The task registers with 20 bytes at priority 255 and keeps its record;
// the end poll answers 0 until the finished word is 1, then deletes it
// once. A step of 9 or more does nothing.
TEST_F(CardCheck, TheTaskIsRegisteredAndEndsOnItsFinishedWord) {
    call(c, 0, at(L.MCK_StartMcCheck));
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.MCK_McCheckTask));
    EXPECT_EQ(reg[0].a[1], 20u);
    EXPECT_EQ(reg[0].a[2], 255u);
    EXPECT_EQ(ld<u32>(c, at(L.McCheckTaskHandle)), TASK);
    for (u32 f : {0u, 2u, 0x101u}) {
        W::finished.set(c, WORK, f);
        EXPECT_EQ(call<s32>(c, 0, at(L.MCK_McCheckIsEnd)), 0) << f;
    }
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    W::finished.set(c, WORK, 1);
    EXPECT_EQ(call<s32>(c, 0, at(L.MCK_McCheckIsEnd)), 1);
    auto del = calls_to(addr_of::SYS_DelTask);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((u32)del[0].a[0], TASK);
    EXPECT_EQ(ld<u32>(c, at(L.McCheckTaskHandle)), 0u);

    size_t from = calls.size();
    W::step.set(c, WORK, 9);
    frame();
    EXPECT_EQ(W::step.get(c, WORK), 9u);
    EXPECT_TRUE(called(from).empty());
}
}  // namespace
