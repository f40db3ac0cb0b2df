// The target rules' indices over the player records: the lowest of five
// values and the best healer, ties to the earlier record.
#include "support/game/sento/ai/sento_ai_pass_fixture.h"

namespace {

class EvalSenkyoTest : public AiPassFixture {};

struct Unit {
    s32 hp, melee, armour, intelligence, spirit;
    s8 heal;
};

TEST_F(EvalSenkyoTest, LowestValuesAndBestHealer) {
    struct {
        std::vector<Unit> units;
        u8 hp, melee, armour, intelligence, spirit;
        s8 healer;
    } cases[] = {
        // Ties keep the earlier record; armour 80, 50, 50 gives 1.
        {{{40, 9, 80, 3, 7, 0}, {40, 5, 50, 3, 2, 12}, {90, 5, 50, 1, 2, 12}}, 0, 1, 1, 2, 1, 1},
        // HP starts at 32767: no record beats it, so +4 keeps 0.
        {{{40000, 1, 1, 1, 1, 0}, {32767, 2, 2, 2, 2, 0}}, 0, 0, 0, 0, 0, -1},
        {{{40000, 1, 1, 1, 1, 0}, {32766, 2, 2, 2, 0x7FFFFFFF, 5}}, 1, 0, 0, 0, 0, 1},
        // Signed comparisons: negative values are lowest, negative costs no healer.
        {{{5, 0, 0, 0, 0, -3}, {-1, -7, -2, -9, -4, -1}}, 1, 1, 1, 1, 1, -1},
        // No record: indices 0, no healer.
        {{}, 0, 0, 0, 0, 0, -1},
    };
    for (auto& k : cases) {
        u32 w = new_work();
        for (u32 i = 0; i < k.units.size(); i++) {
            u32 r = mikata(w, i, (u8)i);
            const Unit& u = k.units[i];
            BlgfMikataRec::hp.set(c, r, u.hp), BlgfMikataRec::melee.set(c, r, u.melee);
            BlgfMikataRec::armour.set(c, r, u.armour), BlgfMikataRec::intelligence.set(c, r, u.intelligence);
            BlgfMikataRec::spirit.set(c, r, u.spirit), BlgfMikataRec::healCost.set(c, r, u.heal);
        }
        run(S.BLGF_EvalSenkyo);
        SCOPED_TRACE(k.units.size());
        EXPECT_EQ(BlgfWork::lowestHp.get(c, w), k.hp);
        EXPECT_EQ(BlgfWork::lowestMelee.get(c, w), k.melee);
        EXPECT_EQ(BlgfWork::lowestArmour.get(c, w), k.armour);
        EXPECT_EQ(BlgfWork::lowestIntelligence.get(c, w), k.intelligence);
        EXPECT_EQ(BlgfWork::lowestSpirit.get(c, w), k.spirit);
        EXPECT_EQ(BlgfWork::bestHealer.get(c, w), k.healer);
    }
}

}  // namespace
