// The markers and editing aids drawn over the field map while the placement
// editor runs: four line-list prims (two turning arcs around every used
// placement of kind 1 or 2, the outlines of two sets of terrain attribute
// triangles) and the tints of the map models 4751 and 4752.
//
// setupmarkerprims takes four prims from the editor's prim counter once at
// the editor's start and links them; dispmarkers hides and empties them at
// the start of every frame and fills them again from the map data of the
// current area. unlinkprimpair takes two prims out of the display list.
//
// dispmarkers is one routine with three entries: its start, and the two
// labels its first triangle pass jumps to through trikindtable (the
// outline case and the pass-by case). The start opens the frame; what the
// cases need (the prims, the area, the walk of the terrain blocks and the
// shared segment index) stays in the frame and in s0 to s7, and all three
// leave through the one epilogue.
//
// Bounds the map data does not give: the marker arrays hold as many
// segments as their byte count rows say, and markers past that are not
// drawn; the triangle arrays hold 3,069 segments, and triangles past those
// are not outlined. A missing field task, an area or list element that
// resolves to no address, or a prim number the pool does not have leaves
// that part of the frame undrawn.
#include <algorithm>

#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/haichi/editor/page_records.h"
#include "game/haichi/panels/markers_funcs.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/game_pad.h"

namespace {
using LL = B3D2DLineList;
constexpr u16 PRIM_SHOWN = 0x0001, PRIM_NO_DEPTH = 0x0400, PRIM_LINES = 0xA802;
constexpr u32 TRI_SEGMENTS = 3069;    // the triangle arrays' segments
constexpr u32 ARC_POINTS = 7, ARC_ROW = 28, ARC_TABLE = 8 * ARC_ROW;
constexpr u32 SEG_BYTES = 8;          // one segment: a start and an end f32
constexpr u32 NO_ADDRESS = 0xFFFFFFFFu;
constexpr u16 PAD_SELECT = 0x0100;
constexpr s16 TINT_MODEL1 = 4751, TINT_MODEL2 = 4752;
constexpr u32 TINT_ALL = 15;          // R, G, B and A of the tint

// The area record's lists, the placement table and terrain block fields.
constexpr u32 AREA_MODELS = 128, AREA_BLOCKS = 132, AREA_TABLES = 136;
constexpr u32 BLOCK_COUNT = 60, BLOCK_TRIS = 64, TRI_SIZE = 56;
constexpr u32 MODEL_SLOT = 34;
constexpr u32 KIND3_SIZE = 8;

// The three vertex arrays of a line prim.
struct Arrays {
    u32 x, y, z;
};
Arrays marker_arrays(EeCtx* c, const HaichiLayout& L, int k) {
    if (k == 0) return {L.at(c, L.markvtx1x), L.at(c, L.markvtx1y), L.at(c, L.markvtx1z)};
    return {L.at(c, L.markvtx2x), L.at(c, L.markvtx2y), L.at(c, L.markvtx2z)};
}
Arrays tri_arrays(EeCtx* c, const HaichiLayout& L) {
    return {L.at(c, L.trivtxx), L.at(c, L.trivtxy), L.at(c, L.trivtxz)};
}
void point_at(EeCtx* c, u32 prim, const Arrays& a, u32 segment) {
    u32 o = SEG_BYTES * segment;
    LL::xs.set(c, prim, a.x + o);
    LL::ys.set(c, prim, a.y + o);
    LL::zs.set(c, prim, a.z + o);
}
void show(EeCtx* c, u32 prim, u32 n) {
    if (!prim) return;
    LL::count.set(c, prim, (u16)n);
    B3D2DPrim::flags.set(c, prim, (u16)(B3D2DPrim::flags.get(c, prim) | PRIM_SHOWN | PRIM_NO_DEPTH));
}
u32 get_prim(EeCtx* c, u32 self, const HaichiLayout& L, const Off& number) {
    return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (s32)ld<s16>(c, L.at(c, number)));
}
// A list element's address, 0 for one that resolves to none.
u32 resolve(EeCtx* c, u32 self, const HaichiLayout& L, u32 ref) {
    u32 a = haichi_call<u32>(c, self, L, L.maddr2ptr, ref);
    return a == NO_ADDRESS ? 0 : a;
}
bool is_end(EeCtx* c, u32 self, const HaichiLayout& L, u32 ref) {
    return haichi_call<s32>(c, self, L, L.isnullref, ref) != 0;
}
u32 next_ref(EeCtx* c, u32 self, const HaichiLayout& L, u32 ref) {
    return haichi_call<u32>(c, self, L, L.nextmref, ref);
}

// Host views of three arrays, taken after the calls of a list step.
struct ArrayViews {
    GuestRec x, y, z;
    ArrayViews(EeCtx* c, const Arrays& a, u32 bytes) : x(c, a.x, bytes), y(c, a.y, bytes), z(c, a.z, bytes) {}
    // Segment s from (x0, y0, z0) to (x1, y1, z1).
    void segment(u32 s, float x0, float y0, float z0, float x1, float y1, float z1) const {
        u32 o = SEG_BYTES * s;
        x.store(o, x0), y.store(o, y0), z.store(o, z0);
        x.store(o + 4, x1), y.store(o + 4, y1), z.store(o + 4, z1);
    }
};

// One arc: 7 points around the centre, 6 segments from segment n on.
void draw_arc(const ArrayViews& v, const GuestRec& tx, const GuestRec& tz, s32 row, u32 n, float cx, float cy,
              float cz, float r) {
    float px[ARC_POINTS], pz[ARC_POINTS];
    u32 o = (u32)(row * (s32)ARC_ROW);
    for (u32 i = 0; i < ARC_POINTS; i++) {
        px[i] = fpu_add(cx, fpu_mul(r, tx.load<float>(o + 4 * i)));
        pz[i] = fpu_add(cz, fpu_mul(r, tz.load<float>(o + 4 * i)));
    }
    for (u32 j = 0; j + 1 < ARC_POINTS; j++) v.segment(n + j, px[j], cy, pz[j], px[j + 1], cy, pz[j + 1]);
}

// The markers of every placement table of the area: 6 segments in each
// marker prim for every used entry of kind 1 or 2, while both arrays have
// room for them.
u32 draw_markers(EeCtx* c, u32 self, const HaichiLayout& L, u32 area) {
    u32 bytes1 = L.off(c, L.markvtx1bytes), bytes2 = L.off(c, L.markvtx2bytes);
    u32 cap = std::min(bytes1, bytes2) / SEG_BYTES;  // segments each marker prim can hold
    s32 phase = ld<s16>(c, L.at(c, L.markphase));
    Arrays a1 = marker_arrays(c, L, 0), a2 = marker_arrays(c, L, 1);
    u32 n = 0;
    for (u32 ref = ld<u32>(c, area + AREA_TABLES); !is_end(c, self, L, ref); ref = next_ref(c, self, L, ref)) {
        u32 t = resolve(c, self, L, ref);
        if (!t) continue;
        ArrayViews v1(c, a1, bytes1), v2(c, a2, bytes2);
        GuestRec x1(c, L.at(c, L.markarcx1), ARC_TABLE), z1(c, L.at(c, L.markarcz1), ARC_TABLE);
        GuestRec x2(c, L.at(c, L.markarcx2), ARC_TABLE), z2(c, L.at(c, L.markarcz2), ARC_TABLE);
        s32 count = HaichiTable::entrycount.get(c, t);
        GuestRec e(c, t + HaichiTable::HEADER, HaichiEntry::SIZE);
        for (s32 j = 0; j < count; j++) {
            u16 kind = e.get(HaichiEntry::kind);
            if ((kind == 1 || kind == 2) && !(e.get(HaichiEntry::status) & HaichiEntry::EMPTY) && n + 6 <= cap) {
                float cx = fpu_add(e.load<float>(HaichiEntry::pos.off), e.load<float>(HaichiEntry::posofs.off));
                float cy = fpu_add(e.load<float>(HaichiEntry::pos.off + 4), e.load<float>(HaichiEntry::posofs.off + 4));
                float cz = fpu_add(e.load<float>(HaichiEntry::pos.off + 8), e.load<float>(HaichiEntry::posofs.off + 8));
                draw_arc(v1, x1, z1, phase, n, cx, cy, cz, e.get(HaichiEntry::radius1));
                draw_arc(v2, x2, z2, 7 - phase, n, cx, cy, cz, e.get(HaichiEntry::radius2));
                n += 6;
            }
            // Kinds 0 to 2 are whole entries, kind 3 a short record; any
            // other kind holds the walk on that record for the rest of the
            // table, where nothing more is drawn.
            if (kind <= 2) e.move(e.a + HaichiEntry::SIZE);
            else if (kind == 3) e.retake(e.a + KIND3_SIZE);
            else break;
            preempt(c);
        }
    }
    return n;
}

// The outline of triangle t from shared segment m: its three corners on
// its plane, each segment running to the next corner.
void outline(const ArrayViews& v, const GuestRec& t, u32 m) {
    float pa = t.load<float>(40), pb = t.load<float>(44), pc = t.load<float>(48), pd = t.load<float>(52);
    float x[3], y[3], z[3];
    for (u32 j = 0; j < 3; j++) {
        x[j] = t.load<float>(12 + 8 * j);
        z[j] = t.load<float>(16 + 8 * j);
        y[j] = fpu_div(fpu_sub(fpu_sub(fpu_mul(x[j], -pa), fpu_mul(z[j], pc)), pd), pb);
    }
    for (u32 j = 0; j < 3; j++) {
        u32 e = (j + 1) % 3;
        v.segment(m + j, x[j], y[j], z[j], x[e], y[e], z[e]);
    }
}

// The second triangle pass over the area's terrain blocks from shared
// segment m: every triangle of attribute 1 while the arrays have room. The
// segments drawn; m moves past them.
u32 second_pass(EeCtx* c, u32 self, const HaichiLayout& L, u32 area, u32& m) {
    Arrays a = tri_arrays(c, L);
    u32 n = 0;
    for (u32 ref = ld<u32>(c, area + AREA_BLOCKS); !is_end(c, self, L, ref); ref = next_ref(c, self, L, ref)) {
        u32 b = resolve(c, self, L, ref);
        if (!b) continue;
        ArrayViews v(c, a, SEG_BYTES * TRI_SEGMENTS);
        // The count is 16 bits: a count above 32767 is walked to its end.
        u32 count = ld<u16>(c, b + BLOCK_COUNT);
        GuestRec t(c, b + BLOCK_TRIS, TRI_SIZE);
        for (u32 i = 0; i < count; i++, t.move(t.a + TRI_SIZE)) {
            preempt(c);
            if (t.load<u8>(0) != 1 || m >= TRI_SEGMENTS) continue;
            outline(v, t, m);
            m += 3;
            n += 3;
        }
    }
    return n;
}

// One tint pass: the pulse byte steps by 16 (255 is passed over) and every
// loaded model of the id takes the tint.
void tint(EeCtx* c, u32 self, const HaichiLayout& L, u32 area, const Off& pulse, const Off& colour, s16 model) {
    u8 p = (u8)(ld<u8>(c, L.at(c, pulse)) + 16);
    while (p > 254) p = (u8)(p + 1);
    st<u8>(c, L.at(c, pulse), p);
    u32 cur = ld<u32>(c, area + AREA_MODELS);
    for (;;) {
        cur = haichi_call<u32>(c, self, L, L.FMAP_MdlSerch, cur, -1, (s32)model, -1);
        if (is_end(c, self, L, cur)) break;
        s16 slot = ld<s16>(c, cur + MODEL_SLOT);
        if (slot >= 0)
            call(c, self, addr_of::B3D_ModelSetMaterialColorInFrame, L.at(c, colour), TINT_ALL, (s32)slot, -1);
        cur = next_ref(c, self, L, cur);
        preempt(c);
    }
}

// The colours of the four prims, R, G, B, A.
constexpr u8 PRIM_COLOURS[4][4] = {{255, 0, 0, 64}, {255, 255, 0, 64}, {0, 0, 255, 64}, {255, 0, 0, 64}};
}  // namespace

// (): takes four prims from panelprimnext, sets them up as hidden line
// lists in camera slot 3 and links them.
void setupmarkerprims_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.setupmarkerprims);
    const Off* numbers[4] = {&L.markprim1, &L.markprim2, &L.markprim3, &L.markprim4};
    for (u32 k = 0; k < 4; k++) {
        if (k == 2) st<u16>(c, L.at(c, L.markclearword), 0);
        u32 next = L.at(c, L.panelprimnext);
        u16 number = ld<u16>(c, next);
        st<u16>(c, L.at(c, *numbers[k]), number);
        st<u16>(c, next, (u16)(number + 1));
        u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (s32)(s16)number);
        if (p) {
            B3D2DPrim::layer.set(c, p, 3);
            B3D2DPrim::priority.set(c, p, (u8)-3);
            B3D2DPrim::blend.set(c, p, 0);
            B3D2DPrim::flags.set(c, p, PRIM_LINES);
            B3D2DPrim::flags.set(c, p, (u16)(PRIM_LINES & ~PRIM_SHOWN));
            B3D2DPrim::camera.set(c, p, 3);
            for (u32 i = 0; i < 4; i++) {
                st<u8>(c, p + LL::rgba + 4 + i, PRIM_COLOURS[k][i]);
                st<u8>(c, p + LL::rgba + i, PRIM_COLOURS[k][i]);
            }
            point_at(c, p, k < 2 ? marker_arrays(c, L, (int)k) : tri_arrays(c, L), 0);
            LL::count.set(c, p, 0);
        }
        call(c, self, addr_of::B3D_Link2DDrawPrim, (s32)(s16)number);
    }
}

namespace {
u32 reg(EeCtx* c, int r) { return c->r[r].w[0]; }
void set_reg(EeCtx* c, int r, u32 v) { c->r[r].d[0] = sext32(v); }

// dispmarkers' entries: the routine's start and the two labels its first
// triangle pass reaches through trikindtable.
enum class MarkEntry { start, outline, pass };

// dispmarkers' frame. What lives across the two labels is in the frame and
// in the saved registers, as the jumping code leaves them: the four prims'
// addresses in the frame, the area and the first pass's walk in s0 to s7.
constexpr u32 FRAME = 0x60;
constexpr u32 FRAME_PRIMS = 0x00;  // u32[4]: markprim1 to markprim4's prims, 0 for none
constexpr u32 FRAME_SAVE = 0x10;   // the caller's s0 to s7
constexpr u32 FRAME_RA = 0x50;
constexpr int R_AREA = R_S0;   // the area record
constexpr int R_REF = R_S1;    // the terrain block list's current reference
constexpr int R_BLOCK = R_S2;  // its block
constexpr int R_INDEX = R_S3;  // the triangle's index in the block
constexpr int R_COUNT = R_S4;  // the block's triangle count
constexpr int R_M = R_S5;      // the shared segment index of the triangle arrays
constexpr int R_N = R_S6;      // the segments of the first pass
constexpr int R_TRI = R_S7;    // the triangle

u32 frame_prim(EeCtx* c, u32 k) { return ld<u32>(c, reg(c, R_SP) + FRAME_PRIMS + 4 * k); }

// dispmarkers from `entry`. The start opens the frame, hides the prims,
// draws the markers and walks the first triangle pass, whose table word of
// each triangle's attribute goes to the outline case or the pass-by case
// (any other word leaves the routine in `jump`, the frame as it is); the
// cases step the walk on, and every end leaves through the one epilogue.
void dispmarkers_run(EeCtx* c, const HaichiLayout& L, MarkEntry entry) {
    u32 self = L.at(c, L.dispmarkers);
    u32 sp;
    switch (entry) {
    case MarkEntry::start: break;
    case MarkEntry::outline: goto outline_case;
    case MarkEntry::pass: goto pass_case;
    }
    sp = sp_lower(c, FRAME);
    for (int k = 0; k < 8; k++) st<u64>(c, sp + FRAME_SAVE + 8 * (u32)k, c->r[R_S0 + k].d[0]);
    st<u64>(c, sp + FRAME_RA, c->r[R_RA].d[0]);
    {
        const Off* numbers[4] = {&L.markprim1, &L.markprim2, &L.markprim3, &L.markprim4};
        for (u32 k = 0; k < 4; k++) {
            u32 p = get_prim(c, self, L, *numbers[k]);
            st<u32>(c, sp + FRAME_PRIMS + 4 * k, p);
            if (!p) continue;
            B3D2DPrim::flags.set(c, p, (u16)(B3D2DPrim::flags.get(c, p) & ~PRIM_SHOWN));
            LL::count.set(c, p, 0);
        }
    }
    // R1 held hides the aids; Select newly pressed toggles the selection
    // flag, which is the flag that skips the drawing: one press hides
    // them, the next shows them again.
    if (SYS_PadHold.get(c, 0) & PAD_R1) {
        st<u32>(c, L.at(c, L.markresetflag), 0);
        goto out;
    }
    {
        u32 skip = L.at(c, L.markselflag);
        if (SYS_PadTrg.get(c, 0) & PAD_SELECT) st<u32>(c, skip, ld<u32>(c, skip) == 0 ? 1u : 0u);
        if (ld<u32>(c, skip) != 0) goto out;
        if (ld<u32>(c, L.at(c, L.markenable)) == 0) goto out;
        u32 area = haichi_area(c, L, self);
        if (!area) goto out;
        set_reg(c, R_AREA, area);

        u32 n = draw_markers(c, self, L, area);
        if (n > 0) show(c, frame_prim(c, 0), n), show(c, frame_prim(c, 1), n);

        u32 ph = L.at(c, L.markphase);
        s16 phase = ld<s16>(c, ph);
        st<s16>(c, ph, phase <= 6 ? (s16)(phase + 1) : (s16)0);

        // The first triangle pass, from shared segment 0.
        if (u32 p = frame_prim(c, 3)) point_at(c, p, tri_arrays(c, L), 0);
        set_reg(c, R_M, 0);
        set_reg(c, R_N, 0);
        set_reg(c, R_REF, ld<u32>(c, area + AREA_BLOCKS));
    }
next_block:
    if (is_end(c, self, L, reg(c, R_REF))) goto first_pass_done;
    set_reg(c, R_BLOCK, resolve(c, self, L, reg(c, R_REF)));
    if (!reg(c, R_BLOCK)) goto step_block;
    // The count is 16 bits: a count above 32767 is walked to its end.
    set_reg(c, R_COUNT, ld<u16>(c, reg(c, R_BLOCK) + BLOCK_COUNT));
    set_reg(c, R_INDEX, 0);
next_triangle:
    if (reg(c, R_INDEX) >= reg(c, R_COUNT)) goto step_block;
    preempt(c);
    set_reg(c, R_TRI, reg(c, R_BLOCK) + BLOCK_TRIS + TRI_SIZE * reg(c, R_INDEX));
    {
        u32 sel = (u32)ld<u8>(c, reg(c, R_TRI)) - 2;
        if (sel > 30) goto pass_case;
        u32 to = jump_word(c, L.at(c, L.trikindtable), sel);
        if (to == L.label(c, L.dispmarkers_outline)) goto outline_case;
        if (to == L.label(c, L.dispmarkers_pass)) goto pass_case;
        return jump(c, to);
    }
outline_case:
    // The triangle in s7 is outlined at segment s5 while the arrays have room.
    if (reg(c, R_M) < TRI_SEGMENTS) {
        ArrayViews v(c, tri_arrays(c, L), SEG_BYTES * TRI_SEGMENTS);
        outline(v, GuestRec(c, reg(c, R_TRI), TRI_SIZE), reg(c, R_M));
        set_reg(c, R_M, reg(c, R_M) + 3);
        set_reg(c, R_N, reg(c, R_N) + 3);
    }
pass_case:
    set_reg(c, R_INDEX, reg(c, R_INDEX) + 1);
    goto next_triangle;
step_block:
    set_reg(c, R_REF, next_ref(c, self, L, reg(c, R_REF)));
    goto next_block;
first_pass_done: {
    if (u32 n = reg(c, R_N)) show(c, frame_prim(c, 3), n);
    // The second pass goes on from the segment the first left.
    u32 area = reg(c, R_AREA), m = reg(c, R_M);
    if (u32 p = frame_prim(c, 2)) point_at(c, p, tri_arrays(c, L), m);
    if (u32 n = second_pass(c, self, L, area, m)) show(c, frame_prim(c, 2), n);

    tint(c, self, L, area, L.markpulse1, L.marktint1, TINT_MODEL1);
    tint(c, self, L, area, L.markpulse2, L.marktint2, TINT_MODEL2);
}
out:
    sp = reg(c, R_SP);
    for (int k = 0; k < 8; k++) c->r[R_S0 + k].d[0] = ld<u64>(c, sp + FRAME_SAVE + 8 * (u32)k);
    c->r[R_RA].d[0] = ld<u64>(c, sp + FRAME_RA);
    set_reg(c, R_SP, sp + FRAME);
}
}  // namespace

// (): one frame of the editing aids, from the routine's start.
void dispmarkers_body(EeCtx* c, const HaichiLayout& L) { dispmarkers_run(c, L, MarkEntry::start); }
// The first triangle pass's cases, entered with the frame and registers the
// jump through trikindtable left: the triangle outlined, or passed by.
void dispmarkers_outline_body(EeCtx* c, const HaichiLayout& L) { dispmarkers_run(c, L, MarkEntry::outline); }
void dispmarkers_pass_body(EeCtx* c, const HaichiLayout& L) { dispmarkers_run(c, L, MarkEntry::pass); }

// (): takes the prims of the two prim-number words out of the display list.
void unlinkprimpair_body(EeCtx* c, const HaichiLayout& L) {
    u32 self = L.at(c, L.unlinkprimpair);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, (s32)ld<s16>(c, L.at(c, L.unlinkprim1)));
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, (s32)ld<s16>(c, L.at(c, L.unlinkprim2)));
}

HAICHI_REGISTER(markers, "the markers and editing aids", markers_funcs);
