// The presentation camera choice: which camera move each presentation step
// starts, from the step's camera kind. A kind's handler plays a camera
// registered for the step, a fixed or random definition, an enemy's own
// camera, or a follow-up of an earlier step's camera kept in the choice
// words; the fallback plays a pending camera or an idle camera that does
// not repeat the previous one.
#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/camera_common.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
// The handlers of the handler table, in the order of their rows.
enum Shot {
    RGST_ACTOR, RGST_NEUTRAL_A, RGST_NEUTRAL_B, RGST_NEUTRAL_C, RGST_PLAIN, OVERVIEW, ENEMY_ACTION, APPROACH,
    APPROACH_DRAWN, SELF, SELF_DRAWN, ACTOR_TARGET, FOLLOW_UP, FOLLOW_UP_DRAWN, FALLBACK, ENEMY15, ENEMY14,
    VARIANT, FIXED16, FIXED266, FIXED12, FIXED3, SIDE154, SIDE15, SIDE13, ROTATION, NEAR_FAR, WEAPON, AT16A,
    AT16B, AT17, AT18, AT19, AT20, CLOSE, NOTHING, SHOTS
};
constexpr Off StageCameraChoiceRows::*SHOT_ROWS[SHOTS] = {
    &StageCameraChoiceRows::SecShotRgstActor,     &StageCameraChoiceRows::SecShotRgstNeutralA,
    &StageCameraChoiceRows::SecShotRgstNeutralB,  &StageCameraChoiceRows::SecShotRgstNeutralC,
    &StageCameraChoiceRows::SecShotRgstPlain,     &StageCameraChoiceRows::SecShotOverview,
    &StageCameraChoiceRows::SecShotEnemyAction,   &StageCameraChoiceRows::SecShotApproach,
    &StageCameraChoiceRows::SecShotApproachDrawn, &StageCameraChoiceRows::SecShotSelf,
    &StageCameraChoiceRows::SecShotSelfDrawn,     &StageCameraChoiceRows::SecShotActorTarget,
    &StageCameraChoiceRows::SecShotFollowUp,      &StageCameraChoiceRows::SecShotFollowUpDrawn,
    &StageCameraChoiceRows::SecShotFallback,      &StageCameraChoiceRows::SecShotEnemy15,
    &StageCameraChoiceRows::SecShotEnemy14,       &StageCameraChoiceRows::SecShotVariant,
    &StageCameraChoiceRows::SecShotFixed16,       &StageCameraChoiceRows::SecShotFixed266,
    &StageCameraChoiceRows::SecShotFixed12,       &StageCameraChoiceRows::SecShotFixed3,
    &StageCameraChoiceRows::SecShotSide154,       &StageCameraChoiceRows::SecShotSide15,
    &StageCameraChoiceRows::SecShotSide13,        &StageCameraChoiceRows::SecShotRotation,
    &StageCameraChoiceRows::SecShotNearFar,       &StageCameraChoiceRows::SecShotWeapon,
    &StageCameraChoiceRows::SecShotAt16A,         &StageCameraChoiceRows::SecShotAt16B,
    &StageCameraChoiceRows::SecShotAt17,          &StageCameraChoiceRows::SecShotAt18,
    &StageCameraChoiceRows::SecShotAt19,          &StageCameraChoiceRows::SecShotAt20,
    &StageCameraChoiceRows::SecShotClose,         &StageCameraChoiceRows::SecShotNothing,
};
// The class handlers of the enemy action camera's class table: classes
// 0-16, then none.
constexpr u32 CLASSES = 17;
constexpr Off StageCameraChoiceRows::*CLASS_ROWS[CLASSES + 1] = {
    &StageCameraChoiceRows::SecActionClass0,  &StageCameraChoiceRows::SecActionClass1,
    &StageCameraChoiceRows::SecActionClass2,  &StageCameraChoiceRows::SecActionClass3,
    &StageCameraChoiceRows::SecActionClass4,  &StageCameraChoiceRows::SecActionClass5,
    &StageCameraChoiceRows::SecActionClass6,  &StageCameraChoiceRows::SecActionClass7,
    &StageCameraChoiceRows::SecActionClass8,  &StageCameraChoiceRows::SecActionClass9,
    &StageCameraChoiceRows::SecActionClass10, &StageCameraChoiceRows::SecActionClass11,
    &StageCameraChoiceRows::SecActionClass12, &StageCameraChoiceRows::SecActionClass13,
    &StageCameraChoiceRows::SecActionClass14, &StageCameraChoiceRows::SecActionClass15,
    &StageCameraChoiceRows::SecActionClass16, &StageCameraChoiceRows::SecActionClassNone,
};
constexpr u32 KINDS = 43, PAIR_KINDS = 5, CLASS_KEY_FIRST = 293, CLASS_KEYS = 58;
constexpr u32 PAIRS = 6;
// The target codes of the fixed targets of a camera move.
constexpr u32 TARGET_SIDE = 11, TARGET_FAR = 12, TARGET_NEUTRAL = 13;
// The choice words.
constexpr u32 PLAYER_FOLLOW = 2, PENDING = 3, REGISTERED = 4, ENEMY_FOLLOW = 5;
// The enemy camera kinds asked for.
constexpr s32 KIND_ENEMY14 = 14, KIND_ENEMY15 = 15, KIND_APPROACH = 17, KIND_CLOSE = 18;

// Which handler a table word names; SHOTS for none of them.
Shot shot_of(EeCtx* c, const SentoLayout& L, u32 word) {
    for (u32 h = 0; h < SHOTS; h++)
        if (word == L.at(c, L.*SHOT_ROWS[h])) return (Shot)h;
    return SHOTS;
}

// The enemy unit record of enemy unit u (6-10).
u32 enemy_vrek(EeCtx* c, u32 u) {
    u16 no = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0));
    return GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(no)));
}
bool slot_empty(EeCtx* c, u32 u) {
    return GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0)) == 0xFFFF;
}
// The camera definition at a slot of an enemy camera class's row.
s32 class_camera(EeCtx* c, const SentoLayout& L, s32 cls, u32 slot) {
    u32 row = L.at(c, L.SecEnemyCameraRow) + SecEnemyCameraRow::SIZE * (u32)cls;
    return ld<s16>(c, SecEnemyCameraRow::slot(row, slot));
}

// One call of SEC_StartEnshutsuCamera.
struct Choice {
    EeCtx* c;
    const SentoLayout& L;
    u32 self, w;
    u16 kind, actor, target;
    s16 command;

    u32 draw() { return sento_draw(c, self); }
    u32 r3() { return sento_scale(draw(), 3); }
    u32 r2() { return draw() >> 31; }
    u32 c10() { return sento_scale(draw(), 10); }
    s32 choice(u32 k) { return SecWork::choice.get(c, w, k); }
    void set_choice(u32 k, s32 v) { SecWork::choice.set(c, w, k, v); }
    void clear_choices(u32 last) {
        for (u32 k = 0; k <= last; k++) set_choice(k, -1);
    }
    void start(s32 def, s32 file, u32 unit) {
        sento_call(c, self, L, L.SEC_StartCameraMove, (u32)def, (u32)file, unit);
    }
    s32 enemy_camera(s32 k, u32 unit) {
        return (s16)sento_call(c, self, L, L.SEC_GetEnemyCameraDef, (u32)k, unit, (u32)(s32)command);
    }
    bool first_last_dead() { return sento_call(c, self, L, L.SEC_CheckFirstLastEnemyDead) != 0; }
    // An enemy target: 6 or more, other than the side target.
    bool enemy_target(u32 t) const { return sento_enemy_side(t) && t != TARGET_SIDE; }
    // A close view of an enemy when its class has none: by the unit's size.
    s32 close_default(u32 u) { return GlbEnemyVrekRec::size.get(c, enemy_vrek(c, u)) >= 10 ? 16 : 18; }
    // The close view of a unit: an enemy's from its class, else by its
    // size; a player-side unit's 16 or 18 by a draw.
    s32 close_view(u32 u) {
        if (!sento_enemy_side(u)) return r2() == 1 ? 18 : 16;
        s32 d = enemy_camera(KIND_CLOSE, u);
        return d == -1 ? close_default(u) : d;
    }

    s32 fallback();
    s32 target_view(u32 t);
    s32 registered(Shot h);
    s32 run(Shot h);
};

// Plays the pending camera, else the enemies' idle camera, else an idle
// camera that does not repeat the last one (never 158, nor 2 when the
// first or last enemy is dead).
s32 Choice::fallback() {
    clear_choices(2);
    if (s32 d = choice(PENDING); d != -1) {
        start(d, -1, TARGET_NEUTRAL);
        set_choice(PENDING, -1);
        return 1;
    }
    if (s32 d = (s16)sento_call(c, self, L, L.SEC_GetEnemyIdleCamera); d != -1) {
        start(d, -1, TARGET_NEUTRAL);
        set_choice(ENEMY_FOLLOW, d);
        return 1;
    }
    u32 r = draw() >> 30;
    if (r >= 2) r++;
    auto next = [](u32 x) { return x == 1 ? 3u : (x + 1) % 5; };
    s32 base = first_last_dead() ? 0 : 156;
    if (SecWork::idleCamera.get(c, w) == base + (s32)r) r = next(r);
    s32 d = base + (s32)r;
    SecWork::idleCamera.set(c, w, d);
    start(d, -1, TARGET_NEUTRAL);
    return 1;
}

// Plays the side's kept camera relative to the target, or chooses one
// from the neutral place and keeps it.
s32 Choice::target_view(u32 t) {
    u32 word = enemy_target(t) ? PENDING : PLAYER_FOLLOW;
    if (s32 d = choice(word); d != -1) {
        start(d, -1, t);
        set_choice(word, -1);
        return 0;
    }
    clear_choices(3);
    s32 base = 10;
    if (enemy_target(t)) {
        if (s32 d = enemy_camera(KIND_CLOSE, actor); d != -1) {
            start(d, -1, actor);
            return 0;
        }
        base = 13;
    }
    s32 d = base + (s32)r3();
    start(d, -1, TARGET_NEUTRAL);
    set_choice(word, d);
    return 0;
}

// The cameras registered for the step's kind.
s32 Choice::registered(Shot h) {
    s32 i = sento_call(c, self, L, L.SEC_GetRgstCameraIdx, (u32)(s32)(s8)kind);
    u32 e = SecWork::entry(w, (u32)i);
    clear_choices(2);
    s16 def = SecRgstEntry::def.get(c, e);
    // An entry without a camera takes the fallback, also for the kinds
    // that do not check: a definition of -1 is no camera to move to.
    if (def == -1) {
        sento_call(c, self, L, L.SEC_DelRgstCamera, (u32)i);
        return fallback();
    }
    if (h != RGST_PLAIN) set_choice(PENDING, -1);
    start(def, SecRgstEntry::file.get(c, e), h == RGST_ACTOR ? actor : TARGET_NEUTRAL);
    if (h == RGST_ACTOR) set_choice(REGISTERED, def);
    sento_call(c, self, L, L.SEC_DelRgstCamera, (u32)i);
    return 0;
}

s32 Choice::run(Shot h) {
    switch (h) {
    case RGST_ACTOR:
    case RGST_NEUTRAL_A:
    case RGST_NEUTRAL_B:
    case RGST_NEUTRAL_C:
    case RGST_PLAIN:
        return registered(h);
    case OVERVIEW:
        clear_choices(3);
        start(first_last_dead() ? 2 : 158, -1, TARGET_NEUTRAL);
        return 0;
    case ENEMY_ACTION:
        if (!sento_enemy_side(actor)) return target_view(actor);
        if (s32 d = (s16)sento_call(c, self, L, L.SEC_GetEnemyActionCamera); d != -1) {
            start(d, -1, actor);
            return 1;
        }
        return fallback();
    case APPROACH:
    case APPROACH_DRAWN: {
        u32 x = h == APPROACH ? 1 : r2();
        clear_choices(2);
        if (x == 0) return fallback();
        set_choice(PENDING, -1);
        s32 base = 10;
        if (sento_enemy_side(actor)) {
            if (s32 d = enemy_camera(KIND_APPROACH, actor); d != -1) {
                start(d, -1, TARGET_NEUTRAL);
                return 0;
            }
            base = 13;
        }
        start(base + (s32)r3(), -1, TARGET_NEUTRAL);
        return 0;
    }
    case SELF:
    case SELF_DRAWN: {
        if (h == SELF_DRAWN) draw();
        if (target != actor) return c10() < 2 ? fallback() : target_view(actor);
        clear_choices(3);
        s32 d = close_view(actor);
        start(d, -1, actor);
        set_choice(PENDING, d);
        return 0;
    }
    case ACTOR_TARGET:
        return target_view(actor);
    case FOLLOW_UP:
    case FOLLOW_UP_DRAWN: {
        u32 x = h == FOLLOW_UP ? 10 : c10();
        if (target < TARGET_SIDE && choice(ENEMY_FOLLOW) != -1) {
            start(choice(ENEMY_FOLLOW), -1, target);
            set_choice(ENEMY_FOLLOW, -1);
            return 0;
        }
        if (x < 2) {
            set_choice(PENDING, choice(ENEMY_FOLLOW));
            return fallback();
        }
        return target_view(target);
    }
    case FALLBACK:
        return fallback();
    case ENEMY15: {
        clear_choices(2);
        s32 d = enemy_camera(KIND_ENEMY15, target);
        start(d == -1 ? 152 : d, -1, TARGET_NEUTRAL);
        SecWork::statusFlag.set(c, w, 1);
        return 0;
    }
    case ENEMY14: {
        clear_choices(2);
        s32 d = enemy_camera(KIND_ENEMY14, target);
        start(d == -1 ? 115 : d, -1, target);
        return 0;
    }
    case VARIANT: {
        // The last registered camera's place in its run (81-84, or 111-114
        // for an enemy actor) picks one of the cameras 16-19. Before any
        // registered camera has played (the none word), or after one too
        // far below the run, the definition would lie before the table (-1
        // among them): the view takes the fallback instead.
        u8 b = (u8)choice(REGISTERED);
        s32 d = 16 + (s8)(u8)(b - (sento_enemy_side(actor) ? 111 : 81));
        if (choice(REGISTERED) == -1 || d < 0) return fallback();
        clear_choices(2);
        start(d, -1, actor);
        return 0;
    }
    case FIXED16: start(16, -1, actor); return 0;
    case FIXED266: start(266, -1, actor); return 0;
    case FIXED12: start(12, -1, TARGET_SIDE); return 0;
    case FIXED3: start(3, -1, TARGET_NEUTRAL); return 0;
    case SIDE154:
        if (target == TARGET_SIDE) start(154, -1, TARGET_SIDE);
        else start(153, -1, TARGET_FAR);
        return 0;
    case SIDE15: start(enemy_target(target) ? 15 : 3, -1, TARGET_NEUTRAL); return 0;
    case SIDE13: start(enemy_target(target) ? 13 : 11, -1, TARGET_NEUTRAL); return 0;
    case ROTATION: {
        u32 r = r3();
        s32 d = 161 + (s32)r;
        if (d == SecWork::sequenceCamera.get(c, w)) {
            d = 162 + (s32)r;
            if (d > 163) d = 161;
        }
        start(d, -1, TARGET_NEUTRAL);
        SecWork::sequenceCamera.set(c, w, d);
        return 0;
    }
    case NEAR_FAR: start(target < 3 ? 17 : 358, -1, target); return 0;
    case AT16A:
    case AT16B: start(16, -1, target); return 0;
    case AT17: start(17, -1, target); return 0;
    case AT18: start(18, -1, target); return 0;
    case AT19: start(19, -1, target); return 0;
    case AT20: start(20, -1, target); return 0;
    case CLOSE: {
        s32 d = close_view(target);
        start(d, -1, target);
        return 0;
    }
    case WEAPON:  // the body resolves it
    case NOTHING:
    case SHOTS:
        break;
    }
    return 0;
}
}  // namespace

// (kind, actor, target, command) -> 1 when the fallback or the enemy
// action camera started the move, else 0.
void SEC_StartEnshutsuCamera_body(EeCtx* c, const SentoLayout& L) {
    u16 kind = arg<u16>(c, 0), actor = arg<u16>(c, 1), target = arg<u16>(c, 2);
    s16 command = arg<s16>(c, 3);
    u32 self = L.at(c, L.SEC_StartEnshutsuCamera);
    u32 w = L.at(c, L.SecWork);
    if (SecWork::statusFlag.get(c, w) == 1) {
        sento_call(c, self, L, L.SES_SetModelStatusPosition, 255u);
        SecWork::statusFlag.set(c, w, 0);
    }
    if (kind >= KINDS) return ret(c, 0);
    Choice ch{c, L, self, w, kind, actor, target, command};
    u32 to = jump_word(c, L.at(c, L.SecShotHandlerTbl), kind);
    Shot h = shot_of(c, L, to);
    if (h == SHOTS) return jump(c, to);
    if (h == WEAPON) {
        // The weapon view: against a special enemy it alternates between
        // definition 15 and the enemy's close camera; otherwise the weapon
        // pair's kind names the handler.
        if (sento_call(c, self, L, L.SEC_CheckSpecialEnemy, 0u, (u32)target) == 1) {
            if (SecWork::specialCamera.get(c, w) == 15) {
                s32 d = ch.enemy_camera(KIND_CLOSE, target);
                SecWork::specialCamera.set(c, w, d);
                // An enemy without a close camera gets the fallback.
                if (d == -1) return ret(c, ch.fallback());
                ch.start(d, -1, target);
            } else {
                ch.start(15, -1, TARGET_FAR);
                SecWork::specialCamera.set(c, w, 15);
            }
            return ret(c, 0);
        }
        u32 side = sento_enemy_side(target) ? 1 : 0;
        u16 k = (u16)sento_call(c, self, L, L.SEC_GetWeaponPairKind, side, (u32)target, (u32)(s32)command);
        if (k < 1 || k > PAIR_KINDS) return ret(c, 0);
        to = jump_word(c, L.at(c, L.SecWeaponShotTbl), k - 1u);
        h = shot_of(c, L, to);
        if (h == SHOTS) return jump(c, to);
        // The weapon table naming the weapon view again would loop: no camera.
        if (h == WEAPON) return ret(c, 0);
    }
    ret(c, ch.run(h));
}

// (index, s8): takes entry i out of the registry, the entries above it
// moving down; the last entry is cleared.
void SEC_DelRgstCamera_body(EeCtx* c, const SentoLayout& L) {
    s8 i = arg<s8>(c, 0);
    u32 w = L.at(c, L.SecWork);
    constexpr s32 LAST = (s32)SecWork::REGISTRY_ENTRIES - 1;
    for (s32 j = i; j < LAST; j++) {
        u32 to = SecWork::entry(w, (u32)j), from = SecWork::entry(w, (u32)(j + 1));
        for (u32 k = 0; k < SecRgstEntry::SIZE; k++) st<u8>(c, to + k, ld<u8>(c, from + k));
    }
    sec_clear_entry(c, SecWork::entry(w, (u32)LAST));
}

// () -> the idle camera of the first enemy with a camera class, or -1.
void SEC_GetEnemyIdleCamera_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEC_GetEnemyIdleCamera);
    for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
        if (slot_empty(c, u)) continue;
        u16 rec = GlbEnemyKindRec::vrekNo.get(
            c, GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(u - SENTO_ENEMY0))));
        s32 cls = sento_call(c, self, L, L.SEC_GetEnemyCameraClass, (u32)rec);
        if (cls != -1) return ret(c, class_camera(c, L, cls, 0));
    }
    ret(c, -1);
}

// () -> the action camera of the first enemy with a camera class, or -1.
// The class comes from this function's own class table.
void SEC_GetEnemyActionCamera_body(EeCtx* c, const SentoLayout& L) {
    for (u32 u = SENTO_ENEMY0; u < SENTO_UNITS; u++) {
        if (slot_empty(c, u)) continue;
        u32 key = (u32)GlbEnemyVrekRec::parts.get(c, enemy_vrek(c, u), 0) - CLASS_KEY_FIRST;
        if (key >= CLASS_KEYS) continue;
        u32 to = jump_word(c, L.at(c, L.SecActionClassTbl), key);
        u32 cls = 0;
        while (cls <= CLASSES && to != L.at(c, L.*CLASS_ROWS[cls])) cls++;
        if (cls > CLASSES) return jump(c, to);
        if (cls < CLASSES) return ret(c, class_camera(c, L, (s32)cls, 2));
    }
    ret(c, -1);
}

// (side, unit, item) -> the pair kind of the unit's weapon pair holding
// the item: a party unit's (side 0) or an enemy's; 5 when none does.
void SEC_GetWeaponPairKind_body(EeCtx* c, const SentoLayout& L) {
    (void)L;
    s8 side = arg<s8>(c, 0), unit = arg<s8>(c, 1);
    u16 item = arg<u16>(c, 2);
    u32 list;
    if (side == 0) {
        u8 member = GlbBattleSlot.get(c, (u32)(s32)unit);
        list = GlbVrekRec::at(GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member))) + GlbVrekRec::equip;
    } else {
        list = enemy_vrek(c, (u32)(s32)unit) + GlbEnemyVrekRec::equip;
    }
    for (u32 e = 0; e < PAIRS; e++) {
        u32 pair = GlbEquipEntry::at(list, e);
        if (GlbEquipEntry::item.get(c, pair) == item) return ret(c, GlbEquipEntry::pos.get(c, pair));
    }
    ret(c, 5);
}

SENTO_STAGE_REGISTER(camera_choice, "the presentation camera choice", camera_choice_funcs);
