// The effect element keys, fades and commands: what a model element does
// during its run window (colours and alphas on its first frame, node
// scales, alpha fades, texture scrolls, nodes shown, scaled or turned to
// the camera, a jump to a fixed height), the three families of run records
// (texture scroll, node scaling, alpha fade) with their start and step
// functions, and the models' pre-render callback that applies node scales
// and camera facing.
#include "game/sento/stage/effect_program.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr u32 NODE_KEYS = 8, FIRST_NODE = 2, LAST_NODE = 9;
constexpr u8 SCROLLING = 1, FADING = 2, SCALING = 3;
constexpr s8 NOT_STARTED = -1, FINISHED = -2;
constexpr u16 LIST_END = 0xFFFF;

// Model keys (18 bytes) and key groups (8 bytes).
struct SefModelKeys {
    static constexpr Field<u32> colours{0}, nodes{4}, fades{8}, commands{12};
    static constexpr Field<u8> fadeGroups{16}, commandGroups{17};
};
struct SefKeyGroup {
    static constexpr u32 SIZE = 8;
    static constexpr Field<u8> node{0}, count{1};
    static constexpr Field<u32> entries{4};
};

float step(EeCtx* c, const SentoLayout& L) { return sef::time_step(c, L); }
bool scaled_node(u32 node) { return node >= FIRST_NODE && node <= LAST_NODE; }
u32 uv_rec(EeCtx* c, const SentoLayout& L, s32 r) { return L.at(c, L.SefUVScrollRec) + SefUVScrollRec::SIZE * (u32)r; }
u32 scale_rec(EeCtx* c, const SentoLayout& L, s32 r) {
    return L.at(c, L.SefNodeScaleRec) + SefNodeScaleRec::SIZE * (u32)r;
}
u32 fade_rec(EeCtx* c, const SentoLayout& L, s32 r) {
    return L.at(c, L.SefAlphaFadeRec) + SefAlphaFadeRec::SIZE * (u32)r;
}
void set_alpha(EeCtx* c, u32 self, u32 alpha, s32 model, u32 node) {
    call(c, self, addr_of::B3D_ModelSetMaterialAlpha, alpha & 0xFF, model, node);
}

// The first free record of a run table (bit 0 of its flags clear): its
// number and in `rec` its address; -1 when all 50 are in use.
template <class Rec>
s32 first_free(EeCtx* c, u32 table, u32& rec) {
    for (u32 r = 0; r < Rec::COUNT; r++) {
        u32 at = table + Rec::SIZE * r;
        if (!(Rec::flags.get(c, at) & 1)) {
            rec = at;
            return (s32)r;
        }
    }
    return -1;
}
// Frees a node scaling or alpha fade record: bit 0 of its flags cleared,
// the other bits kept.
template <class Rec>
void release(EeCtx* c, u32 rec) {
    Rec::flags.set(c, rec, Rec::flags.get(c, rec) & ~1u);
}

// One instance of a run record family: started on the first frame of its
// window, stepped while the window lasts, finished when its step function
// says so. A record still running once its window has passed is ended
// with its final value, so that no record is held past its window.
struct Family {
    u8 state;
    const Off& rgst;
    const Off& main;
    const Off& message;
    void (*end)(EeCtx* c, const SentoLayout& L, u32 self, s32 r, u32 el, u32 node);
};
void play(EeCtx* c, const SentoLayout& L, u32 self, const Family& fam, u32 el, u32 i, u32 def, float start, float end,
          float time, u32 node) {
    if (i >= SefElement::INSTANCES) return;  // no room in the element's instance tables
    s8 index = SefElement::runIndex.get(c, el, i);
    if (start <= time && time <= end) {
        if (index == NOT_STARTED) {
            index = sento_call<s8>(c, self, L, fam.rgst, (u32)SefElement::type.get(c, el), def);
            SefElement::runIndex.set(c, el, i, index);
            SefElement::runState.set(c, el, i, fam.state);
            if (index == -1) sento_stop(c, self, L, fam.message);
        }
        if (SefElement::runState.get(c, el, i) == fam.state &&
            sento_call<s32>(c, self, L, fam.main, (u32)(s32)index, el, node) == 1) {
            SefElement::runIndex.set(c, el, i, FINISHED);
            SefElement::runState.set(c, el, i, 0);
        }
    } else if (time > end && index >= 0 && SefElement::runState.get(c, el, i) == fam.state) {
        fam.end(c, L, self, index, el, node);
        SefElement::runIndex.set(c, el, i, FINISHED);
        SefElement::runState.set(c, el, i, 0);
    }
}
void end_scroll(EeCtx* c, const SentoLayout& L, u32, s32 r, u32, u32) { SefUVScrollRec::flags.set(c, uv_rec(c, L, r), 0); }
void end_scaling(EeCtx* c, const SentoLayout& L, u32 self, s32 r, u32 el, u32 node) {
    SefNodeScaleRec::remaining.set(c, scale_rec(c, L, r), 0.0f);
    sento_call(c, self, L, L.SEF_NodeScaleMain, (u32)r, el, node);
}
void end_fade(EeCtx* c, const SentoLayout& L, u32 self, s32 r, u32 el, u32 node) {
    SefAlphaFadeRec::remaining.set(c, fade_rec(c, L, r), (u16)0);
    sento_call(c, self, L, L.SEF_AlphaFadeMain, (u32)r, el, node);
}

// The first frame: colour, the nodes' alphas, the node keys and the
// pre-render callback.
void first_frame(EeCtx* c, const SentoLayout& L, u32 self, u32 el, u32 keys, s32 model) {
    u32 colours = SefModelKeys::colours.get(c, keys);
    GuestFrame f(c, 16);
    u32 rgba = f.addr(0);
    st<u32>(c, rgba, 0);
    u32 mask = 0;
    for (u32 k = 0; k < 3; k++) {
        u16 v = ld<u16>(c, colours + 2 * k);
        if (v != LIST_END) {
            st<u8>(c, rgba + k, (u8)v);
            mask |= 1u << k;
        } else if (u8 own = SefElement::colour.get(c, el, k)) {
            st<u8>(c, rgba + k, own);
            mask |= 1u << k;
        }
    }
    st<u8>(c, rgba + 3, SefElement::colour.get(c, el, 3));
    if (mask) call(c, self, addr_of::B3D_ModelSetMaterialColorInFrame, rgba, mask, model, -1);
    for (u32 k = 0;; k++) {
        u16 a = ld<u16>(c, colours + 8 * k + 6);
        if (a == LIST_END) break;
        set_alpha(c, self, a, model, k + 1);
        preempt(c);
    }
    // Node keys past the element's eight node tables are not read.
    u32 nodes = SefModelKeys::nodes.get(c, keys), count = 0;
    for (; count < NODE_KEYS; count++) {
        u32 key = nodes + 8 * count;
        if (ld<u16>(c, key) == LIST_END) break;
        for (u32 a = 0; a < 3; a++)
            SefElement::nodeScale.set(c, el, 3 * count + a, fpu_div((float)ld<s16>(c, key + 2 * a), 100.0f));
        call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, model, (s32)count + 2, 1);
    }
    SefElement::nodeKeys.set(c, el, (u8)count);
    B3DModel::preRenderCB.set(c, call<u32>(c, self, addr_of::B3D_GetModel, model), L.at(c, L.SEF_ElementDrawCB));
}
}  // namespace

namespace sef {
bool play_keys(EeCtx* c, const SentoLayout& L, u32 self, u32 slot, u32 el, u32 desc, u32 kd, float time,
               float start) {
    (void)slot;
    u32 keys = SefElementDesc::keys.get(c, desc);
    s32 model = SefElement::slot.get(c, el);
    if (time == start) first_frame(c, L, self, el, keys, model);

    u32 i = 0;
    if (u32 groups = SefModelKeys::fades.get(c, keys)) {
        const Family fades{FADING, L.SEF_AlphaFadeRgst, L.SEF_AlphaFadeMain, L.SefMsgNoAlphaFade, end_fade};
        u32 ng = SefModelKeys::fadeGroups.get(c, keys);
        for (u32 g = 0; g < ng; g++) {
            u32 grp = groups + SefKeyGroup::SIZE * g, ents = SefKeyGroup::entries.get(c, grp);
            u32 node = SefKeyGroup::node.get(c, grp), n = SefKeyGroup::count.get(c, grp);
            for (u32 j = 0; j < n; j++, i++) {
                u32 fk = ents + 8 * j;
                play(c, L, self, fades, el, i, fk, (float)ld<u16>(c, fk), (float)ld<u16>(c, fk + 2), time, node);
                preempt(c);
            }
        }
    }

    u32 groups = SefModelKeys::commands.get(c, keys);
    if (!groups) return true;
    const Family scrolls{SCROLLING, L.SEF_UVScrollRgst, L.SEF_UVScrollMain, L.SefMsgNoUVScroll, end_scroll};
    const Family scalings{SCALING, L.SEF_NodeScaleRgst, L.SEF_NodeScaleMain, L.SefMsgNoNodeScale, end_scaling};
    u32 ng = SefModelKeys::commandGroups.get(c, keys), table = L.at(c, L.SefCmdJumpTable);
    for (u32 g = 0; g < ng; g++) {
        u32 grp = groups + SefKeyGroup::SIZE * g, ents = SefKeyGroup::entries.get(c, grp);
        u32 node = SefKeyGroup::node.get(c, grp), n = SefKeyGroup::count.get(c, grp);
        for (u32 j = 0; j < n; j++) {
            u32 cmd = ents + 4 * j;
            u16 op = ld<u16>(c, cmd);
            s16 p = ld<s16>(c, cmd + 2);
            bool numbered = true;
            if (op >= 1 && op <= 6) {
                u32 to = jump_word(c, table, op - 1u);
                if (to == L.label(c, L.sef_effectMain_1504)) {
                    u32 d = SefKindDesc::uvDefs.get(c, kd) + 12 * (u32)(s32)p;
                    play(c, L, self, scrolls, el, i, d, (float)ld<s16>(c, d), (float)ld<s16>(c, d + 2), time, node);
                } else if (to == L.label(c, L.sef_effectMain_15FC)) {
                    // Only nodes 2-9 have scale vectors.
                    u32 d = SefKindDesc::scaleDefs.get(c, kd) + 20 * (u32)(s32)p;
                    if (scaled_node(node))
                        play(c, L, self, scalings, el, i, d, (float)ld<s16>(c, d), (float)ld<s16>(c, d + 2), time,
                             node);
                } else if (to == L.label(c, L.sef_effectMain_16F8)) {
                    u32 d = SefKindDesc::dispDefs.get(c, kd) + 4 * (u32)(s32)p;
                    if (time == (float)ld<s16>(c, d)) {
                        u8 show = ld<u8>(c, d + 2);
                        if (show == 1) call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, model, (s32)node, 0);
                        else if (show == 0) call(c, self, dll_main_calls.B3D_ModelSetNodeDisp, model, (s32)node, 1);
                    }
                    numbered = false;
                } else if (to == L.label(c, L.sef_effectMain_1774)) {
                    if (scaled_node(node)) SefElement::facing.set(c, el, node - FIRST_NODE, 1);
                    numbered = false;
                } else if (to == L.label(c, L.sef_effectMain_1790)) {
                    if (time == (float)p) {
                        u32 r = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, model));
                        st<float>(c, r + 52, 6.0f);
                        call(c, self, addr_of::B3D_MatrixUpdate, r);
                    }
                    numbered = false;
                } else if (to != L.label(c, L.sef_effectMain_17E4)) {
                    jump(c, to);
                    return false;
                }
            }
            if (numbered) i++;
            preempt(c);
        }
    }
    return true;
}

void end_runs(EeCtx* c, const SentoLayout& L, u32 el) {
    for (u32 i = 0; i < SefElement::INSTANCES; i++) {
        s8 r = SefElement::runIndex.get(c, el, i);
        if (r < 0) continue;
        switch (SefElement::runState.get(c, el, i)) {
        case SCROLLING: SefUVScrollRec::flags.set(c, uv_rec(c, L, r), 0); break;
        case SCALING: release<SefNodeScaleRec>(c, scale_rec(c, L, r)); break;
        case FADING: release<SefAlphaFadeRec>(c, fade_rec(c, L, r)); break;
        default: continue;
        }
        SefElement::runIndex.set(c, el, i, FINISHED);
        SefElement::runState.set(c, el, i, 0);
    }
}
}  // namespace sef

// (element type, scroll definition) -> a started texture scroll record,
// -1 when all 50 are in use.
void SEF_UVScrollRgst_body(EeCtx* c, const SentoLayout& L) {
    u32 d = arg(c, 1);
    u32 rec = 0;
    s32 r = first_free<SefUVScrollRec>(c, L.at(c, L.SefUVScrollRec), rec);
    if (r < 0) return ret(c, -1);
    SefUVScrollRec::flags.set(c, rec, 1);
    SefUVScrollRec::remaining.set(c, rec, (float)(ld<s16>(c, d + 2) - ld<s16>(c, d)));
    auto uv_step = [&](u32 period, u32 amount) {
        s16 per = ld<s16>(c, d + period);
        return per >= 1 ? fpu_div((float)ld<s16>(c, d + amount), (float)per) : 0.0f;
    };
    SefUVScrollRec::uStep.set(c, rec, uv_step(4, 8));
    SefUVScrollRec::vStep.set(c, rec, uv_step(6, 10));
    ret(c, r);
}

// (record, element, node) -> 1 when the scroll has ended: it moves the
// node's texture coordinates one frame on, and ends once its frame count
// has run out.
void SEF_UVScrollMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_UVScrollMain);
    s8 r = arg<s8>(c, 0);
    u32 el = arg(c, 1), node = arg<u8>(c, 2);
    u32 rec = uv_rec(c, L, r);
    float ts = step(c, L);
    call(c, self, addr_of::B3D_TransformGeometryTextureUV, SefElement::slot.get(c, el), node,
         fpu_mul(SefUVScrollRec::uStep.get(c, rec), ts), fpu_mul(SefUVScrollRec::vStep.get(c, rec), ts));
    float left = SefUVScrollRec::remaining.get(c, rec);
    if (left > 0.0f) {
        SefUVScrollRec::remaining.set(c, rec, fpu_sub(left, step(c, L)));
        return ret(c, 0);
    }
    SefUVScrollRec::flags.set(c, rec, 0);
    ret(c, 1);
}

// (element type, scaling definition) -> a started node scaling record, -1
// when all 50 are in use.
void SEF_NodeScaleRgst_body(EeCtx* c, const SentoLayout& L) {
    u32 d = arg(c, 1);
    u32 rec = 0;
    s32 r = first_free<SefNodeScaleRec>(c, L.at(c, L.SefNodeScaleRec), rec);
    if (r < 0) return ret(c, -1);
    float remaining = (float)(ld<s16>(c, d + 2) - ld<s16>(c, d));
    for (u32 k = 0; k < 3; k++) {
        float from = (float)ld<s16>(c, d + 4 + 2 * k);
        s16 to = ld<s16>(c, d + 12 + 2 * k);
        SefNodeScaleRec::cur.set(c, rec, k, from);
        SefNodeScaleRec::end.set(c, rec, k, (u16)to);
        SefNodeScaleRec::step.set(c, rec, k, fpu_div(fpu_sub((float)to, from), remaining));
    }
    SefNodeScaleRec::remaining.set(c, rec, remaining);
    SefNodeScaleRec::flags.set(c, rec, 1);
    ret(c, r);
}

// (record, element, node) -> 1 when the scaling has ended, the node's scale
// vector at its end value.
void SEF_NodeScaleMain_body(EeCtx* c, const SentoLayout& L) {
    s8 r = arg<s8>(c, 0);
    u32 el = arg(c, 1), node = arg<u8>(c, 2);
    u32 rec = scale_rec(c, L, r);
    // Only nodes 2-9 have a scale vector in the element.
    bool has_vector = scaled_node(node);
    u32 v = el + SefElement::nodeScale.off + 12 * (node - FIRST_NODE);
    float left = SefNodeScaleRec::remaining.get(c, rec);
    if (left > 0.0f) {
        float ts = step(c, L);
        for (u32 k = 0; k < 3; k++) {
            float cur = fpu_add(SefNodeScaleRec::cur.get(c, rec, k), fpu_mul(SefNodeScaleRec::step.get(c, rec, k), ts));
            SefNodeScaleRec::cur.set(c, rec, k, cur);
            if (has_vector) st<float>(c, v + 4 * k, fpu_div(cur, 100.0f));
        }
        SefNodeScaleRec::remaining.set(c, rec, fpu_sub(left, ts));
        return ret(c, 0);
    }
    if (has_vector)
        for (u32 k = 0; k < 3; k++) st<float>(c, v + 4 * k, fpu_div((float)SefNodeScaleRec::end.get(c, rec, k), 100.0f));
    release<SefNodeScaleRec>(c, rec);
    ret(c, 1);
}

// (element type, fade key) -> a started alpha fade record, -1 when all 50
// are in use.
void SEF_AlphaFadeRgst_body(EeCtx* c, const SentoLayout& L) {
    u32 f = arg(c, 1);
    u32 rec = 0;
    s32 r = first_free<SefAlphaFadeRec>(c, L.at(c, L.SefAlphaFadeRec), rec);
    if (r < 0) return ret(c, -1);
    s16 from = ld<s16>(c, f + 4), to = ld<s16>(c, f + 6);
    u16 remaining = (u16)(ld<u16>(c, f + 2) - ld<u16>(c, f));
    SefAlphaFadeRec::elapsed.set(c, rec, 0.0f);
    SefAlphaFadeRec::from.set(c, rec, (u8)from);
    SefAlphaFadeRec::to.set(c, rec, (u8)to);
    SefAlphaFadeRec::remaining.set(c, rec, remaining);
    SefAlphaFadeRec::step.set(c, rec, fpu_div(fpu_sub((float)to, (float)from), (float)remaining));
    SefAlphaFadeRec::flags.set(c, rec, 1);
    ret(c, r);
}

// (record, element, node) -> 1 when the fade has ended at its to alpha.
void SEF_AlphaFadeMain_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_AlphaFadeMain);
    s8 r = arg<s8>(c, 0);
    u32 el = arg(c, 1), node = arg<u8>(c, 2);
    u32 rec = fade_rec(c, L, r);
    s32 model = SefElement::slot.get(c, el);
    float elapsed = SefAlphaFadeRec::elapsed.get(c, rec);
    u8 from = SefAlphaFadeRec::from.get(c, rec);
    if (elapsed == 0.0f) set_alpha(c, self, from, model, node);
    u16 remaining = SefAlphaFadeRec::remaining.get(c, rec);
    if (remaining == 0) {
        set_alpha(c, self, SefAlphaFadeRec::to.get(c, rec), model, node);
        release<SefAlphaFadeRec>(c, rec);
        return ret(c, 1);
    }
    float a = fpu_add((float)from, fpu_mul(SefAlphaFadeRec::step.get(c, rec), elapsed));
    set_alpha(c, self, (u32)fpu_cvt_w(a), model, node);
    float ts = step(c, L);
    SefAlphaFadeRec::elapsed.set(c, rec, fpu_add(elapsed, ts));
    // The count is kept whole; a step larger than what is left ends it at
    // 0 rather than wrapping round.
    s32 left = fpu_cvt_w(fpu_sub((float)remaining, ts));
    SefAlphaFadeRec::remaining.set(c, rec, (u16)(left < 0 ? 0 : left));
    ret(c, 0);
}

// (model slot): applies the element's scale to the model's root node, its
// node scales to nodes 2-9 and turns the model to the camera where a node
// is marked so; called before the model is drawn.
void SEF_ElementDrawCB_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SEF_ElementDrawCB);
    s32 m = arg<s32>(c, 0);
    u32 pool = L.at(c, L.SefElement), el = 0;
    for (u32 e = 0; e < SefElement::COUNT && !el; e++)
        if (SefElement::slot.get(c, pool + SefElement::SIZE * e) == m) el = pool + SefElement::SIZE * e;
    if (!el) sento_stop(c, self, L, L.SefMsgNoDrawElement);
    u32 f = call<u32>(c, self, addr_of::B3D_ModelGetFrame, m, 1);
    call(c, self, addr_of::RwFrameScale, f, el + SefElement::scale.off, 1);
    u32 count = SefElement::nodeKeys.get(c, el);
    if (count > NODE_KEYS) count = NODE_KEYS;
    // The camera's position and the model's root are looked up for the
    // first node that faces the camera; turning the root changes neither.
    u32 eye = 0, root = 0;
    for (u32 k = 0; k < count; k++) {
        f = call<u32>(c, self, addr_of::B3D_ModelGetFrame, m, (s32)k + 2);
        u32 v = el + SefElement::nodeScale.off + 12 * k;
        bool unit = ld<float>(c, v) == 1.0f && ld<float>(c, v + 4) == 1.0f && ld<float>(c, v + 8) == 1.0f;
        if (f && !unit) call(c, self, addr_of::RwFrameScale, f, v, 1);
        if (SefElement::facing.get(c, el, k) == 1) {
            if (!root) {
                u32 rwcam = B3DCamera::camera.get(c, call<u32>(c, self, addr_of::B3D_GetCamera, 3));
                eye = call<u32>(c, self, addr_of::RwFrameGetLTM, ld<u32>(c, rwcam + 4)) + 48;
                root = B3DModel::rootMatrix.get(c, call<u32>(c, self, addr_of::B3D_GetModel, m));
            }
            call(c, self, addr_of::B3D_SetMatrixLookAt, root, eye, 0u);
        }
    }
    f = call<u32>(c, self, addr_of::B3D_ModelGetFrame, m, 1);
    call(c, self, addr_of::RwFrameUpdateObjects, f);
}

SENTO_STAGE_REGISTER(effect_keys, "the effect element keys, fades and commands", effect_keys_funcs);
