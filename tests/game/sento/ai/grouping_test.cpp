// The groupings: every label word of each jump table selects its outcome,
// the by-id lookups, the weapon classes of groups 8-10, the effect kind of
// the first set code, and words naming no label jumping on.
#include "game/main/core/glb_data.h"
#include "support/game/sento/ai/sento_ai_target_fixture.h"

namespace {

// Drives the grouping routines over jump tables that SetUp rebuilds in emulated memory before each
// test, so a test may overwrite single words without disturbing the others. A test writes a
// technique or charge record, runs the grouping on its id, then checks the returned group and the
// values left behind the output pointers. The effect kind routine is run directly on a byte array
// as well.
class GroupingTest : public AiTargetFixture {
protected:
    void SetUp() override {
        AiTargetFixture::SetUp();
        // Effect code i selects effect label i (codes 27..60: label i - 27).
        std::vector<const Off*> fx = effect_labels(), words;
        // With 61 words over 27 labels the table wraps: code 28 selects label 1, and code 60
        // selects label 6.
        for (u32 i = 0; i < 61; i++) words.push_back(fx[i % 27]);
        put_labels(at(S.BlgfEffectKindTbl), words);
        put_labels(at(S.BlgfTechGroupTbl), tech_labels());
        put_labels(at(S.BlgfChargeGroupTbl), charge_labels());
    }
    // Writes the kind code and the effect codes, which start at byte 28 of the record. The default
    // 0xFF codes count as unset, so a record written without effects has no kind to find.
    void tech(u16 t, u8 code, std::initializer_list<u8> effects = {0xFF, 0xFF, 0xFF}) {
        u32 r = GlbTechRec::at(t);
        GlbTechRec::techKind.set(c, r, code);
        u32 k = 0;
        for (u8 x : effects) wr8(c, r + 28 + k++, x);
    }
    void charge(u16 a, u8 code, std::initializer_list<u8> effects = {0xFF, 0xFF, 0xFF}) {
        u32 r = GlbChargeRec::at(a);
        GlbChargeRec::chargeKind.set(c, r, code);
        u32 k = 0;
        for (u8 x : effects) wr8(c, r + 28 + k++, x);
    }
    // Runs a grouping with *kind preset to 255 (and *class to 99).
    struct Got { s32 group, kind, cls; };
    // The preset 255 shows an untouched kind, but effect label 26 and out-of-range codes give 255
    // too. A test that must tell them apart needs an effect code with another kind, such as 13,
    // which gives 15. The class is a fixed 0 because this routine takes no class pointer.
    Got tech_group(u16 t) {
        u32 p = scratch(8);
        st<s32>(c, p, 255);
        s32 g = run(S.BLGF_QueryTechnicGroup, {t, p});
        return {g, ld<s32>(c, p), 0};
    }
    // Kind and class are neighbouring words of one scratch block. No case expects class 99, so a
    // class of -1 or 0 proves that the routine wrote it.
    Got charge_group(u16 a) {
        u32 p = scratch(8);
        st<s32>(c, p, 255), st<s32>(c, p + 4, 99);
        s32 g = run(S.BLGF_QueryChargeGroup, {a, p, p + 4});
        return {g, ld<s32>(c, p), ld<s32>(c, p + 4)};
    }
};

// Indexed by label, not by kind: label 4 gives 9 and label 13 gives 15. Keep the order in step
// with effect_labels().
constexpr s32 EFFECT_KINDS[27] = {0, 1, 2, 3, 9, 7, 8, 6, 4, 5, 10, 11, 12, 15, 16, 17, 13, 18, 19, 20, 21, 22, 23,
                                  24, 25, 26, 255};

TEST_F(GroupingTest, EffectKindOfTheFirstSetCode) {
    u32 codes = scratch(8);
    for (u32 x = 0; x <= 60; x++) {
        // The leading 0xFF makes each pass also check that unset codes are skipped.
        put(codes, {0xFF, (u8)x, 0xFF});
        EXPECT_EQ(run(S.BLGF_QueryEffectKind, {codes, 3}), EFFECT_KINDS[x % 27]) << x;
    }
    struct { std::initializer_list<u8> codes; s32 count, want; } cases[] = {
        {{0xFF, 61, 5}, 3, 255},   // out of range; the third code is never read
        {{0xFF, 0xFF, 0xFF}, 3, -1}, {{4, 0xFF, 0xFF}, 0, -1}, {{4, 0xFF, 0xFF}, -2, -1},
        {{0xFF, 0xFF, 4}, 2, -1},  // only count codes are read
        {{13, 4, 0xFF}, 3, 15}, {{200, 4, 0xFF}, 3, 255},
    };
    for (auto& k : cases) {
        put(codes, k.codes);
        // The count is signed: -2 passes through the cast and still reads no code, so the result
        // is -1 although the first code is 4.
        EXPECT_EQ(run(S.BLGF_QueryEffectKind, {codes, (u32)k.count}), k.want);
    }
}

TEST_F(GroupingTest, TechniqueGroupsByLabel) {
    // Label order: groups 0, 1, 3, 2, 4, 6, 5, 8, 7, by id, 11, 12, 13, 10, 9, 14, 15, -1.
    struct { u8 code; s32 group; bool kind; } cases[] = {
        {0, 0, false}, {1, 1, false}, {2, 3, true}, {3, 2, true}, {4, 4, true}, {5, 6, true},
        {6, 5, true}, {7, 8, true}, {8, 7, true}, {10, 11, false}, {11, 12, false}, {12, 13, false},
        {13, 10, true}, {14, 9, true}, {15, 14, true}, {16, 15, false}, {17, -1, false},
        {18, -1, false}, {0xFF, -1, false},
    };
    for (auto& k : cases) {
        // The first set code is 13, so a reported kind must be 15; the later 2 would give 2. Code
        // 9, the lookup by id, has its own test below.
        tech(5, k.code, {0xFF, 13, 2});
        Got g = tech_group(5);
        EXPECT_EQ(g.group, k.group) << (int)k.code;
        EXPECT_EQ(g.kind, k.kind ? 15 : 255) << (int)k.code;
    }
    // The kind pointer 0: nothing written, the effect codes not read (a
    // word naming no label would be jumped to).
    tech(5, 2, {40, 0xFF, 0xFF});
    st<u32>(c, at(S.BlgfEffectKindTbl) + 4 * 40, 0x0BADC0DE);
    EXPECT_EQ(run(S.BLGF_QueryTechnicGroup, {5, 0}), 3);
}

TEST_F(GroupingTest, TechniqueByIdOutcome) {
    // Id table: technique 18 + i selects outcome label i (skipping by id).
    std::vector<const Off*> labels = tech_labels(), words;
    // The by-id label must go, since an id word leading back to the lookup stops the run. That
    // leaves 17 labels, and those after it move down one: technique 27 has i = 9 and now gets
    // group 11.
    labels.erase(labels.begin() + 9);
    for (u32 i = 0; i < 52; i++) words.push_back(labels[i % 17]);
    put_labels(at(S.BlgfTechIdTbl), words);
    struct { u16 t; s32 group, kind; } cases[] = {
        {18, 0, 255}, {20, 3, 1}, {18 + 9, 11, 255}, {18 + 16, -1, 255}, {18 + 17, 0, 255},
        {69, 0, 255},                        // 51 % 17 = 0
        {17, 10, 1}, {70, 10, 1}, {0, 10, 1},  // outside 18..69: group 10, kind reported
    };
    for (auto& k : cases) {
        // Only the third effect code is set, so kind 1 shows the search passing two unset codes.
        tech(k.t, 9, {0xFF, 0xFF, 1});
        Got g = tech_group(k.t);
        EXPECT_EQ(g.group, k.group) << k.t;
        EXPECT_EQ(g.kind, k.kind) << k.t;
    }
}

TEST_F(GroupingTest, ChargeGroupsByLabel) {
    // Label order: 0 (class 0), 1 (1), by id, 3 (1), 2 (0), 4, 6, 5, 7, 8, 9, 10.
    struct { u8 code; u16 a; s32 group, cls; bool kind; } cases[] = {
        {0, 5, 0, 0, false}, {1, 5, 1, 1, false}, {3, 5, 3, 1, false}, {4, 5, 2, 0, false},
        {5, 5, 4, -1, true}, {6, 5, 6, -1, true}, {7, 5, 5, -1, true}, {8, 5, 7, -1, true},
        // Groups 8-10: class by id.
        {9, 30, 8, 1, true}, {10, 28, 9, 1, true}, {10, 34, 9, 1, true}, {10, 91, 9, 0, true},
        {11, 15, 10, 0, true}, {10, 40, 9, -1, true}, {10, 35, 9, -1, true},
        {12, 5, 10, -1, true},   // word 12 holds label 11's address too
        {16, 5, -1, -1, false}, {0xFF, 5, -1, -1, false},
    };
    // Two words with the same address must give the same outcome, so the word's content decides
    // and not the code's position.
    put_labels(at(S.BlgfChargeGroupTbl) + 4 * 12, {&S.BLGF_QueryChargeGroup_E8});
    for (auto& k : cases) {
        // Effect code 3 gives kind 3; the groups that report no kind leave the preset 255.
        charge(k.a, k.code, {0xFF, 3, 0xFF});
        Got g = charge_group(k.a);
        EXPECT_EQ(g.group, k.group) << (int)k.code << " " << k.a;
        EXPECT_EQ(g.cls, k.cls) << (int)k.code << " " << k.a;
        EXPECT_EQ(g.kind, k.kind ? 3 : 255) << (int)k.code << " " << k.a;
    }
}

TEST_F(GroupingTest, ChargeByIdOutcome) {
    std::vector<const Off*> labels = charge_labels(), words;
    labels.erase(labels.begin() + 2);
    // 56 words cover ids 44 to 99. Id 48 has i = 4 and selects group 4; ids 43 and 100 lie just
    // outside and fall to group 2.
    for (u32 i = 0; i < 56; i++) words.push_back(labels[i % 11]);
    put_labels(at(S.BlgfChargeIdTbl), words);
    // Without the by-id label: 0 (class 0), 1 (1), 3 (1), 2 (0), 4, 6, 5, 7, 8, 9, 10.
    struct { u16 a; s32 group, cls, kind; } cases[] = {
        {44, 0, 0, 255}, {45, 1, 1, 255}, {46, 3, 1, 255}, {47, 2, 0, 255}, {48, 4, -1, 8},
        {52, 8, -1, 8}, {53, 9, -1, 8}, {99, 0, 0, 255},  // 55 % 11 = 0
        {91, 2, 0, 255},                                   // 47 % 11 = 3
        {120, 2, 0, 255}, {43, 2, 0, 255}, {100, 2, 0, 255}, {30, 2, 0, 255},  // outside 44..99
    };
    for (auto& k : cases) {
        // Code 6 maps to kind 8, so a raw code copied into the output would be noticed.
        charge(k.a, 2, {6, 0xFF, 0xFF});
        Got g = charge_group(k.a);
        EXPECT_EQ(g.group, k.group) << k.a;
        EXPECT_EQ(g.cls, k.cls) << k.a;
        EXPECT_EQ(g.kind, k.kind) << k.a;
    }
}

TEST_F(GroupingTest, AWordNamingNoLabelIsJumpedTo) {
    fake(fn(S.BLGF_GetTarget), [](EeCtx* c) { ret(c, 1234); }, "jumped to");
    st<u32>(c, at(S.BlgfTechGroupTbl) + 4 * 3, fn(S.BLGF_GetTarget));
    tech(5, 3);
    EXPECT_EQ(run(S.BLGF_QueryTechnicGroup, {5, 0}), 1234);
    // Kind code 2 goes by id, and attack 50 reads word 50 - 44 = 6.
    st<u32>(c, at(S.BlgfChargeIdTbl) + 4 * 6, fn(S.BLGF_GetTarget));
    charge(50, 2);
    EXPECT_EQ(run(S.BLGF_QueryChargeGroup, {50, 0, scratch(4)}), 1234);
    st<u32>(c, at(S.BlgfEffectKindTbl) + 4 * 7, fn(S.BLGF_GetTarget));
    // The effect routine needs only an address and a count, so the record's own effect bytes serve
    // as its input.
    put(GlbChargeRec::at(50) + 28, {7, 0xFF, 0xFF});
    EXPECT_EQ(run(S.BLGF_QueryEffectKind, {GlbChargeRec::at(50) + 28, 3}), 1234);
    EXPECT_EQ(calls_to(fn(S.BLGF_GetTarget)).size(), 3u);
}

TEST_F(GroupingTest, AnIdTableNamingItsOwnLookupStops) {
    tech(30, 9);
    // Technique 30 reads word 30 - 18 = 12, which now names the lookup itself. Following it would
    // repeat the same lookup without end, so the run must die with a message naming the id.
    put_labels(at(S.BlgfTechIdTbl) + 4 * 12, {&S.BLGF_QueryTechnicGroup_9C});
    EXPECT_DEATH(run(S.BLGF_QueryTechnicGroup, {30, 0}), "technique id table sends technique 30 back to itself");
    charge(60, 2);
    // The same loop for charge attacks: 60 - 44 = 16.
    put_labels(at(S.BlgfChargeIdTbl) + 4 * 16, {&S.BLGF_QueryChargeGroup_74});
    EXPECT_DEATH(run(S.BLGF_QueryChargeGroup, {60, 0, scratch(4)}), "charge id table sends charge attack 60 back to itself");
}

}  // namespace
