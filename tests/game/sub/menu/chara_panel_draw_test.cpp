// The member panels: their build, brightness, digit fields, cursor parts,
// ailment icon and texts, the release of their prims, and the front-line
// panel drawn for other windows.
#include <gtest/gtest.h>

#include "game/sub/menu/chara_panel_fixture.h"

// Runs the panel operations and reads back the prims they leave and the text calls they make. A
// panel is addressed by its first prim plus a part offset: front-line panels start at 778, 823 and
// 868 with 45 parts, escorts at 913, 959 and 1005 with 46. The escort's extra part puts its
// matching parts one prim further on, so the face is +37 in front and +38 for an escort. Opening
// runs the build frame alone, so tests of drawn values run another frame before looking.
class CharaPanelDrawTest : public CharaPanelFixture {
protected:
    // The colour of a panel's first part: its brightness.
    u8 bright(s32 first) { return rgba(first, 0, 0); }
};

// The last escort starts at 1005 and has 46 parts, which makes 1050 the last linked prim. Panel
// numbers count from 1 across both rows, so escort slot 1 shows 5. The face table holds twelve
// entries, and a member with HP 0 takes the one six further on: 4 + 6 = 10.
TEST_F(CharaPanelDrawTest, TheBuildLinksThePartsNumbersThePanelAndSetsTheFace) {
    member(4, 4, 0, 10, 0);  // escort slot 1's member is down
    open_panel();
    std::vector<s32> l = linked_prims();
    EXPECT_EQ(l.size(), 3u * 45 + 3 * 46);
    EXPECT_EQ(l.front(), 778);
    EXPECT_EQ(l.back(), 1050);
    EXPECT_EQ(digit(823 + 11), 2);
    EXPECT_EQ(digit(959 + 12), 5);
    EXPECT_EQ(texture(823 + 37), FACE_TEX + 1);
    EXPECT_EQ(texture(959 + 38), FACE_TEX + 4 + 6);  // the face of a member with HP 0
}

TEST_F(CharaPanelDrawTest, BrightnessFollowsFadeAilmentAndFirstPick) {
    vrek_codes[1] = {6};
    six_panels();
    frame();
    EXPECT_EQ(bright(778), 255);
    EXPECT_EQ(bright(823), 102);  // down: 255 * 4 / 10
    op(S.SUBGAMEN_CharaPanelSetChangeMode);
    op(S.SUBGAMEN_CharaPanelSelectChara, 3u);
    frame();
    SYS_PadTrg.set(c, 0x0040);
    frame();
    SYS_PadTrg.set(c, 0);
    EXPECT_EQ(bright(913), 128);  // the first pick
    // Suspended, the fade steps down: 223, 191, 159, 128 and stays.
    op(S.SUBGAMEN_CharaPanelSuspendON);
    // Each step takes 32 off 255 until the fade reaches its floor, and the repeated 128 proves
    // that it stops there.
    const u8 fade[] = {223, 191, 159, 128, 128};
    for (u8 b : fade) {
        frame();
        EXPECT_EQ(bright(778), b);
    }
}

TEST_F(CharaPanelDrawTest, DigitFieldsShowTheMembersValues) {
    max_hp = 1234;
    GlbPilotRec::level.set(c, GlbPilotRec::at(2), 50);
    six_panels();
    frame();
    // Front line 0: HP 100, TP 10, level 5, 600 - 550 to go, maximum HP to the right.
    EXPECT_EQ((std::vector<s32>{digit(778 + 13), digit(778 + 14), digit(778 + 15), digit(778 + 16)}),
              (std::vector<s32>{0, 0, 1, -1}));
    // Digits run from the ones upwards, one prim each, so 1234 reads 4, 3, 2, 1. Places above the
    // highest digit are hidden, which is the -1 after HP 100.
    EXPECT_EQ((std::vector<s32>{digit(778 + 18), digit(778 + 19), digit(778 + 20), digit(778 + 21)}),
              (std::vector<s32>{4, 3, 2, 1}));
    EXPECT_EQ(digit(778 + 23), 0);
    EXPECT_EQ(digit(778 + 24), 1);
    EXPECT_EQ(digit(778 + 39), 5);
    EXPECT_EQ(digit(778 + 31), 0);
    EXPECT_EQ(digit(778 + 32), 5);
    EXPECT_EQ(digit(778 + 33), -1);
    // Maximum TP 40 on the field's last prims.
    EXPECT_EQ((std::vector<s32>{digit(778 + 27), digit(778 + 28), digit(778 + 29)}), (std::vector<s32>{-1, 0, 4}));
    // Level 50: nothing more to go.
    EXPECT_EQ(digit(868 + 31), 0);
    // Without the level cap this would be 5100 - 552 = 4548 from the experience table, so a lone 0
    // proves the cap.
    EXPECT_EQ(digit(868 + 32), -1);
    // An escort's fields are one prim further: TP 14 at +24.
    EXPECT_EQ(digit(959 + 24), 4);
    EXPECT_EQ(digit(959 + 25), 1);
}

// No panel is selected after opening, so the parts start hidden everywhere. Positions count the
// front line first, which makes position 4 the second escort, at 959.
TEST_F(CharaPanelDrawTest, OnlyThePanelUnderTheCursorShowsItsCursorParts) {
    six_panels();
    frame();
    for (s32 f : {778, 823, 868}) EXPECT_FALSE(shown(f + 10) || shown(f + 43) || shown(f + 44)) << f;
    for (s32 f : {913, 959, 1005}) EXPECT_FALSE(shown(f + 11) || shown(f + 44) || shown(f + 45)) << f;
    op(S.SUBGAMEN_CharaPanelSelectChara, 4u);
    frame();
    EXPECT_TRUE(shown(959 + 11) && shown(959 + 44) && shown(959 + 45));
    EXPECT_FALSE(shown(778 + 10));
}

// Vrek code 0 shows icon 9 and wins over the pilot's code, while Vrek code 2 alone gives no icon.
// The same lists go to slots 0 and 3 to cover both panel layouts.
TEST_F(CharaPanelDrawTest, TheAilmentIconShowsTheVreksOrElseThePilotsAilment) {
    struct Case {
        std::vector<u8> vrek, pilot;
        s16 tex;  // 0: hidden
    } cases[] = {{{}, {3}, ICON_TEX + 3}, {{0}, {3}, ICON_TEX + 9}, {{0}, {}, ICON_TEX + 9}, {{2}, {}, 0}, {{}, {}, 0}};
    for (const Case& k : cases) {
        vrek_codes[0] = vrek_codes[3] = k.vrek;
        pilot_codes[0] = pilot_codes[3] = k.pilot;
        // Shown beforehand, so that a hidden prim afterwards is the operation's doing.
        for (s32 n : {778 + 41, 778 + 42, 913 + 42, 913 + 43}) prim_show(c, prim(n), true);
        op(S.SUBGAMEN_CharaPanelSetJyotaiIcon, 0u, 778u);
        op(S.SUBGAMEN_CharaPanelSetJyotaiIcon, 3u, 913u);
        for (s32 icon : {778 + 41, 913 + 42}) {
            EXPECT_EQ(shown(icon), k.tex != 0) << icon;
            if (k.tex) {
                EXPECT_EQ(texture(icon), k.tex) << icon;
            }
        }
        EXPECT_FALSE(shown(778 + 42));
        EXPECT_FALSE(shown(913 + 43));
    }
}

TEST_F(CharaPanelDrawTest, AFrontPanelPrintsNamesLabelAndValueAnEscortTheNames) {
    party({0, 0xFF, 0xFF, 3, 0xFF, 0xFF});
    open_panel();
    // Drops the text calls recorded up to the build, leaving those of the drawn frame.
    fsf.clear();
    frame();
    EXPECT_EQ(printed(), (std::vector<std::string>{"Pilot0", "Vrek0", "CHG", "30", "Pilot3", "Vrek3"}));
    auto areas = fsf_calls("FSF_SetDispArea");
    // Two panels set two areas each, so entry 2 is the escort's first, with its lower height of
    // 62.
    ASSERT_EQ(areas.size(), 4u);
    EXPECT_EQ(areas[0].a, (std::vector<s32>{118, 47, 389, 78, 0}));
    EXPECT_EQ(areas[2].a, (std::vector<s32>{118, 263, 389, 62, 0}));
    EXPECT_EQ(fsf_camera, 0);  // restored after each panel
}

TEST_F(CharaPanelDrawTest, DataUnlinkTakesItsCountFromTheKindsTable) {
    // Small, unequal counts replace the fixture's 45 and 46, so the result shows which entry was
    // read: kind 0 releases three prims from 1100, kind 1 five from 1200.
    put_words(s(S.cp_unlink_counts), {3, 5});
    op(S.SUBGAMEN_CharaPanelDrawDataUnlink, 1100u, 0u);
    op(S.SUBGAMEN_CharaPanelDrawDataUnlink, 1200u, 1u);
    EXPECT_EQ(unlinked, (std::vector<s32>{1100, 1101, 1102, 1200, 1201, 1202, 1203, 1204}));
}

TEST_F(CharaPanelDrawTest, TheFrontPanelForOtherWindowsDrawsAtTheCallersPlaceAndBrightness) {
    vrek_codes[1] = {6};
    op(S.SUBGAMEN_CharaPanelDrawInit, 0u, 1100u, 0u, 1u);
    GuestFrame f(c, CharaPanelZeneiReq::SIZE);
    u32 r = f.addr();
    put_words(r, {51, 42, 255, 147, 200, 1100, 0, 7});
    // This byte picks the member, here 1. It lies inside the seventh word, which the line above
    // fills with 0, so it has to be written afterwards.
    wr8(c, r + 24, 1);
    fsf.clear();
    op(S.SUBGAMEN_CharaPanelDrawZenei, r);
    EXPECT_EQ(bright(1100), 200);  // no dimming for the ailment
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{51, 42, 389, 78, 0}));
    // The text priority is the record's 147 plus 5.
    EXPECT_EQ(fsf_calls("FSF_SetPriority")[0].a, std::vector<s32>{152});
    EXPECT_EQ(fsf_calls("FSF_ChangeCamera")[0].a, std::vector<s32>{7});
    EXPECT_EQ(fsf_camera, 0);
    EXPECT_EQ(printed(), (std::vector<std::string>{"Pilot1", "Vrek1", "CHG", "31"}));
    EXPECT_EQ(fsf_calls("FSF_PrintNum")[0].a, (std::vector<s32>{31, 0x4000}));
    EXPECT_EQ(digit(1100 + 23), 1);
    EXPECT_FALSE(shown(1100 + 10) || shown(1100 + 43) || shown(1100 + 44));
}
