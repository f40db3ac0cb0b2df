// The world map's field effects: its moving surfaces (scrolling models, four
// layer models on a grid that follows the player, a five-picture texture
// flipbook), the screen gradient, the one-time texture phase of the
// layers, the alpha fade of the party's Vrek on foot and the spinning model
// that fades in under the player over certain terrain.
#include "game/fmap/npc/effect_walk.h"

#include <cmath>

namespace {

using M = FMAP_ModelRec;
using PW = FMAP_PlayerWork;

// ---- The moving surfaces, every frame ----

constexpr s16 SCROLL_MODEL = 12489, FLIPBOOK_KEY = 12289, FLIPBOOK_DICT = 12288;
constexpr u16 FLIPBOOK_WAIT = 6, FLIPBOOK_PICTURES = 5, FLIPBOOK_TABLE = 8;
constexpr s8 AREA_ON_FOOT = 1;
constexpr s32 GRID_CELL = 105;
constexpr float LAYER_Y = 3.5f;

struct Layer {
    s16 model;
    u32 dv;  // the V step per frame, as its float bits
    u8 alpha;
};
constexpr Layer LAYERS[] = {
    {12305, 0x3A91A2B4, 200}, {12306, 0x3A84655E, 1}, {12307, 0x3A72B9D6, 1}, {12308, 0x3A600E01, 1}};
struct NodeStep {
    s32 node;
    float dv;
};
constexpr NodeStep SCROLL_STEPS[] = {{1, 0.005f}, {2, 0.01f}, {3, 0.01f}};

// The picture whose label a table word names, -1 for any other word.
s32 flip_label(EeCtx* c, const NpcLayout& L, const Off* const (&labels)[5], u32 to) {
    for (u32 k = 0; k < FLIPBOOK_PICTURES; k++)
        if (to == L.label(c, *labels[k])) return (s32)k;
    return -1;
}

// What lives across the flipbook's labels is kept in the routine's frame,
// opened by hand: the dictionary, the model list's head and the name of
// table A.
constexpr u32 FLIP_FRAME = 0x10, FLIP_DICT = 0, FLIP_HEAD = 4, FLIP_NAME_A = 8;
u32 sp(EeCtx* c) { return c->r[R_SP].w[0]; }

// Entry 0 is the routine's start, 1..5 the labels of table A, 6..10 those
// of table B.
void woldExec_run(EeCtx* c, const NpcLayout& L, u32 entry, const Off* const (&labels_a)[5],
                  const Off* const (&labels_b)[5]) {
    u32 self = L.at(c, L.FMAP_effect_woldExec);
    s32 k = 0;
    if (entry >= 1 && entry <= 5) {
        k = (s32)entry - 1;
        goto label_a;
    }
    if (entry >= 6 && entry <= 10) {
        k = (s32)entry - 6;
        goto label_b;
    }
    {
        u32 area = effect_area(c, L, self);
        if (FMAP_AreaDir::areaKind.get(c, area) == AREA_ON_FOOT) return;
        u32 head = FMAP_AreaDir::modelList.get(c, area);
        effect_walk(c, L, self, head, -1, SCROLL_MODEL, [&](u32 r) {
            for (const NodeStep& s : SCROLL_STEPS) effect_scroll_uv(c, self, effect_slot(c, r), s.node, 0.0f, s.dv);
        });

        // The layers' grid cell: 105 units wide, found by truncation toward 0.
        u32 pw = fmap_player_work(c, L);
        float px = PW::pos.get(c, pw, 0), pz = PW::pos.get(c, pw, 2);
        s32 ix = (s16)fpu_cvt_w(fpu_div(fpu_mul(px, 8400.0f), 8400.0f));
        s32 iz = (s16)fpu_cvt_w(fpu_div(fpu_mul(pz, 4725.0f), 4800.0f));
        float x = dp_round(dp_widen(fpu_cvt_s(ix - div_r(c, ix, GRID_CELL))) + 52.5);
        double zd = dp_widen(fpu_cvt_s(iz - div_r(c, iz, GRID_CELL)));
        zd = zd + dp_widen(fpu_mul(pz, 75.0f)) / 4800.0;
        zd = zd + 24.0;
        zd = zd + 10.0;
        zd = zd + 32.0;
        zd = zd + 10.0;
        float z = dp_round(zd);
        for (const Layer& l : LAYERS)
            effect_walk(c, L, self, head, -1, l.model, [&](u32 r) {
                s32 slot = effect_slot(c, r);
                effect_scroll_uv(c, self, slot, 1, 0.0f, bits_float(l.dv));
                effect_set_alpha(c, self, l.alpha, slot, -1);
                M::x.set(c, r, x);
                M::y.set(c, r, LAYER_Y);
                M::z.set(c, r, z);
            });

        // The flipbook: a picture lasts six frames, five pictures in turn.
        s32 dict = call<s32>(c, self, L.at(c, L.FMAP_TxHandleSerch), (s32)FLIPBOOK_DICT);
        if (dict == -1) return;
        u32 wait_at = L.at(c, L.FMAP_effect_TexAnimWait), index_at = L.at(c, L.FMAP_effect_TexAnimIndex);
        u16 wait = (u16)(ld<u16>(c, wait_at) + 1);
        st<u16>(c, wait_at, wait);
        if (wait < FLIPBOOK_WAIT) return;
        st<u16>(c, wait_at, 0);
        u16 index = (u16)(ld<u16>(c, index_at) + 1);
        if (index == FLIPBOOK_PICTURES) index = 0;
        st<u16>(c, index_at, index);
        // The switch's tables have eight entries; a picture past them has no name.
        if (index >= FLIPBOOK_TABLE) return;
        sp_lower(c, FLIP_FRAME);
        st<s32>(c, sp(c) + FLIP_DICT, dict);
        st<u32>(c, sp(c) + FLIP_HEAD, head);
        u32 to = jump_word(c, L.at(c, L.FMAP_effect_TexAnimJumpTblA), index);
        if ((k = flip_label(c, L, labels_a, to)) < 0) return jump(c, to);
    }
label_a:
    st<u32>(c, sp(c) + FLIP_NAME_A, ld<u32>(c, L.at(c, L.FMAP_effect_TexAnimNameA) + 4 * (u32)k));
    {
        u32 index = ld<u16>(c, L.at(c, L.FMAP_effect_TexAnimIndex));
        if (index >= FLIPBOOK_TABLE) goto out;
        u32 to = jump_word(c, L.at(c, L.FMAP_effect_TexAnimJumpTblB), index);
        if ((k = flip_label(c, L, labels_b, to)) < 0) return jump(c, to);
    }
label_b: {
    u32 name_b = ld<u32>(c, L.at(c, L.FMAP_effect_TexAnimNameB) + 4 * (u32)k);
    s32 dict = ld<s32>(c, sp(c) + FLIP_DICT);
    u32 name_a = ld<u32>(c, sp(c) + FLIP_NAME_A);
    effect_walk(c, L, self, ld<u32>(c, sp(c) + FLIP_HEAD), FLIPBOOK_KEY, -1, [&](u32 r) {
        s32 slot = effect_slot(c, r);
        call(c, self, addr_of::B3D_ModelSetTexture, dict, name_a, slot, 0);
        call(c, self, addr_of::B3D_ModelSetTexture, dict, name_b, slot, 5);
    });
}
out:
    c->r[R_SP].d[0] = sext32(sp(c) + FLIP_FRAME);
}

template <u32 Entry>
void FMAP_effect_woldExec_body(EeCtx* c, const NpcLayout& L) {
    const Off* const labels_a[5] = {&L.FMAP_effect_woldExec_56c, &L.FMAP_effect_woldExec_578,
                                    &L.FMAP_effect_woldExec_584, &L.FMAP_effect_woldExec_590,
                                    &L.FMAP_effect_woldExec_59c};
    const Off* const labels_b[5] = {&L.FMAP_effect_woldExec_5e0, &L.FMAP_effect_woldExec_5ec,
                                    &L.FMAP_effect_woldExec_5f8, &L.FMAP_effect_woldExec_604,
                                    &L.FMAP_effect_woldExec_610};
    woldExec_run(c, L, Entry, labels_a, labels_b);
}

// ---- The Vrek fade ----

constexpr s16 VREK_MODEL = 1100;
constexpr s16 FADE_IDLE = 0, FADE_IN = 1, FADE_OUT = 2, FADE_STEP = 16, ALPHA_FULL = 255;

void FMAP_effect_woldVREKalphaStart_body(EeCtx* c, const NpcLayout& L) {
    s16 mode = arg<s16>(c, 0);
    st<s16>(c, L.at(c, L.FMAP_effect_VrekAlphaMode), mode);
    if (mode == FADE_IN) st<s16>(c, L.at(c, L.FMAP_effect_VrekAlpha), 0);
    else if (mode == FADE_OUT) st<s16>(c, L.at(c, L.FMAP_effect_VrekAlpha), ALPHA_FULL);
}

// Steps the fade by 16 a frame and gives the alpha to every Vrek model of
// the party on foot and its shadow; any mode other than idle applies it.
void FMAP_effect_woldVREKalpha_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_woldVREKalpha);
    u32 mode_at = L.at(c, L.FMAP_effect_VrekAlphaMode), alpha_at = L.at(c, L.FMAP_effect_VrekAlpha);
    s16 mode = ld<s16>(c, mode_at);
    s16 alpha = ld<s16>(c, alpha_at);
    if (mode == FADE_IN) {
        alpha = (s16)(alpha + FADE_STEP);
        if (alpha >= ALPHA_FULL) alpha = ALPHA_FULL, st<s16>(c, mode_at, FADE_IDLE);
        st<s16>(c, alpha_at, alpha);
    } else if (mode == FADE_OUT) {
        alpha = (s16)(alpha - FADE_STEP);
        if (alpha < 0) alpha = 0, st<s16>(c, mode_at, FADE_IDLE);
        st<s16>(c, alpha_at, alpha);
    } else if (mode == FADE_IDLE) {
        return;
    }
    effect_each_model(c, L, self, VREK_MODEL, [&](u32 r) {
        s16 model = M::modelHandle.get(c, r), shadow = (s16)M::shadowHandle.get(c, r);
        if (model != -1) effect_set_alpha(c, self, (u32)alpha, model, -1);
        if (shadow != -1) effect_set_alpha(c, self, (u32)alpha, shadow, -1);
    });
}

// ---- The spinning terrain model ----

constexpr s16 TIKEI_MODEL = 12311;
constexpr float TIKEI_LEVEL = 25.0f;
constexpr s16 TIKEI_ALPHA_MAX = 128, TIKEI_IN = 16, TIKEI_OUT = 32;
constexpr double PI = 3.141592653589793, TURN = 0.10471975511965977;

// The model's turn raised by whole turns of 2 pi while it is below -pi, in
// double precision, each sum rounded as the game's loop rounds it. The sums
// are not all made one by one: within one binade of the double format
// (above 128 in size, where no sum lands half-way between two doubles)
// every sum whose exact value stays in the binade moves the turn by the
// same rounded step, so a run of them is taken as one exact multiple of it
// and only the last few sums before the binade's edge are made singly. A
// turn that a sum no longer changes (an infinity, or a value too large for
// 2 pi to move) ends the wrap where it stands.
double raise_turn(double ry) {
    constexpr double TWO_PI = 2.0 * PI;
    while (ry < -PI) {
        double next = ry + TWO_PI;
        if (next == ry) break;
        ry = next;
        int e;
        (void)std::frexp(ry, &e);  // |ry| in [2^(e-1), 2^e)
        double edge = std::ldexp(1.0, e - 1), ulp = std::ldexp(1.0, e - 53);
        if (!(ry < -PI) || edge < 128.0) continue;
        // In ulps: the room left to the binade's edge, 2 pi, and the step
        // every sum inside the binade makes. Sum j + 1 from here stays in
        // the binade while j * step + 2 pi <= room, so the first
        // floor((room - 2 pi) / step) sums all do; one fewer allows for
        // the rounding of that quotient.
        double room = (-edge - ry) / ulp, turn = TWO_PI / ulp, step = std::nearbyint(turn);
        double run = std::floor((room - turn) / step) - 1.0;
        if (run > 0.0) ry += run * (step * ulp);
    }
    return ry;
}

void tikei_hide(EeCtx* c, u32 r) {
    M::condNo.set(c, r, 0);
    M::condFlags.set(c, r, 0x8000);
}

void FMAP_effect_woldTikeiModel_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_woldTikeiModel);
    u32 r = effect_first_model(c, L, self, TIKEI_MODEL);
    if (r == 0) return;
    u32 pw = fmap_player_work(c, L);
    if (PW::objId.get(c, pw) != VREK_MODEL) return tikei_hide(c, r);
    u32 level_at = L.at(c, L.FMAP_effect_TikeiLevel), alpha_at = L.at(c, L.FMAP_effect_TikeiAlpha);
    s32 attr = call<s32>(c, self, L.at(c, L.FMAP_GetTikeiZokusei), pw + PW::pos.off);
    if ((attr >= 5 && attr <= 7) || attr == 10 || attr == 11) st<float>(c, level_at, TIKEI_LEVEL);
    else if (attr != -1 && attr != 0xFFFF) st<float>(c, level_at, 0.0f);
    s16 alpha = ld<s16>(c, alpha_at);
    if (dp_widen(ld<float>(c, level_at)) < (double)TIKEI_LEVEL) {
        alpha = (s16)(alpha - TIKEI_OUT);
        if (alpha < 0) alpha = 0;
    } else {
        alpha = (s16)(alpha + TIKEI_IN);
        if (alpha > TIKEI_ALPHA_MAX) alpha = TIKEI_ALPHA_MAX;
    }
    st<s16>(c, alpha_at, alpha);
    if (alpha <= 0) return tikei_hide(c, r);
    M::condNo.set(c, r, 0);
    M::condFlags.set(c, r, 0);
    M::x.set(c, r, PW::pos.get(c, pw, 0));
    M::y.set(c, r, dp_round(dp_widen(PW::pos.get(c, pw, 1)) + 12.5));
    M::z.set(c, r, PW::pos.get(c, pw, 2));
    M::ry.set(c, r, dp_round(raise_turn(dp_widen(M::ry.get(c, r)) - TURN)));
    effect_set_alpha(c, self, (u32)alpha, effect_slot(c, r), 1);
}

// ---- The layers' phase, once at init ----

void FMAP_effect_woldUVInit_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_woldUVInit);
    const float phase[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (u32 i = 0; i < 4; i++)
        effect_each_model(c, L, self, LAYERS[i].model, [&](u32 r) {
            effect_scroll_uv(c, self, effect_slot(c, r), 1, 0.0f, phase[i]);
            effect_set_alpha(c, self, 200, effect_slot(c, r), -1);
        });
}

// ---- The screen gradient: a 2-D quad over the upper screen ----

constexpr s32 GRAD_PRIM = 1702;
constexpr u16 GRAD_FLAGS = 0x4885, DISPLAY = 0x0001;
constexpr u8 GRAD_MODES[4] = {3, 1, 0, 3};
constexpr u8 GRAD_COLOURS[4][4] = {{220, 220, 255, 40}, {220, 220, 255, 40}, {255, 255, 255, 0}, {255, 255, 255, 0}};
constexpr float GRAD_X[4] = {0.0f, 512.0f, 512.0f, 0.0f}, GRAD_Y[4] = {0.0f, 0.0f, 300.0f, 300.0f};
constexpr float GRAD_Z = 65535.0f;
namespace P {
constexpr Field<u16> flags{8};
constexpr u32 modes = 12, rgba = 24, x = 104, y = 120, z = 136;
constexpr Field<s16> texture{152};
}  // namespace P

u32 grad_prim(EeCtx* c, u32 self) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, GRAD_PRIM); }

void FMAP_effect_woldGradInit_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_woldGradInit);
    u32 p = grad_prim(c, self);
    P::flags.set(c, p, GRAD_FLAGS);
    for (u32 i = 0; i < 4; i++) {
        st<u8>(c, p + P::modes + i, GRAD_MODES[i]);
        for (u32 k = 0; k < 4; k++) st<u8>(c, p + P::rgba + 4 * i + k, GRAD_COLOURS[i][k]);
        st<float>(c, p + P::x + 4 * i, GRAD_X[i]);
        st<float>(c, p + P::y + 4 * i, GRAD_Y[i]);
        st<float>(c, p + P::z + 4 * i, GRAD_Z);
    }
    P::texture.set(c, p, -1);
    call(c, self, addr_of::B3D_Link2DDrawPrim, GRAD_PRIM);
}
void FMAP_effect_woldGradClose_body(EeCtx* c, const NpcLayout& L) {
    call(c, L.at(c, L.FMAP_effect_woldGradClose), addr_of::B3D_UnLink2DDrawPrim, GRAD_PRIM);
}
void FMAP_effect_woldGradDispOn_body(EeCtx* c, const NpcLayout& L) {
    u32 p = grad_prim(c, L.at(c, L.FMAP_effect_woldGradDispOn));
    P::flags.set(c, p, (u16)(P::flags.get(c, p) | DISPLAY));
}
void FMAP_effect_woldGradDispOff_body(EeCtx* c, const NpcLayout& L) {
    u32 p = grad_prim(c, L.at(c, L.FMAP_effect_woldGradDispOff));
    P::flags.set(c, p, (u16)(P::flags.get(c, p) & ~DISPLAY));
}

template <const NpcLayout& L>
constexpr LayoutFunc world_effect_funcs[] = {
    {&L.FMAP_effect_woldExec, 1688, layout_entry<L, FMAP_effect_woldExec_body<0>>},
    {&L.FMAP_effect_woldExec_56c, 0, layout_entry<L, FMAP_effect_woldExec_body<1>>},
    {&L.FMAP_effect_woldExec_578, 0, layout_entry<L, FMAP_effect_woldExec_body<2>>},
    {&L.FMAP_effect_woldExec_584, 0, layout_entry<L, FMAP_effect_woldExec_body<3>>},
    {&L.FMAP_effect_woldExec_590, 0, layout_entry<L, FMAP_effect_woldExec_body<4>>},
    {&L.FMAP_effect_woldExec_59c, 0, layout_entry<L, FMAP_effect_woldExec_body<5>>},
    {&L.FMAP_effect_woldExec_5e0, 0, layout_entry<L, FMAP_effect_woldExec_body<6>>},
    {&L.FMAP_effect_woldExec_5ec, 0, layout_entry<L, FMAP_effect_woldExec_body<7>>},
    {&L.FMAP_effect_woldExec_5f8, 0, layout_entry<L, FMAP_effect_woldExec_body<8>>},
    {&L.FMAP_effect_woldExec_604, 0, layout_entry<L, FMAP_effect_woldExec_body<9>>},
    {&L.FMAP_effect_woldExec_610, 0, layout_entry<L, FMAP_effect_woldExec_body<10>>},
    {&L.FMAP_effect_woldVREKalphaStart, 72, layout_entry<L, FMAP_effect_woldVREKalphaStart_body>},
    {&L.FMAP_effect_woldVREKalpha, 312, layout_entry<L, FMAP_effect_woldVREKalpha_body>},
    {&L.FMAP_effect_woldTikeiModel, 628, layout_entry<L, FMAP_effect_woldTikeiModel_body>},
    {&L.FMAP_effect_woldUVInit, 424, layout_entry<L, FMAP_effect_woldUVInit_body>},
    {&L.FMAP_effect_woldGradInit, 228, layout_entry<L, FMAP_effect_woldGradInit_body>},
    {&L.FMAP_effect_woldGradClose, 28, layout_entry<L, FMAP_effect_woldGradClose_body>},
    {&L.FMAP_effect_woldGradDispOn, 40, layout_entry<L, FMAP_effect_woldGradDispOn_body>},
    {&L.FMAP_effect_woldGradDispOff, 40, layout_entry<L, FMAP_effect_woldGradDispOff_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(world_effect, "the world map's effects", world_effect_funcs, npc);
