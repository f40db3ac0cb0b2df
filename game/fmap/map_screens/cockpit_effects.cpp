// The cockpit's effect models: the nodes of a cockpit's second model that
// stretch, scroll their texture or fade through a 120-frame key cycle while
// the cockpit is on screen, stepped by a callback the 3-D layer calls for
// the model every frame it draws it.
#include "game/dll_main_calls.h"
#include "game/fmap/field/hand_frame.h"
#include "game/fmap/map_screens/cockpit.h"
#include "game/guest_memory.h"
#include "game/main/b3d/b3d.h"

using R = CPT_EffectRec;
using E = CPT_EffectEntry;
using A = CPT_EffectAnimeEntry;

namespace {

constexpr s32 COCKPITS = 4;  // the cockpit numbers the entry tables cover
// What a node does, in the order the code holds the kind switch's cases.
enum Action : u32 { UP_STRETCH, AT_STRETCH, U_SCROLL, V_SCROLL, ALPHA, U_STEP, ACTIONS, NO_ACTION = ACTIONS };
constexpr const Off CockpitEffectRows::*KIND_CASES[ACTIONS] = {
    &CockpitEffectRows::CPT_EffectModelAnimeCallback_case0, &CockpitEffectRows::CPT_EffectModelAnimeCallback_case1,
    &CockpitEffectRows::CPT_EffectModelAnimeCallback_case2, &CockpitEffectRows::CPT_EffectModelAnimeCallback_case3,
    &CockpitEffectRows::CPT_EffectModelAnimeCallback_case4, &CockpitEffectRows::CPT_EffectModelAnimeCallback_case5,
};
constexpr u32 MATRIX_UP = 16, MATRIX_AT = 32;  // the up and at rows of a node matrix

// The kind switch of the image: its table and the addresses of its cases.
struct KindSwitch {
    u32 table;
    u32 cases[ACTIONS];
    KindSwitch(EeCtx* c, const MapScreenLayout& L) : table(L.at(c, L.CPT_EffectKindTbl)) {
        for (u32 k = 0; k < ACTIONS; k++) cases[k] = L.label(c, L.*KIND_CASES[k]);
    }
    // The switch's word for a kind of 0..5.
    u32 word(EeCtx* c, s8 kind) const { return jump_word(c, table, (u32)kind); }
    // The action a word leads to, NO_ACTION for a word that is none of the cases.
    Action action(u32 word) const {
        for (u32 k = 0; k < ACTIONS; k++)
            if (word == cases[k]) return (Action)k;
        return NO_ACTION;
    }
};

void CPT_EffectInit_body(EeCtx* c, const MapScreenLayout& L) {
    s32 model = arg<s32>(c, 0), number = arg<s32>(c, 1);
    u32 rec = arg(c, 2);
    u32 self = L.at(c, L.CPT_EffectInit);
    // Only cockpit numbers 0..3 have entries; the list never outgrows the record.
    s32 n = 0;
    if (number >= 0 && number < COCKPITS) n = ld<s32>(c, L.at(c, L.CPT_EffectCountTbl) + 4 * (u32)number);
    n = n < 0 ? 0 : n > (s32)R::ENTRIES ? (s32)R::ENTRIES : n;
    u32 src = L.at(c, (number & 1) == 0 ? L.CPT_EffectSrcTblA : L.CPT_EffectSrcTblB);
    KindSwitch kinds(c, L);
    GuestFrame f(c, 64);
    u32 matrix = f.addr(0);
    for (u32 i = 0; i < (u32)n; i++, src += CPT_EffectSrc::SIZE) {
        u32 e = E::at(rec, i);
        s16 node = CPT_EffectSrc::node.get(c, src);
        s8 kind = (s8)CPT_EffectSrc::kind.get(c, src);
        E::node.set(c, e, node);
        E::kind.set(c, e, kind);
        E::keys.set(c, e, CPT_EffectSrc::keys.get(c, src));
        E::values.set(c, e, CPT_EffectSrc::values.get(c, src));
        Action act = (u32)kind < ACTIONS ? kinds.action(kinds.word(c, kind)) : NO_ACTION;
        if (act == UP_STRETCH || act == AT_STRETCH) {
            call(c, self, dll_main_calls.B3D_ModelGetMatrix, model, (s32)node, matrix);
            copy3(c, e + E::value.off, matrix + (act == UP_STRETCH ? MATRIX_UP : MATRIX_AT));
        } else if (act == U_SCROLL || act == V_SCROLL || act == U_STEP) {
            E::value.set(c, e, 0.0f);
        }
        E::key.set(c, e, 0);
    }
    // The list ends after the last entry filled, whatever the cockpit number.
    if ((u32)n < R::ENTRIES) E::node.set(c, E::at(rec, (u32)n), E::END);
    R::modelSlot.set(c, rec, model);
    R::frame.set(c, rec, 0);
}

void CPT_StartEffectModelAnime_body(EeCtx* c, const MapScreenLayout& L) {
    u32 index = arg(c, 0);
    s32 model = arg<s32>(c, 1);
    u32 rec = arg(c, 2);
    u32 self = L.at(c, L.CPT_StartEffectModelAnime);
    if (model == -1) return ret(c, -1);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, model);
    B3DModel::preRenderCB.set(c, m, L.at(c, L.CPT_EffectModelAnimeCallback));
    u32 a = L.at(c, L.CPT_EffectAnimeTbl) + A::SIZE * index;
    A::modelSlot.set(c, a, model);
    A::rec.set(c, a, rec);
    ret(c, m);
}

void CPT_StopEffectModelAnime_body(EeCtx* c, const MapScreenLayout& L) {
    u32 index = arg(c, 0);
    u32 self = L.at(c, L.CPT_StopEffectModelAnime);
    u32 a = L.at(c, L.CPT_EffectAnimeTbl) + A::SIZE * index;
    s32 model = A::modelSlot.get(c, a);
    if (model == -1) return;
    B3DModel::preRenderCB.set(c, call<u32>(c, self, addr_of::B3D_GetModel, model), 0);
    A::modelSlot.set(c, a, -1);
    A::rec.set(c, a, 0);
}

// Stretches one axis of the node's matrix to the saved axis times v/100.
void stretch(EeCtx* c, u32 self, s32 model, s32 node, const GuestRec& e, u32 row, s32 v) {
    GuestFrame f(c, 80);
    u32 matrix = f.addr(0), scale = f.addr(64);
    call(c, self, dll_main_calls.B3D_ModelGetMatrix, model, node, matrix);
    float s = fpu_div(fpu_cvt_s(v), 100.0f);
    {
        GuestRec m(c, matrix, 80);
        for (u32 k = 0; k < 3; k++) m.store<float>(row + 4 * k, e.load<float>(E::value.off + 4 * k));
        m.store<float>(64, 1.0f);
        m.store<float>(68, row == MATRIX_UP ? s : 1.0f);
        m.store<float>(72, row == MATRIX_UP ? 1.0f : s);
    }
    call(c, self, dll_main_calls.B3D_ScaleObject, matrix, scale, 0u);
    call(c, self, dll_main_calls.B3D_ModelSetMatrix, model, node, matrix);
}
// Scrolls the node's texture to f, by the difference from the value applied.
void scroll(EeCtx* c, u32 self, s32 model, s32 node, const GuestRec& e, float f, bool u) {
    float d = fpu_sub(f, e.get(E::value));
    e.set(E::value, f);
    call(c, self, addr_of::B3D_TransformGeometryTextureUV, model, node, u ? d : 0.0f, u ? 0.0f : d);
}

// The callback keeps its record in s0, the entry in s1 and the entry's
// frame and key in s2 and s3, so that a case of the kind switch entered by
// a jump plays that entry's action and goes on with the rest of the list.
constexpr HandFrame CALLBACK_FRAME{48, 4};

// One entry's action at frame t on key k (the span from key k - 1).
void play_entry(EeCtx* c, u32 self, s32 model, const GuestRec& e, Action act, s32 t, s32 k) {
    s32 node = e.get(E::node);
    u32 keys = e.get(E::keys), vals = e.get(E::values);
    u32 p = (u32)(k - 1);
    GuestRec ks(c, keys + 4 * p, 8), vs(c, vals + 4 * p, 8);
    s32 tp = ks.load<s32>(0), tk = ks.load<s32>(4);
    if (act == U_SCROLL || act == V_SCROLL) {
        float vp = vs.load<float>(0), vk = vs.load<float>(4);
        float f = fpu_add(vp, fpu_div(fpu_mul(fpu_sub(vk, vp), fpu_cvt_s(sub32(t, tp))), fpu_cvt_s(sub32(tk, tp))));
        scroll(c, self, model, node, e, f, act == U_SCROLL);
    } else if (act == U_STEP) {
        scroll(c, self, model, node, e, vs.load<float>(0), true);
    } else {
        s32 vp = vs.load<s32>(0), vk = vs.load<s32>(4);
        s32 v = add32(vp, div_trap(c, self, mul32(sub32(vk, vp), sub32(t, tp)), sub32(tk, tp)));
        if (act == ALPHA) call(c, self, addr_of::B3D_ModelSetMaterialAlpha, (u32)(u8)v, model, node);
        else stretch(c, self, model, node, e, act == UP_STRETCH ? MATRIX_UP : MATRIX_AT, v);
    }
}

// The list from entry s1 on, then the frame counter; `entered` is the
// action of the case the callback was entered at (entry s1 has already
// stepped its key), or NO_ACTION.
void callback_pass(EeCtx* c, const MapScreenLayout& L, Action entered) {
    u32 self = L.at(c, L.CPT_EffectModelAnimeCallback);
    KindSwitch kinds(c, L);
    GuestRec r(c, hand_reg(c, R_S0), 8);
    for (;; set_hand_reg(c, R_S1, hand_reg(c, R_S1) + 1), entered = NO_ACTION) {
        u32 i = hand_reg(c, R_S1);
        if (i >= R::ENTRIES) break;
        GuestRec e(c, E::at(r.addr(), i), E::SIZE);
        if (entered == NO_ACTION) {
            if (e.get(E::node) == E::END) break;
            // Every entry sees the record's counter; the last key of the
            // cycle plays as its first and steps the key back to 1.
            s32 t = r.get(R::frame);
            s32 k = e.get(E::key);
            if (ld<s32>(c, e.get(E::keys) + 4 * (u32)k) == t) {
                if (t == R::CYCLE) k = 1, t = 0;
                else k = k + 1;
            }
            e.set(E::key, (s8)k);
            set_hand_reg(c, R_S2, (u32)t);
            set_hand_reg(c, R_S3, (u32)k);
            s8 kind = e.get(E::kind);
            if ((u32)kind >= ACTIONS) continue;
            u32 word = kinds.word(c, kind);
            entered = kinds.action(word);
            if (entered == NO_ACTION) return jump(c, word);
        }
        play_entry(c, self, r.get(R::modelSlot), e, entered, (s32)hand_reg(c, R_S2), (s32)hand_reg(c, R_S3));
    }
    if (ld<u32>(c, L.at(c, L.CPT_EffectPauseFlag)) != 1) {
        s32 t = r.get(R::frame);
        r.set(R::frame, (t == R::CYCLE ? 0 : t) + 1);
    }
    hand_frame_close(c, CALLBACK_FRAME);
}

void CPT_EffectModelAnimeCallback_body(EeCtx* c, const MapScreenLayout& L) {
    s32 slot = arg<s32>(c, 0);
    u32 tbl = L.at(c, L.CPT_EffectAnimeTbl), rec = 0;
    for (u32 i = 0; i < A::COUNT; i++)
        if (A::modelSlot.get(c, tbl + A::SIZE * i) == slot) {
            rec = A::rec.get(c, tbl + A::SIZE * i);
            break;
        }
    if (rec == 0) return;
    hand_frame_open(c, CALLBACK_FRAME);
    set_hand_reg(c, R_S0, rec);
    set_hand_reg(c, R_S1, 0);
    callback_pass(c, L, NO_ACTION);
}
// A case of the kind switch entered by a jump: its action for the entry
// the callback's registers hold, then the rest of the list.
template <Action Case>
void CPT_EffectModelAnimeCallback_case_body(EeCtx* c, const MapScreenLayout& L) {
    callback_pass(c, L, Case);
}

// The effect model ids of the cockpits, paused and released together.
constexpr s16 EFFECT_IDS[][2] = {{1129, 1139}, {1169, 1178}};

void set_all_speeds(EeCtx* c, const MapScreenLayout& L, u32 self, float speed, u32 flag) {
    for (const auto& run : EFFECT_IDS)
        for (s32 id = run[0]; id <= run[1]; id++) call(c, self, L.at(c, L.CPT_SetModelAnimeSpeed), id, speed);
    st<u32>(c, L.at(c, L.CPT_EffectPauseFlag), flag);
}
void CPT_PauseOnEffectModelAnime_body(EeCtx* c, const MapScreenLayout& L) {
    set_all_speeds(c, L, L.at(c, L.CPT_PauseOnEffectModelAnime), 0.0f, 1);
}
void CPT_PauseOffEffectModelAnime_body(EeCtx* c, const MapScreenLayout& L) {
    set_all_speeds(c, L, L.at(c, L.CPT_PauseOffEffectModelAnime), 1.0f, 0);
}

void CPT_SetModelAnimeSpeed_body(EeCtx* c, const MapScreenLayout& L) {
    s16 id = arg<s16>(c, 0);
    float speed = farg(c, 0);
    u32 m = cpt_area_model(c, L, L.at(c, L.CPT_SetModelAnimeSpeed), id);
    if (m == 0) return;
    u32 an = m + FMAP_ModelRec::anim;
    if (FMAP_AnimeState::motion.get(c, an) != -1) FMAP_AnimeState::speed.set(c, an, speed);
    if (FMAP_AnimeState::nextMotion.get(c, an) != -1) FMAP_AnimeState::nextSpeed.set(c, an, speed);
}

template <const MapScreenLayout& L>
constexpr LayoutFunc cockpit_effect_funcs[] = {
    {&L.CPT_EffectInit, SIZE_UNKNOWN, layout_entry<L, CPT_EffectInit_body>},
    {&L.CPT_StartEffectModelAnime, SIZE_UNKNOWN, layout_entry<L, CPT_StartEffectModelAnime_body>},
    {&L.CPT_StopEffectModelAnime, SIZE_UNKNOWN, layout_entry<L, CPT_StopEffectModelAnime_body>},
    {&L.CPT_EffectModelAnimeCallback, SIZE_UNKNOWN, layout_entry<L, CPT_EffectModelAnimeCallback_body>},
    {&L.CPT_EffectModelAnimeCallback_case0, 0, layout_entry<L, CPT_EffectModelAnimeCallback_case_body<UP_STRETCH>>},
    {&L.CPT_EffectModelAnimeCallback_case1, 0, layout_entry<L, CPT_EffectModelAnimeCallback_case_body<AT_STRETCH>>},
    {&L.CPT_EffectModelAnimeCallback_case2, 0, layout_entry<L, CPT_EffectModelAnimeCallback_case_body<U_SCROLL>>},
    {&L.CPT_EffectModelAnimeCallback_case3, 0, layout_entry<L, CPT_EffectModelAnimeCallback_case_body<V_SCROLL>>},
    {&L.CPT_EffectModelAnimeCallback_case4, 0, layout_entry<L, CPT_EffectModelAnimeCallback_case_body<ALPHA>>},
    {&L.CPT_EffectModelAnimeCallback_case5, 0, layout_entry<L, CPT_EffectModelAnimeCallback_case_body<U_STEP>>},
    {&L.CPT_PauseOnEffectModelAnime, SIZE_UNKNOWN, layout_entry<L, CPT_PauseOnEffectModelAnime_body>},
    {&L.CPT_PauseOffEffectModelAnime, SIZE_UNKNOWN, layout_entry<L, CPT_PauseOffEffectModelAnime_body>},
    {&L.CPT_SetModelAnimeSpeed, SIZE_UNKNOWN, layout_entry<L, CPT_SetModelAnimeSpeed_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(cockpit_effects, "the cockpit's effect models", cockpit_effect_funcs, map_screen);
