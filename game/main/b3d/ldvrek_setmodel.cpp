// The robot set-up request: a unit's record turned into the wanted model
// and texture files of the 16 part entries of a robot slot, the hand-held
// equipment chosen, and the request posted for the loader task.
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_block.h"

namespace {
using PI = LDVREKPartsInfo;
using W = LDVREKWork;
// NONE marks an entry with no item or file. REMOVE is only ever a model request, written where a
// model is loaded and has to come off.
constexpr u16 NONE = 0xFFFF, REMOVE = 0xFFFE;

// A unit's record and where its fields lie.
struct Unit {
    u32 rec = 0, items = 0, colours = 0, equip = 0;
    bool robot = false, stock = false, enemy = false;
};
Unit unit_record(EeCtx* c, u16 u) {
    Unit r;
    // Units 0 to 5 go through GlbSlotChara, 6 to 25 are records 0 to 19, 26 to 70 are stock
    // records 0 to 44, and 71 upwards are enemies, so 75 is enemy 4. The enemy index is not
    // checked here; LDVREK_SetModel does that first.
    if (u < 26) {
        using R = GlbVrekRec;
        r.rec = R::at(u < 6 ? GlbSlotChara(c, u) : u - 6u);
        r.items = R::parts.at(r.rec), r.colours = R::colours.at(r.rec), r.equip = r.rec + R::equip, r.robot = true;
    } else if (u < 71) {
        using R = GlbStockVrekRec;
        r.rec = R::at(u - 26);
        r.items = R::parts.at(r.rec), r.colours = R::colours.at(r.rec), r.stock = true;
    } else {
        using R = GlbEnemyVrekRec;
        r.rec = R::at(u - 71);
        r.items = R::parts.at(r.rec), r.colours = R::colours.at(r.rec), r.equip = r.rec + R::equip, r.enemy = true;
    }
    return r;
}

u32 table_entry(u32 j, u16 d) {
    // Each group of part entries has its own table of 4-byte rows: the model file, then the first
    // texture file at offset 2. The tables for entries 6 to 11 and 12 to 15 begin at ids 412 and
    // 351, so entry 6 with id 415 reads 0x286884. Nothing is bounds-checked, so NONE must be
    // filtered out before the call.
    if (j <= 5) return 0x286080 + 4u * d;
    if (j <= 11) return 0x286878 + 4u * (u32)(d - 412);
    return 0x286780 + 4u * (u32)(d - 351);
}

struct Request {
    EeCtx* c;
    u32 p;
    u8 mode;
    // The model request keeps the part id, but the texture request keeps a file number, the row's
    // base plus the colour: base 1000 with colour 3 gives 1003. That is why only model numbers go
    // through table_entry before give_up.
    void ask(u32 j, u16 d, u8 colour) const {
        PI::modelReqNo.set(c, p, j, d);
        PI::texReqNo.set(c, p, j, (u16)(ld<u16>(c, table_entry(j, d) + 2) + colour));
    }
    void drop(u32 j) const {
        if (PI::modelNo.get(c, p, j) != NONE && mode == 1) PI::modelReqNo.set(c, p, j, REMOVE);
    }
};

// Gives back the block of a finished read when the block memory still holds it.
void give_up(EeCtx* c, u32 at, u16 file) {
    u32 key = call<u32>(c, at, addr_of::DISC_GetFifoId, (u32)file);
    if (call<s32>(c, at, FIFO_CheckID, key, 0) != 1) return;
    u32 b = call<u32>(c, at, addr_of::FIFO_GetHandle, key);
    call(c, at, FIFO_UnLockMemory, b);
    call(c, at, addr_of::FIFO_OpenMemory, b);
}
}  // namespace

// (slot number, unit number, load mode, flags) -> 0, 1 for a whole-model
// enemy, -1 refused (a read-only request over a build, a slot outside 1 to 3
// or an enemy index past the records).
GAME_FUNC(LDVREK_SetModel, 0x129E78, SIZE_UNKNOWN) {
    enter(c, 0x129E78);
    u8 n = arg<u8>(c, 0), mode = arg<u8>(c, 2), flags = arg<u8>(c, 3);
    u16 u = arg<u16>(c, 1);
    if (n < 1 || n > 3) return ret(c, -1);
    if (u >= 71 && u - 71u >= LDVREK_ENEMY_LIMIT) return ret(c, -1);
    u32 i = n - 1u, p = LDVREK_PARTS_INFO + LDVREK_PARTS_INFO_SIZE * i;
    // LDVREK_Task must be set by now, since the work area is reached through it; LDMS_Init leaves
    // it 0.
    u32 work = ld<u32>(c, LDVREK_Task.get(c) + 4);
    Unit unit = unit_record(c, u);
    // The class stays 0 for anything but an enemy. Class 1 loses entries 12 to 15 and skips
    // equipment positions 2 to 4; class 2 is the whole-model enemy, whose entries 6 to 15 are all
    // dropped.
    u32 cls = unit.enemy ? call<u32>(c, addr_of::LDVREK_SetModel, addr_of::LDVREK_CheckEnemyVREK, (u32)(u - 71)) : 0;
    if (mode == 0 && W::loadMode.get(c, work, i) == 1) return ret(c, -1);
    Request rq{c, p, mode};
    auto item = [&](u32 k) { return ld<u16>(c, unit.items + 2 * k); };
    auto colour = [&](u32 k) { return ld<u8>(c, unit.colours + k); };
    if (mode == 1) {
        if (LDVREK_Cloned.get(c, i) == 1) call(c, addr_of::LDVREK_SetModel, addr_of::LDVREK_RemoveModel, (u32)n, 7u);
        for (u32 j = 0; j < 16; j++) {
            u16 mr = PI::modelReadNo.get(c, p, j);
            // Reads in state 1 are left alone. The others give back their block and are set to
            // NONE, so the next request does not give it back again.
            if (PI::modelState.get(c, p, j) != 1 && mr != NONE) {
                give_up(c, addr_of::LDVREK_SetModel, ld<u16>(c, table_entry(j, mr)));
                PI::modelReadNo.set(c, p, j, NONE);
            }
            u16 tr = PI::texReadNo.get(c, p, j);
            if (PI::texState.get(c, p, j) != 1 && tr != NONE) {
                give_up(c, addr_of::LDVREK_SetModel, tr);
                PI::texReadNo.set(c, p, j, NONE);
            }
        }
    }
    if (flags & 1) {
        if (LDVREK_Cloned.get(c, i) == 0 && mode == 1 && cls != 2) {
            call(c, addr_of::LDVREK_SetModel, main_calls.B3D_CloneModel, LDBN_ModelSlot.get(c), (s32)n);
            LDVREK_Cloned.set(c, i, 1);
        }
        // Every main item is checked: an absent one is dropped when loaded,
        // rather than asking for an id no table holds.
        const u32 items[6] = {0, 5, 4, 3, 2, 1};
        for (u32 j = 0; j < 6; j++) {
            // Entries and items run in opposite order after the first: entry 1 takes item 5 and
            // entry 5 takes item 1. The colour goes by the item's number.
            u16 d = item(items[j]);
            if (d == NONE) rq.drop(j);
            else rq.ask(j, d, colour(items[j]));
        }
    }
    for (u32 k = 0; k < 4; k++) {
        u32 j = 12 + k;
        if (cls == 1 || cls == 2) {
            rq.drop(j);
            continue;
        }
        u16 d = item(6 + k);
        if (d == NONE) continue;
        if (!(flags & 2)) rq.drop(j);
        else if (ld<s16>(c, table_entry(j, d)) != -1) {
            u32 idx = GlbItemRec::index.get(c, GlbItemRec::at(d));
            u8 type = GlbPartsRec::kind.get(c, GlbPartsRec::at(idx));
            rq.ask(j, d, colour(type == 8 || type == 10 ? 7 : 6));
        }
    }
    if (!unit.stock) {
        if (cls == 2) {
            for (u32 j = 6; j < 12; j++) rq.drop(j);
        } else {
            u8 hf = PI::handFlags.get(c, p);
            // The 2 bit of handFlags lets the position 0 item be asked for. Flag 0x20 decides by
            // searching for a position 1 item: if one is found, 0x10 is switched on and the bit
            // cleared, otherwise the bit is set. It must be stored before the loop below, which
            // reads it back.
            if (!(flags & 0x20)) {
                hf &= ~2;
            } else {
                bool found = false;
                for (u32 k = 0; k < 6 && !found; k++)
                    found = GlbEquipEntry::item.get(c, GlbEquipEntry::at(unit.equip, k)) != NONE &&
                            GlbEquipEntry::pos.get(c, GlbEquipEntry::at(unit.equip, k)) == 1;
                if (found) flags |= 0x10, hf &= ~2;
                else hf |= 2;
            }
            PI::handFlags.set(c, p, hf);
            // Among position 1 items the highest power wins, and a tie keeps the earlier one.
            // Powers 40, 70, 55 ask for the first, replace it with the second and skip the third.
            s32 best = -1;
            for (u32 k = 0; k < 6; k++) {
                u32 j = 6 + k;
                u32 e = GlbEquipEntry::at(unit.equip, k);
                u16 pos = GlbEquipEntry::pos.get(c, e), d = GlbEquipEntry::item.get(c, e);
                if (d == NONE || pos == 5) continue;
                if (!(flags & 4)) {
                    rq.drop(j);
                    continue;
                }
                u32 eq = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(d)));
                u8 kind = GlbEquipRec::category.get(c, eq);
                bool hidden = kind >= 31 && kind <= 34;
                switch (pos) {
                case 0:
                    if (!(PI::handFlags.get(c, p) & 2)) rq.drop(j);
                    else if (s16 f = ld<s16>(c, table_entry(j, d)); f != -1 && f != 15955) {
                        PI::handEntry.set(c, p, (u8)k);
                        rq.ask(j, d, 0);
                    }
                    break;
                case 1: {
                    if (!(flags & 0x10)) {
                        rq.drop(j);
                        break;
                    }
                    s32 v = GlbEquipRec::power.get(c, eq);
                    if (v <= best) break;
                    u8 he = PI::handEntry.get(c, p);
                    // The entry held so far, possibly from an earlier call, is withdrawn: REMOVE
                    // if its model is loaded, NONE if not. It can be this same entry k, so the new
                    // request has to be written afterwards.
                    if (he != 0xFF) {
                        u32 hj = 6 + he;
                        if (PI::modelNo.get(c, p, hj) == NONE) {
                            PI::modelReqNo.set(c, p, hj, NONE);
                            PI::texReqNo.set(c, p, hj, NONE);
                        } else {
                            PI::modelReqNo.set(c, p, hj, REMOVE);
                        }
                    }
                    PI::handEntry.set(c, p, (u8)k);
                    best = v;
                    PI::handFlags.set(c, p, PI::handFlags.get(c, p) | 1);
                    rq.ask(j, d, 0);
                    break;
                }
                case 2:
                    if (cls != 1) rq.ask(j, d, colour(8));
                    break;
                case 3:
                    if (cls == 1) break;
                    if (hidden) rq.drop(j);
                    else rq.ask(j, d, colour(9));
                    break;
                case 4:
                    // Ids from 435 up are moved by 417 here, so 435 asks for 852.
                    if (cls == 1) break;
                    if (hidden) rq.drop(j);
                    else rq.ask(j, (u16)(d + (d >= 435 ? 417 : 0)), colour(10));
                    break;
                default:
                    rq.ask(j, d, 0);
                    break;
                }
            }
        }
    }
    for (u32 j = 0; j < 16; j++)
        if (PI::texState.get(c, p, j) == 0) PI::texSpare.set(c, p, j, NONE);
    // An enemy's class goes into the top two bits: unit 75 of class 2 is stored as 0x804B.
    W::unitWord.set(c, work, i, (u16)(unit.enemy ? (u | cls << 14) : u));
    W::stat.set(c, work, i, 1);
    W::loadMode.set(c, work, i, mode);
    W::reqFlags.set(c, work, i, flags);
    // Set last, when the rest of the request is already in place.
    W::slotRequest.set(c, work, i, 1);
    ret(c, cls == 2 ? 1 : 0);
}
