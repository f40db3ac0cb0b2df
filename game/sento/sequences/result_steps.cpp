// The result sequence's step finish, step sound, hit timing, effect rows,
// end wait, explosions, unit motion and hit spark.
//
// The stages work on one call's ResultCall: the kind row chooses the sound,
// the effect row and the motion; a step showing the reaction to a multi-hit
// attack spreads its sounds, effects and motion over the hits of the
// previous unit's weapon. The finish waits for the step's prepared sound,
// puts the acting unit back into its ordinary look and frees the record.
#include <initializer_list>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/result_seq.h"
#include "game/sento/stage/stage_access.h"
#include "game/sento/units/unit_access.h"

using M = SesMotionRec;

namespace {
// The kind row (SesResultKindTbl, 16 bytes; its flags and end-condition
// index are the call's r.flags and r.end_index).
struct KindRow {
    static constexpr Field<s16> motion{4};
    static constexpr Field<u16> sound{10}, soundDelay{12}, message{14};
};
// An effect row, 11 bytes: the wait, the enemy-size switch, three entries.
struct FxRow {
    static constexpr u32 SIZE = 11, ENTRIES = 3;
    static constexpr Field<u8> wait{0}, enemyScale{1};
    static constexpr Field<s8> kind{2}, delay{3}, param{4};  // entry e at +3e
};

constexpr u16 F_MULTI_REACTION = 0x0001, F_WAIT_31 = 0x0002, F_WAIT_11 = 0x0004, F_PREV_RESULT = 0x0005,
              F_FX_WEAPON = 0x0040, F_FX_ITEM = 0x0080, F_FX_ANY = 0x00E0,
              F_FX_WEAPON_SIZE = 0x0200;
constexpr u16 SOUND_NONE = 0xFFFF, SOUND_WEAPON_TBL = 0xFFFE, SOUND_ITEM_TBL = 0xFFFD, SOUND_BY_KIND = 286,
              SOUND_MELEE = 281, SOUND_MELEE_PLAIN = 282, SOUND_SPARK = 317;
constexpr u16 END_DEFEAT = 2, END_REACTION = 3, END_NO_DISPLAY = 5, END_MOTION = 8;
constexpr u16 NO_MESSAGE = 0xFFFF;
constexpr u32 VOICE_PAIR = 0;  // the prepared sounds of the step items: entries 0-1
constexpr u32 ITEM_MASK = 0x7FFF, FIRST_USE_ITEM = 852, PREPARED = 1000;
constexpr u32 WEAPON_KINDS = 36;
constexpr u32 ENEMY_TYPE_BASE = 268, TIME_BLOCK = 34, TIME_ROW = 4, ATTR_ROW = 12, FX_NODES = 15;
constexpr u32 LARGE_ENEMY = 11;
constexpr u32 SPARK_EFFECT = 56, EXPLOSION_SERIES = 11;
constexpr s32 RESULT_SPARK = 25000;
constexpr u8 NO_SLOT = 255, OFF_STAGE = 0x01, DEFEATED = 0x80;
constexpr u16 EXPLODING = 0x0080;
constexpr u8 FX_30 = 0x01, FX_31 = 0x02, FX_32 = 0x04, FX_STATUS23 = 0x08;

bool one_of(u32 v, std::initializer_list<u32> set) {
    for (u32 x : set)
        if (v == x) return true;
    return false;
}

// The step's weapon record: its item id without the flag bit.
u32 step_weapon(ResultCall& r) { return unit_access::equip_rec(r.c, r.s.a & ITEM_MASK); }
// An enemy's motion group, the block of SesMotionTimeTbl its lengths lie in.
u32 motion_group(ResultCall& r, u32 u) {
    u32 type = GlbEnemyVrekRec::parts.get(r.c, unit_access::enemy_vrek(r.c, u));
    return ld<u8>(r.c, r.L.at(r.c, r.L.SesEnemyMotionGrpTbl) + (type - ENEMY_TYPE_BASE));
}
u32 time_row(ResultCall& r, u32 group, u32 row) {
    return r.L.at(r.c, r.L.SesMotionTimeTbl) + TIME_ROW * (TIME_BLOCK * group + row);
}
// The SesMotionTimeTbl row of a motion number.
u32 motion_timing(ResultCall& r, u32 motion) {
    return ld<u16>(r.c, r.L.at(r.c, r.L.SesMotionAttrTbl) + ATTR_ROW * motion + 6);
}
float enemy_scale(ResultCall& r, u32 u) {
    return fpu_div((float)GlbEnemyVrekRec::size.get(r.c, unit_access::enemy_vrek(r.c, u)), 10.0f);
}
void rgst_sound(ResultCall& r, u32 sound, u32 delay) {
    sento_call(r.c, r.self, r.L, r.L.SES_RgstSound, sound & 0xFFFF, delay & 0xFFFF);
}

// Plays prepared scene sound n of the acting unit, when the voice pair
// holds it for the unit (the entry's sound number, low halfword).
void prepared_sound(ResultCall& r, s32 n) {
    s32 e = seq_bank_find(r.c, r.L, n, r.s.unit, VOICE_PAIR);
    if (e < 0) return;
    u32 s = (u16)SesSoundSlot::sound.get(r.c, r.L.at(r.c, r.L.SesSoundSlot) + SesSoundSlot::SIZE * (u32)e);
    seq_bank_play(r.c, r.self, r.L, s);
}
// A sound table's value: a sound number below 1000, else a prepared one.
void table_sound(ResultCall& r, s16 v, u32 delay) {
    if (v < (s32)PREPARED) rgst_sound(r, (u32)(s32)v, delay);
    else prepared_sound(r, v - (s32)PREPARED);
}

// The weapon-kind sound: the kind's label word leads to its body; a word
// that is none of them is logged once and sounds nothing.
void weapon_kind_sound(ResultCall& r, u32 delay) {
    u32 k = GlbEquipRec::category.get(r.c, step_weapon(r));
    if (k >= WEAPON_KINDS) return;
    const SentoLayout& L = r.L;
    u32 to = jump_word(r.c, L.at(r.c, L.SesWeaponKindSoundTbl), k);
    auto is = [&](const Off& label) { return to == L.label(r.c, label); };
    if (is(L.SesWeaponKindSound286)) rgst_sound(r, 286, delay);
    else if (is(L.SesWeaponKindSound283)) rgst_sound(r, 283, delay);
    else if (is(L.SesWeaponKindSound284)) rgst_sound(r, 284, delay);
    else if (is(L.SesWeaponKindSound302)) rgst_sound(r, 302, delay);
    else if (!is(L.SesWeaponKindSoundNone)) {
        static bool logged = false;
        if (!logged)
            rt_log("sento", "weapon kind %u: the sound table's word %08X is none of its bodies: no sound", k, to);
        logged = true;
    }
}

// Draws a node of SesFxNodeTbl other than `last`. A table holding nothing
// but `last` has no other node to give: its one draw keeps that node
// instead of drawing for ever.
u8 draw_node(ResultCall& r, u8 last) {
    u32 nodes = r.L.at(r.c, r.L.SesFxNodeTbl);
    bool other = false;
    for (u32 i = 0; i < FX_NODES; i++) other = other || ld<u8>(r.c, nodes + i) != last;
    u8 node;
    do node = ld<u8>(r.c, nodes + sento_scale(sento_draw(r.c, r.self), FX_NODES));
    while (node == last && other);
    return node;
}
}  // namespace

ResultHitTiming result_hit_timing(ResultCall& r, u32 a) {
    EeCtx* c = r.c;
    u32 hits = GlbEquipRec::hits.get(c, step_weapon(r));
    if (one_of(r.prev_kind, {107, 108, 109})) hits = 1;
    u32 motion, group;
    if (seq_special_model(r.c, r.self, r.L, a)) {
        motion = seq_weapon_place_motion(c, a, r.s.a & ITEM_MASK);
        group = motion_group(r, a);
    } else {
        motion = (u32)sento_call<s32>(c, r.self, r.L, r.L.SES_GetWeaponMotionNo, a, (u32)r.s.a, 0u, 0u);
        group = 0;
    }
    return {hits, ld<u8>(c, time_row(r, group, motion_timing(r, motion)))};
}

void result_step_sound(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u16 code = KindRow::sound.get(c, r.kind_row), d = KindRow::soundDelay.get(c, r.kind_row);
    u32 item = r.s.a;
    if (code == SOUND_NONE) return;
    if (code == SOUND_WEAPON_TBL) {
        if (one_of(item, {40, 41, 42, 43, 66})) return;
        table_sound(r, ld<s16>(c, L.at(c, L.SesWeaponSoundTbl) + 2 * item), d);
    } else if (code == SOUND_ITEM_TBL) {
        table_sound(r, ld<s16>(c, L.at(c, L.SesUseItemSoundTbl) + 2 * (item - FIRST_USE_ITEM)), d);
    } else if (code == SOUND_BY_KIND) {
        weapon_kind_sound(r, d);
    } else if (code == SOUND_MELEE) {
        u32 sound = (GlbEquipRec::weaponDisplay.get(c, step_weapon(r)) & 0x1F) == 0 ? SOUND_MELEE_PLAIN : SOUND_MELEE;
        if (!(r.flags & F_PREV_RESULT)) return rgst_sound(r, sound, d);
        // One sound per hit of the previous unit's attack, the first after
        // the delay's low byte; the delays wrap at 8 bits.
        ResultHitTiming t = result_hit_timing(r, r.prev_unit);
        u8 delay = (u8)d;
        for (u32 j = 0; j < t.hits; j++, delay = (u8)(delay + t.interval)) rgst_sound(r, sound, delay);
    } else {
        rgst_sound(r, code, d);
    }
}

void result_effects(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 u = r.s.unit, item = r.s.a;
    u16 F = r.flags;
    if (!(F & F_FX_ANY)) {
        r.fx_row = L.at(c, L.SesKindWaitTbl) + FxRow::SIZE * ld<u8>(c, L.at(c, L.SesKindWaitIdx) + r.s.kind);
        return;
    }
    float scale[3] = {1.0f, 1.0f, 1.0f};
    u8 delay = 0, interval = 0, last = 0, node = 0;
    u32 hits = 1;
    bool random = false;
    if (F & F_FX_WEAPON) {
        r.fx_row = L.at(c, L.SesWeaponFxTbl) + FxRow::SIZE * item;
    } else if (F & F_FX_ITEM) {
        r.fx_row = L.at(c, L.SesItemFxTbl) + FxRow::SIZE * item;
    } else {
        r.fx_row = L.at(c, L.SesKindFxTbl) + FxRow::SIZE * ld<u8>(c, L.at(c, L.SesKindFxIdx) + r.s.kind);
        if (F & F_FX_WEAPON_SIZE)
            scale[0] = scale[1] = fpu_div((float)GlbEquipRec::effectSize.get(c, step_weapon(r)), 10.0f);
        if (!(F & F_PREV_RESULT)) {
            random = one_of(r.s.kind, {79, 80, 81});
        } else {
            ResultHitTiming t = result_hit_timing(r, r.prev_unit);
            hits = t.hits;
            interval = t.interval;
            random = true;
        }
    }
    u32 row = r.fx_row;
    if (FxRow::enemyScale.get(c, row) == 1 && sento_enemy_side(u)) scale[0] = scale[1] = scale[2] = enemy_scale(r, u);

    GuestFrame f(c, 16);
    u32 sa = f.addr(0), na = f.addr(12);
    for (u32 k = 0; k < 3; k++) st<float>(c, sa + 4 * k, scale[k]);
    for (u32 k = 0; k < 4; k++) st<u8>(c, na + k, 0xFF);
    // The running delay goes on from one entry to the next: entry 1's
    // effects follow entry 0's.
    for (u32 e = 0; e < FxRow::ENTRIES; e++) {
        s8 kind = FxRow::kind.get(c, row + 3 * e);
        if (kind == -1) break;
        s8 offset = FxRow::delay.get(c, row + 3 * e), param = FxRow::param.get(c, row + 3 * e);
        for (u32 j = 0; j < hits; j++) {
            if (random) last = node = draw_node(r, last);
            sento_call(c, r.self, L, L.SEF_FuncRgst2, (u32)(s32)kind + (random ? 1u : 0u), u, (u32)r.s.second, 0u, sa,
                       na, (u32)node, (u32)(u16)((s32)delay + offset), (u32)(s32)param);
            delay = (u8)(delay + interval);
        }
    }
}

void result_end_wait(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 u = r.s.unit;
    u16 F = r.flags;
    if (r.end_index != END_DEFEAT) {
        M::stepTimer.set(c, r.motion, (float)FxRow::wait.get(c, r.fx_row));
        return;
    }
    bool enemy = sento_enemy_side(u);
    u32 vrek = enemy ? unit_access::enemy_vrek(c, u) : 0;
    if (enemy && (GlbEnemyVrekRec::motionFlags.get(c, vrek) & 1)) {
        // Explodes at once; the end-condition counter stays as it was.
        M::stepTimer.set(c, r.motion, 30.0f);
        M::flags.set(c, r.motion, (u16)(M::flags.get(c, r.motion) | EXPLODING));
    } else if (enemy && GlbEnemyVrekRec::size.get(c, vrek) >= LARGE_ENEMY) {
        if (seq_special_model(r.c, r.self, r.L, u)) {
            u32 idx = ld<u16>(c, L.at(c, L.SesDefeatTimingIdx));
            float wait = (float)ld<u16>(c, time_row(r, motion_group(r, u), idx));
            M::stepTimer.set(c, r.motion, wait);
            sento_call(c, r.self, L, L.SES_RgstExplosionEffect, u, (u32)r.s.second, EXPLOSION_SERIES,
                       (u32)(u16)fpu_cvt_w(fpu_sub(wait, 8.0f)));
        } else {
            M::stepTimer.set(c, r.motion, 51.0f);
        }
        M::stepCount.set(c, r.motion, 0);
    } else {
        float wait;
        bool drawn = one_of(r.s.kind, {51, 52, 67, 68}) || !(F & (F_WAIT_31 | F_WAIT_11));
        if (drawn) wait = (float)ld<u8>(c, L.at(c, L.SesDefeatWaitTbl) + 1 + (sento_draw(c, r.self) >> 30));
        else wait = (F & F_WAIT_31) ? 31.0f : 11.0f;
        M::stepTimer.set(c, r.motion, wait);
        M::stepCount.set(c, r.motion, 0);
    }
    u32 presence = L.at(c, L.SesUnitPresence) + u;
    st<u8>(c, presence, (u8)(ld<u8>(c, presence) | DEFEATED));
}

void result_unit_motion(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    s16 row_motion = KindRow::motion.get(c, r.kind_row);
    if (row_motion < 0) return;
    u32 u = r.s.unit, kind = r.s.kind;
    u16 end = r.end_index;
    s8 m0 = (s8)(row_motion & 0xFF), m;
    u32 presence = L.at(c, L.SesUnitPresence) + u;
    u8 posture = ld<u8>(c, L.at(c, L.SesUnitPosture) + u);
    bool idle_motion_kinds = kind >= 39 && kind <= 41;
    if (end == END_MOTION) {
        if (posture == 1) m = idle_motion_kinds ? m0 : 2;
        else if (posture == 2) m = idle_motion_kinds ? m0 : 5;
        else m = m0;
    } else if (row_motion == 10) {
        if (!(ld<u8>(c, presence) & OFF_STAGE)) {
            m = -1;
        } else {
            m = m0;
            st<u8>(c, presence, 0);
        }
    } else if (kind == 1 || row_motion != 0) {
        if (end == END_DEFEAT && (M::flags.get(c, r.motion) & EXPLODING)) {
            if (one_of(kind, {45, 67, 68})) {
                m = -1;
                M::stepTimer.set(c, r.motion, 1.0f);
            } else {
                m = posture == 1 ? 2 : 8;
            }
        } else if ((s32)SesStepRec::word1.get(c, r.s.step_rec) == RESULT_SPARK) {
            m = -1;
        } else if (kind == 1 && (M::shown.get(c, r.motion) & 0x0A) == 0 && M::kind.get(c, r.motion) == 7) {
            m = -1;
        } else {
            m = m0;
        }
    } else {
        m = (posture == 1 || posture == 2 || (ld<u8>(c, presence) & OFF_STAGE)) ? -1 : m0;
    }
    if (m == -1) return;

    u32 s = seq_special_model(r.c, r.self, r.L, u) ? 1 : 0;
    u16 mk = seq_motion_kind(r.c, r.L, m, s);
    if (!(r.flags & F_MULTI_REACTION)) {
        seq_set_motion(c, r.self, L, u, mk);
        if (m == 16 || m == 17) sento_call(c, r.self, L, L.SEF_WeaponEraseCustomVREK, u, 0u);
        return;
    }
    // The reaction to a multi-hit attack: the motion repeats as often as the
    // attack's hits fit into it (a remainder above a third of the motion
    // counts once more), never more often than the weapon hits.
    ResultHitTiming t = result_hit_timing(r, r.prev_unit);
    u8 span = (u8)(t.hits * t.interval);
    u32 length = ld<u8>(c, time_row(r, s ? motion_group(r, u) : 0, motion_timing(r, mk)));
    u32 cap = GlbEquipRec::hits.get(c, step_weapon(r));
    // A motion of no length cannot be counted into the span: it plays the cap.
    u32 n = cap;
    if (length != 0) {
        n = span / length + (span % length > length / 3 ? 1 : 0);
        if (n > cap) n = cap;
    }
    sento_call(c, r.self, L, L.SES_SetMotion, u, (u32)mk, n, 255u);
    float wait = (float)(span + 10);
    M::stepTimer.set(c, r.motion, wait < 15.0f ? 15.0f : wait);
}

void result_hit_spark(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 u = r.s.unit;
    u16 end = r.end_index;
    s32 result = (s32)SesStepRec::word1.get(c, r.s.step_rec);
    u8 posture = ld<u8>(c, L.at(c, L.SesUnitPosture) + u);
    if (!(r.s.kind == 29 || (end != END_REACTION && result == RESULT_SPARK) ||
          (posture == 2 && (end == END_MOTION || end == END_DEFEAT))))
        return;
    float s = sento_enemy_side(u) ? enemy_scale(r, u) : 1.0f;
    GuestFrame f(c, 16);
    u32 sa = f.addr(0), na = f.addr(12);
    for (u32 k = 0; k < 3; k++) st<float>(c, sa + 4 * k, s);
    for (u32 k = 0; k < 4; k++) st<u8>(c, na + k, 0xFF);
    sento_call(c, r.self, L, L.SEF_FuncRgst2, SPARK_EFFECT, u, (u32)r.s.second, 0u, sa, na, 0u, 0u, 1u);
    rgst_sound(r, SOUND_SPARK, 1);
    M::stepTimer.set(c, r.motion, 30.0f);
}

namespace {
// The prepared sound of the step's item, (entry - 1000); -1 when it has none.
s32 finish_sound(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 w = r.s.a;
    auto weapon_value = [&] { return ld<s16>(c, L.at(c, L.SesWeaponSoundTbl) + 2 * w); };
    auto item_value = [&] { return ld<s16>(c, L.at(c, L.SesUseItemSoundTbl) + 2 * (w - FIRST_USE_ITEM)); };
    bool prepared = ((r.flags & F_FX_WEAPON) && weapon_value() >= (s32)PREPARED) ||
                    ((r.flags & F_FX_ITEM) && item_value() >= (s32)PREPARED);
    if (!prepared) return -1;
    return ((r.flags & F_FX_WEAPON) ? weapon_value() : item_value()) - (s32)PREPARED;
}

// The acting unit's held weapon shown again (the finish's form: no change
// without one, and an enemy of the special model keeps its display).
void finish_weapon(ResultCall& r) {
    EeCtx* c = r.c;
    u32 u = r.s.unit;
    u16 item = 0xFFFF;
    if (sento_enemy_side(u)) {
        u32 list = unit_access::enemy_vrek(c, u) + GlbEnemyVrekRec::equip;
        for (u32 e = 0; e < GlbEquipEntry::COUNT; e++) {
            if (seq_special_model(r.c, r.self, r.L, u)) continue;
            u32 entry = GlbEquipEntry::at(list, e);
            if (GlbEquipEntry::pos.get(c, entry) == 0) {
                item = GlbEquipEntry::item.get(c, entry);
                break;
            }
        }
    } else {
        item = seq_held_weapon(c, u);
    }
    if (item == 0xFFFF) return;
    sento_call(c, r.self, r.L, r.L.SEF_WeaponDispChange, u, (u32)GlbItemRec::index.get(c, GlbItemRec::at(item)), 1u,
               0u, 0u);
}

// The lasting status effects the step's status bits start.
void finish_status_effects(ResultCall& r, u32 bits) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 u = r.s.unit, second = r.s.second, mr = r.motion;
    auto rgst = [&](u32 kind) {
        return (u8)sento_call<u32>(c, r.self, L, L.SEF_FuncRgst, kind, u, second, 0u, 0u, 0u, 0xFFFFFFFFu);
    };
    auto shown = [&](u8 bit) { M::shown.set(c, mr, (u8)(M::shown.get(c, mr) | bit)); };
    if (bits & (1u << 0)) {
        M::effect0.set(c, mr, rgst(30));
        shown(FX_30);
    }
    if (bits & (1u << 2)) {
        M::effect4.set(c, mr, rgst(31));
        shown(FX_31);
        st<u8>(c, L.at(c, L.SesStatusFxWorkA) + u, 0);
        u8 slot = M::effect2.get(c, mr);
        if (slot != NO_SLOT) {
            sento_call(c, r.self, L, L.SEF_FuncDelete, (u32)slot);
            M::effect2.set(c, mr, NO_SLOT);
        }
    }
    if (bits & (1u << 1)) {
        shown(FX_32);
        if (M::effect4.get(c, mr) == NO_SLOT && !(M::shown.get(c, mr) & FX_31)) M::effect2.set(c, mr, rgst(32));
    }
    if (bits & (1u << 23)) {
        shown(FX_STATUS23);
        st<u8>(c, L.at(c, L.SesStatusFxWorkB) + u, 0);
    }
}

// The acting unit's posture after the step, or its idle motion.
void finish_idle(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 u = r.s.unit, kind = r.s.kind;
    u32 posture_at = L.at(c, L.SesUnitPosture) + u;
    if (kind == 9) return st<u8>(c, posture_at, 1);
    if (kind == 91) return st<u8>(c, posture_at, 2);
    if (kind == 28) return;
    u8 posture = ld<u8>(c, posture_at);
    bool off_stage = ld<u8>(c, L.at(c, L.SesUnitPresence) + u) & OFF_STAGE;
    if (!off_stage && posture != 1 && posture != 2) {
        u32 mk = 0;
        if (kind == 1 && (M::shown.get(c, r.motion) & (FX_31 | FX_STATUS23)) == 0 && M::kind.get(c, r.motion) == 7 &&
            !seq_special_model(r.c, r.self, r.L, u))
            mk = 8;
        seq_set_motion(c, r.self, L, u, mk);
    } else if (one_of(kind, {39, 40, 110})) {
        u32 row = posture == 1 ? 1 : 4;
        u16 mk = seq_motion_kind(r.c, r.L, (s8)row, seq_special_model(r.c, r.self, r.L, u));
        seq_set_motion(c, r.self, L, u, mk);
    } else if (seq_special_model(r.c, r.self, r.L, u)) {
        sento_call(c, r.self, L, L.SES_StartMotion, u, 2u);
    } else {
        sento_call(c, r.self, L, L.SES_StartMotion, u, posture == 1 ? 9u : 12u);
    }
}
}  // namespace

void result_finish(ResultCall& r) {
    EeCtx* c = r.c;
    const SentoLayout& L = r.L;
    u32 mr = r.motion;
    M::progress.set(c, mr, M::progress.get(c, mr) | RESULT_ENDED);
    if (!(M::progress.get(c, mr) & RESULT_SOUND_FREED)) {
        // The step's prepared sound: once it has ended its data block goes
        // back; until then the step stays open and the finish runs again.
        s32 sound = finish_sound(r);
        s32 entry = sound < 0 ? -1 : seq_bank_find(r.c, r.L, sound, r.s.unit, VOICE_PAIR);
        if (entry >= 0 && !seq_bank_release(c, r.self, L, (u32)entry)) return;
        M::progress.set(c, mr, M::progress.get(c, mr) | RESULT_SOUND_FREED);
    }
    u16 end = r.end_index;
    u32 kind = r.s.kind;
    if (end != END_DEFEAT) {
        if (end != END_NO_DISPLAY && end != END_MOTION && (kind == 70 || kind == 12)) finish_weapon(r);
        u32 bits = SesStepRec::word3.get(c, r.s.step_rec);
        if (kind != 110 && bits != 0) finish_status_effects(r, bits);
        finish_idle(r);
    }
    if (KindRow::message.get(c, r.kind_row) != NO_MESSAGE ||
        (one_of(kind, {32, 33, 35, 38, 46, 48, 50, 52, 56, 58, 60, 64}) && ld<u8>(c, L.at(c, L.SesInfoMsgOpen)) == 1) ||
        one_of(kind, {39, 40, 41, 102, 104, 106}))
        sento_call(c, r.self, L, L.INFOW_Close);
    if (one_of(kind, {77, 78, 82})) result_restore(r);
    seq_finish(c, L, r.s.index);
}
