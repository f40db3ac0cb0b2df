// The charge script's commands Setup (the stage cleared for the charge),
// Finish (the formation back, the actor's weapon, motion and sound) and
// UnitMotion (motions of the actor, the target or a whole side).
#include <initializer_list>

#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/sequences/charge_operands.h"
#include "game/sento/sequences/charge_place.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

namespace P = charge_place;
using W = ChargeSeqWorkRec;

namespace {
// Rows in SesUnitHomePosTbl, which are also given to look_at: Setup puts the player it places on
// row 1 and the enemy it places on row 8, whatever their own unit numbers are.
constexpr u32 PLAYER_HOME = 1, ENEMY_HOME = 8;
constexpr u32 WEAPON_CHARGE = 21;  // the charge whose weapon Setup shows
constexpr u16 NO_WEAPON = 0xFFFF;
// An amount of exactly 25000 in the action's result is read by marked() as a sign, not as a
// quantity: UnitMotion then gives the unit the hit effect in place of its motion.
constexpr s32 DAMAGE_MARKER = 25000;
constexpr u32 HIT_EFFECT = 56, HIT_SOUND = 317;

bool any_of(u32 v, std::initializer_list<u32> set) {
    for (u32 x : set)
        if (v == x) return true;
    return false;
}
// The enemies the side walks take: on the stage, or kept by bit 1.
bool enemy_taken(EeCtx* c, const SentoLayout& L, u32 u) {
    // Presence 0 is taken (on the stage), 1 is not (off the stage), 3 is taken again because bit 1
    // outweighs bit 0.
    u8 p = ld<u8>(c, L.at(c, L.SesUnitPresence) + u);
    return !(p & charge_ops::OFF_STAGE) || (p & charge_ops::KEEP_IN_WALKS);
}
bool has_model(EeCtx* c, const SentoLayout& L, u32 u) {
    return SesUnitRec::model.get(c, ses_units::unit_rec(c, L, u)) != -1;
}
// The top bit of an item number is dropped before the lookup, so 0x8005 reads item 5. NO_WEAPON
// has to be filtered out beforehand, since it would be masked to 0x7FFF and looked up like an
// item.
u32 display_row(EeCtx* c, u32 item) { return GlbItemRec::index.get(c, GlbItemRec::at(item & 0x7FFF)); }
void set_motion_flag(EeCtx* c, const SentoLayout& L, u32 u) { st<u8>(c, L.at(c, L.SesActionUnitFlags) + u, 1); }
// Gives the unit a motion and marks it in SesActionUnitFlags. Setup clears those marks for all
// units, so a 1 there afterwards shows that the unit was set moving since.
void set_motion(ScriptCall& k, u32 u, u32 kind, u32 mode, u32 value) {
    sento_call(k.c, k.self, k.L, k.L.SES_SetMotion, u, kind, mode, value);
    set_motion_flag(k.c, k.L, u);
}
u32 enemy_model_kind(ScriptCall& k, u32 u) { return (u32)sento_call(k.c, k.self, k.L, k.L.SES_GetEnemyModelKind, u); }

// The weapon of the action shown on the actor where its kind has a weapon
// model (flag bit 0), else the actor's custom weapon hidden (flag bit 1).
void action_weapon(ScriptCall& k, u32 u) {
    // The flag bit set here is the record of which branch ran. Finish reads CUSTOM_HIDDEN to bring
    // the custom weapon back, and rebuild reads WEAPON_SHOWN to choose the melee weapon display.
    // The bits are OR-ed in so that the other flags of the work record survive.
    EeCtx* c = k.c;
    u32 w = k.L.at(c, k.L.ChargeSeqWork);
    u16 weapon = SentoKekkaRec::id2.get(c, k.kekka);
    if (sento_call(c, k.self, k.L, k.L.SES_WeaponKindCheck, (u32)weapon) == 1) {
        sento_call(c, k.self, k.L, k.L.SEF_WeaponDispChange, u, display_row(c, weapon), 1u, 1u, 1u);
        W::flags.set(c, w, (u8)(W::flags.get(c, w) | W::WEAPON_SHOWN));
    } else {
        sento_call(c, k.self, k.L, k.L.SEF_WeaponEraseCustomVREK, u, 0u);
        W::flags.set(c, w, (u8)(W::flags.get(c, w) | W::CUSTOM_HIDDEN));
    }
}

// The unit's equipped weapon shown through `row` (SEF_WeaponDispChange or
// SEF_WeaponDispCustomVREK) with a, b, c; no call without one.
void equipped_weapon(ScriptCall& k, u32 u, const Off& row, u32 a, u32 b, u32 cc) {
    u16 item = seq_held_weapon(k.c, u);
    // This test must come before display_row, which would turn the "no weapon" number into an
    // ordinary table index.
    if (item == NO_WEAPON) return;
    sento_call(k.c, k.self, k.L, row, u, display_row(k.c, item), a, b, cc);
}

// ---- Setup -------------------------------------------------------------------

// One unit of Setup's side walks: the placed unit goes to its side's
// centre and turns toward it; every other unit is hidden with its weapon,
// hand models and held effects.
void setup_unit(ScriptCall& k, u32 u, u32 placed, u8 home, bool weapon_rule, u8 charge) {
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    if (u == placed) {
        // A unit has two models, and both are put on the same point so that they stay together.
        u32 model = P::body(c, k.self, L, u), sub = P::second(c, k.self, L, u);
        float p[3];
        // Each home position is three floats, 12 bytes: row 8 starts at byte 96.
        u32 home_pos = L.at(c, L.SesUnitHomePosTbl) + 12 * home;
        for (u32 i = 0; i < 3; i++) p[i] = ld<float>(c, home_pos + 4 * i);
        P::put(c, k.self, model, p);
        P::put(c, k.self, sub, p);
        if (weapon_rule && charge == WEAPON_CHARGE) action_weapon(k, u);
        P::look_at(c, k.self, L, u, home);
        return;
    }
    // The last argument is 0 because no action weapon is on show for this unit; HideUnits passes 1
    // there for an actor with WEAPON_SHOWN.
    P::hide_unit(c, k.self, L, u, 0);
}
}  // namespace

// Prepares the stage and the work record for the commands that follow. The walks over the units
// depend on the charge, but the resets after them run for every charge, so later commands never
// see values left by an earlier one.
void charge_cmd_setup(ScriptCall& k) {
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    ChargeValues v = charge_values(k);
    u32 w = L.at(c, L.ChargeSeqWork);
    // Must stay ahead of the walks: setup_unit can reach action_weapon, which sets bits in this
    // byte, and clearing it later would lose them.
    W::flags.set(c, w, 0);
    u8 kind = GlbChargeRec::chargeKind.get(c, v.charge_rec);
    bool one_target = !v.whole_side;

    // Charges of kind 12 and above, and charges 35, 36 and 39, leave the units standing where they
    // are.
    if (kind < 12 && !any_of(v.charge, {35, 36, 39})) {
        // The two walks differ in their test: enemies are chosen by presence, players by having a
        // model. The unit equal to `placed` goes to `home`, and the rest of that side is hidden.
        auto enemies = [&](u32 placed, u8 home, bool rule) {
            for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++)
                if (enemy_taken(c, L, u)) setup_unit(k, u, placed, home, rule, v.charge);
        };
        auto players = [&](u32 placed, u8 home, bool rule) {
            for (u32 u = 0; u < SENTO_ENEMY0; u++)
                if (has_model(c, L, u)) setup_unit(k, u, placed, home, rule, v.charge);
        };
        // The actor's side is walked first and is the one allowed to show the action's weapon. The
        // opposing side is walked only for a single target; against a whole side its formation is
        // left alone, since all of it is needed.
        if (!v.friend_side) {
            enemies(v.act, ENEMY_HOME, true);
            if (one_target) players(v.target, PLAYER_HOME, false);
        } else {
            players(v.act, PLAYER_HOME, true);
            if (one_target) enemies(v.target, ENEMY_HOME, false);
        }
    }

    u32 flags = L.at(c, L.SesActionUnitFlags);
    for (u32 u = 0; u < SENTO_UNITS; u++) st<u8>(c, flags + u, 0);
    // Done for a player actor only. The step's byte is sign-extended before it is passed on, so
    // 0xFF arrives as -1, not 255.
    if (v.friend_side)
        sento_call(c, k.self, L, L.SNTZENEIW_ChangeCharge, (u32)v.act,
                   (u32)(s32)(s8)SesStepRec::byte2.get(c, k.s.step_rec));
    {
        // The window takes the charge number through an address, so it is first stored in guest
        // memory. Finish closes this window.
        GuestFrame f(c, 4);
        st<u32>(c, f.addr(0), v.charge);
        sento_call(c, k.self, L, L.INFOW_Open, 90u, f.addr(0));
    }
    W::chargeDisp.set(c, w, 0);
    for (u32 i = 0; i < SENTO_UNITS; i++) {
        W::hold.set(c, w, i, 0);
        // SEQ_NONE marks a movement slot as free. MoveUnits searches for that value, so a slot not
        // reset here would count as taken.
        W::moveUnit.set(c, w, i, SEQ_NONE);
        // Written as an integer zero, which has the same bits as 0.0f, the type MoveUnits stores
        // here.
        st<u32>(c, W::moveFrames.at(w, i), 0);
    }
    // A frame count of 0 means that no fade is running.
    W::modelLightFrames.set(c, w, 0.0f);
    W::bgLightFrames.set(c, w, 0.0f);
    u32 col = (u32)sento_call(c, k.self, L, L.SEB_GetModelLightColor);
    // The colour comes packed with its first component in the low byte: 0x80402010 is saved as
    // 0x10, 0x20, 0x40, 0x80. The restore commands fade back to these bytes, so they must be taken
    // before the script changes the lights.
    for (u32 i = 0; i < 4; i++) W::modelLightSaved.set(c, w, i, (u8)(col >> (8 * i)));
    col = (u32)sento_call(c, k.self, L, L.SEB_GetBgLightColor);
    for (u32 i = 0; i < 4; i++) W::bgLightSaved.set(c, w, i, (u8)(col >> (8 * i)));
    W::effectSlot.set(c, w, SEQ_NONE);
    sento_call(c, k.self, L, L.SEC_SetStatusCameraFlag, 0u);

    // Only decides whether Finish will call duel_return; nothing moves here. The charge must be of
    // a listed kind and must not be one of the listed exceptions.
    if (any_of(kind, {0, 2, 4, 6, 7}) && !any_of(v.charge, {9, 42, 44, 45, 46, 47, 86, 87, 97, 109}))
        W::flags.set(c, w, (u8)(W::flags.get(c, w) | W::DUEL_RETURN));

    u32 side = v.friend_side ? 1 : 0;
    if (k.s.kind != 76 && ld<u8>(c, L.at(c, L.ChargeWeaponTestEnable) + side) != 0) {
        u32 weapon = SentoKekkaRec::id2.get(c, k.kekka);
        auto test = [&](u32 bit) {
            return sento_call(c, k.self, L, L.SK_ChargeTypeCheck, (u32)v.charge, weapon, bit) == 1;
        };
        // m stays 0 unless a test succeeds. Test 1 alone gives 4; otherwise test 2 must pass, and
        // then test 4 gives 2 or test 8 gives 1. A side's mask of 6 would accept the results 4 and
        // 2 but not 1.
        u8 m = 0;
        if (test(1)) m = 4;
        else if (test(2)) {
            if (test(4)) m = 2;
            else if (test(8)) m = 1;
        }
        if (ld<u8>(c, L.at(c, L.ChargeWeaponTestMask) + side) & m)
            W::flags.set(c, w, (u8)(W::flags.get(c, w) | W::WEAPON_TEST_HIT));
    }
}

// ---- Finish ------------------------------------------------------------------

namespace {
// The lasting status effects of a unit registered again (motion record +6
// bit 7) where it holds any.
void reregister_effects(EeCtx* c, const SentoLayout& L, u32 u) {
    // Bits 0-2 say which lasting effects the unit holds. With any of them set, bit 7 is added as
    // the request: 0x05 becomes 0x85, while 0 stays untouched.
    u32 mr = ses_units::motion_rec(c, L, u);
    u8 held = SesMotionRec::shown.get(c, mr);
    if (held & 7) SesMotionRec::shown.set(c, mr, (u8)(held | 0x80));
}
// A unit back at its home position, turning toward its own row, with its
// second model where the unit's model now stands.
void home_again(ScriptCall& k, u32 u, u32 model, u32 sub) {
    // The order matters: the first model and the unit's position are set before
    // SES_GetModelPosition is asked, because the second model is put at the point that call
    // reports, not at the table's point.
    EeCtx* c = k.c;
    float p[3];
    u32 home = k.L.at(c, k.L.SesUnitHomePosTbl) + 12 * u;
    for (u32 i = 0; i < 3; i++) p[i] = ld<float>(c, home + 4 * i);
    P::put(c, k.self, model, p);
    P::set_position(c, k.L, u, p);
    P::look_at(c, k.self, k.L, u, (u8)u);
    GuestFrame f(c, 12);
    sento_call(c, k.self, k.L, k.L.SES_GetModelPosition, u, f.addr(0));
    float q[3];
    for (u32 i = 0; i < 3; i++) q[i] = ld<float>(c, f.addr(0) + 4 * i);
    P::put(c, k.self, sub, q);
}

// The formation Setup broke up, rebuilt for a following kind-45 step.
void rebuild(ScriptCall& k, const ChargeValues& v) {
    // Goes through both sides, showing the units again with their weapons, hand models and
    // effects. The player actor has its own branch and leaves the loop early; enemies are sent
    // home one by one, whether or not they are the actor.
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u32 w = L.at(c, L.ChargeSeqWork);
    for (u32 u = 0; u < SENTO_ENEMY0; u++) {
        if (!has_model(c, L, u)) continue;
        u32 model = P::body(c, k.self, L, u), sub = P::second(c, k.self, L, u);
        if (u == v.act) {
            // The melee weapon is shown only on a visible actor, and only if the action's weapon
            // was on display or the charge is of kind 6.
            if (P::shown(c, model) && ((W::flags.get(c, w) & W::WEAPON_SHOWN) ||
                                       GlbChargeRec::chargeKind.get(c, v.charge_rec) == 6)) {
                seq_show_melee_weapon(c, k.self, L, u);
            }
            // The motion is left out when the charge check answers anything but 0, for the five
            // listed charges, and for an actor off the stage.
            if (sento_call(c, k.self, L, L.SentoNaibu_ChargeHangekiChk, (u32)v.charge) == 0 &&
                !any_of(v.charge, {8, 10, 12, 15, 91}) && charge_ops::on_stage(k, u))
                set_motion(k, u, 0, 1, 255);
            home_again(k, u, model, sub);
            continue;
        }
        P::show(c, model, true);
        P::show(c, sub, true);
        equipped_weapon(k, u, L.SEF_WeaponDispChange, 1, 0, 1);
        sento_call(c, k.self, L, L.SES_ChangeHandModel, u, charge_ops::on_stage(k, u) ? 1u : 0u);
        reregister_effects(c, L, u);
    }
    for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
        if (!enemy_taken(c, L, u)) continue;
        u32 model = P::body(c, k.self, L, u), sub = P::second(c, k.self, L, u);
        P::show(c, model, true);
        P::show(c, sub, true);
        if (enemy_model_kind(k, u) != 2) equipped_weapon(k, u, L.SEF_WeaponDispChange, 1, 0, 1);
        u8 p = charge_ops::presence(k, u);
        // An enemy on the stage, or of a model kind other than 0, gets hand model 1. An enemy of
        // kind 0 with presence 3 (off the stage but kept in walks) gets 0.
        if (!(p & 1) || enemy_model_kind(k, u) != 0) sento_call(c, k.self, L, L.SES_ChangeHandModel, u, 1u);
        else if (p & 2) sento_call(c, k.self, L, L.SES_ChangeHandModel, u, 0u);
        reregister_effects(c, L, u);
        home_again(k, u, model, sub);
    }
}
}  // namespace

// Restores the formation and the actor's weapon first, then sets the actor's closing motion, fades
// the sound, closes the window and ends the script. The operand picks the closing motion: 0 starts
// one, 1 only sets posture 2, and other values change neither.
void charge_cmd_finish(ScriptCall& k) {
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    u8 mode = k.operand();
    ChargeValues v = charge_values(k);
    u32 w = L.at(c, L.ChargeSeqWork);

    u32 next = seq_step_rec(c, L, (u32)k.s.step + 1);
    // The two ways back exclude each other: when the next step is of kind 45 and the target passes
    // the type check, the full rebuild runs and duel_return is skipped even if Setup asked for it.
    if (SesStepRec::kind.get(c, next) == 45 &&
        sento_call(c, k.self, L, L.SES_EnemyTypeCheck, (u32)v.target, 0u) == 1)
        rebuild(k, v);
    else if (W::flags.get(c, w) & W::DUEL_RETURN)
        P::duel_return(c, k.self, L, v.act, v.friend_side);

    // Undoes the hiding done by action_weapon. An enemy actor of model kind 2 is left out, as it
    // is for equipped weapons in rebuild.
    if ((W::flags.get(c, w) & W::CUSTOM_HIDDEN) && !(!v.friend_side && enemy_model_kind(k, v.act) == 2))
        equipped_weapon(k, v.act, L.SEF_WeaponDispCustomVREK, 1, 0, 0);

    // Charges 15 and 91 end with motion 9 from posture 0. They are also among the charges for
    // which rebuild sets no motion, so the two lists have to agree.
    if (mode == 0 && (v.charge == 15 || v.charge == 91)) {
        st<u8>(c, L.at(c, L.SesUnitPosture) + v.act, 0);
        set_motion_flag(c, L, v.act);
        sento_call(c, k.self, L, L.SES_StartMotion, (u32)v.act, 9u);
    } else if (mode == 0) {
        set_motion(k, v.act, 0, 1, 255);
    } else if (mode == 1) {
        st<u8>(c, L.at(c, L.SesUnitPosture) + v.act, 2);
    }

    // The charge's unit sound fades out where the voice pair holds it for
    // the actor.
    s16 sound = ld<s16>(c, L.at(c, v.friend_side ? L.SesChargeVoiceTbl : L.SesChargeVoiceTblEnemy) + 2 * v.index);
    // A negative result means the actor does not hold this sound, and then there is nothing to
    // fade.
    if (seq_bank_find(c, L, sound, v.act, 0) >= 0)
        call(c, k.self, dll_main_calls.SNDDRV_FadeOut, (u32)(u16)sound, 15u);

    sento_call(c, k.self, L, L.INFOW_Close);
    k.end = true;
}

// ---- UnitMotion --------------------------------------------------------------

namespace {
// SEF_FuncRgst2 of the hit effect 56 on a unit at scale s (white, opaque),
// with its delayed sound 317.
void hit_effect(ScriptCall& k, u32 u, float s, u32 delay, u32 param, u32 sound_delay) {
    EeCtx* c = k.c;
    GuestFrame f(c, 16);
    // The frame's 16 bytes hold three scale floats at 0-11 and the colour word at 12. Both are
    // passed by address, so the frame has to live until the call is done.
    u32 scale = f.addr(0), colour = f.addr(12);
    for (u32 i = 0; i < 3; i++) st<float>(c, scale + 4 * i, s);
    st<u32>(c, colour, 0xFFFFFFFFu);
    sento_call(c, k.self, k.L, k.L.SEF_FuncRgst2, HIT_EFFECT, u, u, 0u, scale, colour, 0u, delay, param);
    sento_call(c, k.self, k.L, k.L.SES_RgstSound, HIT_SOUND, sound_delay);
}
bool marked(ScriptCall& k, u32 u) { return ld<s32>(k.c, SentoKekkaRec::amount_at(k.kekka, u, 0)) == DAMAGE_MARKER; }
}  // namespace

void charge_cmd_unit_motion(ScriptCall& k) {
    // Each operand() takes the next script byte, and separate declarators run from left to right.
    // Moved into one call's argument list, the reads would have no fixed order.
    u8 who = k.operand(), motion = k.operand(), mode = k.operand(), step = k.operand();
    EeCtx* c = k.c;
    const SentoLayout& L = k.L;
    ChargeValues v = charge_values(k);
    u32 w = L.at(c, L.ChargeSeqWork);
    bool test_hit = W::flags.get(c, w) & W::WEAPON_TEST_HIT;
    u16 weapon = SentoKekkaRec::id2.get(c, k.kekka);

    if (who == 0) {
        u32 m = motion;
        u32 mr = ses_units::motion_rec(c, L, v.act);
        // Enemies of model kind 2 get their weapon motion from the place of the weapon in their
        // equipment list, not from SES_GetWeaponMotionNo, and action_weapon is not called for
        // them.
        if (!v.friend_side && enemy_model_kind(k, v.act) == 2) {
            if (motion == 255) {
                u32 list = unit_access::enemy_vrek(c, v.act) + GlbEnemyVrekRec::equip, e = 0;
                while (e < GlbEquipEntry::COUNT && GlbEquipEntry::item.get(c, GlbEquipEntry::at(list, e)) != weapon) e++;
                // Motions are numbered from 14 by list entry, one lower when entry 0 has position
                // 0. A weapon in entry 2 gives 14 + 2 - 1 = 15 in that case, otherwise 16.
                m = 14 + e - (GlbEquipEntry::pos.get(c, GlbEquipEntry::at(list, 0)) == 0 ? 1 : 0);
                SesMotionRec::kind.set(c, mr, 0);
            } else if (motion == 82) {
                m = 20;
            }
        } else if (motion >= 40 && motion <= 71) {
            // Charge 21 is passed over here because showing its weapon is the task of Setup's
            // walk.
            if (v.charge != WEAPON_CHARGE) action_weapon(k, v.act);
        } else if (motion == 255) {
            // Motion 255 is a request, not a motion number: the real one is looked up from the
            // actor and the action's weapon.
            m = (u32)sento_call(c, k.self, L, L.SES_GetWeaponMotionNo, (u32)v.act, (u32)weapon, 0u, 0u);
            if (v.charge != WEAPON_CHARGE) action_weapon(k, v.act);
            SesMotionRec::kind.set(c, mr, 0);
        }
        set_motion(k, v.act, m, mode, step);
        return;
    }

    if (v.whole_side) {
        // A whole side, one unit after another with a growing stagger.
        u8 stagger = 0;
        // The side opposing the actor: five enemies for a player actor, six players for an enemy
        // one.
        u32 n = v.friend_side ? 5 : 6;
        for (u32 i = 0; i < n; i++) {
            // With who 2 the units come in the order of the prepared lists, otherwise in row
            // order. List entries can be SEQ_NONE, so the number is checked before it is used to
            // look up the unit.
            u32 u = who == 2 ? (v.friend_side ? k.orders.enemies[i] : k.orders.friends[i])
                             : (v.friend_side ? SENTO_ENEMY0 + i : i);
            // A skipped unit does not advance the stagger. With step 4 and the second of three
            // units off the stage, the others start at 0 and 4, without a gap.
            if (u == SEQ_NONE || u >= SENTO_UNITS || !charge_ops::on_stage(k, u)) continue;
            // Motion 19 is the hit motion for enemies, while players have three, 18 to 20. Other
            // motions are played even on a marked unit.
            bool hit = v.friend_side ? motion == 19 : (motion >= 18 && motion <= 20);
            if (hit && (test_hit || marked(k, u))) {
                hit_effect(k, u, v.friend_side ? charge_ops::enemy_size(c, u) : 1.0f, stagger, mode, stagger);
            } else {
                u32 m = motion;
                if (v.friend_side && motion == 19 && enemy_model_kind(k, u) == 2) m = 6;
                set_motion(k, u, m, mode, stagger);
            }
            // The sum is kept in a byte and wraps at 256: with step 60 the sixth unit gets 300 -
            // 256 = 44, not 300.
            stagger = (u8)(stagger + step);
        }
        return;
    }

    u32 t = v.target;
    // A single target has one more reason for the effect than a unit of a whole side: damage state
    // 2. Only motion 19 is replaced here, for players too.
    if (motion == 19 && (test_hit || marked(k, t) || ld<u8>(c, L.at(c, L.SesUnitDmgState) + t) == 2)) {
        hit_effect(k, t, sento_enemy_side(t) ? charge_ops::enemy_size(c, t) : 1.0f, 0, 1, 1);
        return;
    }
    u32 m = motion;
    // Enemies of model kind 2 play motion 6 in place of 19, as in the walk over a whole side.
    if (motion == 19 && sento_enemy_side(t) && enemy_model_kind(k, t) == 2) m = 6;
    set_motion(k, t, m, mode, step);
}
