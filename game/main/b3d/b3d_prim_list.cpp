// The 2-D draw prim pool and its display list, kept in prim-number order,
// and the per-camera preparation that turns the given positions of sprites,
// quads and lines into screen positions and a sort depth.
#include "game/main/b3d/b3d.h"
#include "game/main/b3d/b3d_rec.h"

namespace {
using P = B3D2DPrim;
using Q = B3D2DQuad;
using L = B3D2DLine;

u32 prim(EeCtx* c, s32 n) {
    if (n < 0 || n >= B3D_PrimCount.get(c)) return 0;
    return B3D_PrimPool.get(c) + B3D_PRIM_SIZE * (u32)n;
}
bool linked(EeCtx* c, u32 p) { return (P::linked.get(c, p) & 1) != 0; }
}  // namespace

// (number) -> the prim's record, or 0 outside the pool.
GAME_FUNC(B3D_Get2DDrawPrim, 0x11A220, SIZE_UNKNOWN) {
    enter(c, 0x11A220);
    ret(c, prim(c, arg<s32>(c, 0)));
}

// (number) -> 1, or -1 outside the pool or already linked: the prim goes
// behind the nearest lower linked prim, or to the head.
GAME_FUNC(B3D_Link2DDrawPrim, 0x11A278, SIZE_UNKNOWN) {
    enter(c, 0x11A278);
    s32 n = arg<s32>(c, 0);
    u32 p = prim(c, n);
    if (!p || linked(c, p)) return ret(c, -1);
    for (s32 m = n - 1; m >= 0; m--) {
        u32 q = prim(c, m);
        if (!linked(c, q)) continue;
        P::next.set(c, p, P::next.get(c, q));
        P::next.set(c, q, p);
        P::linked.set(c, p, 1);
        return ret(c, 1);
    }
    P::next.set(c, p, B3D_PrimHead.get(c));
    B3D_PrimHead.set(c, p);
    P::linked.set(c, p, 1);
    ret(c, 1);
}

// (number) -> 1, or -1 outside the pool or not linked.
GAME_FUNC(B3D_UnLink2DDrawPrim, 0x11A350, SIZE_UNKNOWN) {
    enter(c, 0x11A350);
    u32 p = prim(c, arg<s32>(c, 0));
    if (!p || !linked(c, p)) return ret(c, -1);
    if (B3D_PrimHead.get(c) == p) {
        B3D_PrimHead.set(c, P::next.get(c, p));
    } else {
        for (u32 q = B3D_PrimHead.get(c); q; q = P::next.get(c, q)) {
            if (P::next.get(c, q) == p) {
                P::next.set(c, q, P::next.get(c, p));
                break;
            }
        }
    }
    P::linked.set(c, p, 0);
    ret(c, 1);
}

namespace {

// The camera words the preparation reads, 0x443140 to 0x443153 (near and
// far screen Z, near and far plane, G). A prim whose record covers any of
// them, or whose projection calls out, has them read at each use.
constexpr u32 CAM_WORDS = B3D_CamZNear.addr, CAM_WORDS_SIZE = 0x14;
static_assert(B3D_CamZFar.addr - CAM_WORDS < CAM_WORDS_SIZE && B3D_CamNear.addr - CAM_WORDS < CAM_WORDS_SIZE &&
              B3D_CamFar.addr - CAM_WORDS < CAM_WORDS_SIZE && B3D_CamG.addr - CAM_WORDS < CAM_WORDS_SIZE);
template <class G>
float cam_word(const B3DRec& w, G g) {
    return w.load<float>(g.addr - CAM_WORDS);
}

// One division with its last operands and result: view_depth divides the
// same two words for every prim of a camera.
struct DivMemo {
    u32 a = 0, b = 0;
    float q = 0;
    bool valid = false;
    float div(float x, float y) {
        u32 xb = float_bits(x), yb = float_bits(y);
        if (!valid || xb != a || yb != b) a = xb, b = yb, q = fpu_div(x, y), valid = true;
        return q;
    }
};

// The screen Z of a view depth, and the view depth of a screen Z.
float screen_z(const B3DRec& w, float d) {
    float t = fpu_mul(fpu_mul(cam_word(w, B3D_CamG), fpu_sub(d, cam_word(w, B3D_CamNear))), cam_word(w, B3D_CamFar));
    return fpu_add(cam_word(w, B3D_CamZNear), fpu_div(t, d));
}
float view_depth(const B3DRec& w, DivMemo& m, float z) {
    float far = cam_word(w, B3D_CamFar);
    float s = m.div(fpu_sub(far, cam_word(w, B3D_CamNear)),
                    fpu_sub(cam_word(w, B3D_CamZNear), cam_word(w, B3D_CamZFar)));
    return fpu_sub(far, fpu_mul(s, z));
}

// The camera words held while no store can reach them, with view_depth's
// quotient of them.
struct CamWords {
    float zn, zf, near, far, g, s;
    explicit CamWords(const B3DRec& w, DivMemo& m)
        : zn(cam_word(w, B3D_CamZNear)), zf(cam_word(w, B3D_CamZFar)), near(cam_word(w, B3D_CamNear)),
          far(cam_word(w, B3D_CamFar)), g(cam_word(w, B3D_CamG)), s(m.div(fpu_sub(far, near), fpu_sub(zn, zf))) {}
};

// Points given as x, y, z arrays at offsets xs, ys, zs of the prim (4
// bytes apart) made screen points at its offset out (12 bytes apart);
// returns the view depths. With k the camera words come from k, which the
// caller gives only when the prim's stores cannot reach them.
void prepare_points(EeCtx* c, const B3DRec& p, const B3DRec& w, DivMemo& m, const CamWords* k, u32 n, u32 xs,
                    u32 ys, u32 zs, u32 out, float* depth) {
    bool projected = (p.get(P::flags) & 0x0002) != 0;
    if (projected) {
        GuestFrame f(c, 96);
        u32 world = f.addr(0), view = f.addr(48);
        for (u32 i = 0; i < n; i++) {
            st<float>(c, world + 12 * i, p.load<float>(xs + 4 * i));
            st<float>(c, world + 12 * i + 4, p.load<float>(ys + 4 * i));
            st<float>(c, world + 12 * i + 8, p.load<float>(zs + 4 * i));
        }
        call(c, addr_of::B3D_Main, addr_of::B3D_CameraProjectPoints, p.a + out, view, world, n, (s32)p.get(P::camera));
        for (u32 i = 0; i < n; i++) depth[i] = ld<float>(c, view + 12 * i + 8);
        return;
    }
    bool view_given = p.get(P::layer) == 2;
    for (u32 i = 0; i < n; i++) {
        u32 o = out + 12 * i;
        float z = p.load<float>(zs + 4 * i);
        p.store<float>(o, p.load<float>(xs + 4 * i));
        p.store<float>(o + 4, p.load<float>(ys + 4 * i));
        if (view_given) {
            depth[i] = z;
            p.store<float>(o + 8, k ? fpu_add(k->zn, fpu_div(fpu_mul(fpu_mul(k->g, fpu_sub(z, k->near)), k->far), z))
                                    : screen_z(w, z));
        } else {
            p.store<float>(o + 8, z);
            depth[i] = k ? fpu_sub(k->far, fpu_mul(k->s, z)) : view_depth(w, m, z);
        }
    }
}
// prepare_points for one point of a kind-0 prim in RAM with the camera
// words held: the same reads, stores and operations on the host bytes.
[[gnu::always_inline]] inline float prepare_sprite(u8* h, bool view_given, const CamWords& k) {
    float z = rt_load_<float>(h + P::z.off);
    rt_store_<float>(h + P::scrX.off, rt_load_<float>(h + P::x.off));
    rt_store_<float>(h + P::scrY.off, rt_load_<float>(h + P::y.off));
    if (view_given) {
        rt_store_<float>(h + P::scrZ.off, fpu_add(k.zn, fpu_div(fpu_mul(fpu_mul(k.g, fpu_sub(z, k.near)), k.far), z)));
        return z;
    }
    rt_store_<float>(h + P::scrZ.off, z);
    return fpu_sub(k.far, fpu_mul(k.s, z));
}
}  // namespace

void b3d_prepare_prims(EeCtx* c, s8 camera) {
    B3DRec w(c, CAM_WORDS, CAM_WORDS_SIZE);
    DivMemo m;
    CamWords held(w, m);
    constexpr u32 words = CAM_WORDS & 0x01FFFFFFu;
    for (B3DWalk p(c, B3D_PrimHead.get(c), B3D_PRIM_SIZE); p.a; p.move(p.get(P::next))) {
        if (p.get(P::camera) == camera && (p.get(P::flags) & 0x0001)) {
            // Held words serve a prim in RAM away from them that calls
            // nothing; after any other prim they are read again.
            u32 off = p.a & 0x01FFFFFFu;
            bool apart = p.h && w.h && (off + B3D_PRIM_SIZE <= words || off >= words + CAM_WORDS_SIZE);
            bool projected = (p.get(P::flags) & 0x0002) != 0;
            bool fast = apart && !projected;
            const CamWords* k = fast ? &held : nullptr;
            float d[4];
            switch (p.get(P::flags) >> 13) {
            case 0:
                if (fast) {
                    rt_store_<float>(p.h + P::depth.off, prepare_sprite(p.h, p.get(P::layer) == 2, held));
                    break;
                }
                prepare_points(c, p, w, m, k, 1, P::x.off, P::y.off, P::z.off, P::scrX.off, d);
                if (projected) p.move(p.a);  // the projection called out
                p.set(P::depth, d[0]);
                break;
            case 2:
                prepare_points(c, p, w, m, k, 4, Q::px.off, Q::py.off, Q::pz.off, Q::scrPos, d);
                if (projected) p.move(p.a);  // the projection called out
                p.set(P::depth, fpu_mul(fpu_add(fpu_add(fpu_add(d[0], d[1]), d[2]), d[3]), 0.25f));
                break;
            case 4:
                prepare_points(c, p, w, m, k, 2, L::px.off, L::py.off, L::pz.off, L::scrPos, d);
                if (projected) p.move(p.a);  // the projection called out
                p.set(P::depth, fpu_mul(fpu_add(d[1], d[0]), 0.5f));
                break;
            default:
                break;
            }
            if (projected) w = B3DRec(c, CAM_WORDS, CAM_WORDS_SIZE);
            if (!fast) held = CamWords(w, m);
        }
    }
}
