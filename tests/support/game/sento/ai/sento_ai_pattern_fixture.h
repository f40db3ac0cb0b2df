// A small AI pass for the pattern routines' tests: a work area behind the
// work pointer with its enemy entries and commands, charge-list items, and
// boss scripts assembled from their operations.
#pragma once
#include <vector>

#include "support/game/sento/ai/sento_ai_work_fixture.h"

class PatternFixture : public AiWorkFixture {
protected:
    // A cleared work area with `entries` enemy entries (entry i has index i,
    // slot i), behind the work pointer; the variant of the pass.
    u32 make_work(u8 entries, s8 variant = 0) {
        w = new_work();
        BlgfWork::entryCount.set(c, w, entries);
        BlgfWork::variant.set(c, w, variant);
        for (u32 i = 0; i < BlgfLogicData::COUNT; i++) {
            BlgfLogicData::index.set(c, entry(i), (u8)i);
            BlgfLogicData::slot.set(c, entry(i), (u8)i);
            BlgfLogicCommand::reset(c, command(i));
        }
        return w;
    }
    u32 entry(u32 i) const { return BlgfWork::entry(w, i); }
    u32 command(u32 i) const { return BlgfWork::command(w, i); }

    // Appends an item to charge list g of entry e; its address.
    u32 charge_item(u32 e, u32 g, u16 id, u8 mode = 1, u8 kind = 255, s8 sublist = -1) {
        u32 list = BlgfLogicData::charges(e, g);
        s32 n = BlgfChargeList::count.get(c, list);
        u32 item = BlgfChargeList::item(list, (u32)n);
        BlgfChargeItem::id.set(c, item, id);
        BlgfChargeItem::targetMode.set(c, item, mode);
        BlgfChargeItem::effectKind.set(c, item, kind);
        BlgfChargeItem::sublist.set(c, item, sublist);
        BlgfChargeList::count.set(c, list, n + 1);
        return item;
    }
    // Appends a weapon to weapon sub-list j of charge list g of entry e.
    void sub_weapon(u32 e, u32 g, u32 j, u16 id, u8 flag) {
        u32 sub = BlgfChargeList::sublist(BlgfLogicData::charges(e, g), j);
        s32 n = BlgfWeaponList::count.get(c, sub);
        BlgfWeaponItem::id.set(c, BlgfWeaponList::item(sub, (u32)n), id);
        BlgfWeaponItem::flag.set(c, BlgfWeaponList::item(sub, (u32)n), flag);
        BlgfWeaponList::count.set(c, sub, n + 1);
    }
    // A pattern rule with an HP threshold and a chance.
    u32 rule(s16 threshold, s16 chance) {
        u32 r = scratch(BlgfPatternRule::SIZE);
        BlgfPatternRule::threshold.set(c, r, threshold);
        BlgfPatternRule::chance.set(c, r, chance);
        return r;
    }

    // Boss-script operations: the operation byte (type << 4 | length) and
    // its operands.
    using Ops = std::vector<u8>;
    static Ops label(u8 n) { return {0x02, n}; }
    static Ops kind(u8 k) { return {0x12, k}; }
    static Ops id(u16 v) { return {0x23, (u8)v, (u8)(v >> 8)}; }
    static Ops target_rule(u8 r) { return {0x32, r}; }
    static Ops interrupt(u8 cond, u32 value, u8 x) { return {0x46, cond, (u8)value, (u8)(value >> 8), (u8)(value >> 16), x}; }
    static Ops go(u8 n) { return {0x52, n}; }
    // A script in scratch memory; its address.
    u32 script(std::initializer_list<Ops> ops) {
        Ops all;
        for (const Ops& o : ops) all.insert(all.end(), o.begin(), o.end());
        u32 a = scratch((u32)all.size() + 16);
        for (u32 k = 0; k < all.size(); k++) wr8(c, a + k, all[k]);
        return a;
    }
    // The offset of the k-th operation of a script made of these ops.
    static u32 op_offset(std::initializer_list<Ops> ops, u32 k) {
        u32 off = 0;
        for (const Ops& o : ops) {
            if (k-- == 0) break;
            off += (u32)o.size();
        }
        return off;
    }

    u32 w = 0;
};
