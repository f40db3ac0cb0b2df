// The logic driver: the processing order, the kept-from-acting, held and
// resume masks across turns, the charge decision before the patterns, the
// walk of a pattern list, and what follows a decided charge attack.
#include <string>

#include "support/game/sento/ai/sento_ai_logic_fixture.h"

namespace {

class LogicMainTest : public AiLogicFixture {
protected:
    std::map<u32, s32> usable;  // BLGF_LogicGetUsableCharge's answers by entry (0 unless set)
    std::vector<u32> ran;       // the entries whose patterns ran, in order
    std::vector<u8> resume_seen;  // M +180 as each pattern routine saw it

    void SetUp() override {
        AiLogicFixture::SetUp();
        fake(fn(S.BLGF_LogicGetUsableCharge), [this](EeCtx* c) {
            auto it = usable.find(entry_of(arg(c, 0)));
            ret(c, it == usable.end() ? 0 : it->second);
        }, "BLGF_LogicGetUsableCharge");
        fake(fn(S.BLGF_LogicCharge), [](EeCtx* c) {
            BlgfLogicCommand::kind.set(c, arg(c, 1), 6);
            BlgfLogicCommand::decision.set(c, arg(c, 1), 1);
            ret(c, 1);
        }, "BLGF_LogicCharge");
    }
    // Routine 0 decides a defend for every entry and notes who ran.
    void defend_all() {
        routine(0, [this](EeCtx* c, u32 e, u32, u32 cmd) {
            ran.push_back(entry_of(e));
            resume_seen.push_back(rd8(c, mem + 180));
            BlgfLogicCommand::kind.set(c, cmd, 5);
            return 1;
        });
        for (u32 k = 0; k < 5; k++) pattern_list(k, {0});
    }
    void pass() { run(S.BLGF_LogicMain); }
};

TEST_F(LogicMainTest, FastestFirstFollowersLast) {
    struct { std::vector<s32> speeds; std::vector<u8> rules; std::vector<u32> want; } cases[] = {
        {{30, 50, 30}, {0, 0, 0}, {1, 2, 0}},
        {{30, 50, 30}, {7, 0, 7}, {1, 0, 2}},
        {{10, 7, 20, 5, 40}, {0, 7, 0, 0, 0}, {4, 2, 0, 3, 1}},
        {{-1, 0, -5}, {0, 0, 0}, {1, 0, 2}},
        {{9, 9}, {7, 7}, {0, 1}},
    };
    defend_all();
    for (auto& k : cases) {
        BlgfWork::entryCount.set(c, w, 0);
        for (size_t i = 0; i < k.speeds.size(); i++) add_entry((u32)i, k.speeds[i], k.rules[i]);
        ran.clear();
        pass();
        EXPECT_EQ(ran, k.want) << k.speeds.size() << " entries, first speed " << k.speeds[0];
    }
    EXPECT_EQ(calls_to(fn(S.BLGF_LogicReviseClearFlag)).size(), std::size(cases));
}

TEST_F(LogicMainTest, MarksOfEarlierDecisionsSteerTheFollower) {
    // Routine 0 heals player 0 unless an earlier command of the pass already
    // aims a recovery at it; routine 1 defends.
    u32 player = BlgfWork::mikata(w, 0);
    routine(0, [player](EeCtx* c, u32, u32, u32 cmd) {
        if (BlgfMikataRec::aimed.get(c, player) & 0x8) return 0;
        BlgfMikataRec::aimed.set(c, player, 0x8);
        BlgfLogicCommand::kind.set(c, cmd, 2), BlgfLogicCommand::target.set(c, cmd, 0);
        return 1;
    });
    routine(1, [](EeCtx* c, u32, u32, u32 cmd) { return BlgfLogicCommand::kind.set(c, cmd, 5), 1; });
    pattern_list(0, {0, 1});
    add_entry(0, 99, 7);  // fastest, but follows the others
    add_entry(1, 10);
    pass();
    EXPECT_EQ(rd8(c, command(1)), 2u);
    EXPECT_EQ(rd8(c, command(0)), 5u);
}

TEST_F(LogicMainTest, KeptFromActingResumesNextTurn) {
    struct { u16 pilot; u32 vrek; } kept[] = {{0x2000, 0}, {0, 0x08000000}, {0xA000, 0x08000000}};
    for (auto& k : kept) {
        wr8(c, mem + 180, 0), wr8(c, mem + 182, 0);
        BlgfWork::entryCount.set(c, w, 0);
        defend_all();
        u32 e = add_entry(3, 10);
        add_entry(1, 5);
        BlgfLogicData::pilotBits.set(c, e, k.pilot);
        BlgfLogicData::vrekBits.set(c, e, k.vrek);
        wr32(c, command(0), 0x12345678), wr32(c, command(0) + 4, 0x9ABCDEF0);
        BlgfLogicData::usableCharge.set(c, e, 77);
        calls.clear(), ran.clear(), resume_seen.clear();
        pass();
        EXPECT_EQ(cmd(0), reset_cmd()) << k.pilot;
        EXPECT_EQ(BlgfLogicData::usableCharge.get(c, e), 77);  // its charge was not asked
        EXPECT_EQ(calls_to(fn(S.BLGF_LogicGetUsableCharge)).size(), 1u);
        EXPECT_EQ(calls_to(fn(S.SK_GetCancelEnemy)).size(), 1u);
        EXPECT_EQ(ran, (std::vector<u32>{1}));
        EXPECT_EQ(resume_seen, (std::vector<u8>{0x08}));  // entry 1 runs with entry 0's bit set
        EXPECT_EQ(rd8(c, mem + 180), 0x08u);

        // Next turn, free again: its logic runs resuming, then the bit clears.
        BlgfLogicData::pilotBits.set(c, e, 0), BlgfLogicData::vrekBits.set(c, e, 0);
        ran.clear(), resume_seen.clear();
        pass();
        EXPECT_EQ(ran, (std::vector<u32>{0, 1}));
        EXPECT_EQ(resume_seen, (std::vector<u8>{0x08, 0x00}));
        EXPECT_EQ(rd8(c, mem + 180), 0u);
    }
}

TEST_F(LogicMainTest, HeldStateCarriesToTheNextTurn) {
    defend_all();
    u32 e = add_entry(2, 10);
    // Turn 1 held (pilot 0x8000), turn 2 still held (Vrek 0x20000000),
    // turn 3 free, turn 4 free.
    struct { u16 pilot; u32 vrek; u8 seen, held_after; } turns[] = {
        {0x8000, 0, 0x00, 0x04}, {0, 0x20000000, 0x00, 0x04}, {0, 0, 0x04, 0x00}, {0x4000, 0, 0x00, 0x04},
    };
    for (auto& t : turns) {
        BlgfLogicData::pilotBits.set(c, e, t.pilot);
        BlgfLogicData::vrekBits.set(c, e, t.vrek);
        resume_seen.clear();
        pass();
        EXPECT_EQ(resume_seen, (std::vector<u8>{t.seen})) << t.pilot << " " << t.vrek;
        EXPECT_EQ(rd8(c, mem + 182), t.held_after) << t.pilot << " " << t.vrek;
        EXPECT_EQ(rd8(c, mem + 180), 0u);
    }
}

TEST_F(LogicMainTest, ResumeSources) {
    // Slot 1's bit 0x02 from each source; other slots' bits do not count.
    struct { u8 interrupt, cancel, charging, seen; } cases[] = {
        {0x02, 0, 0, 0x02}, {0, 0x02, 0, 0x02}, {0, 0, 0x02, 0x02}, {0xFD, 0xFD, 0xFD, 0x00},
    };
    defend_all();
    add_entry(1, 10);
    for (auto& k : cases) {
        wr8(c, mem + 181, k.interrupt);
        cancel_mask = k.cancel, charge_mask = k.charging;
        resume_seen.clear();
        pass();
        EXPECT_EQ(resume_seen, (std::vector<u8>{k.seen}));
        EXPECT_EQ(rd8(c, mem + 181), k.interrupt);  // the interrupt mask is only read
        EXPECT_EQ(rd8(c, mem + 180), 0u);
    }
}

TEST_F(LogicMainTest, ChargingUpReplacesThePatterns) {
    // The level's low 16 bits are stored; their sign decides.
    struct { s32 level; s16 stored; bool charges; } cases[] = {
        {-1, -1, true}, {0x8000, -0x8000, true}, {0x10003, 3, false}, {0, 0, false}, {0x7FFF, 0x7FFF, false},
    };
    defend_all();
    u32 e = add_entry(0, 10);
    BlgfLogicCommand::id.set(c, command(0), 0);
    for (auto& k : cases) {
        usable[0] = k.level;
        calls.clear(), ran.clear();
        pass();
        EXPECT_EQ(BlgfLogicData::usableCharge.get(c, e), k.stored) << k.level;
        EXPECT_EQ(ran.size(), k.charges ? 0u : 1u) << k.level;
        EXPECT_EQ(rd8(c, command(0)), k.charges ? 6u : 5u) << k.level;
        auto charge = calls_to(fn(S.BLGF_LogicCharge));
        ASSERT_EQ(charge.size(), k.charges ? 1u : 0u) << k.level;
        if (k.charges) {
            EXPECT_EQ((u32)charge[0].a[0], e);
            EXPECT_EQ((u32)charge[0].a[1], command(0));
        }
        EXPECT_TRUE(calls_to(fn(S.BLGF_QueryHistoryCharge)).empty());
    }
}

TEST_F(LogicMainTest, ChargingUpStillEndsWithTheMasks) {
    // A charging entry skips its patterns but not the end of its run: the
    // resume bit set while it ran is cleared and its held state is kept.
    defend_all();
    u32 e = add_entry(3, 10);
    usable[0] = -1;
    charge_mask = 0x08;
    BlgfLogicData::pilotBits.set(c, e, 0x8000);
    pass();
    EXPECT_EQ(rd8(c, command(0)), 6u);
    EXPECT_EQ(rd8(c, mem + 180), 0u);
    EXPECT_EQ(rd8(c, mem + 182), 0x08u);

    BlgfLogicData::pilotBits.set(c, e, 0);
    pass();
    EXPECT_EQ(rd8(c, mem + 182), 0u);
}

TEST_F(LogicMainTest, ListWalkStopsAtTheFirstDecision) {
    std::vector<std::pair<u32, u32>> seen;  // (routine, rule)
    auto answer = [&](u32 number, s32 r) {
        routine(number, [&seen, number, r, this](EeCtx*, u32 e, u32 rule, u32 cmd) {
            EXPECT_EQ(e, entry(0));
            EXPECT_EQ(cmd, command(0));
            seen.push_back({number, rule});
            return r;
        });
    };
    answer(3, 2), answer(5, 0), answer(1, 1), answer(2, 1), answer(4, -1);
    add_entry(0, 10, 0, 2);
    u32 list = pattern_list(2, {3, 5, 4, 1, 2});
    pass();
    EXPECT_EQ(seen, (std::vector<std::pair<u32, u32>>{{3, list}, {5, list + 8}, {4, list + 16}, {1, list + 24}}));
    EXPECT_EQ(cmd(0), reset_cmd());

    // A list that ends at once leaves the reset command.
    seen.clear();
    pattern_list(2, {});
    wr32(c, command(0), 0xFFFFFFFF);
    pass();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(cmd(0), reset_cmd());
}

TEST_F(LogicMainTest, LogicKindAboveFourKeepsThePreviousList) {
    defend_all();
    std::vector<u32> ran1;
    routine(1, [&](EeCtx* c, u32 e, u32, u32 cmd) { return ran1.push_back(entry_of(e)), BlgfLogicCommand::kind.set(c, cmd, 1), 1; });
    pattern_list(3, {1});
    struct { std::vector<u8> kinds; std::vector<s32> levels; std::vector<u32> ran0, ran1; std::vector<u32> kinds_out; } cases[] = {
        // Fastest first: entry 0, then 1, then 2.
        {{3, 9, 0}, {0, 0, 0}, {2}, {0, 1}, {1, 1, 5}},
        {{0, 9, 3}, {0, 0, 0}, {0, 1}, {2}, {5, 5, 1}},
        {{9, 3, 9}, {0, 0, 0}, {}, {1, 2}, {0, 1, 1}},   // nothing selected yet: an empty list
        {{3, 9, 0}, {-1, 0, 0}, {2}, {}, {6, 0, 5}},     // a charging entry selects no list
    };
    for (auto& k : cases) {
        BlgfWork::entryCount.set(c, w, 0);
        usable.clear();
        for (u32 i = 0; i < 3; i++) add_entry(i, 30 - (s32)i, 0, k.kinds[i]), usable[i] = k.levels[i];
        ran.clear(), ran1.clear();
        pass();
        EXPECT_EQ(ran, k.ran0) << (int)k.kinds[0] << (int)k.kinds[1] << (int)k.kinds[2];
        EXPECT_EQ(ran1, k.ran1) << (int)k.kinds[0] << (int)k.kinds[1] << (int)k.kinds[2];
        std::vector<u32> kinds_out;
        for (u32 i = 0; i < 3; i++) kinds_out.push_back(rd8(c, command(i)));
        EXPECT_EQ(kinds_out, k.kinds_out);
    }
}

TEST_F(LogicMainTest, DecidedChargeAttackMarksHistoryAndSetsItsWeapon) {
    for (u8 kind : {3, 2}) {
        routine(0, [kind](EeCtx* c, u32, u32, u32 cmd) {
            BlgfLogicCommand::kind.set(c, cmd, kind), BlgfLogicCommand::id.set(c, cmd, 0x8123);
            return 1;
        });
        pattern_list(0, {0});
        BlgfWork::entryCount.set(c, w, 0);
        add_entry(0, 10);
        u32 e = add_entry(4, 20);
        calls.clear();
        pass();
        std::vector<std::string> order;
        for (auto& call : calls)
            if (call.addr == fn(S.BLGF_QueryHistoryCharge) || call.addr == fn(S.BLGF_LogicOrgBoneChargeWeapon))
                order.push_back(call.addr == fn(S.BLGF_QueryHistoryCharge) ? "history" : "weapon");
        if (kind != 3) {
            EXPECT_TRUE(order.empty());
            continue;
        }
        // Once per entry, history first, each right after its own list.
        EXPECT_EQ(order, (std::vector<std::string>{"history", "weapon", "history", "weapon"}));
        auto history = calls_to(fn(S.BLGF_QueryHistoryCharge));
        auto weapon = calls_to(fn(S.BLGF_LogicOrgBoneChargeWeapon));
        EXPECT_EQ((u32)history[0].a[0], e);
        EXPECT_EQ((u32)history[0].a[1], 0x8123u);
        EXPECT_EQ((u32)history[0].a[2], 1u);
        EXPECT_EQ((u32)weapon[0].a[0], e);
        EXPECT_EQ((u32)weapon[0].a[1], command(1));
    }
}

TEST_F(LogicMainTest, EntryCountBounds) {
    defend_all();
    // No entries: only the revise flags are cleared.
    pass();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].addr, fn(S.BLGF_LogicReviseClearFlag));

    // A count beyond the five entries the work holds runs the five.
    for (u32 i = 0; i < 5; i++) add_entry(i, 10 + (s32)i);
    BlgfWork::entryCount.set(c, w, 7);
    wr32(c, w + BlgfWork::SIZE, 0xFFFFFFFF);  // what lies past the work stays
    pass();
    EXPECT_EQ(ran, (std::vector<u32>{4, 3, 2, 1, 0}));
    EXPECT_EQ(rd32(c, w + BlgfWork::SIZE), 0xFFFFFFFFu);
}

}  // namespace
