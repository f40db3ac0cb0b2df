// The effect registration: a weapon's hit groups with their sounds and
// blurs, bursts on three columns of a node row, explosions over a span and
// multi-hit bursts, on scripted random draws. The effect system's and the
// cues' registrations are fakes that log what they are given.
#include <array>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
// Runs the registration functions against fakes that append to effects, sounds and blurs in call
// order. The expected lists therefore fix the order of registrations as well as their frames,
// which need not rise.
class EffectRgstTest : public PlaybackFixture {
protected:
    // One logged registration. The scale and colour stay zero when it came through SEF_FuncRgst,
    // which takes neither.
    struct Effect {
        u32 kind, unit, target, p1, node, frame;
        s32 p4;
        std::array<float, 3> scale;
        std::array<u8, 4> colour;
    };
    using Cue = std::pair<u32, u32>;  // (sound number or blur preset, frame)

    static constexpr u16 WEAPON = 100, ROW = 30;
    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        // Arguments 4 and 5 are addresses of the scale and the colour. Their values are copied
        // during the call, because the memory behind them may be reused before the test looks.
        fake(fn(S.SEF_FuncRgst2), [this](EeCtx* c) {
            u32 s = arg(c, 4), k = arg(c, 5);
            effects.push_back({arg<u16>(c, 0), arg<u8>(c, 1), arg<u8>(c, 2), arg<u16>(c, 3), arg<u16>(c, 6),
                               arg<u16>(c, 7), arg<s16>(c, 8),
                               {ld<float>(c, s), ld<float>(c, s + 4), ld<float>(c, s + 8)},
                               {ld<u8>(c, k), ld<u8>(c, k + 1), ld<u8>(c, k + 2), ld<u8>(c, k + 3)}});
            ret(c, 0);
        });
        // Without the two addresses the later arguments move down by two, so the node is argument
        // 4 here and argument 6 above.
        fake(fn(S.SEF_FuncRgst), [this](EeCtx* c) {
            effects.push_back({arg<u16>(c, 0), arg<u8>(c, 1), arg<u8>(c, 2), arg<u16>(c, 3), arg<u16>(c, 4),
                               arg<u16>(c, 5), arg<s16>(c, 6), {}, {}});
            ret(c, 0);
        });
        // The cue tables are not involved: the log holds every request, including those that full
        // tables would drop.
        fake(fn(S.SES_RgstSound), [this](EeCtx* c) { sounds.push_back({arg<u16>(c, 0), arg<u16>(c, 1)}); });
        fake(fn(S.SES_RgstBlur), [this](EeCtx* c) {
            EXPECT_EQ(arg(c, 1), 0u);  // end kind 0, duration 0
            EXPECT_EQ(arg<u16>(c, 2), 0u);
            blurs.push_back({arg(c, 0), arg<u16>(c, 3)});
        });

        // The weapon: item 100 is equipment row 30.
        GlbItemRec::index.set(c, GlbItemRec::at(WEAPON), ROW);
        // The scale is stored in tenths, one value for z and one shared by x and y.
        u32 e = GlbEquipRec::at(ROW);
        GlbEquipRec::value.set(c, e, 0, 25);  // z 2.5
        GlbEquipRec::value.set(c, e, 1, 15);  // x, y 1.5
        // Hit classes: 0 none, 1 plain, 2 A, 3 B, 4-16 C, 17 D.
        std::vector<const Off*> cases = {&S.SesHitCaseNone, &S.SesHitCasePlain, &S.SesHitCaseA, &S.SesHitCaseB};
        for (int k = 4; k <= 16; k++) cases.push_back(&S.SesHitCaseC);
        cases.push_back(&S.SesHitCaseD);
        // The table holds code addresses, one for each class from 0 to 17, and the class picks the
        // branch to run.
        for (u32 k = 0; k < cases.size(); k++) wr32(c, at(S.SesHitClassTbl) + 4 * k, at(*cases[k]));
        // Thirty-two bytes make eight colours of four bytes, one for each value of the 3-bit
        // colour number. The bytes within a table all differ, so a wrong index shows up.
        for (const Off* t : {&S.SesHitColourA, &S.SesHitColourB, &S.SesHitColourC, &S.SesHitColourD})
            for (u32 i = 0; i < 32; i++) wr8(c, at(*t) + i, (u8)(at(*t) / 0x2000 * 32 + i));
        // Row 0 belongs to class 5, so the twelve rows reach class 16. The value 0xFFFF stands for
        // no sound, which leaves class 5 alone with one.
        for (u32 k = 0; k < 12; k++) wr16(c, at(S.SesHitClassSoundTbl) + 2 * k, k == 0 ? 274 : 0xFFFF);
        // Twelve nodes form four rows of three columns; row 3 holds nodes 29 to 31.
        for (u32 i = 0; i < 12; i++) wr8(c, at(S.SesBurstNodeTbl) + i, (u8)(20 + i));
        // Ten nodes, 40 to 49, so an expected node of 44 means that entry 4 was drawn.
        for (u32 i = 0; i < 10; i++) wr8(c, at(S.SesExplosionNodeTbl) + i, (u8)(40 + i));
    }
    // The display byte carries the hit class in its low five bits and the colour number in the top
    // three, so 3 << 5 | 2 is class 2 with colour 3.
    void weapon(u8 display, u8 kind, u8 groups, u8 per_group) {
        u32 e = GlbEquipRec::at(ROW);
        GlbEquipRec::weaponDisplay.set(c, e, display);
        GlbEquipRec::category.set(c, e, kind);
        GlbEquipRec::classCheck.set(c, e, groups);
        GlbEquipRec::hitsPerGroup.set(c, e, per_group);
    }
    std::array<u8, 4> colour_of(const Off& table, u32 index) {
        u32 a = at(table) + 4 * index;
        return {ld<u8>(c, a), ld<u8>(c, a + 1), ld<u8>(c, a + 2), ld<u8>(c, a + 3)};
    }
    std::vector<u32> frames() const {
        std::vector<u32> v;
        for (const Effect& e : effects) v.push_back(e.frame);
        return v;
    }
    std::vector<u32> nodes() const {
        std::vector<u32> v;
        for (const Effect& e : effects) v.push_back(e.node);
        return v;
    }
    // The logs only grow, so a test that loops over cases has to empty them before each run.
    void clear() { effects.clear(), sounds.clear(), blurs.clear(); }
    // A draw r giving k from the uniform draw below n.
    static u32 below(u32 k, u32 n) { return (u32)((((u64)k << 24) + n - 1) / n) << 8; }

    std::vector<Effect> effects;
    std::vector<Cue> sounds, blurs;
};

// After a group's last effect the interval of 16 is added first, then the per-effect sound is
// registered, then the step of 2 follows. The effect at 16 thus leads to a sound at 32 and the
// next effect at 34, and the final effect at 40 still leaves a sound at 56.
TEST_F(EffectRgstTest, WeaponHitGroupsStepTwoFramesAndTakeTheIntervalAfterTheLast) {
    weapon(3 << 5 | 2, 6, 2, 4);  // class 2 (coloured A), colour 3, a slow kind
    // Bit 0 of the flags is clear, so the three 9s have no effect: the count comes from the
    // weapon, and the start at 10 and the interval are built in.
    run(S.SES_RgstWeaponHitEffect, {0x06, 1, 0x8000u | WEAPON, 9, 9, 9});
    EXPECT_EQ(frames(), (std::vector<u32>{10, 12, 14, 16, 34, 36, 38, 40}));
    // The node is the effect's index within its group and starts at 0 again with each group.
    EXPECT_EQ(nodes(), (std::vector<u32>{0, 1, 2, 3, 0, 1, 2, 3}));
    for (const Effect& e : effects) {
        // Row 30 appears as 447 because bit 15 of the item asks for the alternative row.
        EXPECT_EQ(std::tie(e.kind, e.unit, e.target, e.p1, e.p4), std::make_tuple(50u, 1u, 1u, 447u, 1));
        EXPECT_EQ(e.scale, (std::array<float, 3>{1.5f, 1.5f, 2.5f}));
        EXPECT_EQ(e.colour, colour_of(S.SesHitColourA, 3));
    }
    // The per-effect sound with each step, the group-end sound and the blur
    // on each group's last effect.
    EXPECT_EQ(sounds, (std::vector<Cue>{{271, 10}, {271, 12}, {271, 14}, {271, 16}, {271, 32}, {271, 34},
                                        {271, 36}, {271, 38}, {271, 40}, {271, 56}}));
    EXPECT_EQ(blurs, (std::vector<Cue>{{3, 16}, {3, 40}}));
}

TEST_F(EffectRgstTest, WeaponHitVariantsAndPacing) {
    // The flag bits seen in the cases are 0x01 for the caller's hits, first frame and interval,
    // 0x02 for sounds, 0x04 for blurs and 0x08 for a single effect.
    struct Case {
        const char* what;
        u8 flags, display, kind, groups, per_group, hits, first, interval;
        // The effect kind follows the hit class: 49 for C, 50 for A, 51 for B, 52 for plain and 53
        // for D. It is 0 where nothing is registered.
        u32 effect_kind;
        std::vector<u32> frames;
        std::vector<Cue> sounds, blurs;
    } cases[] = {
        {"total 0 registers nothing", 0x06, 1, 6, 0, 4, 0, 0, 0, 0, {}, {}, {}},
        {"no hits a group", 0x06, 1, 6, 3, 0, 0, 0, 0, 0, {}, {}, {}},
        {"single effect, its group complete", 0x0E, 1, 6, 3, 4, 0, 0, 0, 52, {10}, {{270, 10}}, {{3, 10}}},
        {"plain, caller's pacing, no step", 0x03, 1, 6, 0, 2, 2, 5, 3, 52, {5, 5, 8, 8}, {{270, 5}, {270, 8}}, {}},
        {"quick kind, 6 between groups", 0x00, 1, 5, 3, 1, 0, 0, 0, 52, {10, 16, 22}, {}, {}},
        {"B: per-effect sound 271, group-end 273", 0x02, 3, 8, 1, 3, 0, 0, 0, 51, {10, 12, 14},
         {{271, 10}, {271, 12}, {273, 14}, {271, 30}}, {}},
        {"C: group-end sound by class", 0x02, 5, 6, 2, 1, 0, 0, 0, 49, {10, 26}, {{274, 10}, {274, 26}}, {}},
        {"C: a class without a sound", 0x02, 6, 6, 1, 1, 0, 0, 0, 49, {10}, {}, {}},
        {"C: class 4 has no sound row", 0x02, 4, 6, 1, 1, 0, 0, 0, 49, {10}, {}, {}},
        {"D starts at frame 1", 0x03, 17, 6, 0, 2, 1, 40, 7, 53, {1, 1}, {{309, 1}}, {}},
        {"frames wrap at 256", 0x01, 1, 6, 0, 1, 3, 250, 4, 52, {250, 254, 2}, {}, {}},
        {"the none case", 0x06, 0, 6, 3, 3, 0, 0, 0, 0, {}, {}, {}},
        {"class 18 and up", 0x06, 18, 6, 3, 3, 0, 0, 0, 0, {}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clear();
        weapon(k.display, k.kind, k.groups, k.per_group);
        run(S.SES_RgstWeaponHitEffect, {k.flags, 7, WEAPON, k.hits, k.first, k.interval});
        // In the wrapping case 254 + 4 = 258 is kept as 2, so a later hit can carry a lower frame
        // than an earlier one.
        EXPECT_EQ(frames(), k.frames);
        for (const Effect& e : effects) {
            EXPECT_EQ(e.kind, k.effect_kind);
            EXPECT_EQ(e.p1, ROW);  // no alternative row without bit 15
        }
        EXPECT_EQ(sounds, k.sounds);
        EXPECT_EQ(blurs, k.blurs);
    }
}

TEST_F(EffectRgstTest, PlainHitsAreUncolouredAndColouredOnesTakeTheirTableEntry) {
    // Colour 5 is set although class 1 is plain, so the zeros expected below show that the colour
    // number is ignored there.
    weapon(5 << 5 | 1, 6, 1, 1);
    run(S.SES_RgstWeaponHitEffect, {0, 0, WEAPON, 0, 0, 0});
    weapon(7 << 5 | 17, 6, 1, 1);
    run(S.SES_RgstWeaponHitEffect, {0, 0, WEAPON, 0, 0, 0});
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].colour, (std::array<u8, 4>{0, 0, 0, 0}));
    // Colour 7 is the last of the eight entries and starts at byte 28.
    EXPECT_EQ(effects[1].colour, colour_of(S.SesHitColourD, 7));
}

// Rows 185 and 206 move up by 277, rows 23 and 44 by 417, and row 403 by 71. Rows 45 and 184 lie
// just outside those pairs and keep their number.
TEST_F(EffectRgstTest, AlternativeRowsOfTheWeapon) {
    u32 e = GlbEquipRec::at(ROW);
    weapon(1, 6, 1, 1);
    for (auto [row, shown] : {std::pair<u16, u32>{185, 462}, {206, 483}, {23, 440}, {44, 461}, {403, 474}, {45, 45},
                              {184, 184}}) {
        clear();
        GlbItemRec::index.set(c, GlbItemRec::at(WEAPON), row);
        u32 r = GlbEquipRec::at(row);  // the record read is the untranslated row's
        // The whole record of row 30 is copied, so each row tested describes the same one-hit
        // weapon and only the row number differs.
        for (u32 k = 0; k < GlbEquipRec::SIZE; k++) wr8(c, r + k, rd8(c, e + k));
        run(S.SES_RgstWeaponHitEffect, {0, 0, 0x8000u | WEAPON, 0, 0, 0});
        ASSERT_EQ(effects.size(), 1u) << row;
        EXPECT_EQ(effects[0].p1, shown) << row;
    }
}

TEST_F(EffectRgstTest, BurstTakesThreeDifferentColumnsOfOneRow) {
    for (u32 row : {0u, 3u})
        for (u32 column = 0; column < 3; column++)
            for (u32 down = 0; down < 2; down++) {
                SCOPED_TRACE(testing::Message() << "row " << row << " column " << column << " down " << down);
                clear();
                // The row is taken from the top two bits and the direction from the top bit. The
                // bits below are all ones, so a result that depended on them would miss the
                // expected nodes.
                script_draws({row << 30 | 0x3FFFFFFF, below(column, 3), down << 31 | 0x7FFFFFFF});
                run(S.SES_RgstBurstEffect, {1, 8, 6, 30, (u32)-2});
                ASSERT_EQ(effects.size(), 3u);
                std::vector<u32> want;
                // Adding 3 keeps the unsigned difference from going below zero. Row 3, column 0,
                // downward gives 29, 31, 30.
                for (u32 i = 0; i < 3; i++) want.push_back(20 + 3 * row + (down ? column + 3 - i : column + i) % 3);
                EXPECT_EQ(nodes(), want);
                EXPECT_EQ(frames(), (std::vector<u32>{30, 34, 38}));
                for (const Effect& e : effects) {
                    // The -2 goes in as a 32-bit argument and must come back as the signed 16-bit
                    // value.
                    EXPECT_EQ(std::tie(e.kind, e.unit, e.target, e.p1, e.p4), std::make_tuple(6u, 1u, 8u, 0u, -2));
                    EXPECT_EQ(e.scale, (std::array<float, 3>{1.5f, 1.5f, 1.5f}));
                    EXPECT_EQ(e.colour, (std::array<u8, 4>{255, 255, 255, 255}));
                }
            }
}

// Size 32 gives 3.2, while size 12 would give 1.2 and is raised to 1.5.
TEST_F(EffectRgstTest, EnemyScaleIsItsSizeInTenthsAtLeastOneAndAHalf) {
    enemy(1, 12, 1000, 40);
    enemy(2, 13, 1000, 41);
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(40), 32);
    GlbEnemyVrekRec::size.set(c, GlbEnemyVrekRec::at(41), 12);
    // A burst uses three draws, for row, column and direction, so two bursts need six.
    script_draws({0, 0, 0, 0, 0, 0});
    run(S.SES_RgstBurstEffect, {7, 0, 6, 0, 0});
    run(S.SES_RgstBurstEffect, {8, 0, 6, 0, 0});
    ASSERT_EQ(effects.size(), 6u);
    // Each burst registers three effects, so index 3 is the first one of the second burst.
    EXPECT_EQ(effects[0].scale, (std::array<float, 3>{3.2f, 3.2f, 3.2f}));
    EXPECT_EQ(effects[3].scale, (std::array<float, 3>{1.5f, 1.5f, 1.5f}));
}

// An explosion before the end takes a delay draw and then a node draw. When the next pause would
// pass the span, the last one is put on the span itself with no delay draw: in span 21 the frame
// after 15 would be 22, so it lands on 21.
TEST_F(EffectRgstTest, ExplosionsFollowThePauseAndTheDrawnDelaysAndEndOnTheSpan) {
    struct Case {
        u32 span;
        std::vector<u32> draws, frames, nodes;
    } cases[] = {
        {0, {below(4, 10)}, {0}, {44}},
        {6, {0, below(2, 10)}, {6}, {42}},
        // Every delay 0 below a span of 14: 6, 13, ...; a node equal to the
        // one before moves on by 1 + a draw below 9, wrapping past 9.
        {13, {0, below(9, 10), 0, below(9, 10), below(0, 9)}, {6, 13}, {49, 40}},
        {14, {0, below(3, 10), 0, below(5, 10), below(1, 10)}, {6, 13, 14}, {43, 45, 41}},
        // A window of 3: a drawn delay of 2 puts the explosion 2 frames later.
        {21, {below(2, 3), below(1, 10), below(0, 3), below(1, 10), below(3, 9), below(8, 10)}, {8, 15, 21},
         {41, 45, 48}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "span " << k.span);
        clear();
        script_draws({});
        // The draws of a case sit in a vector, so they are put straight into the scripted list
        // after script_draws has been called with an empty one.
        scripted.assign(k.draws.begin(), k.draws.end());
        run(S.SES_RgstExplosionEffect, {2, 9, 11, k.span});
        // Left-over draws would mean that a delay or a repeated-node draw was skipped, which the
        // frames and nodes alone might not show.
        EXPECT_TRUE(scripted.empty()) << scripted.size() << " draws left";
        EXPECT_EQ(frames(), k.frames);
        EXPECT_EQ(nodes(), k.nodes);
        std::vector<Cue> want_sounds, want_blurs;
        // Every explosion brings one sound and one blur in its own frame, the last one included.
        for (u32 f : k.frames) want_sounds.push_back({287, f}), want_blurs.push_back({4, f});
        EXPECT_EQ(sounds, want_sounds);
        EXPECT_EQ(blurs, want_blurs);
        for (const Effect& e : effects)
            EXPECT_EQ(std::tie(e.kind, e.unit, e.target, e.p1, e.p4), std::make_tuple(11u, 2u, 9u, 0u, 1));
    }
}

// The first draw sets the size of all bursts, 3 for a draw of 0. Each hit then draws its own
// offset below 20.
TEST_F(EffectRgstTest, MultiHitBurstsAre25FramesApart) {
    script_draws({1u << 30});  // 4 a burst, drawn even for no burst
    run(S.SES_RgstMultiHitEffect, {3, 7, 11, 40, 0});
    EXPECT_TRUE(effects.empty());
    EXPECT_TRUE(sounds.empty());

    script_draws({0, below(0, 20), below(19, 20), below(5, 20), below(7, 20), below(1, 20), below(2, 20)});
    run(S.SES_RgstMultiHitEffect, {3, 7, 11, 40, 2});
    // The second burst starts at 40 + 25 = 65, so the offsets 7, 1 and 2 give 72, 66 and 67. The
    // largest offset, 19, ends a burst at 59, before the next begins, and within a burst the hits
    // stay in drawn order.
    EXPECT_EQ(frames(), (std::vector<u32>{40, 59, 45, 72, 66, 67}));
    EXPECT_EQ(sounds, (std::vector<Cue>{{281, 40}, {281, 59}, {281, 45}, {281, 72}, {281, 66}, {281, 67}}));
    for (const Effect& e : effects)
        EXPECT_EQ(std::tie(e.kind, e.unit, e.target, e.p1, e.node, e.p4), std::make_tuple(11u, 3u, 7u, 0u, 0u, 1));
}
}  // namespace
