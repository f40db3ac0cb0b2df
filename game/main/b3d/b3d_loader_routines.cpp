// The table-driven routines of the camera and robot loaders: whether an
// enemy of the battle brings its own opening camera and which one, and the
// join and removal of one robot part. Each reads a handler address from a
// table of the game's data and runs the case it names; a word that names
// none of its cases is jumped to.
#include "game/main/b3d/b3d.h"

namespace {
// PICK_TABLE and HAS_TABLE hold one word for each enemy kind from 297 to 350. JOIN_TABLE and
// REMOVE_TABLE are indexed by part 0-15, and JOIN_POSITION_TABLE by equipment position 0-5.
constexpr u32 PICK_TABLE = 0x3B8A90, HAS_TABLE = 0x3B8B70, JOIN_TABLE = 0x3B89D0, JOIN_POSITION_TABLE = 0x3B8A10,
              REMOVE_TABLE = 0x3B8A30;

// Body shared by the labels below. The cases run inside the C++ functions and have no entry of
// their own, so a jump to a case address from elsewhere stops here with the case's name.
[[noreturn]] void entered(EeCtx* c, const char* name) {
    rt_fatal(c, "%s: a case of its routine's table was entered from outside", name);
}

// The table word of each enemy of the battle whose kind has one, in enemy
// order; `f` returns false to stop.
template <class F>
void for_enemy_words(EeCtx* c, u32 table, F f) {
    for (u32 e = 0; e < 5; e++) {
        u16 en = GlbBattleSetup::enemyNo.get(c, GlbBattleSetup::ADDR, e);
        // 0xFFFF marks an empty enemy place; it must be skipped before the number is used as a
        // record index.
        if (en == 0xFFFF) continue;
        // The number is sign-extended before it becomes an index, so 0xFFFF would reach at() as
        // 0xFFFFFFFF, not as 65535.
        s16 k = (s16)GlbEnemyKindRec::vrekNo.get(c, GlbEnemyKindRec::at(en));
        u16 kind = GlbEnemyVrekRec::parts.get(c, GlbEnemyVrekRec::at((u32)(s32)k));
        // The bounds keep the table index within 0-53. Kind 300, for example, reads word 3, at
        // table + 12.
        if (kind < 297 || kind > 350) continue;
        if (!f(ld<u32>(c, table + 4 * (u32)(kind - 297)))) return;
    }
}

// One handler of PICK_TABLE reduced to its effect: the handler address serves as the key, and the
// two numbers are what it stores.
struct CameraCase {
    u32 addr;
    s32 camera, file;
};
// Camera numbers 10-25 occur once each but not in address order (14 comes before 13), and files
// 920 and 961 serve two cameras each, so neither number can be computed from the address.
constexpr CameraCase CAMERA_CASES[16] = {
    {0x12ECB4, 10, 875}, {0x12ECC8, 11, 899}, {0x12ECDC, 12, 906}, {0x12ECF0, 14, 920},
    {0x12ED04, 13, 911}, {0x12ED18, 15, 926}, {0x12ED2C, 16, 934}, {0x12ED40, 17, 942},
    {0x12ED54, 18, 950}, {0x12ED68, 19, 970}, {0x12ED7C, 20, 884}, {0x12ED90, 21, 961},
    {0x12EDA4, 22, 961}, {0x12EDB8, 23, 920}, {0x12EDCC, 24, 866}, {0x12EDE0, 25, 892}};
constexpr u32 CAMERA_KEEP = 0x12EDF8, HAS_YES = 0x12EE94, HAS_NEXT = 0x12EE9C;
}  // namespace

// () -> 1 when an enemy of the battle has an opening camera of its own.
GAME_FUNC(SLC_HasEnemyCamera, 0x12EE10, SIZE_UNKNOWN) {
    enter(c, 0x12EE10);
    s32 result = 0;
    // Set when a word named neither case. The jumped-to code then provides the result, and the ret
    // at the end must not overwrite it.
    bool jumped = false;
    for_enemy_words(c, HAS_TABLE, [&](u32 w) {
        // The comma expression stores 1 and yields false, so the first enemy with a camera ends
        // the walk.
        if (w == HAS_YES) return result = 1, false;
        if (w == HAS_NEXT) return true;
        jump(c, w);
        jumped = true;
        return false;
    });
    if (!jumped) ret(c, result);
}
GAME_LABEL(SLC_HasEnemyCamera_84, SLC_HasEnemyCamera, 0x12EE94) { entered(c, "SLC_HasEnemyCamera+0x84"); }
GAME_LABEL(SLC_HasEnemyCamera_8c, SLC_HasEnemyCamera, 0x12EE9C) { entered(c, "SLC_HasEnemyCamera+0x8c"); }

// (): the last enemy with a camera of its own sets the file and camera number.
GAME_FUNC(SLC_PickEnemyCamera, 0x12EC30, SIZE_UNKNOWN) {
    enter(c, 0x12EC30);
    // A match returns true and the walk goes on, so a later enemy overwrites an earlier one. If
    // enemy 0 selects camera 10 and enemy 3 camera 12, 12 with file 906 remains. With no match
    // both state fields keep their old values.
    for_enemy_words(c, PICK_TABLE, [&](u32 w) {
        if (w == CAMERA_KEEP) return true;
        for (const CameraCase& k : CAMERA_CASES) {
            if (w != k.addr) continue;
            SLCState::camFileNo.set(c, k.file);
            SLCState::opCamera.set(c, k.camera);
            return true;
        }
        jump(c, w);
        return false;
    });
}
// The offset is pasted behind 0x and added to the routine's start: 84 gives 0x12EC30 + 0x84 =
// 0x12ECB4, the first address in CAMERA_CASES.
#define SLC_PICK_LABEL(off)                                                              \
    GAME_LABEL(SLC_PickEnemyCamera_##off, SLC_PickEnemyCamera, 0x12EC30 + 0x##off) { \
        entered(c, "SLC_PickEnemyCamera+0x" #off);                                       \
    }
// Sixteen labels match the rows of CAMERA_CASES; the last, 1c8, is CAMERA_KEEP. A case added to
// the array needs its label here too.
SLC_PICK_LABEL(84) SLC_PICK_LABEL(98) SLC_PICK_LABEL(ac) SLC_PICK_LABEL(c0) SLC_PICK_LABEL(d4) SLC_PICK_LABEL(e8)
SLC_PICK_LABEL(fc) SLC_PICK_LABEL(110) SLC_PICK_LABEL(124) SLC_PICK_LABEL(138) SLC_PICK_LABEL(14c)
SLC_PICK_LABEL(160) SLC_PICK_LABEL(174) SLC_PICK_LABEL(188) SLC_PICK_LABEL(19c) SLC_PICK_LABEL(1b0)
SLC_PICK_LABEL(1c8)
#undef SLC_PICK_LABEL

namespace {
// Returned by reference, so each call goes through the entry the table holds at that moment.
MainCalls& b3d() { return main_calls; }

u32 parts_info(s32 s) { return LDVREK_PARTS_INFO + LDVREK_PARTS_INFO_SIZE * (u32)s; }
// The robot of slot s is model s + 1. The piece is taken from model 25 and lands on the node of
// the same number.
void add_geometry(EeCtx* c, s32 s, s32 node) { call(c, 0, b3d().B3D_AddGeometry, s + 1, node, 25, node); }
void remove_geometry(EeCtx* c, s32 s, s32 node) { call(c, 0, b3d().B3D_RemoveGeometry, s + 1, node); }

// The geometry rows of join cases A-D and removal cases a-d.
struct Rows {
    // `rows` is the address of the first row, `width` the bytes in a row, `nodes` a list of signed
    // node numbers, one for each column, and `base` the part number that owns row 0.
    u32 rows, width, nodes;
    s32 base;
};
constexpr Rows ROWS_A{0x286FD8, 9, 0x286FB0, 0}, ROWS_B{0x287138, 8, 0x286FC0, 39}, ROWS_C{0x2873C8, 5, 0x286FD0, 127},
    ROWS_D{0x2872D0, 5, 0x286FC8, 78};
template <class F>
void for_row(EeCtx* c, const Rows& r, u32 v, F f) {
    // v must not be below r.base, or the address falls before the table. Part 41 in ROWS_B is row
    // 2: 0x287138 + 8 * 2 = 0x287148.
    u32 row = r.rows + r.width * (u32)((s32)v - r.base);
    // Column j of the row switches node j of the list; only a byte of exactly 1 counts.
    for (u32 j = 0; j < r.width; j++)
        if (ld<u8>(c, row + j) == 1) f((s32)ld<s8>(c, r.nodes + j));
}

// The character of unit reference n (0-5 a battle slot's member, 6-25
// character n - 6).
u32 character_of(EeCtx* c, u32 n) { return n >= 6 ? n - 6 : GlbSlotChara(c, n); }

// Tests column 2 of the body's row in ROWS_A, the same byte join case A checks before it shows
// node 4.
bool body_lit(EeCtx* c, u16 first) { return ld<u8>(c, 0x286FD8 + 9 * (u32)first + 2) == 1; }

constexpr u32 JOIN_A = 0x12D550, JOIN_B = 0x12D5F8, JOIN_C = 0x12D664, JOIN_D = 0x12D6D4, JOIN_E = 0x12D744,
              JOIN_F = 0x12D778, JOIN_G = 0x12D7AC, JOIN_H = 0x12D910, JOIN_I = 0x12D9A4, JOIN_J = 0x12D9CC,
              JOIN_K = 0x12D9E0, JOIN_L = 0x12DA08, JOIN_M = 0x12DC2C;
// What LDVREK_JoinPart does after a case: delete source model 25, leave it loaded, or do nothing
// more because control went to another handler.
enum class After { DeleteModel, Return, Jumped };

After join_case(EeCtx* c, u32 w, u32 work, s32 s, s32 p, u32 v);

After join_weapon(EeCtx* c, u32 w, s32 s, u32 v) {
    if (w == JOIN_H) {
        // v counts from item 412 here, because case G subtracted that number before it looked up
        // the position.
        u32 x = GlbItemRec::index.get(c, GlbItemRec::at(v + 412));
        // The low five bits are dropped: 0x45 gives colour 2, whose four-byte entry is at
        // 0x287BB8. Colour 7 means the material is left as it is.
        u32 colour = GlbEquipRec::weaponDisplay.get(c, GlbEquipRec::at(x)) >> 5;
        if (colour != 7) {
            call(c, 0, addr_of::B3D_ModelSetMaterialColorInFrame, 0x287BB0 + 4 * colour, 7, s + 22, 152);
            call(c, 0, b3d().B3D_ModelSetNodeAlpha, s + 22, 152, 1);
            call(c, 0, addr_of::B3D_ModelSetMaterialAlpha, 255, s + 22, 152);
        }
        w = JOIN_I;
    }
    if (w == JOIN_I) {
        // One node number serves both sides: node t of the weapon model s + 22 is hung on node t
        // of the robot.
        s32 t = ld<u8>(c, 0x287970 + v);
        call(c, 0, b3d().B3D_JointModel, s + 1, s + 22, t, t);
        return After::Return;
    }
    return After::Jumped;
}

// Runs join case w for part p of slot s. Case G calls it again with a word from the position table
// and a rebased v; the other cases finish in one pass.
After join_case(EeCtx* c, u32 w, u32 work, s32 s, s32 p, u32 v) {
    u32 info = parts_info(s);
    switch (w) {
    case JOIN_A:
        for_row(c, ROWS_A, v, [&](s32 g) { add_geometry(c, s, g); });
        // Node 4 is shown only while the joint flag is 0. Case L clears the flag and removal case
        // H sets it, so the body and a part 363-371 can be joined in either order.
        if (LDVREK_JointFlag.get(c, (u32)s) == 0 && ld<u8>(c, ROWS_A.rows + 9 * v + 2) == 1)
            call(c, 0, b3d().B3D_ModelSetNodeDisp, s + 1, 4, 1);
        return After::DeleteModel;
    case JOIN_B: for_row(c, ROWS_B, v, [&](s32 g) { add_geometry(c, s, g); }); return After::DeleteModel;
    case JOIN_C: for_row(c, ROWS_C, v, [&](s32 g) { add_geometry(c, s, g); }); return After::DeleteModel;
    case JOIN_D: for_row(c, ROWS_D, v, [&](s32 g) { add_geometry(c, s, g); }); return After::DeleteModel;
    case JOIN_E:
        // Cases E and F read the same run of bytes one apart: for v = 200, E tests 0x28728B and F
        // tests 0x28728A.
        if (ld<u8>(c, 0x2871C3 + v) == 1) add_geometry(c, s, 20);
        return After::DeleteModel;
    case JOIN_F:
        if (ld<u8>(c, 0x2871C2 + v) == 1) add_geometry(c, s, 19);
        return After::DeleteModel;
    case JOIN_G: {
        // The low 14 bits are the unit reference and the top two a tag. 0x404A gives n = 74 and
        // tag 1, hence enemy record 3. Equipment entries start at part 6, so p must be at least 6.
        u32 r = ld<u16>(c, work + 6 + 2 * (u32)s), n = r & 0x3FFF, j = (u32)(p - 6);
        u32 pos, item;
        if (n <= 25) {
            u32 e = GlbEquipEntry::at(GlbVrekRec::at(character_of(c, n)) + GlbVrekRec::equip, j);
            pos = GlbEquipEntry::pos.get(c, e);
            item = GlbEquipEntry::item.get(c, e);
        } else if (n <= 70) {
            return After::Return;
        } else {
            u32 q = r >> 14;
            if (q > 1) return After::Return;
            u32 e = GlbEquipEntry::at(GlbEnemyVrekRec::at(n - 71) + GlbEnemyVrekRec::equip, j);
            pos = GlbEquipEntry::pos.get(c, e);
            item = GlbEquipEntry::item.get(c, e);
            // With tag 1 only positions 0 and 1 are joined; for the others model 25 stays loaded.
            if (q == 1 && pos > 1) return After::Return;
        }
        // The position table has six words. A larger position joins nothing, but the source model
        // is still deleted.
        if (pos >= 6) return After::DeleteModel;
        // Weapon tables count from item 412: item 415 becomes 3.
        u32 nv = (item - 412) & 0xFFFF;
        return join_case(c, ld<u32>(c, JOIN_POSITION_TABLE + 4 * pos), work, s, p, nv);
    }
    case JOIN_H:
    case JOIN_I: return join_weapon(c, w, s, v);
    case JOIN_J:
        // From index 23 on, the node byte lies further along the table: item 435 arrives as 23 and
        // becomes 440, which is the item number plus 5. Removal case G computes the same index.
        if (v >= 23) v = (v + 417) & 0xFFFF;
        [[fallthrough]];
    case JOIN_K: {
        s32 t = ld<u8>(c, 0x287970 + v);
        add_geometry(c, s, t);
        return After::DeleteModel;
    }
    case JOIN_L: {
        u32 r = ld<u16>(c, work + 6 + 2 * (u32)s), n = r & 0x3FFF, j = (u32)(p - 6);
        u32 list;
        if (n <= 25) list = GlbVrekRec::parts.at(GlbVrekRec::at(character_of(c, n)));
        else if (n <= 70) list = GlbStockVrekRec::parts.at(GlbStockVrekRec::at(n - 26));
        else if ((r >> 14) == 0) list = GlbEnemyVrekRec::parts.at(GlbEnemyVrekRec::at(n - 71));
        else return After::Return;
        // `item` is the part being joined and `first` the unit's entry 0, which is compared with
        // the body recorded in the slot.
        u16 item = ld<u16>(c, list + 2 * j), first = ld<u16>(c, list);
        // The node table starts at item 351, so item 363 reads entry 12, at 0x287B58.
        s32 t = ld<s16>(c, 0x287B40 + 2 * (u32)((s32)item - 351));
        add_geometry(c, s, t);
        if (item >= 363 && item <= 371) {
            // Node 4 is lit at once only if this body is already on the robot. Otherwise the flag
            // cleared below lets case A light it when the body is joined.
            if (ld<u16>(c, info + 2) == first && body_lit(c, first)) call(c, 0, b3d().B3D_ModelSetNodeDisp, s + 1, 4, 1);
            LDVREK_JointFlag.set(c, (u32)s, 0);
            if (item == 366)
                for (s32 g : {40, 41, 42, 43}) add_geometry(c, s, g);
        }
        return After::DeleteModel;
    }
    case JOIN_M: return After::DeleteModel;
    default: jump(c, w); return After::Jumped;
    }
}
}  // namespace

// (work record, slot, part): the part's pieces from model 25 onto the robot.
GAME_FUNC(LDVREK_JoinPart, 0x12D4D0, SIZE_UNKNOWN) {
    enter(c, 0x12D4D0);
    u32 work = arg(c, 0);
    s32 s = arg<u8>(c, 1), p = arg<u8>(c, 2);
    After a = After::DeleteModel;
    // A part above 15 has no table word; the case is skipped, yet model 25 is still deleted.
    if (p <= 15) {
        // The part numbers to join start at offset 34, right after the sixteen halfwords at offset
        // 2 that removal reads. Part 3 is read at offset 40.
        u32 v = ld<u16>(c, parts_info(s) + 34 + 2 * (u32)p);
        a = join_case(c, ld<u32>(c, JOIN_TABLE + 4 * (u32)p), work, s, p, v);
    }
    // B3D_AddGeometry puts clones on the robot, so the source model can go once the case is done.
    if (a == After::DeleteModel) call(c, 0, b3d().B3D_DelModel, 25);
}
#define LDVREK_JOIN_LABEL(name, addr) \
    GAME_LABEL(LDVREK_JoinPart_##name, LDVREK_JoinPart, addr) { entered(c, "LDVREK_JoinPart case " #name); }
LDVREK_JOIN_LABEL(A, 0x12D550) LDVREK_JOIN_LABEL(B, 0x12D5F8) LDVREK_JOIN_LABEL(C, 0x12D664)
LDVREK_JOIN_LABEL(D, 0x12D6D4) LDVREK_JOIN_LABEL(E, 0x12D744) LDVREK_JOIN_LABEL(F, 0x12D778)
LDVREK_JOIN_LABEL(G, 0x12D7AC) LDVREK_JOIN_LABEL(H, 0x12D910) LDVREK_JOIN_LABEL(I, 0x12D9A4)
LDVREK_JOIN_LABEL(J, 0x12D9CC) LDVREK_JOIN_LABEL(K, 0x12D9E0) LDVREK_JOIN_LABEL(L, 0x12DA08)
LDVREK_JOIN_LABEL(M, 0x12DC2C)
#undef LDVREK_JOIN_LABEL

namespace {
constexpr u32 REMOVE_A = 0x12DDF8, REMOVE_B = 0x12DF38, REMOVE_C = 0x12DF9C, REMOVE_D = 0x12E004,
              REMOVE_E = 0x12E06C, REMOVE_F = 0x12E09C, REMOVE_G = 0x12E0CC, REMOVE_H = 0x12E198;

// Takes down the up to three extra models of a body. They start at model 6 * s + 4 with
// dictionaries from 22 * s + 16, just past the sixteen part dictionaries of the slot. The second
// LightMode word is the distance to an alternate set.
void remove_sub_models(EeCtx* c, s32 s, u32 v) {
    u32 state = LDVREK_LightMode.get(c, 2 * (u32)s), o = LDVREK_LightMode.get(c, 2 * (u32)s + 1);
    s32 m = 6 * s + 4, d = 22 * s + 16;
    for (u32 k = 0; k < 3; k++) {
        u32 flag = v < 268 ? ld<u8>(c, LDVREK_LIGHT_ROWS + 3 * v + k) : ld<u8>(c, LDVREK_ENEMY_LIGHT_ROWS + 3 * (v - 268) + k);
        // Skipping leaves m and d alone, so the models are packed: flags 1, 0, 1 in slot 1 use
        // models 10 and 11 with dictionaries 38 and 39.
        if (!flag) continue;
        // The mode tells which of the two sets is joined. It must be detached first, because
        // B3D_DelModel refuses a model that still has a parent.
        if (state == 2) call(c, 0, b3d().B3D_RemoveChildModel, m);
        else if (state == 1) call(c, 0, b3d().B3D_RemoveChildModel, m + (s32)o);
        call(c, 0, b3d().B3D_DelModel, m);
        call(c, 0, b3d().B3D_DelTextureDictionary, d);
        // Only bodies below 268 have the alternate set.
        if (v < 268) {
            call(c, 0, b3d().B3D_DelModel, m + (s32)o);
            call(c, 0, b3d().B3D_DelTextureDictionary, d + (s32)o);
        }
        m++;
        d++;
    }
    LDVREK_LightMode.set(c, 2 * (u32)s, 0);
    LDVREK_LightMode.set(c, 2 * (u32)s + 1, 0);
}

// Runs removal case w; false when the dictionary is to stay (early return or jump).
bool remove_case(EeCtx* c, u32 w, u32 work, s32 s, u32 v, u16 first) {
    switch (w) {
    case REMOVE_A:
        for_row(c, ROWS_A, v, [&](s32 g) { remove_geometry(c, s, g); });
        remove_sub_models(c, s, v);
        return true;
    case REMOVE_B: for_row(c, ROWS_B, v, [&](s32 g) { remove_geometry(c, s, g); }); return true;
    case REMOVE_C: for_row(c, ROWS_C, v, [&](s32 g) { remove_geometry(c, s, g); }); return true;
    case REMOVE_D: for_row(c, ROWS_D, v, [&](s32 g) { remove_geometry(c, s, g); }); return true;
    case REMOVE_E:
        if (ld<u8>(c, 0x2871C3 + v) == 1) remove_geometry(c, s, 20);
        return true;
    case REMOVE_F:
        if (ld<u8>(c, 0x2871C2 + v) == 1) remove_geometry(c, s, 19);
        return true;
    case REMOVE_G: {
        u32 r = ld<u16>(c, work + 6 + 2 * (u32)s), n = r & 0x3FFF;
        // These units keep their texture dictionary: false makes the caller skip its deletion.
        if ((n >= 26 && n <= 70) || (n >= 71 && (r >> 14) == 2)) return false;
        u32 x = GlbItemRec::index.get(c, GlbItemRec::at(v));
        u8 mount = GlbEquipRec::mountKind.get(c, GlbEquipRec::at(x));
        // Mounts 0 and 1 are a separate model, s + 22, that has to be detached before it is
        // deleted. Other mounts were copied onto the robot as geometry.
        if (mount == 0 || mount == 1) {
            call(c, 0, b3d().B3D_RemoveChildModel, s + 22);
            call(c, 0, b3d().B3D_DelModel, s + 22);
        } else if ((r & 0xC000) == 0) {
            // Undoes join cases J and K with the same node byte. Item 420 uses index 8; item 440
            // has i = 28 and uses 445, equal to 28 + 417.
            u32 i = (v - 412) & 0xFFFF;
            u32 t = ld<u8>(c, 0x287970 + (i <= 22 ? i : v + 5));
            remove_geometry(c, s, (s32)t);
        }
        return true;
    }
    case REMOVE_H:
        remove_geometry(c, s, 6);
        if (v >= 363 && v <= 371) {
            // With this part gone node 4 is hidden again. The 0xFFFF test keeps an absent body
            // from being used as a row number.
            if (first != 0xFFFF && body_lit(c, first)) call(c, 0, b3d().B3D_ModelSetNodeDisp, s + 1, 4, 0);
            // A body joined from now on leaves node 4 alone until case L clears the flag.
            LDVREK_JointFlag.set(c, (u32)s, 1);
            if (v == 366)
                for (s32 g : {40, 41, 42, 43}) remove_geometry(c, s, g);
        }
        return true;
    default: jump(c, w); return false;
    }
}
}  // namespace

// (work record, slot, part): the part's pieces taken off the robot.
GAME_FUNC(LDVREK_RemovePart, 0x12DD58, SIZE_UNKNOWN) {
    enter(c, 0x12DD58);
    u32 work = arg(c, 0);
    s32 s = arg<u8>(c, 1), p = arg<u8>(c, 2);
    bool del = true;
    if (p <= 15) {
        u32 info = parts_info(s);
        // Removal goes by the numbers at offset 2, not by the list at offset 34 that joining uses.
        u32 v = ld<u16>(c, info + 2 + 2 * (u32)p);
        u16 first = ld<u16>(c, info + 2);
        del = remove_case(c, ld<u32>(c, REMOVE_TABLE + 4 * (u32)p), work, s, v, first);
    }
    // Each slot owns 22 dictionaries, so part 3 of slot 2 is dictionary 47. This also runs for a
    // part above 15, where no case was tried.
    if (del) call(c, 0, b3d().B3D_DelTextureDictionary, 22 * s + p);
}
#define LDVREK_REMOVE_LABEL(name, addr) \
    GAME_LABEL(LDVREK_RemovePart_##name, LDVREK_RemovePart, addr) { entered(c, "LDVREK_RemovePart case " #name); }
LDVREK_REMOVE_LABEL(a, 0x12DDF8) LDVREK_REMOVE_LABEL(b, 0x12DF38) LDVREK_REMOVE_LABEL(c, 0x12DF9C)
LDVREK_REMOVE_LABEL(d, 0x12E004) LDVREK_REMOVE_LABEL(e, 0x12E06C) LDVREK_REMOVE_LABEL(f, 0x12E09C)
LDVREK_REMOVE_LABEL(g, 0x12E0CC) LDVREK_REMOVE_LABEL(h, 0x12E198)
#undef LDVREK_REMOVE_LABEL
