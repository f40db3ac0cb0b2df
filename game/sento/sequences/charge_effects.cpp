// The charge script's effect, camera, sound and damage display commands and the effect points of a unit's parts.
#include "game/sento/sequences/charge_operands.h"
#include "game/sento/sequences/sequence_funcs.h"
#include "game/sento/stage/stage_access.h"

using namespace charge_ops;
using W = ChargeSeqWorkRec;

namespace {
constexpr u16 NO_PART = 0xFFFF;
constexpr u16 FIRST_PART_ROW = 351;                          // the parts' point table starts here
constexpr u16 MASKING_PART_LO = 363, MASKING_PART_HI = 371;  // parts that hide masked body points
constexpr u32 EXTRA_PARTS = 6, EXTRA_PART_COUNT = 4;         // parts [6..9] of the Vrek
constexpr u16 PARTS_EFFECT_FILE = 16738;

// ---- The effect points of a unit's parts ----

// Gives back the effect data block of file 16738 (unlocked, then opened).
void release_parts_effect_file(EeCtx* c, u32 self) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)PARTS_EFFECT_FILE);
    call(c, self, dll_main_calls.FIFO_UnLockMemory, (u32)call<s32>(c, self, addr_of::FIFO_GetHandle, (u32)key));
    key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)PARTS_EFFECT_FILE);
    call(c, self, addr_of::FIFO_OpenMemory, (u32)call<s32>(c, self, addr_of::FIFO_GetHandle, (u32)key));
}

void point_effect(EeCtx* c, u32 self, const SentoLayout& L, u32 kind, u32 unit, u32 part, u32 point, u32 delay) {
    sento_call(c, self, L, L.SEF_FuncRgst, kind, unit, unit, part, point, delay, 1u);
}

// ---- The effect command ----

constexpr u8 PARTS_KINDS[] = {187, 188, 189, 190, 191, 192};
constexpr u8 WEAPON_KINDS[] = {141, 143, 145, 147, 148, 149, 150, 152, 153, 154, 155};
constexpr u8 UNSIZED_ON_ACTOR[] = {171, 172, 173};
constexpr u8 UNSIZED_ON_TARGET[] = {159, 160, 161, 162, 177, 180};
constexpr u8 KEPT_KIND = 181, BURST_KIND = 6, MULTI_HIT_KIND = 7;
constexpr u8 OWN_SIDE_CHARGE = 39;
constexpr u16 ALWAYS_TWICE_ITEM = 524;
constexpr u16 VARIANT_WEAPON = 0x8000, ITEM_MASK = 0x7FFF;

template <size_t N>
bool listed(const u8 (&list)[N], u8 v) {
    for (u8 x : list)
        if (x == v) return true;
    return false;
}

// The scale and colour blocks SEF_FuncRgst2 copies: three f32 (1.0), four
// colour bytes (255).
struct EffectBlocks {
    GuestFrame f;
    EeCtx* c;
    explicit EffectBlocks(EeCtx* c_) : f(c_, 16), c(c_) {
        scale(1.0f);
        for (u32 i = 0; i < 4; i++) st<u8>(c, colour() + i, 0xFF);
    }
    u32 scale_addr() const { return f.addr(0); }
    u32 colour() const { return f.addr(12); }
    void scale(float s) const {
        for (u32 i = 0; i < 3; i++) st<float>(c, scale_addr() + 4 * i, s);
    }
};

struct EffectOps {
    u8 who, kind, delay, param, step;
};

u8 rgst2(ScriptCall& k, const EffectBlocks& b, u32 kind, u32 unit, u32 delay, u32 param) {
    return (u8)sento_call(k.c, k.self, k.L, k.L.SEF_FuncRgst2, kind, unit, unit, 0u, b.scale_addr(), b.colour(), 0u,
                          delay, param);
}

// The weapon kinds on the acting unit: the action's weapon's effect once
// (twice for a weapon of two hits of categories 2 and 3 and for item 524),
// or for an enemy of model class 2 as often as its charge asks.
void weapon_effect(ScriptCall& k, const EffectOps& o) {
    EeCtx* c = k.c;
    u32 unit = k.s.unit;
    u16 weapon = SentoKekkaRec::id2.get(c, k.kekka);
    u16 item = weapon & ITEM_MASK;
    u16 row = GlbItemRec::index.get(c, GlbItemRec::at(item));
    u32 equip = GlbEquipRec::at(row);
    u8 hits = GlbEquipRec::hitsPerGroup.get(c, equip);
    if (sento_is_enemy(unit) && sento_call(c, k.self, k.L, k.L.SES_GetEnemyModelKind, unit) == 2) {
        u8 n = charge_values(k).charge;
        u32 count = n == 64 || n == 67 ? 8 : n == 60 || n == 62 ? 4 : hits;
        for (u32 i = 0; i < count; i++)
            sento_call(c, k.self, k.L, k.L.SEF_FuncRgst, (u32)o.kind, unit, unit, (u32)row, i, (u32)o.delay,
                       (u32)o.param);
        return;
    }
    u32 p = row;
    if (weapon & VARIANT_WEAPON) {
        if (row >= 185 && row <= 206) p = row + 277;
        else if (row >= 23 && row <= 44) p = row + 417;
    }
    sento_call(c, k.self, k.L, k.L.SEF_FuncRgst, (u32)o.kind, unit, unit, p, 0u, (u32)o.delay, (u32)o.param);
    u8 category = GlbEquipRec::mountKind.get(c, equip);
    if ((hits >= 2 && (category == 2 || category == 3)) || item == ALWAYS_TWICE_ITEM)
        sento_call(c, k.self, k.L, k.L.SEF_FuncRgst, (u32)o.kind, unit, unit, p, 1u, (u32)o.delay, (u32)o.param);
}

// ---- The damage display ----

constexpr s32 MISS = 10000, GUARDED = 20000, NULLIFIED = 25000;
constexpr u8 PLAIN_CODE_A = 14, PLAIN_CODE_B = 19;
constexpr u16 MARK_KIND = 0x8000, NUMBER_KIND = 0x4000, ALT_NUMBER_KIND = 18;
constexpr u8 CHARGE_ON_ACTOR = 4, CHARGE_ON_SECOND = 5;
constexpr u8 MARK_START = 10, MARK_STEP = 2;
constexpr u32 VREK_MARK_BITS = 21, MARK_LIST = 16, MARK_MAX = 15;
constexpr u32 DISP_ROW = 14;
constexpr u8 NO_SLOT = 0xFF;
constexpr u8 HELD_30 = 0x01, HELD_31 = 0x02, HELD_32 = 0x04, HELD_23 = 0x08;

// The mark kind of an added status bit, 0 for a bit that shows none.
u16 mark_kind(u32 bit) {
    struct Group {
        u32 bits;
        u16 kind;
    };
    static constexpr Group groups[] = {{0x00000001, 11}, {0x00000002, 12}, {0x00000004, 13}, {0x00000180, 5},
                                       {0x00000600, 6},  {0x00001800, 7},  {0x00006000, 8},  {0x00018000, 9},
                                       {0x00060000, 10}, {0x00200000, 14}, {0x00400000, 16}, {0x00800000, 15},
                                       {0x03000000, 17}};
    for (const Group& g : groups)
        if (g.bits & (1u << bit)) return g.kind;
    return 0;
}

struct Damage {
    ScriptCall& k;
    u8 who, step;
    s32 total = 0, count = 0;

    EeCtx* c() const { return k.c; }
    u32 rec() const { return k.kekka; }
    void num(u32 unit, u32 kind, s16 value, u32 delay, u32 line) const {
        sento_call(c(), k.self, k.L, k.L.SEF_DamageNumDisp, unit, kind, (u32)(s32)value, delay, line);
    }
    s32 amount(u32 u) const { return ld<s32>(c(), SentoKekkaRec::amount_at(rec(), u, 0)); }
    u32 added(u32 u) const { return ld<u32>(c(), SentoKekkaRec::ailments_at(rec(), u, 0)); }

    // The number of unit u: a kind for a flagged, missed, guarded or
    // nullified hit, else the amount (a plain one for result codes 14 and
    // 19, shown above `plain_on`), which the message counts.
    void number(u32 u, u32 plain_on, u8 plain_delay) {
        s32 d = amount(u);
        u32 kind = 0;
        if (work_flags(k) & W::WEAPON_TEST_HIT) kind = 1;
        else if (d == NULLIFIED && who != 0) kind = 1;
        else if (d == MISS) kind = 4;
        else if (d == GUARDED) kind = 2;
        else if (ld<u8>(c(), k.L.at(c(), k.L.SesUnitDmgState) + u) == 2) kind = 1;
        if (kind) return num(u, kind, 0, k.disp_delay, 0);
        u8 code = ld<u8>(c(), SentoKekkaRec::outcome_at(rec(), u, 0));
        if (code == PLAIN_CODE_A || code == PLAIN_CODE_B) {
            num(plain_on, 0, (s16)d, plain_delay, 0);
        } else {
            kind = ld<u32>(c(), SentoKekkaRec::cures_at(rec(), u, 0)) ? ALT_NUMBER_KIND : NUMBER_KIND;
            num(u, kind, (s16)d, k.disp_delay, 0);
        }
        total = add32(total, d);
        count++;
    }
    // The marks of the statuses added to u, shown above v: 10 on, 2 apart.
    void marks(u32 u, u32 v) {
        k.disp_delay = MARK_START;
        u32 bits = added(u), n = 0;
        for (u32 b = 0; b < 32; b++) {
            if (!(bits & (1u << b))) continue;
            u16 kind = mark_kind(b);
            if (!kind) continue;
            num(v, kind + MARK_KIND, 0, k.disp_delay, n);
            k.disp_delay = (u8)(k.disp_delay + MARK_STEP);
            n++;
        }
    }
    // The HP window of a unit's side. Here and in the status windows the
    // side is read off the number (6 and above the enemies'); a single
    // target's byte is not checked to be a unit.
    void hp_window(u32 window_unit, u32 of) const {
        u32 hp = SentoKekkaRec::hp_at(rec(), of, 0);
        if (sento_enemy_side(window_unit)) sento_call(c(), k.self, k.L, k.L.SNTANALYSEW_SetEnemyHP, window_unit, ld<u32>(c(), hp));
        else sento_call(c(), k.self, k.L, k.L.SNTZENEIW_ChangeHP, window_unit, (u32)(s32)ld<s16>(c(), hp));
    }
    // The status windows of u: the Vrek marks (bits 0-20) and the pilot
    // marks (21-31) of its status after the action. A list holds 15 marks
    // and its end byte; further marks are dropped.
    void status_windows(u32 u) const {
        GuestFrame f(c(), 2 * MARK_LIST);
        u32 a = f.addr(0), b = f.addr(MARK_LIST);
        u32 bits = SentoKekkaRec::status.get(c(), rec(), u), na = 0, nb = 0;
        u32 marks = k.L.at(c(), k.L.SesStatusMarkTbl);
        for (u32 bit = 0; bit < 32; bit++) {
            if (!(bits & (1u << bit))) continue;
            u8 code = ld<u8>(c(), marks + bit);
            if (bit < VREK_MARK_BITS) {
                if (na < MARK_MAX) st<u8>(c(), a + na++, code);
            } else if (nb < MARK_MAX) {
                st<u8>(c(), b + nb++, code);
            }
        }
        st<u8>(c(), a + na, 0xFF);
        st<u8>(c(), b + nb, 0xFF);
        if (sento_enemy_side(u)) {
            sento_call(c(), k.self, k.L, k.L.SNTANALYSEW_SetVREKStatus, u, a);
            sento_call(c(), k.self, k.L, k.L.SNTANALYSEW_SetCharaStatus, u, b);
        } else {
            sento_call(c(), k.self, k.L, k.L.SNTZENEIW_SetVREKStatus, u, a);
            sento_call(c(), k.self, k.L, k.L.SNTSTW_SetVREKStatus, u, a);
            sento_call(c(), k.self, k.L, k.L.SNTZENEIW_SetCharaStatus, u, b);
        }
    }
    u8 lasting(u32 kind, u32 u) const {
        return (u8)sento_call(c(), k.self, k.L, k.L.SEF_FuncRgst, kind, u, u, 0u, 0u, 0u, (u32)-1);
    }
    // The lasting-status effects of the statuses added to u.
    void lasting_effects(u32 u) const {
        u32 bits = added(u);
        if (!bits) return;
        u32 m = ses_units::motion_rec(c(), k.L, u);
        auto held = [&] { return SesMotionRec::shown.get(c(), m); };
        auto hold = [&](u8 bit) { SesMotionRec::shown.set(c(), m, (u8)(held() | bit)); };
        if (bits & 0x1) {
            SesMotionRec::effect0.set(c(), m, lasting(30, u));
            hold(HELD_30);
        }
        if (bits & 0x4) {
            SesMotionRec::effect4.set(c(), m, lasting(31, u));
            hold(HELD_31);
            st<u8>(c(), k.L.at(c(), k.L.SesStatusBit2Clear) + u, 0);
            if ((held() & HELD_32) && SesMotionRec::effect2.get(c(), m) != NO_SLOT) {
                sento_call(c(), k.self, k.L, k.L.SEF_FuncDelete, (u32)SesMotionRec::effect2.get(c(), m));
                SesMotionRec::effect2.set(c(), m, NO_SLOT);
            }
        }
        if (bits & 0x2) {
            hold(HELD_32);
            if (!(held() & HELD_31) && SesMotionRec::effect4.get(c(), m) == NO_SLOT)
                SesMotionRec::effect2.set(c(), m, lasting(32, u));
        }
        if (bits & (1u << 23)) {
            hold(HELD_23);
            st<u8>(c(), k.L.at(c(), k.L.SesStatusBit23Clear) + u, 0);
        }
    }
    // The full display of a target u.
    void unit(u32 u, u8 plain_delay) {
        number(u, u, plain_delay);
        marks(u, u);
        hp_window(u, u);
        status_windows(u);
        lasting_effects(u);
    }
    // The charge display row's next kind above `on`.
    void charge_display(u32 on, u32 delay) {
        u32 row = k.L.at(c(), k.L.ChargeDispTbl) + DISP_ROW * charge_values(k).charge;
        u8 index = W::chargeDisp.get(c(), work(k));
        num(on, ld<u16>(c(), row + 2 + 2 * index), 0, delay, 0);
        if (ld<u8>(c(), row) == 1) status_windows(on);
        W::chargeDisp.set(c(), work(k), (u8)(index + 1));
    }
};
}  // namespace

// (unit, kind, delay): one effect of the kind on every effect point of the
// unit's body part and of its extra parts; the effect data (file 16738)
// is given back when not one effect counted.
void SES_RgstPartsEffect_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_RgstPartsEffect);
    u32 unit = arg<u8>(c, 0), kind = arg<u8>(c, 1), delay = arg<u8>(c, 2);
    // Taken by the number's side: only units 0-10 have records, and the
    // caller passes the acting unit.
    bool enemy = sento_enemy_side(unit);
    u32 v = enemy ? unit_access::enemy_vrek(c, unit) : unit_access::vrek(c, unit);
    u32 parts = enemy ? GlbEnemyVrekRec::parts.at(v) : GlbVrekRec::parts.at(v);
    u16 body = ld<u16>(c, parts);
    u32 body_row = L.at(c, L.SesBodyFxTbl) + 2 * body;
    u8 body_points = ld<u8>(c, body_row);
    bool fitted = false, registered = false;
    if (!enemy || sento_call(c, self, L, L.SES_GetEnemyModelKind, unit) == 0) {
        static bool logged = false;
        for (u32 e = 0; e < EXTRA_PART_COUNT; e++) {
            u16 p = ld<u16>(c, parts + 2 * (EXTRA_PARTS + e));
            if (p == NO_PART) continue;
            // The point table has rows from part 351 on only: a smaller
            // number would read before it, and is left out.
            if (p < FIRST_PART_ROW) {
                if (!logged) rt_log("sento", "SES_RgstPartsEffect: extra part %u of unit %u has no effect points", p, unit);
                logged = true;
                continue;
            }
            if (p >= MASKING_PART_LO && p <= MASKING_PART_HI) fitted = true;
            u8 count = ld<u8>(c, L.at(c, L.SesPartsFxTbl) + 2 * (p - FIRST_PART_ROW));
            if (count > 0) registered = true;
            for (u32 j = 0; j < count; j++) point_effect(c, self, L, kind, unit, p, j, delay);
        }
        u8 mask = ld<u8>(c, body_row + 1);
        for (u32 i = 0; i < body_points; i++) {
            if (fitted && i < 8 && (mask & (1u << i))) continue;
            point_effect(c, self, L, kind, unit, body, i, delay);
            registered = true;
        }
    } else {
        for (u32 i = 0; i < body_points; i++) point_effect(c, self, L, kind, unit, body, i, delay);
    }
    if (!registered) release_parts_effect_file(c, self);
}

// Effect (who, kind, delay, param, step): one effect on the actor or the
// target, or one on each unit of a side, `step` frames apart.
void charge_cmd_effect(ScriptCall& k) {
    EffectOps o;
    o.who = k.operand();
    o.kind = k.operand();
    o.delay = k.operand();
    o.param = k.operand();
    o.step = k.operand();
    EeCtx* c = k.c;
    EffectBlocks b(c);
    ChargeValues v = charge_values(k);
    u32 actor = v.act, target = v.target;
    bool normal = v.normal;
    if (o.who == 0) {
        if (listed(PARTS_KINDS, o.kind)) {
            sento_call(c, k.self, k.L, k.L.SES_RgstPartsEffect, actor, (u32)o.kind, (u32)o.delay);
        } else if (listed(WEAPON_KINDS, o.kind)) {
            weapon_effect(k, o);
        } else if (o.kind == KEPT_KIND) {
            W::effectSlot.set(c, work(k), rgst2(k, b, o.kind, actor, o.delay, o.param));
        } else {
            if (sento_is_enemy(actor) && normal && !listed(UNSIZED_ON_ACTOR, o.kind)) b.scale(enemy_size(c, actor));
            rgst2(k, b, o.kind, actor, o.delay, o.param);
        }
        return;
    }
    if (!v.whole_side) {
        if (o.kind == BURST_KIND) {
            sento_call(c, k.self, k.L, k.L.SES_RgstBurstEffect, target, actor, (u32)BURST_KIND, (u32)o.step,
                       (u32)o.param);
            return;
        }
        // Only an enemy (6-10) has a size: a target byte past the last unit
        // names no enemy and leaves the scale at 1.0.
        if (sento_is_enemy(target) && normal && !listed(UNSIZED_ON_TARGET, o.kind)) b.scale(enemy_size(c, target));
        rgst2(k, b, o.kind, target, o.delay, o.param);
        return;
    }
    k.disp_delay = o.delay;
    bool enemies = v.charge == OWN_SIDE_CHARGE ? sento_is_enemy(actor) : !sento_is_enemy(actor);
    if (o.kind == MULTI_HIT_KIND) {
        sento_call(c, k.self, k.L, k.L.SES_RgstMultiHitEffect, actor, target, (u32)MULTI_HIT_KIND, (u32)o.delay,
                   (u32)o.param);
        return;
    }
    u32 positions = enemies ? 5 : 6;
    for (u32 i = 0; i < positions; i++) {
        u32 n = o.who == 2 ? (enemies ? k.orders.enemies[i] : k.orders.friends[i])
                           : (enemies ? SENTO_ENEMY0 + i : i);
        if (n == SEQ_NONE || !on_stage(k, n)) continue;
        if (o.kind == BURST_KIND) {
            sento_call(c, k.self, k.L, k.L.SES_RgstBurstEffect, n, n, (u32)BURST_KIND, (u32)k.disp_delay,
                       (u32)o.param);
        } else {
            if (enemies && normal) b.scale(enemy_size(c, n));
            rgst2(k, b, o.kind, n, k.disp_delay, o.param);
        }
        k.disp_delay = (u8)(k.disp_delay + o.step);
    }
}

// Camera (who, camera): the presentation camera on the actor, the target
// (or the struck side) or the actor's own side; other `who` values start
// none.
void charge_cmd_camera(ScriptCall& k) {
    constexpr u32 PLAYER_SIDE = 11, ENEMY_SIDE = 12;
    u8 who = k.operand(), cam = k.operand();
    EeCtx* c = k.c;
    u32 actor = k.s.unit, target = k.s.second;
    u32 id = (u32)(s32)(s16)k.s.a;
    bool enemy = sento_is_enemy(actor);
    auto start = [&](u32 unit, u32 second) {
        sento_call(c, k.self, k.L, k.L.SEC_StartEnshutsuCamera, (u32)cam, unit, second, id, 0u);
    };
    if (who == 0) start(actor, actor);
    else if (who == 1) start(target, charge_values(k).whole_side ? (enemy ? PLAYER_SIDE : ENEMY_SIDE) : target);
    else if (who == 3) start(actor, enemy ? ENEMY_SIDE : PLAYER_SIDE);
}

// Sound (mode, index, delay): a bank effect after `delay` frames, or (mode
// 0) the charge's own unit sound that the data load prepared for the
// actor, started once its data is registered (retried each frame until).
void charge_cmd_sound(ScriptCall& k) {
    constexpr u32 FIRST_BANK_SOUND = 252;
    u8 mode = k.operand(), index = k.operand(), delay = k.operand();
    EeCtx* c = k.c;
    if (mode != 0) {
        sento_call(c, k.self, k.L, k.L.SES_RgstSound, FIRST_BANK_SOUND + index, (u32)delay);
        return;
    }
    u32 actor = k.s.unit;
    u32 table = k.L.at(c, sento_is_enemy(actor) ? k.L.SesChargeVoiceTblEnemy : k.L.SesChargeVoiceTbl);
    s32 sound = ld<s16>(c, table + 2 * charge_values(k).index);
    // The voice pair's entry that holds this sound for this actor.
    if (seq_bank_find(c, k.L, sound, actor, 0) < 0) return;
    if (call<s32>(c, k.self, dll_main_calls.SNDDRV_RegistSndData_USR, (u32)(u16)sound, 0u, 0u) != 0) return k.retry();
    call(c, k.self, dll_main_calls.SNDDRV_StartSound, (u32)(u16)sound);
}

// ApplyDamage (who, step): the charge display (who 4 on the actor, 5 on
// the second unit), the actor's own result (0) or the targets' results
// (numbers, marks, windows, lasting effects), then the damage message.
void charge_cmd_apply_damage(ScriptCall& k) {
    Damage d{k, k.operand(), k.operand()};
    EeCtx* c = k.c;
    u32 actor = k.s.unit, target = k.s.second;
    if (d.who == CHARGE_ON_ACTOR) {
        d.charge_display(actor, 11);
    } else if (d.who == CHARGE_ON_SECOND) {
        d.charge_display(target, 1);
    } else if (d.who == 0) {
        d.number(actor, target, k.disp_delay);
        d.marks(actor, target);
        d.hp_window(actor, target);
    } else if (!charge_values(k).whole_side) {
        k.disp_delay = (u8)(d.step + 1);
        d.unit(target, k.disp_delay);
    } else {
        k.disp_delay = 1;
        bool enemies = !sento_is_enemy(actor);
        u32 positions = enemies ? 5 : 6;
        for (u32 i = 0; i < positions; i++) {
            u32 u = d.who == 2 ? (enemies ? k.orders.enemies[i] : k.orders.friends[i])
                               : (enemies ? SENTO_ENEMY0 + i : i);
            if (u == SEQ_NONE || !on_stage(k, u)) continue;
            d.unit(u, 0);
            k.disp_delay = (u8)(k.disp_delay + d.step);
        }
    }
    if (d.count == 0) return;
    sento_call(c, k.self, k.L, k.L.INFOW_Open, (u32)-1, 0u);
    if (d.count == 1) sento_call(c, k.self, k.L, k.L.INFOW_SetDamageMessage, 0u, (u32)d.total);
    else sento_call(c, k.self, k.L, k.L.INFOW_SetDamageMessage, 1u, (u32)div_q(c, d.total, d.count));
}

SENTO_STAGE_REGISTER(charge_effects, "the charge script's effect, camera, sound and damage display commands and the effect points of a unit's parts", charge_effects_funcs);
