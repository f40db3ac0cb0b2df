// The weapon locus: a band of up to three translucent quads behind a unit's
// custom weapon, between the world positions its nodes 150 and 151 had on
// the last calls of the unit's model callbacks. Each call samples the two
// nodes, makes a quad from the previous sample to the new one, dims the
// previous quad and takes down the one before. The quads are free quads of
// the 2-D layer whose ids come from a set of 32 (1630-1661).
#include "game/sento/stage/stage_access.h"
#include "game/sento/stage/stage_funcs.h"

namespace {
constexpr u8 DRAWING = 0x01, SAMPLING = 0x02, NO_SAMPLE = 0xFF;
constexpr s32 FIRST_ID = 1630, NO_PRIM = -1, IDS = 32;
constexpr u32 WEAPON_SLOT = 34, NODE_A = 150, NODE_B = 151;

u32 sample_a(u32 r, u32 s) { return r + SefLocasRec::sampleA.off + 2 * s; }
u32 sample_b(u32 r, u32 s) { return r + SefLocasRec::sampleB.off + 2 * s; }
// Point p (0 = node 150, 1 = node 151) of sample k: three floats.
u32 point(u32 r, u32 k, u32 p) { return r + SefLocasRec::SAMPLE + SefLocasRec::SAMPLE_SIZE * k + 12 * p; }
// The bit of an id in the set; the shift takes its low five bits as the
// console's does.
u32 id_bit(s32 id) { return 1u << ((u32)(id - FIRST_ID) & 31u); }

// A segment's quad: vertices 0 and 1 the newer sample's two points, 2 and
// 3 the older sample's in reverse, so that the band does not cross.
void set_up_quad(EeCtx* c, u32 self, u32 r, s32 id, u32 a, u32 b) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, id);
    B3D2DPrim::flags.set(c, p, 0x4907);
    B3D2DPrim::camera.set(c, p, 3);
    B3D2DPrim::blend.set(c, p, 3);
    B3D2DPrim::priority.set(c, p, 0);
    B3D2DPrim::layer.set(c, p, 2);
    for (u32 v = 0; v < 4; v++) {
        for (u32 k = 0; k < 3; k++) st<u8>(c, p + B3D2DPrim::rgba + 4 * v + k, 255);
        st<u8>(c, p + B3D2DPrim::rgba + 4 * v + 3, v < 2 ? 128 : 64);
    }
    const u32 corner[4] = {point(r, a, 0), point(r, a, 1), point(r, b, 1), point(r, b, 0)};
    for (u32 v = 0; v < 4; v++) {
        B3D2DQuad::px.set(c, p, v, ld<float>(c, corner[v]));
        B3D2DQuad::py.set(c, p, v, ld<float>(c, corner[v] + 4));
        B3D2DQuad::pz.set(c, p, v, ld<float>(c, corner[v] + 8));
    }
    B3D2DQuad::texture.set(c, p, -1);
}
// The older quad's alphas: age x 64 at its newer edge, (age - 1) x 64 at
// its older one.
void fade_quad(EeCtx* c, u32 self, s32 id, u16 age) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, id);
    u8 newer = (u8)fpu_cvt_w(fpu_mul((float)age, 64.0f));
    u8 older = (u8)fpu_cvt_w(fpu_mul(fpu_sub((float)age, 1.0f), 64.0f));
    for (u32 v = 0; v < 4; v++) st<u8>(c, p + B3D2DPrim::rgba + 4 * v + 3, v < 2 ? newer : older);
}
}  // namespace

// (model slot, callback slot): the model callback of a unit's locus.
void SEF_WeaponLocasDraw_body(EeCtx* c, const SentoLayout& L) {
    s32 model = arg<s32>(c, 0);
    u32 self = L.at(c, L.SEF_WeaponLocasDraw);
    u8 unit = (u8)sento_call<u32>(c, self, L, L.SES_GetModelUser, model);
    u32 r = L.at(c, L.SefLocasRec) + SefLocasRec::SIZE * unit;
    u8 flags = SefLocasRec::flags.get(c, r);
    if (!(flags & DRAWING)) return;
    bool sampling = flags & SAMPLING;

    if (sampling) {
        u32 w = SefLocasRec::write.get(c, r);
        GuestFrame f(c, 64, 16);
        for (u32 p = 0; p < 2; p++) {
            call(c, self, dll_main_calls.B3D_ModelGetLTM, WEAPON_SLOT + unit, p ? NODE_B : NODE_A, f.addr(0));
            for (u32 k = 0; k < 3; k++) st<float>(c, point(r, w, p) + 4 * k, ld<float>(c, f.addr(48 + 4 * k)));
        }
    }

    u32 s = SefLocasRec::segment.get(c, r);
    st<u8>(c, sample_a(r, s), SefLocasRec::write.get(c, r));
    for (u32 k = 0; k < SefLocasRec::SEGMENTS && ld<u8>(c, sample_b(r, s)) != NO_SAMPLE; k++) {
        s32 id = SefLocasRec::prim.get(c, r, s);
        u16 age = SefLocasRec::age.get(c, r, s);
        if (id == NO_PRIM && sampling) {
            // With all 32 ids held the search gives -1, and no quad is made.
            s32 got = sento_call<s32>(c, self, L, L.SEF_LocasPrimSearch);
            if (got != NO_PRIM) {
                sento_call(c, self, L, L.SEF_LocasPrimUse, got);
                set_up_quad(c, self, r, got, ld<u8>(c, sample_a(r, s)), ld<u8>(c, sample_b(r, s)));
                call(c, self, addr_of::B3D_Link2DDrawPrim, got);
                SefLocasRec::prim.set(c, r, s, got);
                SefLocasRec::age.set(c, r, s, 2);
            }
        } else if (age == 0 || id == NO_PRIM) {
            if (id != NO_PRIM) {
                call(c, self, addr_of::B3D_UnLink2DDrawPrim, id);
                sento_call(c, self, L, L.SEF_LocasPrimFree, id);
                SefLocasRec::prim.set(c, r, s, NO_PRIM);
                st<u8>(c, sample_a(r, s), NO_SAMPLE);
                st<u8>(c, sample_b(r, s), NO_SAMPLE);
            }
        } else {
            fade_quad(c, self, id, age);
        }
        SefLocasRec::age.set(c, r, s, (u16)(SefLocasRec::age.get(c, r, s) - 1));
        s = s == 0 ? 2 : s - 1;
    }

    if (!sampling) {
        bool held = false;
        for (u32 t = 0; t < SefLocasRec::SEGMENTS; t++) held |= SefLocasRec::prim.get(c, r, t) != NO_PRIM;
        if (!held) SefLocasRec::flags.set(c, r, (u8)(SefLocasRec::flags.get(c, r) & ~DRAWING));
    } else {
        u32 next = (SefLocasRec::segment.get(c, r) + 1u) % SefLocasRec::SEGMENTS;
        SefLocasRec::segment.set(c, r, (u8)next);
        st<u8>(c, sample_b(r, next), SefLocasRec::write.get(c, r));
        SefLocasRec::write.set(c, r, (u8)((SefLocasRec::write.get(c, r) + 1u) % SefLocasRec::SAMPLES));
    }
}

// (id): marks a locus quad id held.
void SEF_LocasPrimUse_body(EeCtx* c, const SentoLayout& L) {
    s32 id = arg<s32>(c, 0);
    u32 set = L.at(c, L.SefLocasIdSet);
    st<u32>(c, set, ld<u32>(c, set) | id_bit(id));
}

// (id): gives a locus quad id back.
void SEF_LocasPrimFree_body(EeCtx* c, const SentoLayout& L) {
    s32 id = arg<s32>(c, 0);
    u32 set = L.at(c, L.SefLocasIdSet);
    st<u32>(c, set, ld<u32>(c, set) & ~id_bit(id));
}

// () -> the first locus quad id not held, -1 when all 32 are.
void SEF_LocasPrimSearch_body(EeCtx* c, const SentoLayout& L) {
    u32 held = ld<u32>(c, L.at(c, L.SefLocasIdSet));
    for (s32 i = 0; i < IDS; i++)
        if (!(held & (1u << i))) return ret(c, FIRST_ID + i);
    ret(c, NO_PRIM);
}

SENTO_STAGE_REGISTER(weapon_locus, "the weapon locus drawing", weapon_locus_funcs);
