// The technique's and the item's steps: the category-1 list, the header
// kinds with the melee-file check, the per-target rules and the item
// classes.
#include <map>

#include "support/game/sento/presentation/stage_conversion_fixture.h"

namespace {
// Each test writes action and database records into the emulated memory, runs convert() and reads
// back the steps of turn 1. The melee-file check is replaced by a fake, so a test decides by item
// number which files count as present.
class ConversionTechTest : public ConversionFixture {
protected:
    std::map<u16, s32> kakuto;  // SES_KakutoFileLoadCheck's answers (1 unless set)
    void SetUp() override {
        ConversionFixture::SetUp();
        // A fatal assertion inside the base SetUp only leaves that function, so this test stops
        // here before it touches a half-built fixture.
        if (HasFatalFailure()) return;
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) {
            // find() rather than operator[] keeps an unlisted number out of the map, where it
            // would be stored with answer 0 instead of answering 1.
            auto it = kakuto.find(arg<u16>(c, 0));
            ret(c, it == kakuto.end() ? 1 : it->second);
        }, "SES_KakutoFileLoadCheck");
        // The 2 goes with the character number whose record pairs() fills; change both together.
        party(0, 0, 2);
    }
    void category(u16 tech, u8 cat) { GlbTechRec::techKind.set(c, GlbTechRec::at(tech), cat); }
    // The class is reached through two records: the item record holds an index and the use-item
    // record at that index holds the class. With item % 100 as index, 884 uses record 84, so two
    // items equal modulo 100 would overwrite each other's class.
    void item_class(u16 item, u8 p) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), (u16)(item % 100));
        GlbUseItemRec::itemKind.set(c, GlbUseItemRec::at(item % 100), p);
    }
    // The six {pair kind, item} entries of character 2's unit record.
    void pairs(std::vector<std::pair<u16, u16>> p) {
        u32 list = GlbVrekRec::at(2) + GlbVrekRec::equip;
        for (u32 i = 0; i < 6; i++) {
            // All six entries are written, so nothing from an earlier case remains. Unused ones
            // get kind 1 because kind 0 would make the conversion ask for their melee file.
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, i), i < p.size() ? p[i].first : 1);
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, i), i < p.size() ? p[i].second : 0xFFFF);
        }
    }
};
using K = std::vector<u16>;

// Code 22 selects the targets that get a step between 95 and 96: two of them give 67 then 68, a
// single one gives 45, and none leaves just 94, 95, 96.
TEST_F(ConversionTechTest, CategoryOneListsTheTargetsCoded22) {
    struct Case {
        u8 actor;
        std::vector<u8> codes;
        K steps;
    };
    for (const Case& k : std::vector<Case>{{0, {22, 0, 22}, {94, 95, 67, 68, 96}},
                                           {0, {0, 22, 0}, {94, 95, 45, 96}},
                                           {7, {0, 0, 0}, {94, 95, 96}}}) {
        SCOPED_TRACE(k.steps.size());
        reset();
        category(40, 1);
        u32 q = action(0, k.actor, {6, 7, 8}, {1, 1, 1}, CMD_TECH, 40, 0x33);
        actor_values(q, 100);
        for (u8 t = 0; t < 3; t++) {
            code(q, 6 + t, 0, k.codes[t]);
            // Each target gets a different base, 0, 10 and 20, so a step that copied the wrong
            // target's values would show.
            values(q, 6 + t, 0, 10 * t);
        }
        convert();
        ASSERT_EQ(kinds_of_turn(1), k.steps);
        // For actor 7 the expected unit is 1, which is not among the targets 6, 7 and 8, so step
        // 95 cannot be taking its unit from the target list.
        u8 other = k.actor < 6 ? 8 : 1;
        EXPECT_EQ(who(1), (std::vector<u8>{other, other}));
        EXPECT_EQ(id2(1), 0x33);
        EXPECT_EQ(step_values(1), actor_copy(100));
        u32 last = k.steps.size() - 1;
        EXPECT_EQ(who(last), (std::vector<u8>{k.actor, 6}));
        EXPECT_EQ(id(last), 40);
        EXPECT_EQ(id2(last), 0);
        // Four steps occur in the second case only, where target 7 alone has code 22; its values
        // start at 10.
        if (k.steps.size() == 4) {
            EXPECT_EQ(who(2), (std::vector<u8>{7, 7}));
            EXPECT_EQ(step_values(2), unit_copy(10));
        }
    }
}

// Kind 11 turns 31 when a pair of kind 0 has no melee file; pairs of other
// kinds are not asked about.
TEST_F(ConversionTechTest, TheHeaderKindByCategoryAndTheMeleeFileCheck) {
    struct Case {
        u8 cat;
        std::vector<std::pair<u16, u16>> pairs;
        std::map<u16, s32> answers;
        u16 kind;
        size_t asked;
    };
    // The asked column pins where the search stops: with 601, 602 and 603 all of kind 0 and only
    // 602 answering 0, there are two calls and 603 is never reached. In the fourth case both files
    // would answer 0, yet kinds 1 and 2 cause no call and the header stays 11.
    for (const Case& k : std::vector<Case>{{0, {}, {}, 70, 0},
                                           {7, {}, {}, 30, 0},
                                           {10, {}, {}, 30, 0},
                                           {2, {{1, 601}, {2, 602}}, {{601, 0}, {602, 0}}, 11, 0},
                                           {2, {{0, 601}, {0, 602}, {0, 603}}, {{602, 0}}, 31, 2},
                                           {2, {{0, 601}}, {}, 11, 1}}) {
        SCOPED_TRACE((int)k.cat);
        reset();
        category(41, k.cat);
        pairs(k.pairs);
        kakuto = k.answers;
        // Zero hits on the target leave the header as the only step of the turn.
        u32 q = action(0, 0, {6}, {0}, CMD_TECH, 41);
        wr8(c, q + 104, 0x5C);
        convert();
        ASSERT_EQ(kinds_of_turn(1), (K{k.kind}));
        EXPECT_EQ(who(0), (std::vector<u8>{0, 6}));
        EXPECT_EQ(SesStepRec::action.get(c, step(0)), 0x5C);
        EXPECT_EQ(calls_to(fn(S.SES_KakutoFileLoadCheck)).size(), k.asked);
    }
}

// An enemy actor's pairs come from its enemy unit record: slot, enemy
// number, enemy unit number.
TEST_F(ConversionTechTest, AnEnemyActorsPairsComeFromItsEnemyRecord) {
    category(41, 2);
    // Actor 7 is enemy slot 1, since the enemies start at unit 6; 12 selects the record filled
    // below.
    enemy(1, 30, 1000, 12);
    u32 list = GlbEnemyVrekRec::at(12) + GlbEnemyVrekRec::equip;
    for (u32 i = 0; i < 6; i++) {
        // Only entry 3 has kind 0, and the items differ by entry, so the single question must be
        // for 650 + 3 = 653.
        GlbEquipEntry::pos.set(c, GlbEquipEntry::at(list, i), i == 3 ? 0 : 1);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(list, i), (u16)(650 + i));
    }
    kakuto = {{653, 0}};
    action(0, 7, {0}, {0}, CMD_TECH, 41);
    convert();
    EXPECT_EQ(kinds_of_turn(1), (K{31}));
    auto asked = calls_to(fn(S.SES_KakutoFileLoadCheck));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].a[0], 653u);
}

// The kind depends on category, target code and position. In category 2 a lone target gives 32, or
// 33 with code 22; of two targets the first gives 49 or 51 and the last 50 or 52. In category 3
// only the last target differs. Categories 11 and 12 also look at the technique number, and a
// combination without a kind still writes a step, with kind 0.
TEST_F(ConversionTechTest, PerTargetKindsByRule) {
    struct Case {
        u8 cat;
        u16 id;
        std::vector<u8> codes;  // one target each, one hit
        K steps;
    };
    for (const Case& k : std::vector<Case>{{2, 40, {0}, {32}},           {2, 40, {22}, {33}},
                                           {2, 40, {22, 0}, {51, 50}},   {2, 40, {0, 22}, {49, 52}},
                                           {3, 40, {0, 0, 0}, {59, 59, 60}}, {4, 40, {0}, {46}},
                                           {5, 40, {0, 0}, {55, 56}},    {6, 40, {0}, {66}},
                                           {6, 40, {0, 0}, {65, 66}},    {11, 23, {0}, {74}},
                                           {11, 24, {0}, {34}},          {11, 24, {0, 0}, {53, 54}},
                                           {12, 57, {0, 0}, {47, 47}},   {12, 58, {0, 0}, {97, 98}},
                                           {12, 59, {0}, {0}},           {13, 40, {0}, {0}}}) {
        SCOPED_TRACE(testing::Message() << (int)k.cat << " " << k.id << " " << k.codes.size());
        reset();
        category(k.id, k.cat);
        std::vector<u8> targets, hits;
        for (u8 t = 0; t < k.codes.size(); t++) targets.push_back(6 + t), hits.push_back(1);
        u32 q = action(0, 0, targets, hits, CMD_TECH, k.id);
        for (u8 t = 0; t < k.codes.size(); t++) code(q, 6 + t, 0, k.codes[t]);
        values(q, 6, 0, 10);
        convert();
        K got = kinds_of_turn(1);
        // The header is cut off because its kind varies with the category, which the header test
        // covers.
        ASSERT_EQ(K(got.begin() + 1, got.end()), k.steps);
        EXPECT_EQ(who(1), (std::vector<u8>{6, 6}));
        EXPECT_EQ(id(1), k.id);
        EXPECT_EQ(step_values(1), unit_copy(10));
    }
}

// Every hit has its own step, hit n at index n + 1. Codes 14 and 19 set bit 0 of the flags and
// code 0 leaves it clear, so one marked hit does not affect the next.
TEST_F(ConversionTechTest, RuleOneMarksTheSpecialCodesOnEveryHit) {
    category(40, 2);
    u32 q = action(0, 0, {6}, {3}, CMD_TECH, 40);
    code(q, 6, 0, 14);
    code(q, 6, 1, 0);
    code(q, 6, 2, 19);
    values(q, 6, 2, 10);
    convert();
    ASSERT_EQ(kinds_of_turn(1), (K{11, 32, 32, 32}));
    EXPECT_EQ((std::vector<u8>{flags(1), flags(2), flags(3)}), (std::vector<u8>{1, 0, 1}));
    EXPECT_EQ(step_values(3), unit_copy(10));
}

// The item number can outweigh the class: 859 and 857 are both class 0 but give 75 and 37, and 861
// and 860 are both class 3 but give 37 and 75. With several targets the last one may get its own
// kind, as in 99, 99, 100.
TEST_F(ConversionTechTest, ItemKindsByClass) {
    struct Case {
        u16 item;
        u8 cls, targets;
        K steps;
    };
    for (const Case& k : std::vector<Case>{{884, 4, 1, {100}},   {884, 4, 3, {99, 99, 100}}, {883, 4, 2, {93, 93}},
                                           {885, 4, 1, {0}},     {700, 1, 1, {38}},          {700, 1, 2, {63, 64}},
                                           {859, 0, 1, {75}},    {861, 3, 1, {37}},
                                           {860, 3, 1, {75}},    {857, 0, 1, {37}},          {858, 3, 2, {61, 62}},
                                           {702, 2, 1, {0}}}) {
        SCOPED_TRACE(k.item);
        reset();
        item_class(k.item, k.cls);
        std::vector<u8> targets, hits;
        for (u8 t = 0; t < k.targets; t++) targets.push_back(6 + t), hits.push_back(1);
        // The second id 0x44 is set so that the check for 0 below proves the item header does not
        // carry it.
        u32 q = action(0, 0, targets, hits, CMD_ITEM, k.item, 0x44);
        actor_values(q, 100);
        values(q, 6, 0, 10);
        convert();
        K got = kinds_of_turn(1);
        ASSERT_EQ(got.front(), 12);
        EXPECT_EQ(K(got.begin() + 1, got.end()), k.steps);
        EXPECT_EQ(who(0), (std::vector<u8>{0, 6}));
        EXPECT_EQ(id(0), k.item);
        EXPECT_EQ(id2(0), 0);
        EXPECT_EQ(step_values(0), actor_copy(100));
        EXPECT_EQ(step_values(1), unit_copy(10));
        EXPECT_EQ(id(1), k.item);
    }
}
}  // namespace
