// The command output: target codes to unit numbers, the variants' records
// and the slot classes.
#include "support/game/sento/ai/sento_ai_pass_fixture.h"

namespace {

class CommandOutputTest : public AiPassFixture {
protected:
    u32 records = 0, classes = 0;
    void SetUp() override {
        AiPassFixture::SetUp();
        records = scratch(5 * SentoCommandRec::SIZE);
        classes = scratch(8);
    }
    std::vector<u8> targets(u32 s) { return bytes(records + SentoCommandRec::SIZE * s + 1, SentoCommandRec::TARGETS); }
    // The list up to and with its end mark.
    std::vector<u8> list(u32 s) {
        std::vector<u8> t = targets(s), v;
        for (u8 b : t) {
            v.push_back(b);
            if (b == 0xFF) break;
        }
        return v;
    }
};

TEST_F(CommandOutputTest, AResetCommandWritesTheUnitAndNothingElse) {
    u32 w = new_work();
    entry(w, 0, 2);
    put_words(records, {0x12345678});
    run(S.BLGF_SetSentoCommand, {records, classes});
    u32 r = records + 2 * SentoCommandRec::SIZE;
    EXPECT_EQ(SentoCommandRec::unit.get(c, r), 8u);
    EXPECT_EQ(targets(2), std::vector<u8>(12, 0xFF));
    EXPECT_EQ(SentoCommandRec::kind.get(c, r), 0u);
    EXPECT_EQ(SentoCommandRec::id.get(c, r), 0xFFFFu);
    EXPECT_EQ(SentoCommandRec::id2.get(c, r), 0xFFFFu);
    // Slots without an entry: no command; no class reported.
    for (u32 s : {0u, 1u, 3u, 4u}) EXPECT_EQ(SentoCommandRec::unit.get(c, records + SentoCommandRec::SIZE * s), 0xFFu) << s;
    EXPECT_EQ(bytes(classes, 6), (std::vector<u8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
}

TEST_F(CommandOutputTest, TargetCodesBecomeUnitNumbers) {
    struct {
        u8 code;
        bool revival;
        std::vector<u8> want;
    } cases[] = {
        {0, false, {0, 0xFF}}, {1, false, {2, 0xFF}},  // record 1 is unit 2: unit 1 is down
        {6, false, {7, 0xFF}}, {7, false, {9, 0xFF}},
        {8, true, {8, 0xFF}},  // a revival names the unit itself
        {11, false, {0, 2, 0xFF}},
        {12, false, {7, 9, 0xFF}}, {12, true, {6, 10, 0xFF}},
        {13, false, {0, 2, 7, 9, 0xFF}}, {13, true, {0, 2, 7, 9, 0xFF}},  // never the downed list
        {14, false, {0xFF}}, {200, false, {0xFF}},
    };
    for (auto& k : cases) {
        u32 w = new_work();
        mikata(w, 0, 0), mikata(w, 1, 2);
        entry(w, 0, 1), entry(w, 1, 3);
        command(w, 1, CMD_WEAPON, k.code, 0x8012, 0xFFFF, 1);
        BlgfWork::downedEnemies.set(c, w, 0x11);
        BlgfWork::revival.set(c, w, k.revival ? 0x02 : 0x01);
        run(S.BLGF_SetSentoCommand, {records, classes});
        EXPECT_EQ(list(3), k.want) << (int)k.code << " " << k.revival;
        EXPECT_EQ(SentoCommandRec::id.get(c, records + 3 * SentoCommandRec::SIZE), 0x8012u);
        EXPECT_EQ(rd8(c, classes + 3), 1u);
    }
}

TEST_F(CommandOutputTest, ARevivalOverTheWholeSideNamesTheDownedEnemies) {
    u32 w = new_work();
    entry(w, 0, 0), entry(w, 1, 2), entry(w, 2, 4);
    for (u32 i = 0; i < 3; i++) command(w, i, CMD_TECH, BLGF_ALL_ENEMIES, 30, 0xFFFF, 3);
    BlgfWork::downedEnemies.set(c, w, 0x0A);
    BlgfWork::revival.set(c, w, 0x04);  // entry 2 only
    run(S.BLGF_SetSentoCommand, {records, classes});
    EXPECT_EQ(list(0), (std::vector<u8>{6, 8, 10, 0xFF}));
    EXPECT_EQ(list(4), (std::vector<u8>{7, 9, 0xFF}));
    EXPECT_EQ(bytes(classes, 5), (std::vector<u8>{3, 0xFF, 3, 0xFF, 3}));
}

// Every class but 5 (none) is reported, class 0 (a weapon attack) too.
TEST_F(CommandOutputTest, EveryClassButNoneIsReported) {
    u32 w = new_work();
    const u8 cls[] = {0, 1, 2, 4, 5};
    for (u8 i = 0; i < 5; i++) {
        entry(w, i, i);
        command(w, i, CMD_WEAPON, BLGF_NO_TARGET, 1, 0xFFFF, cls[i]);
    }
    run(S.BLGF_SetSentoCommand, {records, classes});
    EXPECT_EQ(bytes(classes, 6), (std::vector<u8>{0, 1, 2, 4, 0xFF, 0}));
}

// The revision pass rewrites the charge attacks of enemies with a logic
// kind and nothing else; it reports no classes.
TEST_F(CommandOutputTest, TheRevisionRewritesOnlyChargeAttacks) {
    u32 w = new_work();
    BlgfWork::variant.set(c, w, 1);
    mikata(w, 0, 1);
    entry(w, 0, 0), entry(w, 1, 1), entry(w, 2, 3, 0);
    command(w, 0, CMD_WEAPON, 0, 5, 0xFFFF, 0);
    command(w, 1, CMD_CHARGE, 0, 40, 12, 2);
    command(w, 2, CMD_CHARGE, 0, 41, 13, 2);  // logic kind 0: left alone
    for (u32 k = 0; k < 5 * SentoCommandRec::SIZE; k++) wr8(c, records + k, 0x5A);
    u32 before = records + 2 * SentoCommandRec::SIZE;
    run(S.BLGF_SetSentoCommand, {records, 0});
    EXPECT_EQ(bytes(records, SentoCommandRec::SIZE), std::vector<u8>(SentoCommandRec::SIZE, 0x5A));
    EXPECT_EQ(bytes(records + 3 * SentoCommandRec::SIZE, SentoCommandRec::SIZE), std::vector<u8>(SentoCommandRec::SIZE, 0x5A));
    EXPECT_EQ(bytes(before, 2 * SentoCommandRec::SIZE), std::vector<u8>(2 * SentoCommandRec::SIZE, 0x5A));
    u32 r = records + SentoCommandRec::SIZE;
    EXPECT_EQ(SentoCommandRec::unit.get(c, r), 7u);
    EXPECT_EQ(list(1), (std::vector<u8>{1, 0xFF}));
    EXPECT_EQ(targets(1)[11], 0xFFu);  // the record was cleared first
    EXPECT_EQ(SentoCommandRec::kind.get(c, r), (u32)CMD_CHARGE);
    EXPECT_EQ(SentoCommandRec::id.get(c, r), 40u);
    EXPECT_EQ(SentoCommandRec::id2.get(c, r), 12u);
    EXPECT_EQ(rd32(c, 0), 0u);  // no class array
}

// The first pass clears a slot-class array only when it has one, as it
// writes one only when it has one: guest address 0 is left alone.
TEST_F(CommandOutputTest, TheFirstPassWithoutClassArrayWritesNoLowMemory) {
    u32 w = new_work();
    entry(w, 0, 0);
    command(w, 0, CMD_DEFEND, BLGF_NO_TARGET, 0xFFFF, 0xFFFF, 4);
    put_words(0, {0x11223344, 0x55667788});
    run(S.BLGF_SetSentoCommand, {records, 0});
    EXPECT_EQ(rd32(c, 0), 0x11223344u);
    EXPECT_EQ(rd32(c, 4), 0x55667788u);
    EXPECT_EQ(SentoCommandRec::kind.get(c, records), (u32)CMD_DEFEND);
}

}  // namespace
