// The target cursors: while the player picks a target, each unit the
// choice would hit is marked by a cursor over its model, three textured
// parts for a player-side unit and four for an enemy, with up to five
// status marks beside an enemy's. The records are per position in the
// target list; each owns seven prims (first + 0..3 the parts, first + 4..6
// the marks). The scene task's cursor routine animates what is set up here.
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"
#include "game/sento/presentation/present_funcs.h"
#include "game/sento/sento_records.h"
#include "game/sento/stage/stage_access.h"

namespace {
constexpr u32 POSITIONS = SesCursorRec::COUNT, MARKS = 5;
constexpr u32 TEXTURE_BASE = 167, CAMERA = 3, PROJECTED_NODE = 3;

struct CursorPart {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u8> texture{0}, flags{1};
    static constexpr Field<u16> u{2}, v{4}, w{6}, h{8};
    static constexpr Field<s8> dx{10}, dy{11};
};
struct CursorMark {
    static constexpr u32 SIZE = 8;
    static constexpr Field<s16> texRow{0}, prim{2}, dx{4}, dy{6};
};
constexpr float SWING = 1.568f, SWING_STEP = 0.098f;

u32 cursor(EeCtx* c, const SentoLayout& L, u32 n) { return L.at(c, L.SesCursorRec) + SesCursorRec::SIZE * n; }
u32 mark_row(EeCtx* c, const SentoLayout& L, u32 k) { return L.at(c, L.SesCursorMarkTbl) + CursorMark::SIZE * k; }
s32 mark_prim(EeCtx* c, const SentoLayout& L, u32 first, u32 k) {
    return (s32)first + 4 + CursorMark::prim.get(c, mark_row(c, L, k));
}
void unlink(EeCtx* c, u32 self, s32 id) { call(c, self, addr_of::B3D_UnLink2DDrawPrim, id); }

// Takes down the prims of the marks shown at a position.
void unlink_marks(EeCtx* c, u32 self, const SentoLayout& L, u32 rec) {
    u32 first = SesCursorRec::prim.get(c, rec);
    u8 marks = SesCursorRec::marks.get(c, rec);
    for (u32 k = 0; k < MARKS; k++)
        if (marks & (1u << k)) unlink(c, self, mark_prim(c, L, first, k));
}
// Takes a shown cursor down: its parts, and an enemy's fourth part and marks.
void take_down(EeCtx* c, u32 self, const SentoLayout& L, u32 rec) {
    u32 first = SesCursorRec::prim.get(c, rec);
    for (u32 j = 0; j < 3; j++) unlink(c, self, (s32)(first + j));
    if (sento_enemy_side(SesCursorRec::unit.get(c, rec))) {
        unlink(c, self, (s32)(first + 3));
        unlink_marks(c, self, L, rec);
    }
    SesCursorRec::marks.set(c, rec, 0);
    SesCursorRec::unit.set(c, rec, SENTO_NO_UNIT);
}
// The fields the cursor parts and the marks share.
u32 set_up_prim(EeCtx* c, u32 self, s32 id, u16 flags, s16 texture) {
    return sento_overlay_prim(c, self, id, flags, 254, texture);
}
void place(EeCtx* c, u32 p, float x, float y, float z) {
    B3D2DPrim::x.set(c, p, x);
    B3D2DPrim::y.set(c, p, y);
    B3D2DPrim::z.set(c, p, z);
}
void vertex_colour(EeCtx* c, u32 p, u32 from) {
    for (u32 k = 0; k < 4; k++) st<u8>(c, p + B3D2DPrim::rgba + k, from ? (u32)ld<u8>(c, from + k) : 255);
}
// The status marks of an enemy: a heavier ailment hides the lighter one
// it goes with.
u8 status_marks(u16 bits) {
    u8 m = 0;
    if (bits & 0x0004) m |= 0x01;
    if ((bits & 0x0002) && !(bits & 0x0004)) m |= 0x02;
    if ((bits & 0x0001) && !(bits & 0x0004)) m |= 0x04;
    if (bits & 0x0010) m |= 0x08;
    if ((bits & 0x0020) && !(bits & 0x0010)) m |= 0x10;
    return m;
}
void scene_cursor_byte(EeCtx* c, const SentoLayout& L, u8 v) {
    // The byte lives in the scene task's work; without a scene task there
    // is none to write.
    u32 task = ld<u32>(c, L.at(c, L.SesSceneTaskRec));
    if (task == 0) return;
    SesSceneWork::cursor.set(c, SYS_TaskRec::work.get(c, task), v);
}

// Sets up the cursor of list position rec for unit.
void set_up(EeCtx* c, u32 self, const SentoLayout& L, u32 rec, u8 unit) {
    GuestFrame f(c, 64 + 12 + 12, 16);
    u32 m = f.addr(0), screen = f.addr(64), camera_space = f.addr(76);
    s32 model = sento_unit_model(c, self, L, unit);
    call(c, self, dll_main_calls.B3D_ModelGetLTM, model, PROJECTED_NODE, m);
    call(c, self, dll_main_calls.B3D_WorldToScreenPos, screen, camera_space, m + 48, 1u, CAMERA);
    float px = ld<float>(c, screen), py = ld<float>(c, screen + 4), pz = ld<float>(c, screen + 8);

    bool enemy = sento_enemy_side(unit);
    u32 start = L.at(c, L.SesCursorColour) + (enemy ? 8 : 0), end = start + 4;
    u8 before = SesCursorRec::unit.get(c, rec);
    u32 first = SesCursorRec::prim.get(c, rec);
    for (u32 j = 0; j < (enemy ? 4u : 3u); j++) {
        u32 row = L.at(c, L.SesCursorPartTbl) + CursorPart::SIZE * j;
        u16 w = CursorPart::w.get(c, row), h = CursorPart::h.get(c, row);
        u32 p = set_up_prim(c, self, (s32)(first + j), (u16)((CursorPart::flags.get(c, row) << 4) | 0x501),
                            (s16)(CursorPart::texture.get(c, row) + TEXTURE_BASE));
        B3D2DPrim::u.set(c, p, CursorPart::u.get(c, row));
        B3D2DPrim::v.set(c, p, CursorPart::v.get(c, row));
        B3D2DPrim::w.set(c, p, w);
        B3D2DPrim::h.set(c, p, h);
        B3D2DPrim::pivotX.set(c, p, (s16)(w / 2));
        B3D2DPrim::pivotY.set(c, p, (s16)(h / 2));
        float x = fpu_add(px, (float)CursorPart::dx.get(c, row));
        float y = fpu_add(py, (float)CursorPart::dy.get(c, row));
        place(c, p, x, y, pz);
        vertex_colour(c, p, j < 3 ? start : 0);
        SesCursorRec::pos.set(c, rec, 3 * j, x);
        SesCursorRec::pos.set(c, rec, 3 * j + 1, y);
        SesCursorRec::pos.set(c, rec, 3 * j + 2, pz);
        // A replaced cursor's parts are linked already, but for the fourth
        // part of an enemy cursor that replaces a player-side one.
        if (before == SENTO_NO_UNIT || (j == 3 && !sento_enemy_side(before)))
            call(c, self, addr_of::B3D_Link2DDrawPrim, (s32)(first + j));
    }
    // A player-side cursor in place of an enemy's has no fourth part.
    if (before != SENTO_NO_UNIT && sento_enemy_side(before) && !enemy) unlink(c, self, (s32)(first + 3));

    SesCursorRec::pulse.set(c, rec, 0);
    SesCursorRec::unit.set(c, rec, unit);
    for (u32 k = 0; k < 4; k++) {
        SesCursorRec::colour.set(c, rec, k, (float)ld<u8>(c, start + k));
        SesCursorRec::colourStep.set(c, rec, k, fpu_mul((float)((s32)ld<u8>(c, end + k) - (s32)ld<u8>(c, start + k)), 0.0625f));
    }
    for (const Field<float>* vel : {&SesCursorRec::startVel, &SesCursorRec::vel}) {
        vel->set(c, rec, 3, -SWING);  // the left side swings left
        vel->set(c, rec, 6, SWING);   // the right side swings right
    }
    SesCursorRec::velStep.set(c, rec, 3, SWING_STEP);
    SesCursorRec::velStep.set(c, rec, 6, -SWING_STEP);

    unlink_marks(c, self, L, rec);
    SesCursorRec::marks.set(c, rec, 0);

    if (!enemy) {
        SesCursorRec::intention.set(c, rec, 0xFF);
        SesCursorRec::charge.set(c, rec, 0xFF);
        return;
    }
    SesCursorRec::intention.set(c, rec,
                                (u8)sento_call<s32>(c, self, L, L.Sento_GetTekiKodo, (u32)(unit - SENTO_ENEMY0)));
    SesCursorRec::charge.set(c, rec, (u8)sento_call<s32>(c, self, L, L.SentoNaibu_GetNowCharge, (u32)unit));
    u8 marks = status_marks(GlbEnemySlotRec::charJyotai.get(c, GlbEnemySlotRec::at(unit - SENTO_ENEMY0)));
    SesCursorRec::marks.set(c, rec, marks);
    for (u32 k = 0; k < MARKS; k++) {
        if (!(marks & (1u << k))) continue;
        u32 row = mark_row(c, L, k);
        u32 tex_row = ld<u32>(c, L.at(c, L.SesCursorMarkTex) + 4 * (u32)(s32)CursorMark::texRow.get(c, row));
        s16 texture = ld<s16>(c, L.at(c, L.SesCursorMarkTexSlot) + 4 * tex_row);
        s32 id = mark_prim(c, L, first, k);
        u32 p = set_up_prim(c, self, id, 0x501, texture);
        B3D2DPrim::u.set(c, p, 0);
        B3D2DPrim::v.set(c, p, 0);
        B3D2DPrim::w.set(c, p, 24);
        B3D2DPrim::h.set(c, p, 24);
        B3D2DPrim::pivotX.set(c, p, 12);
        B3D2DPrim::pivotY.set(c, p, 12);
        place(c, p, fpu_add(px, (float)CursorMark::dx.get(c, row)), fpu_add(py, (float)CursorMark::dy.get(c, row)),
              pz);
        vertex_colour(c, p, 0);
        call(c, self, addr_of::B3D_Link2DDrawPrim, id);
    }
}
}  // namespace

// (list): the target list, unit numbers ended by 0xFF, at most 11 read.
// Positions whose unit changed are set up again; positions past the end of
// a non-empty list are taken down.
void SES_CursorDisp_body(EeCtx* c, const SentoLayout& L) {
    u32 list = arg(c, 0);
    u32 self = L.at(c, L.SES_CursorDisp);
    u32 n = 0;
    for (; n < POSITIONS; n++) {
        u8 unit = ld<u8>(c, list + n);
        if (unit == SENTO_NO_UNIT) break;
        u32 rec = cursor(c, L, n);
        if (SesCursorRec::unit.get(c, rec) != unit) set_up(c, self, L, rec, unit);
    }
    if (n == 0) return;
    for (u32 m = n; m < POSITIONS; m++) {
        u32 rec = cursor(c, L, m);
        if (SesCursorRec::unit.get(c, rec) != SENTO_NO_UNIT) take_down(c, self, L, rec);
    }
    scene_cursor_byte(c, L, 1);
}

// Takes every cursor down.
void SES_CursorErase_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SES_CursorErase);
    for (u32 n = 0; n < POSITIONS; n++) {
        u32 rec = cursor(c, L, n);
        if (SesCursorRec::unit.get(c, rec) != SENTO_NO_UNIT) take_down(c, self, L, rec);
    }
    scene_cursor_byte(c, L, 0);
}

SENTO_STAGE_REGISTER(cursors, "the target cursors", cursors_funcs);
