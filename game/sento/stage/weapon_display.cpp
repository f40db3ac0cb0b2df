// The weapon display on the units. A unit holds either its own (custom)
// weapon model, made with the unit's models in slot 34 + unit and joined
// to the unit model here, or a weapon built from two weapon files in slot
// 104 + unit with its texture dictionary in 265 + unit. A shown weapon
// changes with a four-frame fade out and in; enemy models carry two
// weapons of their own on nodes 100 and 101, switched by colour alpha.
// The locus of the custom weapon is started and stopped here and drawn by
// the model callback of the locus drawing.
#include "game/sento/stage/stage_access.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr u8 JOINED = 0x01, FADE_IN = 0x02, FADE_OUT = 0x04, CUSTOM = 0x08, FROM_FILES = 0x10;
constexpr u16 NO_WEAPON = 0xFFFF;
constexpr u32 NO_MODEL = 0x0000FFFF;
constexpr s32 ALL_NODES = -1;
constexpr s32 FILE_NODE = 100, CUSTOM_NODE = 101, COLOUR_NODE = 152;
constexpr u32 CUSTOM_SLOT = 34, FILE_SLOT = 104, FILE_TEXDICT = 265;
constexpr u32 FILE_HALF = 440;    // the second half of the file tables
constexpr u16 MELEE_ITEM = 412;   // a weapon id's melee item
constexpr u32 KEEP_COLOURS = 7;

u32 weapon_rec(EeCtx* c, const SentoLayout& L, u32 unit) { return L.at(c, L.SefWeaponRec) + SefWeaponRec::SIZE * unit; }
s32 fade_node(u8 flags) { return flags & CUSTOM ? CUSTOM_NODE : FILE_NODE; }

// A weapon file's data in FIFO memory.
u32 file_address(EeCtx* c, u32 self, u16 file) {
    return call<u32>(c, self, addr_of::FIFO_GetAddress, sento_file_block(c, self, file));
}

// Sets the material colour of a node from a colour made on the stack.
void node_colour(EeCtx* c, u32 self, const u8 (&rgba)[4], u32 mask, s32 model, s32 node) {
    GuestFrame f(c, 4);
    for (u32 k = 0; k < 4; k++) st<u8>(c, f.addr(k), rgba[k]);
    call(c, self, addr_of::B3D_ModelSetMaterialColorInFrame, f.addr(0), mask, model, node);
}
}  // namespace

// (unit, weapon, half, mode, no-fade): joins the custom weapon (mode 0) or
// a weapon made from its files to the unit's model.
void SEF_WeaponDispCustomVREK_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u16 weapon = arg<u16>(c, 1);
    u8 half = arg<u8>(c, 2), mode = arg<u8>(c, 3), nofade = arg<u8>(c, 4);
    u32 self = L.at(c, L.SEF_WeaponDispCustomVREK);
    u32 r = weapon_rec(c, L, unit);
    if (weapon == NO_WEAPON) return;

    u32 node;
    s32 alpha_node;
    u8 flags = SefWeaponRec::flags.get(c, r);
    if (mode == 0) {
        if (flags & CUSTOM) return;
        if (sento_call<s32>(c, self, L, L.SES_KakutoFileLoadCheck, (u32)(u16)(weapon + MELEE_ITEM)) != 1) {
            SefWeaponRec::weapon.set(c, r, NO_WEAPON);
            SefWeaponRec::model.set(c, r, NO_MODEL);
            return;
        }
        SefWeaponRec::model.set(c, r, CUSTOM_SLOT + unit);
        node = ld<u8>(c, L.at(c, L.SefCustomNodeTbl) + weapon);
        u32 colour = GlbEquipRec::weaponDisplay.get(c, GlbEquipRec::at(weapon)) >> 5;
        if (colour != KEEP_COLOURS)
            call(c, self, addr_of::B3D_ModelSetMaterialColorInFrame, L.at(c, L.SefWeaponColorTbl) + 4 * colour, 7u,
                 CUSTOM_SLOT + unit, COLOUR_NODE);
        alpha_node = CUSTOM_NODE;
        SefWeaponRec::flags.set(c, r, (u8)((SefWeaponRec::flags.get(c, r) & 0xE7) | CUSTOM));
    } else {
        if ((flags & FROM_FILES) && SefWeaponRec::weapon.get(c, r) == weapon) return;
        u32 i = half == 0 ? weapon + FILE_HALF : weapon;
        u32 row = L.at(c, L.SefWeaponFileTbl) + 4 * i;
        u16 tex = ld<u16>(c, row + 2), mdl = ld<u16>(c, row);
        s32 dict = call<s32>(c, self, dll_main_calls.B3D_SetTextureDictionary, file_address(c, self, tex),
                             FILE_TEXDICT + unit);
        SefWeaponRec::texDict.set(c, r, (u32)dict);
        s32 slot = call<s32>(c, self, dll_main_calls.B3D_SetModel, file_address(c, self, mdl), dict,
                             FILE_SLOT + unit);
        SefWeaponRec::model.set(c, r, (u32)slot);
        // The files go back to the FIFO cache once the weapon is made (the
        // block looked up afresh for each of the two calls).
        for (u16 file : {tex, mdl}) {
            call(c, self, dll_main_calls.FIFO_UnLockMemory, sento_file_block(c, self, file));
            call(c, self, addr_of::FIFO_OpenMemory, sento_file_block(c, self, file));
        }
        node = ld<u8>(c, L.at(c, L.SefWeaponNodeTbl) + i);
        alpha_node = FILE_NODE;
        SefWeaponRec::flags.set(c, r, (u8)((SefWeaponRec::flags.get(c, r) & 0xE7) | FROM_FILES));
    }

    u32 model = SefWeaponRec::model.get(c, r);
    u32 b = call<u32>(c, self, addr_of::B3D_GetModel, model);
    B3DModel::flags.set(c, b, 1);   // shown, not animated
    B3DModel::scene.set(c, b, 0);   // render group 0
    s32 parent = sento_unit_model(c, self, L, unit);
    call(c, self, dll_main_calls.B3D_JointModel, parent, SefWeaponRec::model.get(c, r), node, node);

    if (nofade == 0) {  // the weapon fades in from fully transparent
        SefWeaponRec::fade.set(c, r, 4);
        SefWeaponRec::flags.set(c, r, (u8)(SefWeaponRec::flags.get(c, r) | FADE_IN));
        call(c, self, dll_main_calls.B3D_ModelSetNodeAlpha, SefWeaponRec::model.get(c, r), alpha_node, 1);
        call(c, self, addr_of::B3D_ModelSetMaterialAlpha, 0u, SefWeaponRec::model.get(c, r), ALL_NODES);
    }
    SefWeaponRec::node.set(c, r, (u8)node);
    SefWeaponRec::flags.set(c, r, (u8)(SefWeaponRec::flags.get(c, r) | JOINED));
    SefWeaponRec::weapon.set(c, r, weapon);
}

// (unit, delete): takes the weapon off the unit's model; it keeps a custom
// weapon's model hidden (delete 0) or deletes the model and its dictionary.
void SEF_WeaponEraseCustomVREK_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0), del = arg<u8>(c, 1);
    u32 self = L.at(c, L.SEF_WeaponEraseCustomVREK);
    u32 r = weapon_rec(c, L, unit);
    if (!(SefWeaponRec::flags.get(c, r) & JOINED)) return;
    if (SefWeaponRec::model.get(c, r) != NO_MODEL) {
        call(c, self, dll_main_calls.B3D_RemoveChildModel, SefWeaponRec::model.get(c, r));
        if (del == 0) {
            u32 b = call<u32>(c, self, addr_of::B3D_GetModel, SefWeaponRec::model.get(c, r));
            B3DModel::flags.set(c, b, (u16)(B3DModel::flags.get(c, b) & 0xFFFE));
        } else {
            call(c, self, dll_main_calls.B3D_DelModel, SefWeaponRec::model.get(c, r));
            call(c, self, dll_main_calls.B3D_DelTextureDictionary, SefWeaponRec::texDict.get(c, r));
        }
    }
    SefWeaponRec::weapon.set(c, r, NO_WEAPON);
    SefWeaponRec::flags.set(c, r, (u8)(SefWeaponRec::flags.get(c, r) & 0xE6));  // a running fade stays
}

// (unit, weapon, half, mode, immediate): a shown weapon fades out first
// unless the change is immediate; the fade step then shows the new one
// (from the first half of the file tables).
void SEF_WeaponDispChange_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u16 weapon = arg<u16>(c, 1);
    u8 half = arg<u8>(c, 2), mode = arg<u8>(c, 3), immediate = arg<u8>(c, 4);
    u32 self = L.at(c, L.SEF_WeaponDispChange);
    u32 r = weapon_rec(c, L, unit);
    u8 flags = SefWeaponRec::flags.get(c, r);
    if ((flags & (CUSTOM | FROM_FILES)) && immediate == 0) {
        SefWeaponRec::pending.set(c, r, weapon);
        SefWeaponRec::pendingMode.set(c, r, mode);
        SefWeaponRec::fade.set(c, r, 4);
        SefWeaponRec::flags.set(c, r, (u8)(flags | FADE_OUT));
        if (SefWeaponRec::weapon.get(c, r) != NO_WEAPON)
            call(c, self, dll_main_calls.B3D_ModelSetNodeAlpha, SefWeaponRec::model.get(c, r),
                 fade_node(SefWeaponRec::flags.get(c, r)), 1);
        return;
    }
    // A custom weapon's model is the unit's and only hidden; a file weapon
    // is deleted unless it is the one asked for again.
    s32 erase = -1;
    if (mode == 0) {
        if (flags & FROM_FILES) erase = 1;
    } else if (flags & CUSTOM) {
        erase = 0;
    } else if ((flags & FROM_FILES) && SefWeaponRec::weapon.get(c, r) != weapon) {
        erase = 1;
    }
    if (erase >= 0) sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, (u32)unit, (u32)erase);
    sento_call(c, self, L, L.SEF_WeaponDispCustomVREK, (u32)unit, (u32)weapon, (u32)half, (u32)mode,
               (u32)immediate);
}

// (unit, which): of an enemy model's two weapons, shows node 101 (which 0)
// or node 100 and hides the other.
void SEF_WeaponChangeEnemyVREK_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u16 which = arg<u16>(c, 1);
    u32 self = L.at(c, L.SEF_WeaponChangeEnemyVREK);
    s32 shown = which == 0 ? CUSTOM_NODE : FILE_NODE, hidden = which == 0 ? FILE_NODE : CUSTOM_NODE;
    s32 model = sento_unit_model(c, self, L, unit);
    node_colour(c, self, {0, 0, 0, 255}, 8, model, shown);
    node_colour(c, self, {255, 0, 0, 0}, 15, model, hidden);
}

// (unit, which): hides an enemy model's weapon on node 101 (which 0) or 100.
void SEF_WeaponEraseEnemyVREK_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u16 which = arg<u16>(c, 1);
    u32 self = L.at(c, L.SEF_WeaponEraseEnemyVREK);
    s32 model = sento_unit_model(c, self, L, unit);
    node_colour(c, self, {0, 0, 0, 0}, 8, model, which == 0 ? CUSTOM_NODE : FILE_NODE);
}

// (unit) -> the callback slot of the locus drawing on the unit's model, 255
// when the unit's callbacks are full.
void SEF_SetWeaponLocasDispCB_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SEF_SetWeaponLocasDispCB);
    ret(c, (u8)sento_call<u32>(c, self, L, L.SES_SetModelCallback, (u32)unit, L.at(c, L.SEF_WeaponLocasDraw)));
}

// (unit): starts drawing and sampling the locus afresh. The quads a
// previous trail still holds are taken down and their ids given back
// first, or they would stay on screen with their ids lost.
void SEF_WeaponLocasDispStart_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 self = L.at(c, L.SEF_WeaponLocasDispStart);
    u32 r = L.at(c, L.SefLocasRec) + SefLocasRec::SIZE * unit;
    if (SefLocasRec::flags.get(c, r) & 0x01)
        for (u32 s = 0; s < SefLocasRec::SEGMENTS; s++) {
            s32 id = SefLocasRec::prim.get(c, r, s);
            if (id == -1) continue;
            call(c, self, addr_of::B3D_UnLink2DDrawPrim, id);
            sento_call(c, self, L, L.SEF_LocasPrimFree, id);
        }
    SefLocasRec::flags.set(c, r, 3);
    SefLocasRec::segment.set(c, r, 0);
    SefLocasRec::write.set(c, r, 0);
    for (u32 s = 0; s < SefLocasRec::SEGMENTS; s++) {
        st<u8>(c, r + SefLocasRec::sampleA.off + 2 * s, 0xFF);
        st<u8>(c, r + SefLocasRec::sampleB.off + 2 * s, 0xFF);
        SefLocasRec::prim.set(c, r, s, -1);
        SefLocasRec::age.set(c, r, s, 0);
    }
}

// (unit): stops sampling; the drawing lets the trail fade out.
void SEF_WeaponLocasDispEnd_body(EeCtx* c, const SentoLayout& L) {
    u8 unit = arg<u8>(c, 0);
    u32 r = L.at(c, L.SefLocasRec) + SefLocasRec::SIZE * unit;
    SefLocasRec::flags.set(c, r, (u8)(SefLocasRec::flags.get(c, r) & 0xFD));
}

// One frame of the weapons' fades: a fade-in raises the material alpha
// 64, 128, 192, 255; a fade-out lowers it 192, 128, 64, 0 and then shows
// the pending weapon, which fades in from the next frame.
void SEF_WeaponFadeMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_WeaponFadeMain);
    for (u32 unit = 0; unit < SefWeaponRec::COUNT; unit++) {
        u32 r = weapon_rec(c, L, unit);
        u8 flags = SefWeaponRec::flags.get(c, r);
        if (flags & FADE_IN) {
            u8 n = (u8)(SefWeaponRec::fade.get(c, r) - 1);
            SefWeaponRec::fade.set(c, r, n);
            u32 alpha = n == 0 ? 255u : ((4u - n) * 64u) & 0xC0u;
            call(c, self, addr_of::B3D_ModelSetMaterialAlpha, alpha, SefWeaponRec::model.get(c, r), ALL_NODES);
            if (n == 0) {
                flags = SefWeaponRec::flags.get(c, r);
                if (flags & JOINED)
                    call(c, self, dll_main_calls.B3D_ModelSetNodeAlpha, SefWeaponRec::model.get(c, r),
                         fade_node(flags), 0);
                SefWeaponRec::flags.set(c, r, (u8)(SefWeaponRec::flags.get(c, r) & 0xFD));
            }
        } else if (flags & FADE_OUT) {
            u8 n = (u8)(SefWeaponRec::fade.get(c, r) - 1);
            SefWeaponRec::fade.set(c, r, n);
            if (SefWeaponRec::model.get(c, r) != NO_MODEL)
                call(c, self, addr_of::B3D_ModelSetMaterialAlpha, ((u32)n * 64u) & 0xC0u, SefWeaponRec::model.get(c, r),
                     ALL_NODES);
            if (n == 0) {
                flags = SefWeaponRec::flags.get(c, r);
                if (flags & JOINED)
                    sento_call(c, self, L, L.SEF_WeaponEraseCustomVREK, unit, flags & CUSTOM ? 0u : 1u);
                SefWeaponRec::flags.set(c, r, (u8)(SefWeaponRec::flags.get(c, r) & 0xFB));
                sento_call(c, self, L, L.SEF_WeaponDispCustomVREK, unit, (u32)SefWeaponRec::pending.get(c, r), 1u,
                           (u32)SefWeaponRec::pendingMode.get(c, r), 0u);
            }
        }
    }
}

SENTO_STAGE_REGISTER(weapon_display, "the weapon display on the units", weapon_display_funcs);
