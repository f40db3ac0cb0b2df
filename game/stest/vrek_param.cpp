// The party unit parameter rebuild: the maximum HP, melee, shooting,
// armour and speed of the party's units 0-5 and their charge byte, made
// again from the parts they carry, their enhancement levels and their
// first six equipment pieces, so that a test battle sees the parts the
// test pages chose.
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"

namespace {

constexpr u32 UNITS = 6, PART_SLOTS = 10, PIECES = 6;
constexpr u16 NONE = 0xFFFF;

// The master record of an item of a class table T, 0 when the item or its
// record lies past the tables (read as no part or piece).
template <class T>
u32 class_record(EeCtx* c, u16 item) {
    u32 rec = GlbItemRec::find(item);
    return rec ? T::find(GlbItemRec::index.get(c, rec)) : 0;
}

// v + level x (v / 10), the division on the signed 16-bit value.
u16 enhanced(u16 v, u8 level) { return (u16)(v + level * (u32)(s32)((s16)v / 10)); }

}  // namespace

void STST_MakeVrekParam_body(EeCtx* c, const StestLayout& L) {
    (void)L;
    using V = GlbVrekRec;
    using P = GlbPartsRec;
    for (u32 n = 0; n < UNITS; n++) {
        u32 v = V::at(n);
        u16 charge = 0, hp = 0, melee = 0, shooting = 0, armour = 0, speed = 0;
        for (u32 s = 0; s < PART_SLOTS; s++) {
            // Slots 1, 2 and the options may be empty; slots 0, 3, 4 and 5
            // always carry a part, and a number there that names none adds
            // nothing either.
            u16 item = V::parts.get(c, v, s);
            if (item == NONE) continue;
            u32 p = class_record<P>(c, item);
            if (p == 0) continue;
            charge = (u16)(charge + (s16)(s8)P::charge.get(c, p));
            hp = (u16)(hp + P::hp.get(c, p));
            melee = (u16)(melee + P::melee.get(c, p));
            shooting = (u16)(shooting + P::shooting.get(c, p));
            armour = (u16)(armour + P::armour.get(c, p));
            speed = (u16)(speed + P::speed.get(c, p));
        }
        V::charge.set(c, v, (u8)charge);
        hp = enhanced(hp, V::levels.get(c, v, 0));
        armour = enhanced(armour, V::levels.get(c, v, 1));
        speed = enhanced(speed, V::levels.get(c, v, 2));
        for (u32 k = 0; k < PIECES; k++) {
            u32 e = GlbEquipEntry::at(v + V::equip, k);
            if (GlbEquipEntry::pos.get(c, e) == NONE) continue;
            u32 r = class_record<GlbEquipRec>(c, GlbEquipEntry::item.get(c, e));
            if (r == 0) continue;
            melee = (u16)(melee + (u16)GlbEquipRec::paramChange.get(c, r, 0));
            armour = (u16)(armour + (u16)GlbEquipRec::paramChange.get(c, r, 1));
            speed = (u16)(speed + (u16)GlbEquipRec::paramChange.get(c, r, 2));
        }
        V::maxHp.set(c, v, (s16)hp);
        V::melee.set(c, v, (s16)melee);
        V::shooting.set(c, v, (s16)shooting);
        V::armour.set(c, v, (s16)armour);
        V::speed.set(c, v, (s16)speed);
    }
}

STEST_REGISTER(vrek_param, "the party unit parameter rebuild", vrek_param_funcs);
