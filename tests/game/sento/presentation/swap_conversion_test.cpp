// The unit-swap conversion: the result record it writes for the swap (the
// two units' gauges crossed), first on a conversion fake that sees the
// record as it is handed over, then through the real conversion to the
// swap's two steps.
#include "support/game/sento/presentation/stage_conversion_fixture.h"

namespace {
class SwapConversionTest : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        if (HasFatalFailure()) return;
        party(1, 0, 1, 300, 40, 5);  // the front-line unit leaving
        party(4, 1, 2, 700, 90, 9);  // the escort entering
    }
    void swap() { run(S.SES_KotaiEnshutsuDataCnv, {0x101, 0x104}); }  // the low bytes are the units
};

TEST_F(SwapConversionTest, TheSwapsRecordCrossesTheGauges) {
    u32 q = rec(0);
    for (u32 k = 0; k < 2 * SentoKekkaRec::SIZE; k++) wr8(c, q + k, 0xAA);
    int converted = 0;
    fake(fn(S.SES_EnshutsuSaiseDataCnv), [&](EeCtx* c) {
        converted++;
        EXPECT_EQ(rd8(c, at(S.SesKotaiCnvDone)), 0);
        // The record's head.
        EXPECT_EQ(rd8(c, q), 1);
        EXPECT_EQ(SentoKekkaRec::kind.get(c, q), CMD_SWAP);
        EXPECT_EQ(rd8(c, q + 1), 4);
        EXPECT_EQ(rd8(c, q + 2), 0xFF);
        EXPECT_EQ(rd8(c, q + 3), 0xAA);  // the list ends at +2
        EXPECT_EQ(rd8(c, q + 18), 1);
        EXPECT_EQ(rd8(c, q + 40), 0xFF);
        EXPECT_EQ(rd8(c, q + 50), 9);
        EXPECT_EQ(rd8(c, q + 104), 0);
        EXPECT_EQ(rd32(c, q + 60 + 4 * 1), 0xAAAAAAAAu);  // the status words are not written
        // Every result code is empty but the entering unit's at hit 0.
        for (u32 u = 0; u < 11; u++)
            for (u32 h = 0; h < 12; h++)
                EXPECT_EQ(rd8(c, SentoKekkaRec::outcome_at(q, u, h)), u == 4 && h == 0 ? 7 : 0xFF) << u << "/" << h;
        // Each unit's hit 0 shows the other unit's gauges.
        struct Slot {
            u32 unit, hp, tp, gauge;
            u8 charge;
        };
        for (Slot s : {Slot{1, 700, 90, 9, 0xFF}, Slot{4, 300, 40, 5, 0}}) {
            SCOPED_TRACE(s.unit);
            EXPECT_EQ(rd32(c, SentoKekkaRec::amount_at(q, s.unit, 0)), 0u);
            EXPECT_EQ(rd16(c, SentoKekkaRec::tp_at(q, s.unit, 0)), 0);
            EXPECT_EQ(rd8(c, SentoKekkaRec::charge_at(q, s.unit, 0)), s.charge);
            EXPECT_EQ(rd32(c, SentoKekkaRec::hp_at(q, s.unit, 0)), s.hp);
            EXPECT_EQ(rd16(c, SentoKekkaRec::tp_after_at(q, s.unit, 0)), s.tp);
            EXPECT_EQ(rd8(c, SentoKekkaRec::gauge_at(q, s.unit, 0)), s.gauge);
            EXPECT_EQ(rd32(c, SentoKekkaRec::hp_at(q, s.unit, 1)), 0xAAAAAAAAu);  // hit 1 stays
        }
        // The next record ends the list.
        EXPECT_EQ(rd8(c, q + SentoKekkaRec::SIZE), 0xFF);
        ret(c, 1);
    }, "SES_EnshutsuSaiseDataCnv");
    swap();
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(rd8(c, at(S.SesKotaiUnitNo)), 4);
    EXPECT_EQ(rd8(c, at(S.SesKotaiLeaveUnitNo)), 1);
    EXPECT_EQ(rd8(c, at(S.SesKotaiCnvDone)), 1);
}

// Through the real conversion: two steps on the leaving unit's number, the
// first with the entering unit's gauges, the second with the leaving
// unit's, each with the status word the record held; no end step.
TEST_F(SwapConversionTest, TheConversionMakesTheSwapsTwoSteps) {
    wr32(c, rec(0) + 60 + 4 * 1, 0x11);
    wr32(c, rec(0) + 60 + 4 * 4, 0x44);
    action(1, 2, {6}, {1}, CMD_DEFEND, 0);  // a record of the turn behind it is not converted
    swap();
    EXPECT_EQ(start(0), 0);
    EXPECT_EQ(start(1), 2);
    EXPECT_EQ(kinds(0, 3), (std::vector<u16>{15, 16, 0}));
    EXPECT_EQ(who(0), (std::vector<u8>{1, 1}));
    EXPECT_EQ(who(1), (std::vector<u8>{1, 1}));
    EXPECT_EQ(step_values(0), (std::vector<u32>{0, 0, 0xFF, 700, 90, 9, 0, 0, 0x11}));
    EXPECT_EQ(step_values(1), (std::vector<u32>{0, 0, 0, 300, 40, 5, 0, 0, 0x44}));
    EXPECT_EQ(rd8(c, at(S.SesUnitMarkTbl) + 2), 0);
}
}  // namespace
