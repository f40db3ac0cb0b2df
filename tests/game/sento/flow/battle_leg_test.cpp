// The battle as the game runs it, from the start the map gives it to the
// result the map reads back, on the battle module's synthetic image loaded
// and linked by the overlay loader: the map starts it through the main
// executable's start call word and polls its end check's call word. The
// real main task on the landed task list, the battle windows, the unit
// data, the calculation, the enemy AI, the presentation manager, the
// battle-start load and the turn's conversion and analysis run their
// bodies from the image, the game's own random draws, the disc layer
// reading the battle's files (its event data, the battle-start load's
// files, the message and results picture files) from a disc made at test
// time into block memory and the event data buffer, the sound driver
// registering the fanfare's stream with the disc layer, and the commands
// entered with the pad through the pad layer and the game's pad read. The
// party's first unit attacks with its weapon and the second uses a
// technique; the enemy AI chooses the enemy's command; turns follow until
// the enemy is down; the results are read from the battle's own records.
//
// The 3-D engine is opened by the boot's B3D_InitSystem through its own
// start, on the boot disc's executable data (support/game/main/boot/boot_disc.h) written
// into guest memory, and the battle's 3-D calls run their bodies on it:
// the battle-start load's files go through the 3-D layer's own loaders
// (B3D_SetTextureDictionary, B3D_SetModel, B3D_SetAnimation,
// B3D_CloneModel, B3D_SetImageTexture), the window fade makes its sub
// raster with B3D_MakeSubRaster, the presentation manager builds and ends
// the 3-D scene (the stage's SEB_DrawBg and SEB_EndBg, the playback's
// SES_MainTaskStart, SES_MainTaskEnd and SES_MainTaskEndCheck) and runs
// the four presentation tasks (SEM_OpeningEnshutsuTask,
// SEM_CommandEnshutsuTask, SEM_TurnKodoEnshutsuTask,
// SEM_SentoEndEnshutsuTask). The disc holds the common pack (a model, a
// texture dictionary, four images), the two common animations and the
// battle animations, which the program's loader reads before the battle as
// the map has it read them, and the files the image's presentation tables
// name for the battle's units (support/game/sento/sento_files.h): the weapon's and
// the extra part's models, the one-piece enemy's body pack, the swing's
// animations that the turn analysis lists and the special animation set's.
// The counter's step kind has one handler, the weapon attack sequence, so
// that every counter plays its swing through the motion tables. The frame
// is the pad read and the task pass: the 3-D layer's frame pass
// (B3D_Main), which draws the scene, is not run.
//
// The event message window runs its bodies on the image's data: the
// battle's message file read from the disc beside the image's common
// message data, the window's packed graphics expanded, the window and its
// form made (EVMF_IsUseMsg), and the opening event's message shown
// (EVMF_SetMsg) by the message windows' own task, text engine and input
// step until the player's decide key closes it. The message windows' key
// words, which the map's pad reading fills, are the one thing put in place
// here (named below).
//
// No function that has a body has anything put in its place here
// (B3D_MakeSubRaster is its own body, bound where the program's load binder
// binds it).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/fmap/events/event_layout.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/messages/msf_text.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/sento/presentation/present_records.h"
#include "game/sento/sento_layout.h"
#include "game/sento/sento_records.h"
#include "game/sento/flow/main_task.h"
#include "support/game/sento/battle_leg_fixture.h"
#include "support/game/sento/sento_files.h"

namespace {
using W = SentoMainWork;
const SentoLayout& U = sento_units;
namespace SF = sento_files;

// What the path meets whose code the program does not have (a function,
// or the code that writes a word), each with what stands in for it and why.
struct StandIn {
    const char* name;
    const char* why;
};
const std::vector<StandIn> stand_ins = {
    {"MSF key words A and B",
     "written by the map's pad reading, whose code the program does not have: each frame of the leg puts the game's "
     "pressed keys of the frame (SYS_PadTrg) in both after the pad read"},
};

// One battle: its two sides and the turns it takes.
struct Leg {
    const char* name;
    BattleLegSides sides;
    s32 turns;
};
const Leg legs[] = {
    // The weapon and the technique leave it standing; the counter to the
    // enemy's attack fells it. The enemy is a fixed model in the one-turn
    // battle, a special model in the three-turn one.
    {"OneTurn", {120, 100, false, BattleLegSides::FIXED_ENEMY_TYPE}, 1},
    {"ThreeTurns", {300, 500, true, BattleLegSides::SPECIAL_ENEMY_TYPE}, 3},
};

class BattleLegTest : public BattleLegFixture, public ::testing::WithParamInterface<Leg> {
protected:
    void SetUp() override {
        sides = GetParam().sides;
        BattleLegFixture::SetUp();
    }
};

TEST_P(BattleLegTest, RunsFromTheMapsStartToTheResults) {
    for (const StandIn& k : stand_ins) RecordProperty(k.name, k.why);

    // The map has filled the battle set-up and starts the battle through
    // the main executable's call word.
    start();
    u32 task = ld<u32>(c, f(F.sento_main_task));
    ASSERT_NE(task, 0u);

    // Frames until the end check the map polls answers; the records of the
    // first turn are taken when its calculation has run (state 13).
    std::vector<u8> states{state()};
    struct Act {
        u8 unit, kind;
        u16 id;
        u8 target;
        bool operator==(const Act&) const = default;
    };
    std::vector<Act> commands, results;
    // What the battle-start load made of its files by the first command
    // input: each unit's common model from the common pack on its own
    // dictionary, the pack's four images, the two common animations.
    struct Loaded {
        int models = 0, dicts = 0, images = 0, anims = 0;
        // The presentation tables' files: the front line's hand weapons
        // (model slots 34 and 35), the fixed enemy's hand weapon (40) and
        // motion model (63), the special enemy's animations (slots 25-28)
        // and the enemy-Vrek number they were read for; the second unit's
        // extra part entry.
        bool hand_weapons = false, enemy_weapon = false, motion_model = false;
        int special_anims = 0;
        u16 special_vrek = 0;
        s32 extra_model = -1, extra_tex = -1;
    } loaded;
    // The animations of the swing each unit played first (the weapon attack
    // sequence's swing start, the handler of the counter's step kind): of a
    // standard model the files its three animation slots were loaded from,
    // of a special model its three slots.
    const bool special = GetParam().sides.enemy_type == BattleLegSides::SPECIAL_ENEMY_TYPE;
    std::map<u32, std::vector<s32>> swings;
    auto watch_swings = [&] {
        for (u32 u : {0u, 6u}) {
            const bool own = u == 6 && special;
            u32 m = f(U.SesMotionTbl) + SesMotionRec::SIZE * u, r = f(U.SesUnitTbl) + SesUnitRec::SIZE * u;
            if (swings.count(u) || SesMotionRec::kind.get(c, m) != (own ? 11 : 30)) continue;
            std::vector<s32>& v = swings[u];
            for (u32 i = 0; i < 3; i++) {
                s32 a = SesUnitRec::anim.get(c, r, i);
                u32 slot = f(U.SesAnimSlotTbl) + SesAnimEntry::SIZE * (u32)(a - 3);
                v.push_back(own || a < 3 ? a : SesAnimEntry::file.get(c, slot));
            }
        }
    };
    bool load_seen = false;
    // What the event message window (message window 0) did: the states of
    // the battle while it was shown, the message and text it showed, what
    // its page held, and whether it closed again before the battle went on.
    struct Shown {
        std::vector<u8> states;
        s32 message = -1;
        std::string text, page;
        std::vector<u32> blocks;  // the text blocks the window searches
        bool closed = false;
    } shown;
    const u32 wnd = f(sento_msf.windows);
    auto text_at = [&](u32 a) {
        std::string t;
        for (u8 b; a && (b = ld<u8>(c, a)) != 0xFF && b != 0 && t.size() < 200; a++) t += (char)b;
        return t;
    };
    s32 code = -1;
    for (int frames = 0; frames < 1000 && code < 0; frames++) {
        pad_frame(player());
        ASSERT_NE(ld<u32>(c, f(F.sento_main_task)), 0u) << "the main task ended before the end check answered";
        watch_swings();
        if (MSF_MsgWnd::status.get(c, wnd) != 0) {
            EXPECT_FALSE(shown.closed) << "the window opened again";
            shown.states.push_back(state());
            shown.message = MSF_MsgWnd::msgNo.get(c, wnd);
            shown.text = text_at(MSF_MsgWnd::msgText.get(c, wnd));
            shown.page = text_at(f(sento_msf.page_buffer));
            shown.blocks.clear();
            for (s32 k = 0; k < MSF_MsgWnd::textNum.get(c, wnd) && k < 4; k++)
                shown.blocks.push_back(MSF_MsgWnd::text.get(c, wnd + 4 * (u32)k));
        } else if (!shown.states.empty()) {
            shown.closed = true;
        }
        u8 s = state();
        if (s == states.back()) {
            code = end_check();
            continue;
        }
        states.push_back(s);
        if (s == 5 && !load_seen) {
            load_seen = true;
            for (s32 m : {93, 94, 99}) loaded.models += B3DModel::clump.get(c, model(m)) != 0;
            for (u32 d : {254u, 255u, 260u}) loaded.dicts += ld<u32>(c, B3D_DictPool.get(c) + 4 * d) != 0;
            for (s32 t = 165; t < 169; t++) loaded.images += B3DTexture::raster.get(c, texture(t)) != 0;
            for (u32 a : {33u, 34u}) loaded.anims += ld<u32>(c, B3D_AnimPool.get(c) + 4 * a) != 0;
            loaded.hand_weapons = B3DModel::clump.get(c, model(34)) != 0 && B3DModel::clump.get(c, model(35)) != 0;
            loaded.enemy_weapon = B3DModel::clump.get(c, model(40)) != 0;
            loaded.motion_model = B3DModel::clump.get(c, model(63)) != 0;
            for (u32 a = 25; a < 29; a++) loaded.special_anims += ld<u32>(c, B3D_AnimPool.get(c) + 4 * a) != 0;
            loaded.special_vrek = ld<u16>(c, f(U.SesSpecialEnemyVrek));
            u32 second = f(U.SesUnitTbl) + SesUnitRec::SIZE;
            loaded.extra_model = SesUnitRec::modelFile.get(c, second, 12);
            loaded.extra_tex = SesUnitRec::texFile.get(c, second, 12);
        }
        if (s == 13 && commands.empty()) {
            for (u32 u = 0; u < SentoCommandRec::COUNT; u++) {
                u32 r = SentoCommandRec::at(f(F.commands), u);
                if (SentoCommandRec::unit.get(c, r) != 0xFF && u < 11)
                    commands.push_back({SentoCommandRec::unit.get(c, r), SentoCommandRec::kind.get(c, r),
                                        SentoCommandRec::id.get(c, r), SentoCommandRec::targets.get(c, r, 0)});
            }
            for (u32 k = 0; k < 8; k++) {
                u32 r = f(F.SentoKekkaTbl) + SentoKekkaRec::SIZE * k;
                if (SentoKekkaRec::unit.get(c, r) == 0xFF) break;
                results.push_back({SentoKekkaRec::unit.get(c, r), SentoKekkaRec::kind.get(c, r),
                                   SentoKekkaRec::id.get(c, r), SentoKekkaRec::resolved.get(c, r, 0)});
            }
            // The enemy took the weapon's 40 and the technique's 40 + 10 / 4
            // + a roll of 10 before it acted.
            s32 enemy_hp = GlbEnemySlotRec::hp.get(c, GlbEnemySlotRec::at(0));
            EXPECT_LT(enemy_hp, GetParam().sides.enemy_hp - 80);
        }
        code = end_check();
    }
    // The battle's event data came in through the disc read: event 0's
    // script where the disc's file puts it.
    EXPECT_EQ(ld<u32>(c, f(F.event_data) + 12), 0x100u);
    std::string seen;
    for (u8 s : states) seen += std::to_string(s) + " ";
    SCOPED_TRACE("states: " + seen);

    // The opening event showed its message in the event message window,
    // from the battle's message file, its text printed into the window's
    // page, and waited: the window stayed open over the frames the player
    // took to press the decide key (the skip to the text's end, then the
    // close), closed, and the opening went on to the turn. The window
    // showed nothing else.
    ASSERT_FALSE(shown.states.empty()) << "the event message window never opened";
    // The window was made with the common data's text block, then the
    // message file's, each its archive's entry 0, then the NPC buffer's:
    // the battle reads no NPC file, the module's NPC file number is the
    // image's 0, and the buffer holding no archive gives no block (0);
    // the packed graphics were expanded into the window's three images.
    EXPECT_EQ(shown.blocks,
              (std::vector<u32>{f(sento_event.EVMF_CommonMsg) + 16, f(sento_event.EVMF_MapMsgBuf) + 16, 0}));
    const u32 image = rd32(c, f(sento_event.EVMF_WndImage));
    EXPECT_NE(image, 0u);
    EXPECT_EQ(rd32(c, f(sento_event.EVMF_WndImageRec) + 4), image + 128);
    EXPECT_EQ(rd32(c, f(sento_event.EVMF_WndImageRec) + 28), image + 256);
    EXPECT_EQ(shown.message, EVENT_MESSAGE);
    EXPECT_EQ(shown.text, EVENT_TEXT);
    EXPECT_EQ(shown.page, EVENT_TEXT);
    EXPECT_TRUE(shown.closed);
    EXPECT_GT(shown.states.size(), 2u);
    for (size_t k = 0; k < shown.states.size(); k++) EXPECT_EQ(shown.states[k], 3) << k;
    // The battle's end took the windows down.
    EXPECT_EQ(MSF_MsgWnd::no.get(c, wnd), -1);

    // The units' common models (the two party units' and the enemy's) and
    // the common pack's rest, through the 3-D layer's loaders.
    EXPECT_EQ(loaded.models, 3);
    EXPECT_EQ(loaded.dicts, 3);
    EXPECT_EQ(loaded.images, 4);
    EXPECT_EQ(loaded.anims, 2);
    // The presentation's tables led to the battle's own files: the weapon
    // file table's row of the party's weapon (both hand weapons made), the
    // extra part file table's row of the second unit's extra part; the
    // enemy class table made type 268 a fixed model, whose hand weapon is
    // the same weapon's and whose one motion model the motion model table
    // of types from 268 names, and type 269 a special model, whose
    // animation set (the enemy type table's) the battle-start load read.
    EXPECT_TRUE(loaded.hand_weapons);
    EXPECT_EQ(loaded.extra_model, SF::EXTRA_MODEL);
    EXPECT_EQ(loaded.extra_tex, SF::EXTRA_TEX);
    EXPECT_EQ(loaded.enemy_weapon, !special);
    EXPECT_EQ(loaded.motion_model, !special);
    EXPECT_EQ(loaded.special_anims, special ? 4 : 0);
    EXPECT_EQ(loaded.special_vrek, special ? 1 : 0xFFFF);
    // The counters' swings, played by the step kind table's one handler:
    // the motion table's swing of three animations, each the file the turn
    // analysis listed for it (the weapon's animation offset added); the
    // special enemy's from its own motion table, in the slots of its set.
    const std::vector<s32> swing_files = {SF::SWING_ANIM_BASE + SF::SWING_ANIM_SHIFT,
                                          SF::SWING_ANIM_BASE + SF::SWING_ANIM_SHIFT + 1,
                                          SF::SWING_ANIM_BASE + SF::SWING_ANIM_SHIFT + 2};
    EXPECT_EQ(swings[0], swing_files);
    EXPECT_EQ(swings[6], special ? (std::vector<s32>{26, 27, 28}) : swing_files);

    // The commands as entered with the pad, and the enemy AI's answer: a
    // weapon attack on a front-line unit.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], (Act{0, CMD_WEAPON, WEAPON, 6}));
    EXPECT_EQ(commands[1], (Act{1, CMD_TECH, TECH, 6}));
    EXPECT_EQ(commands[2].unit, 6);
    EXPECT_EQ(commands[2].kind, CMD_WEAPON);
    EXPECT_EQ(commands[2].id & 0x7FFF, WEAPON);
    EXPECT_LT(commands[2].target, 2);
    // The calculation acted them all, the party first (the enemy is slower).
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], commands[0]);
    EXPECT_EQ(results[1], commands[1]);
    EXPECT_EQ(results[2].unit, 6);
    EXPECT_EQ(results[2].target, commands[2].target);
    // The battle is won: the command input, the calculation, the playback,
    // the end of turn, the victory, the results window, the end.
    for (u8 s : {5, 13, 17, 39, 41, 254}) EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << (int)s;
    EXPECT_EQ(states.back(), 254);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(std::count(states.begin(), states.end(), 13), GetParam().turns);

    // The map reads the result back: won; the enemy's money and experience
    // paid; the unit
    // the enemy hit still standing with less HP; the set-up cleared for the
    // next battle; the task gone.
    EXPECT_EQ(ld<u32>(c, f(F.sento_main_task)), 0u);
    EXPECT_EQ(call<s32>(c, 0, f(F.Sento_GetSentoKekka)), 1);
    EXPECT_EQ(GlbMoney.get(c), 1000 + 50);
    EXPECT_EQ(GlbPilotRec::exp.get(c, GlbPilotRec::at(0)), 30u);  // the leader's, short of a level
    s16 hp_hit = GlbPartyMemberRec::hp.get(c, GlbPartyMemberRec::at(commands[2].target));
    EXPECT_GT(hp_hit, 0);
    EXPECT_LT(hp_hit, GetParam().sides.party_hp);
    EXPECT_EQ(GlbBattleSetup::kind.get(c, GlbBattleSetup::ADDR), 255);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, i), 0xFFFF);
    for (u32 t = SYS_TaskUseTop.get(c); t; t = SYS_TaskRec::next.get(c, t)) EXPECT_NE(t, task);
}

INSTANTIATE_TEST_SUITE_P(Legs, BattleLegTest, ::testing::ValuesIn(legs),
                         [](const ::testing::TestParamInfo<Leg>& i) { return std::string(i.param.name); });

}  // namespace
