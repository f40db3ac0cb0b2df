// The effect registration: one presentation event becomes a burst of timed
// effect registrations (a weapon's hits on a unit, a short burst, a chain
// of explosions, repeated multi-hit bursts) with their delayed sounds and
// blurs. Everything is only registered, with start delays in frames from
// now; the effect system and the cue processors play it out. An effect
// that finds no free effect slot is dropped.
#include "game/main/core/glb_data.h"
#include "game/sento/playback/playback_funcs.h"
#include "game/sento/sento_records.h"

namespace {
constexpr float MIN_SCALE = 1.5f, TENTH = 10.0f;
constexpr u32 HIT_CLASSES = 18, COLOURS = 8;
constexpr u16 NO_SOUND = 0xFFFF, ALT_ROW = 0x8000;
constexpr u32 EXPLOSION_NODES = 10, EXPLOSION_PAUSE = 5;
constexpr u16 EXPLOSION_SOUND = 287, MULTI_HIT_SOUND = 281;
constexpr u32 HIT_BLUR = 3, EXPLOSION_BLUR = 4;
constexpr u32 BURST_ROWS_DRAW = 30, BURST_COLUMNS = 3, BURST_SPACING = 4;
constexpr u32 MULTI_HIT_SPACING = 25, MULTI_HIT_SPREAD = 20;

// Flags of the weapon hit.
constexpr u8 CALLER_PACING = 0x01, HIT_SOUNDS = 0x02, HIT_BLURS = 0x04, SINGLE = 0x08;

// The blocks SEF_FuncRgst2 copies: three f32 of scale, then four colour
// bytes.
struct EffectBlocks {
    GuestFrame f;
    explicit EffectBlocks(EeCtx* c) : f(c, 16) {}
    u32 scale() const { return f.addr(0); }
    u32 colour() const { return f.addr(12); }
};
void set_scale(EeCtx* c, const EffectBlocks& b, float xy, float z) {
    st<float>(c, b.scale(), xy);
    st<float>(c, b.scale() + 4, xy);
    st<float>(c, b.scale() + 8, z);
}
void set_colour(EeCtx* c, const EffectBlocks& b, u32 from) {
    for (u32 k = 0; k < 4; k++) st<u8>(c, b.colour() + k, from ? ld<u8>(c, from + k) : (u8)0);
}
void white(EeCtx* c, const EffectBlocks& b) {
    for (u32 k = 0; k < 4; k++) st<u8>(c, b.colour() + k, 0xFF);
}

// The size of a unit as an effect scale: 1.5 for the party, an enemy's
// size in tenths, at least 1.5.
float unit_scale(EeCtx* c, u32 unit) {
    if (!sento_enemy_side(unit)) return MIN_SCALE;
    u16 enemy = GlbEnemySlotRec::enemyNo.get(c, GlbEnemySlotRec::at(unit - SENTO_ENEMY0));
    u16 vrek = GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(enemy));
    float s = fpu_div((float)GlbEnemyVrekRec::size.get(c, GlbEnemyVrekRec::at(vrek)), TENTH);
    return s < MIN_SCALE ? MIN_SCALE : s;
}

// The blocks of an effect on a unit: scaled to the unit's size, in white.
void unit_blocks(EeCtx* c, const EffectBlocks& b, u32 unit) {
    float s = unit_scale(c, unit);
    set_scale(c, b, s, s);
    white(c, b);
}

void rgst2(EeCtx* c, u32 self, const SentoLayout& L, u32 kind, u32 unit, u32 target, u32 p1, const EffectBlocks& b,
           u32 node, u32 frame, s32 p4) {
    sento_call(c, self, L, L.SEF_FuncRgst2, kind, unit, target, p1, b.scale(), b.colour(), node, frame, p4);
}
void sound(EeCtx* c, u32 self, const SentoLayout& L, u16 number, u32 frame) {
    sento_call(c, self, L, L.SES_RgstSound, (u32)number, frame);
}
void blur(EeCtx* c, u32 self, const SentoLayout& L, u32 preset, u32 frame) {
    sento_call(c, self, L, L.SES_RgstBlur, preset, 0u, 0u, frame);
}

// The effect row a weapon shows: its equipment row, or with bit 15 of the
// weapon number the alternative model's row.
u32 shown_row(u32 row, u16 weapon) {
    if (!(weapon & ALT_ROW)) return row;
    if (row >= 185 && row <= 206) return row + 277;
    if (row >= 23 && row <= 44) return row + 417;
    if (row == 403) return 474;
    return row;
}
// The weapon kinds whose hit groups follow each other at 6 frames, not 16.
bool quick_groups(u8 kind) {
    for (u8 k : {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 31, 33, 36})
        if (kind == k) return true;
    return false;
}

// One of the weapon hit's variants.
struct HitVariant {
    u16 kind;
    const Off* colours;  // nullptr: all zero
    u16 group_sound, effect_sound;  // NO_SOUND none
    bool first_is_1;
    bool class_sound;  // the group-end sound comes from the class table
};
}  // namespace

// (flags, unit, weapon, hits, first frame, interval): the weapon's hit
// effects on the unit, in groups, with the group-end sounds (flags bit 1)
// and blurs (bit 2); bit 0 takes the caller's pacing, bit 3 one effect.
void SES_RgstWeaponHitEffect_body(EeCtx* c, const SentoLayout& L) {
    u8 flags = arg<u8>(c, 0), unit = arg<u8>(c, 1);
    u16 weapon = arg<u16>(c, 2);
    u8 hits = arg<u8>(c, 3), first_arg = arg<u8>(c, 4), interval_arg = arg<u8>(c, 5);
    u32 self = L.at(c, L.SES_RgstWeaponHitEffect);

    u32 row = GlbItemRec::index.get(c, GlbItemRec::at(weapon & 0x7FFFu));
    u32 rec = GlbEquipRec::at(row);
    u32 effect_row = shown_row(row, weapon);
    float xy = fpu_div((float)(s16)GlbEquipRec::value.get(c, rec, 1), TENTH);
    float z = fpu_div((float)(s16)GlbEquipRec::value.get(c, rec, 0), TENTH);
    u8 display = GlbEquipRec::weaponDisplay.get(c, rec);
    u32 hit_class = display & 0x1F, colour = display >> 5;
    u32 per_group = GlbEquipRec::hitsPerGroup.get(c, rec);

    u32 groups, interval, step;
    u8 first;
    if (flags & CALLER_PACING) {
        groups = hits, first = first_arg, interval = interval_arg, step = 0;
    } else {
        groups = GlbEquipRec::classCheck.get(c, rec);
        first = 10;
        interval = quick_groups(GlbEquipRec::category.get(c, rec)) ? 6 : 16;
        step = (hit_class == 2 || hit_class == 3) && per_group > 2 ? 2 : 0;
    }
    u32 total = (groups * per_group) & 0xFF;
    if (flags & SINGLE) total = per_group = 1;
    if (hit_class >= HIT_CLASSES) return;

    HitVariant v;
    u32 to = jump_word(c, L.at(c, L.SesHitClassTbl), hit_class);
    if (to == L.label(c, L.SesHitCasePlain)) v = {52, nullptr, 270, NO_SOUND, false, false};
    else if (to == L.label(c, L.SesHitCaseA)) v = {50, &L.SesHitColourA, 271, 271, false, false};
    else if (to == L.label(c, L.SesHitCaseB)) v = {51, &L.SesHitColourB, 273, 271, false, false};
    else if (to == L.label(c, L.SesHitCaseC)) v = {49, &L.SesHitColourC, NO_SOUND, NO_SOUND, false, true};
    else if (to == L.label(c, L.SesHitCaseD)) v = {53, &L.SesHitColourD, 309, 309, true, false};
    else if (to == L.label(c, L.SesHitCaseNone)) return;
    else return jump(c, to);
    if (v.class_sound && hit_class >= 5 && hit_class <= 16)
        v.group_sound = ld<u16>(c, L.at(c, L.SesHitClassSoundTbl) + 2 * (hit_class - 5));
    if (total == 0) return;

    EffectBlocks b(c);
    set_scale(c, b, xy, z);
    set_colour(c, b, v.colours ? L.at(c, *v.colours) + 4 * (colour % COLOURS) : 0);
    u8 f = v.first_is_1 ? 1 : first;
    u32 node = 0, left = per_group;
    for (u32 i = 0; i < total; i++) {
        rgst2(c, self, L, v.kind, unit, unit, effect_row, b, node, f, 1);
        if (++node == per_group) node = 0;
        if (--left == 0) {
            if ((flags & HIT_SOUNDS) && v.group_sound != NO_SOUND) sound(c, self, L, v.group_sound, f);
            if (flags & HIT_BLURS) blur(c, self, L, HIT_BLUR, f);
            f = (u8)(f + interval);
            left = per_group;
        }
        if (step != 0) {
            if (v.effect_sound != NO_SOUND) sound(c, self, L, v.effect_sound, f);
            f = (u8)(f + step);
        }
    }
}

// (unit, target, kind, frame, parameter): three effects of the kind on
// three different columns of one random row of the burst nodes, 4 frames
// apart.
void SES_RgstBurstEffect_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 kind = arg<u16>(c, 2), frame = arg<u16>(c, 3);
    s16 param = arg<s16>(c, 4);
    u32 self = L.at(c, L.SES_RgstBurstEffect);
    EffectBlocks b(c);
    unit_blocks(c, b, unit);
    u32 row = sento_draw(c, self) >> BURST_ROWS_DRAW;
    u32 column = sento_scale(sento_draw(c, self), BURST_COLUMNS);
    bool down = sento_draw(c, self) >> 31;
    u32 nodes = L.at(c, L.SesBurstNodeTbl) + BURST_COLUMNS * row;
    for (u32 i = 0; i < 3; i++) {
        rgst2(c, self, L, kind, unit, target, 0, b, ld<u8>(c, nodes + column), (u16)(frame + BURST_SPACING * i),
              param);
        column = down ? (column == 0 ? BURST_COLUMNS - 1 : column - 1) : (column == BURST_COLUMNS - 1 ? 0 : column + 1);
    }
}

// (unit, target, kind, span): explosions at random nodes over the span,
// each with its sound and blur: after a pause of 5 frames a random delay
// below span / 7 is drawn, the explosion follows when it has run out; one
// more explosion closes the span. An explosion never takes the node of the
// one before it.
void SES_RgstExplosionEffect_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), target = arg<u8>(c, 1), kind = arg<u8>(c, 2);
    u16 span = arg<u16>(c, 3);
    u32 self = L.at(c, L.SES_RgstExplosionEffect);
    EffectBlocks b(c);
    unit_blocks(c, b, unit);
    u32 window = (span / 7u) & 0xFF;
    s32 previous = -1;
    auto explode = [&](u32 f) {
        u32 index = sento_scale(sento_draw(c, self), EXPLOSION_NODES);
        if ((s32)index == previous) {
            index += 1 + sento_scale(sento_draw(c, self), EXPLOSION_NODES - 1);
            if (index > EXPLOSION_NODES - 1) index -= EXPLOSION_NODES;
        }
        previous = (s32)index;
        rgst2(c, self, L, kind, unit, target, 0, b, ld<u8>(c, L.at(c, L.SesExplosionNodeTbl) + index), f, 1);
        sound(c, self, L, EXPLOSION_SOUND, f);
        blur(c, self, L, EXPLOSION_BLUR, f);
    };
    u32 pause = EXPLOSION_PAUSE, delay = 0;
    bool pending = false;
    u32 f = 0;
    for (; f < span; f++) {
        if (pause != 0) {
            pause--;
        } else if (!pending) {
            delay = sento_scale(sento_draw(c, self), window);
            pending = true;
        } else if (delay != 0) {
            delay--;
        } else {
            explode(f);
            pause = EXPLOSION_PAUSE;
            pending = false;
        }
        preempt(c);
    }
    explode(span);
}

// (unit, target, kind, frame, bursts): bursts 25 frames apart, each of 3-6
// effects (drawn once) at random frames in the burst's first 20, each with
// its sound.
void SES_RgstMultiHitEffect_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), target = arg<u8>(c, 1);
    u16 kind = arg<u16>(c, 2), frame = arg<u16>(c, 3);
    u8 bursts = arg<u8>(c, 4);
    u32 self = L.at(c, L.SES_RgstMultiHitEffect);
    u32 per_burst = 3 + (sento_draw(c, self) >> 30);
    for (u32 burst = 0; burst < bursts; burst++) {
        u32 base = frame + MULTI_HIT_SPACING * burst;
        for (u32 i = 0; i < per_burst; i++) {
            u32 f = (u16)(base + sento_scale(sento_draw(c, self), MULTI_HIT_SPREAD));
            sento_call(c, self, L, L.SEF_FuncRgst, (u32)kind, (u32)unit, (u32)target, 0u, 0u, f, 1);
            sound(c, self, L, MULTI_HIT_SOUND, f);
        }
    }
}

SENTO_STAGE_REGISTER(effect_rgst, "the effect registration", effect_rgst_funcs);
