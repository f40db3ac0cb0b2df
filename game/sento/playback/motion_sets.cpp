// The motion-set builders: a motion kind's row becomes the unit's three
// animation slots (B3D animation slots, or the slots the presentation
// loaded the animation ids into), and its first animation starts on the
// unit's model. A request for the motion already playing is refused, and
// an id the data names but that is not loaded stops the game.
#include "game/sento/playback/motion_tables.h"

using namespace motion_tables;

namespace {
constexpr u16 RUNS = 0x0001, MODEL_LOOP = 0x0004;
constexpr u8 ENTRY_LOOPS = 0x01, NO_RETURN_TO_BASIC = 0x0A;
constexpr u8 DEFAULT_DELAY = 255;
constexpr u16 BASIC = 0, STAGGER = 6, STAGGER_HOLD = 7, RESTARTS = 19, RAISED = 254;
constexpr u16 PILOT_A = 26, PILOT_B = 29, WEAPON_A = 30, WEAPON_B = 35, SPECIAL_RAISED = 10;
constexpr s32 RAISE = 5;
constexpr s32 FIRST_LOADED_ID = 15961;
constexpr u32 FIRST_LOADED_ENTRY = 33, LAST_LOADED_ENTRY = 69, ENTRY_SLOT_BASE = 3;
constexpr s32 SPECIAL_IDS = 128, SPECIAL_ID_COUNT = 4, SPECIAL_ROW0 = 25, SPECIAL_ROW1 = 29;
constexpr u32 EQUIP_ENTRIES = 6;
constexpr u16 FIRST_WEAPON_ITEM = 412;

// The B3D animation slot the presentation loaded an animation id into;
// the game stops when it is not loaded.
s32 loaded_slot(EeCtx* c, const SentoLayout& L, u32 self, const Off& message, s32 id, u32 kind) {
    u32 t = L.at(c, L.SesAnimSlotTbl);
    for (u32 k = FIRST_LOADED_ENTRY; k <= LAST_LOADED_ENTRY; k++)
        if ((s32)SesAnimEntry::file.get(c, t + SesAnimEntry::SIZE * k) == id) return (s32)(k + ENTRY_SLOT_BASE);
    sys_error3(c, self, L.at(c, message), (u32)id, kind, 0u, 0u);
}

// The pilot's motion variant of a unit.
u32 pilot_variant(EeCtx* c, u32 u) {
    if (!sento_enemy_side(u)) {
        u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, u)));
        return GlbPilotRec::animVariant.get(c, GlbPilotRec::at(chara));
    }
    u16 p = GlbEnemyKindRec::pilotNo.get(c, enemy_kind_rec(c, u));
    return GlbEnemyPilotRec::animVariant.get(c, GlbEnemyPilotRec::at(p));
}
// The shift of the hand-weapon motions: the weapon held in the hand (the
// first equipment entry at position 0, else the word after the six
// entries), its table offset less 1. An item without a row is not shifted.
s32 weapon_shift(EeCtx* c, const SentoLayout& L, u32 u) {
    static std::atomic<bool> logged{false};
    u32 r;
    if (!sento_enemy_side(u)) {
        u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, u)));
        r = GlbVrekRec::at(chara) + GlbVrekRec::equip;
    } else {
        r = GlbEnemyVrekRec::at(enemy_vrek(c, u)) + GlbEnemyVrekRec::equip;
    }
    u32 j = 0;
    while (j < EQUIP_ENTRIES && GlbEquipEntry::pos.get(c, GlbEquipEntry::at(r, j)) != 0) j++;
    u16 item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(r, j));
    u32 row = item < FIRST_WEAPON_ITEM ? 0xFFFFFFFFu : (u32)(item - FIRST_WEAPON_ITEM);
    s32 k = data_row(c, L, L.SesBukiAnimOfsTbl_rows, row, logged);
    if (k < 0) return 0;
    return ld<s8>(c, L.at(c, L.SesBukiAnimOfsTbl) + (u32)k) - 1;
}

// One builder's tables and the walk of a kind's row.
struct Builder {
    EeCtx* c;
    const SentoLayout& L;
    u32 self, u, ur, m, model;
    bool special;
    s32 set;  // the special animation set (-1 none)

    u32 table() const { return L.at(c, special ? L.SesSpecialMotionAnimTbl : L.SesMotionAnimTbl); }
    u32 rows() const { return L.off(c, special ? L.SesSpecialMotionAnimTbl_rows : L.SesMotionAnimTbl_rows); }

    // The entries of the kind's row that name an animation (0-3); an
    // entry-less special set reads as a row without animations.
    u32 entries(u32 kind) const {
        if (special && set < 0) return 0;
        u32 n = 0;
        while (n < MotionEntry::PER_ROW && MotionEntry::anim.get(c, MotionEntry::at(table(), kind, n)) != NO_ANIM)
            n++;
        return n;
    }
    s32 anim_id(u32 kind, u32 i) const {
        u16 anim = MotionEntry::anim.get(c, MotionEntry::at(table(), kind, i));
        return (s16)MotionAnim::id.get(c, anim_entry(c, L, special, set, anim));
    }
    // The flags byte after the last animation: the end marker's, or for a
    // full row the next row's first (0 past the last row).
    u8 end_flags(u32 kind, u32 n) const {
        if (n < MotionEntry::PER_ROW) return MotionEntry::flags.get(c, MotionEntry::at(table(), kind, n));
        return kind + 1 < rows() ? MotionEntry::flags.get(c, MotionEntry::at(table(), kind + 1, 0)) : 0;
    }

    // The unit's slots from the kind's row (slot_of(id): the slot of an
    // entry's animation id), then the motion started.
    template <class SlotOf>
    void build(u32 kind, u32 count, u32 delay, SlotOf slot_of) {
        u32 n = entries(kind);
        for (u32 i = 0; i < n; i++) SesUnitRec::anim.set(c, ur, i, slot_of(anim_id(kind, i)));
        start(kind, n, count, delay);
    }

    // Fills the slots from n on with -1, sets the loop flag, starts slot 0
    // on the model and restarts the motion record's timing.
    void start(u32 kind, u32 n, u32 count, u32 delay) {
        for (u32 i = n; i < MotionEntry::PER_ROW; i++) SesUnitRec::anim.set(c, ur, i, -1);
        bool loops = (end_flags(kind, n) & ENTRY_LOOPS) || count >= 2;
        s32 a0 = SesUnitRec::anim.get(c, ur, 0);
        float end = call<float>(c, self, addr_of::B3D_GetAnimationDuration, a0);
        if (model) {
            u16 f = B3DModel::flags.get(c, model);
            B3DModel::flags.set(c, model, loops ? (u16)(f | MODEL_LOOP) : (u16)(f & ~MODEL_LOOP));
            B3DModel::t0.set(c, model, 0.0f);
            B3DModel::currentAnim.set(c, model, (s16)a0);
            B3DModel::t1.set(c, model, end);
            B3DModel::t2.set(c, model, 0.0f);
            B3DModel::t3.set(c, model, 1.0f);
        }
        SesUnitRec::animIndex.set(c, ur, 0);

        u32 e0 = MotionEntry::at(table(), kind, 0);
        u16 frames = 0;
        u8 table_delay = 0;
        if (n > 0) {
            frames = MotionAnim::frames.get(c, anim_entry(c, L, special, set, MotionEntry::anim.get(c, e0)));
            table_delay = MotionEntry::delay.get(c, e0);
        }
        SesMotionRec::kind.set(c, m, (u16)kind);
        SesMotionRec::flags.set(c, m, SesMotionRec::flags.get(c, m) | RUNS);
        float fc = (float)frames;
        SesMotionRec::end.set(c, m, fc);
        SesMotionRec::speed.set(c, m, fpu_div(end, fc));
        SesMotionRec::time.set(c, m, 0.0f);
        SesMotionRec::repeat.set(c, m, (u16)count);
        SesMotionRec::delay.set(c, m, (float)(delay == DEFAULT_DELAY ? table_delay : delay));
    }
};

Builder builder(EeCtx* c, const SentoLayout& L, u32 self, u32 u, bool special) {
    u32 ur = unit_rec(c, L, u);
    u32 model = unit_model(c, self, ur);
    return Builder{c, L, self, u, ur, motion_rec(c, L, u), model, special, 0};
}
}  // namespace

// (unit, kind, count, delay): the builder of the player units and of the
// enemies of parts or fixed models.
void SES_MakeMotionSet_body(EeCtx* c, const SentoLayout& L) {
    MotionRequest q = motion_request(c);
    u32 u = q.u, kind = q.kind, count = q.count, delay = q.delay;
    u32 self = L.at(c, L.SES_MakeMotionSet);
    if (u >= SENTO_UNITS) return;
    Builder b = builder(c, L, self, u, false);
    u16 current = SesMotionRec::kind.get(c, b.m);
    if (kind != RESTARTS && current == kind) return;
    if (kind == STAGGER && current == STAGGER_HOLD) return;
    if (kind == BASIC && current == STAGGER_HOLD && (SesMotionRec::shown.get(c, b.m) & NO_RETURN_TO_BASIC)) return;
    bool raised = kind == RAISED;
    if (raised) kind = PILOT_A;

    b.build(kind, count, delay, [&](s32 id) {
        if (kind == PILOT_A || kind == PILOT_B) id += raised ? RAISE : (s32)pilot_variant(c, u);
        if (kind == WEAPON_A || kind == WEAPON_B) id += weapon_shift(c, L, u);
        return id >= FIRST_LOADED_ID ? loaded_slot(c, L, self, L.SesMotionSetMessage, id, kind) : id;
    });
}

// (unit, kind, count, delay): the builder of the special models, from
// their own tables and the model type's animation set; ids 128-131 are
// the special animations of the row the unit's Vrek owns.
void SES_MakeSpecialMotionSet_body(EeCtx* c, const SentoLayout& L) {
    MotionRequest q = motion_request(c);
    u32 u = q.u, kind = q.kind, count = q.count, delay = q.delay;
    u32 self = L.at(c, L.SES_MakeSpecialMotionSet);
    if (u >= SENTO_UNITS) return;
    Builder b = builder(c, L, self, u, true);
    u16 v = enemy_vrek(c, u);
    b.set = special_set(c, L, enemy_type(c, v));
    if (kind != STAGGER && SesMotionRec::kind.get(c, b.m) == kind) return;
    if (kind == RAISED) kind = SPECIAL_RAISED;

    u16 row0_owner = ld<u16>(c, L.at(c, L.SesSpecialEnemyVrek));
    b.build(kind, count, delay, [&](s32 id) {
        if (id >= SPECIAL_IDS && id < SPECIAL_IDS + SPECIAL_ID_COUNT)
            return (v == row0_owner ? SPECIAL_ROW0 : SPECIAL_ROW1) + (id - SPECIAL_IDS);
        return loaded_slot(c, L, self, L.SesSpecialMotionSetMessage, id, kind);
    });
}

SENTO_STAGE_REGISTER(motion_sets, "the motion-set builders", motion_sets_funcs);
