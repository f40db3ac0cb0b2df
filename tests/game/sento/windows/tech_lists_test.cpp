// The technique and charge-attack lists: the learned entries sorted (by
// number, by cost with equal costs put in number order pairwise), judged
// usable by the unit data, and drawn as text rows.
#include <gtest/gtest.h>

#include "battle_list_fixture.h"

namespace {
class TechListsTest : public BattleListFixture {
protected:
    // What the unit data reports as learned, through the call word `jal`.
    void learned(const Off& jal, std::vector<u16> list) {
        answer(jal, [list](EeCtx* c) {
            u32 out = arg(c, 1);
            for (u32 i = 0; i < list.size(); i++) st<u16>(c, out + 2 * i, list[i]);
            ret(c, (s32)list.size());
        });
    }
    void tech(u16 id, u8 cost) {
        put_text(GlbTechRec::at(id), "T" + std::to_string(id));
        GlbTechRec::tpCost.set(c, GlbTechRec::at(id), cost);
    }
    void charge(u16 id, u8 cost) {
        put_text(GlbChargeRec::at(id), "C" + std::to_string(id));
        GlbChargeRec::cost.set(c, GlbChargeRec::at(id), cost);
    }
    std::vector<u16> ids(u8 kind, u32 n) {
        std::vector<u16> out;
        for (u32 e = 0; e < n; e++) out.push_back(id_at(kind, e));
        return out;
    }
};

// Techniques by ascending number, usable where the unit data answers 0 (any
// negative value dims); the 28 slots emptied first; rows of two.
TEST_F(TechListsTest, TechniquesSortedAndJudged) {
    for (u32 e = 0; e < 28; e++) set_id(2, e, 1, 1);
    learned(W.shutoku_tech_jal, {9, 2, 5});
    answer(W.tech_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 5 ? -3 : 0); });
    call(c, 0, at(W.SELLIST_TechnicOpen), 1u);
    EXPECT_EQ(ids(2, 4), (std::vector<u16>{2, 5, 9, 0xFFFF}));
    EXPECT_EQ(use_at(2, 0), 1u);
    EXPECT_EQ(use_at(2, 1), 0u);
    EXPECT_EQ(use_at(2, 2), 1u);
    EXPECT_EQ(use_at(2, 27), 0u);
    EXPECT_EQ(id_at(2, 27), 0xFFFF);
    u32 wk = work_of(2);
    EXPECT_EQ(Work::entries.get(c, wk), 3);
    EXPECT_EQ(Work::rowCount.get(c, wk), 2);
    EXPECT_EQ(Work::visRows.get(c, wk), 2);
    for (const FakeCall& f : calls_of(W.tech_shiyo_jal)) EXPECT_EQ(f.a[0], 1u);
}

// Equal costs left by the toolkit's quicksort in the order 7, 5, 3 (it does
// so with the learned order 3, 7, 5) come out 5, 3, 7 after its one pass;
// lower costs first; empty slots after the 14 prepared.
TEST_F(TechListsTest, ChargeAttacksSortedByCost) {
    struct Case {
        std::vector<u16> learned;
        std::vector<u8> costs;
        std::vector<u16> shown;
    } cases[] = {{{3, 7, 5}, {4, 4, 4}, {5, 3, 7}}, {{7, 5, 3}, {1, 9, 4}, {7, 3, 5}}};
    u8 unit = 0;
    for (const Case& k : cases) {
        for (size_t i = 0; i < k.learned.size(); i++) charge(k.learned[i], k.costs[i]);
        learned(W.shutoku_charge_jal, k.learned);
        call(c, 0, at(W.SELLIST_ChargeOpen), (u32)unit++);
        std::vector<u16> want = k.shown;
        want.push_back(0xFFFF);
        EXPECT_EQ(ids(3, 4), want);
        EXPECT_EQ(id_at(3, 13), 0xFFFF);
        EXPECT_EQ(Work::rowCount.get(c, work_of(3)), 3);
        EXPECT_EQ(Work::visRows.get(c, work_of(3)), 3);
    }
}

// Rows: at most 8 visible technique rows (16 techniques), 9 charge-attack
// rows; nothing learned is one empty row.
TEST_F(TechListsTest, RowCounts) {
    struct Case {
        u8 kind;
        u16 count;
        s32 rows, visible;
    } cases[] = {{2, 0, 1, 1}, {2, 16, 8, 8}, {2, 17, 9, 8}, {3, 0, 1, 1}, {3, 9, 9, 9}, {3, 10, 10, 9}};
    u8 unit = 0;
    for (const Case& k : cases) {
        std::vector<u16> list;
        for (u16 i = 0; i < k.count; i++) list.push_back((u16)(1 + i));
        learned(k.kind == 2 ? W.shutoku_tech_jal : W.shutoku_charge_jal, list);
        call(c, 0, at(k.kind == 2 ? W.SELLIST_TechnicOpen : W.SELLIST_ChargeOpen), (u32)(unit++ % 6));
        EXPECT_EQ(Work::rowCount.get(c, work_of(k.kind)), k.rows) << (int)k.kind << " " << k.count;
        EXPECT_EQ(Work::visRows.get(c, work_of(k.kind)), k.visible) << (int)k.kind << " " << k.count;
    }
}

// Technique rows: names at 31 and 271, TP costs at 206 and 446, grey by
// usability; the empty right cell prints nothing.
TEST_F(TechListsTest, TechniqueRows) {
    tech(2, 12);
    tech(5, 30);
    tech(9, 7);
    learned(W.shutoku_tech_jal, {2, 5, 9});
    answer(W.tech_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 5 ? -1 : 0); });
    call(c, 0, at(W.SELLIST_TechnicOpen), 0u);
    draw(W.SELLIST_TechnicDraw, 2);
    EXPECT_EQ(printed(), (std::vector<std::string>{"TECH", "T2", "12", "T5", "30", "T9", "7"}));
    using P = std::pair<float, float>;
    EXPECT_EQ(focuses(), (std::vector<P>{{31, 9}, {31, 42}, {206, 42}, {271, 42}, {446, 42}, {31, 66}, {206, 66}}));
    EXPECT_EQ(fsf_calls("FSF_SetRegion")[2].a, (std::vector<s32>{446, 32, 1}));
    EXPECT_EQ(colours()[2], (std::vector<s32>{127, 127, 127, 255}));
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera").back().a[0], 0);

    Work::shown.set(c, work_of(2), 0);
    draw(W.SELLIST_TechnicDraw, 2);
    EXPECT_TRUE(fsf.empty());
}

// Charge-attack rows: headings at 31 and 221, names at 21, costs at 206.
TEST_F(TechListsTest, ChargeRows) {
    charge(4, 2);
    charge(8, 6);
    learned(W.shutoku_charge_jal, {8, 4});
    answer(W.charge_shiyo_jal, [](EeCtx* c) { ret(c, arg(c, 1) == 8 ? -1 : 0); });
    call(c, 0, at(W.SELLIST_ChargeOpen), 0u);
    EXPECT_EQ(use_at(3, 0), 1u);
    EXPECT_EQ(use_at(3, 1), 0u);
    draw(W.SELLIST_ChargeDraw, 3);
    EXPECT_EQ(printed(), (std::vector<std::string>{"CHARGE", "COST", "C4", "2", "C8", "6"}));
    using P = std::pair<float, float>;
    EXPECT_EQ(focuses(), (std::vector<P>{{31, 9}, {221, 9}, {21, 42}, {206, 42}, {21, 66}, {206, 66}}));
    EXPECT_EQ(fsf_calls("FSF_SetRegion")[0].a, (std::vector<s32>{206, 32, 1}));
    EXPECT_EQ(colours()[2], (std::vector<s32>{127, 127, 127, 255}));

    // Nothing learned: the headings alone.
    learned(W.shutoku_charge_jal, {});
    call(c, 0, at(W.SELLIST_ChargeOpen), 1u);
    draw(W.SELLIST_ChargeDraw, 3);
    EXPECT_EQ(printed(), (std::vector<std::string>{"CHARGE", "COST"}));
}
}  // namespace
