// The shape of a matrix: its error measures and determinant, the flags
// RwMatrixOptimize derives from them, inversion by the identity,
// orthonormal and general paths, orthonormalisation, the half-turn axis
// and the normalisation of a vector. m[r][c] is row r (right, up, at),
// column c; p is pos.
#include "game/guest_memory.h"
#include "game/main/rw/core/rw_matrix_math.h"

namespace {

using M = RwMatrix;

// The three components of each row, held by value; the fourth word of a row, such as the flags
// word in the first, is left out and has to be read on its own.
struct Rows {
    RwV3 r, u, a, p;
};
// Reads all twelve floats before the caller stores anything, which is what lets the routines below
// take the same matrix as source and destination.
Rows load(EeCtx* c, u32 m) {
    return {rw_ld3(c, rw_row(m, 0)), rw_ld3(c, rw_row(m, 1)), rw_ld3(c, rw_row(m, 2)), rw_ld3(c, rw_row(m, 3))};
}
float sq(float x) { return fpu_mul(x, x); }

// Sum over the three axis rows of (squared length - 1) squared. A row of length 1.1 adds (1.21 -
// 1)^2, about 0.044.
float normal_error(const Rows& m) {
    float e = sq(fpu_sub(rw_dot(m.r, m.r), 1.0f));
    e = fpu_add(e, sq(fpu_sub(rw_dot(m.u, m.u), 1.0f)));
    return fpu_add(e, sq(fpu_sub(rw_dot(m.a, m.a), 1.0f)));
}
// Sum of the squared dot products of the row pairs. The rows are not normalised first, so doubling
// every row multiplies the result by 16.
float orthogonal_error(const Rows& m) {
    return fpu_add(fpu_add(sq(rw_dot(m.u, m.a)), sq(rw_dot(m.r, m.a))), sq(rw_dot(m.r, m.u)));
}
// Squared distance from the identity over all four rows, so a translation counts too: pos (0.1, 0,
// 0) alone adds 0.01.
float identity_error(const Rows& m) {
    RwV3 r{fpu_sub(m.r.x, 1.0f), m.r.y, m.r.z};
    RwV3 u{m.u.x, fpu_sub(m.u.y, 1.0f), m.u.z};
    RwV3 a{m.a.x, m.a.y, fpu_sub(m.a.z, 1.0f)};
    float e = fpu_add(rw_dot(r, r), rw_dot(u, u));
    e = fpu_add(e, rw_dot(a, a));
    return fpu_add(e, rw_dot(m.p, m.p));
}

}  // namespace

GAME_FUNC(_rwMatrixNormalError, 0x1B1290, SIZE_UNKNOWN) {
    enter(c, 0x1B1290);
    ret(c, normal_error(load(c, arg(c, 0))));
}

GAME_FUNC(_rwMatrixOrthogonalError, 0x1B1338, SIZE_UNKNOWN) {
    enter(c, 0x1B1338);
    ret(c, orthogonal_error(load(c, arg(c, 0))));
}

void _rwMatrixIdentityError(EeCtx* c) { ret(c, identity_error(load(c, arg(c, 0)))); }

// The triple product right . (up x at); pos has no part in it.
GAME_FUNC(_rwMatrixDeterminant, 0x1B1210, SIZE_UNKNOWN) {
    enter(c, 0x1B1210);
    Rows m = load(c, arg(c, 0));
    RwV3 x{fpu_sub(fpu_mul(m.u.y, m.a.z), fpu_mul(m.u.z, m.a.y)), fpu_sub(fpu_mul(m.u.z, m.a.x), fpu_mul(m.u.x, m.a.z)),
           fpu_sub(fpu_mul(m.u.x, m.a.y), fpu_mul(m.u.y, m.a.x))};
    ret(c, rw_dot(m.r, x));
}

GAME_FUNC(RwMatrixOptimize, 0x1B0320, SIZE_UNKNOWN) {
    enter(c, 0x1B0320);
    u32 mat = arg(c, 0), tol = arg(c, 1);
    // A null tolerance pointer selects the module's own three floats, in the order normal,
    // orthogonal, identity.
    if (tol == 0) tol = RwMatrixGlobals::tolerances.at(rw_module_globals(c, rwMatrixModule));
    Rows m = load(c, mat);
    bool normal = normal_error(m) <= ld<float>(c, tol);
    bool orthogonal = orthogonal_error(m) <= ld<float>(c, tol + 4);
    // Identity needs the other two tests to pass as well, so its flag is never set without theirs.
    bool identity = normal && orthogonal && identity_error(m) <= ld<float>(c, tol + 8);
    // The old shape bits go first, so a matrix that no longer passes a test loses its flag;
    // unrelated bits stay.
    u32 flags = M::flags.get(c, mat) & ~(rwMATRIXTYPEORTHONORMAL | rwMATRIXINTERNALIDENTITY);
    if (normal) flags |= rwMATRIXTYPENORMAL;
    if (orthogonal) flags |= rwMATRIXTYPEORTHOGONAL;
    if (identity) flags |= rwMATRIXINTERNALIDENTITY;
    M::flags.set(c, mat, flags);
    ret(c, mat);
}

void RwMatrixInvert(EeCtx* c) {
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 opt = RwMatrixGlobals::optimizations.get(c, rw_module_globals(c, rwMatrixModule));
    u32 flags = M::flags.get(c, src);
    // The plain copy needs the identity bit both in the module's optimisation word and in the
    // source's flags; otherwise the type bits choose the path.
    if (opt & flags & rwMATRIXINTERNALIDENTITY) {
        copy_words(c, dst, src, 64);
    } else if ((flags & 3) == 3) {
        Rows m = load(c, src);
        rw_st3(c, rw_row(dst, 0), {m.r.x, m.u.x, m.a.x});
        rw_st3(c, rw_row(dst, 1), {m.r.y, m.u.y, m.a.y});
        rw_st3(c, rw_row(dst, 2), {m.r.z, m.u.z, m.a.z});
        // With orthonormal rows the inverse is the transpose, and its pos is -pos dotted with each
        // source row. For right (0, 1, 0), up (-1, 0, 0) and pos (5, 0, 0), the new pos has y = 5.
        rw_st3(c, rw_row(dst, 3), {-rw_dot(m.p, m.r), -rw_dot(m.p, m.u), -rw_dot(m.p, m.a)});
        M::flags.set(c, dst, rwMATRIXTYPEORTHONORMAL);
    } else {
        call(c, 0, _rwMatrixInvertGeneral, dst, src);
    }
    ret(c, dst);
}

// The adjugate over the determinant; factor 1 when the determinant is +0.
GAME_FUNC(_rwMatrixInvertGeneral, 0x1AFCA0, SIZE_UNKNOWN) {
    enter(c, 0x1AFCA0);
    u32 dst = arg(c, 0), src = arg(c, 1);
    Rows m = load(c, src);
    auto diff = [](float a, float b, float x, float y) { return fpu_sub(fpu_mul(a, b), fpu_mul(x, y)); };
    RwV3 r{diff(m.u.y, m.a.z, m.u.z, m.a.y), diff(m.r.z, m.a.y, m.r.y, m.a.z), diff(m.r.y, m.u.z, m.r.z, m.u.y)};
    // Expansion down the first column, reusing the cofactors just formed in r. A uniform scale of
    // 2 gives r.x = 4, det = 8 and f = 1/8, so the inverse's first element is 0.5.
    float det = fpu_add(fpu_add(fpu_mul(r.y, m.u.x), fpu_mul(r.x, m.r.x)), fpu_mul(m.a.x, r.z));
    float f = float_bits(det) == 0 ? 1.0f : fpu_div(1.0f, det);
    r = rw_scale(r, f);
    RwV3 u{fpu_mul(diff(m.u.z, m.a.x, m.u.x, m.a.z), f), fpu_mul(diff(m.r.x, m.a.z, m.r.z, m.a.x), f),
           fpu_mul(diff(m.r.z, m.u.x, m.r.x, m.u.z), f)};
    RwV3 a{fpu_mul(diff(m.u.x, m.a.y, m.u.y, m.a.x), f), fpu_mul(diff(m.r.y, m.a.x, m.r.x, m.a.y), f),
           fpu_mul(diff(m.r.x, m.u.y, m.r.y, m.u.x), f)};
    rw_st3(c, rw_row(dst, 0), r);
    rw_st3(c, rw_row(dst, 1), u);
    rw_st3(c, rw_row(dst, 2), a);
    M::flags.set(c, dst, 0);
    // Must use the rows already scaled by f: the new pos is the old one taken through the
    // inverse's axes and negated.
    auto pc = [&](float rc, float uc, float ac) {
        return -fpu_add(fpu_add(fpu_mul(m.p.x, rc), fpu_mul(m.p.y, uc)), fpu_mul(m.p.z, ac));
    };
    rw_st3(c, rw_row(dst, 3), {pc(r.x, u.x, a.x), pc(r.y, u.y, a.y), pc(r.z, u.z, a.z)});
    ret(c, dst);
}

GAME_FUNC(RwMatrixOrthoNormalize, 0x1B10B8, SIZE_UNKNOWN) {
    enter(c, 0x1B10B8);
    u32 dst = arg(c, 0), src = arg(c, 1);
    ret(c, call<u32>(c, addr_of::RwMatrixOrthoNormalize, _rwMatrixOrthoNormalizeRows, dst, src));
}

// One row of the most nearly perpendicular pair stays as normalised; the
// other two are rebuilt from cross products.
void _rwMatrixOrthoNormalizeRows(EeCtx* c) {
    u32 dst = arg(c, 0), src = arg(c, 1);
    Rows m = load(c, src);
    float kr, ku, ka;
    RwV3 row[3] = {rw_normalise(m.r, &kr), rw_normalise(m.u, &ku), rw_normalise(m.a, &ka)};
    // Each choice is a cyclic order of right, up, at, so both cross products below give a
    // right-handed set; a mirrored input comes out with row C reversed.
    int A, B, C;  // kept, rebuilt second, rebuilt first
    if (kr == 0.0f) A = 1, B = 2, C = 0;
    else if (ku == 0.0f) A = 2, B = 0, C = 1;
    else if (ka == 0.0f) A = 0, B = 1, C = 2;
    else {
        float dRU = std::fabs(rw_dot(row[0], row[1])), dRA = std::fabs(rw_dot(row[0], row[2]));
        float dUA = std::fabs(rw_dot(row[1], row[2]));
        // The smallest absolute dot product picks the pair A, B. With dRU = 0.5, dRA = 0.3 and dUA
        // = 0.1, up is kept, right becomes up x at, then at becomes right x up. When all three are
        // equal, right is kept.
        if (dRA > dUA && dRU > dUA) A = 1, B = 2, C = 0;
        else if (dRA <= dUA && dRU > dRA) A = 2, B = 0, C = 1;
        else A = 0, B = 1, C = 2;
    }
    row[C] = rw_normalise(rw_cross(row[A], row[B]));
    // Uses the new row C, so it must follow the line above; that makes B perpendicular to both
    // others.
    row[B] = rw_normalise(rw_cross(row[C], row[A]));
    for (u32 i = 0; i < 3; i++) rw_st3(c, rw_row(dst, i), row[i]);
    rw_st3(c, rw_row(dst, 3), m.p);
    // The destination's existing flags are read and merged, so that word must already hold
    // something meaningful; RwMatrixStreamWrite zeroes its local record's flags for this. The
    // identity bit is dropped.
    M::flags.set(c, dst, (M::flags.get(c, dst) | 3) & 0xFFFDFFFFu);
    ret(c, dst);
}

// For a half turn about unit axis n the matrix is 2 n n^T - I, so each candidate vector below is n
// times four times one of its components, and normalising leaves n or -n.
GAME_FUNC(_rwMatrixHalfTurnAxis, 0x1AFED0, SIZE_UNKNOWN) {
    enter(c, 0x1AFED0);
    u32 mat = arg(c, 0), out = arg(c, 1);
    Rows m = load(c, mat);
    RwV3 v;
    auto twice = [](float d) { return fpu_mul(2.0f, fpu_add(1.0f, d)); };
    // The largest diagonal element marks the axis's largest component, which keeps the vector away
    // from zero length. A half turn about y has diagonal (-1, 1, -1), picks 1 and gives (0, 4, 0),
    // normalised to (0, 1, 0).
    int pick = m.u.y < m.r.x ? (m.a.z < m.r.x ? 0 : 2) : (m.a.z < m.u.y ? 1 : 2);
    if (pick == 0) v = {twice(m.r.x), fpu_add(m.r.y, m.u.x), fpu_add(m.r.z, m.a.x)};
    else if (pick == 1) v = {fpu_add(m.r.y, m.u.x), twice(m.u.y), fpu_add(m.u.z, m.a.y)};
    else v = {fpu_add(m.a.x, m.r.z), fpu_add(m.u.z, m.a.y), twice(m.a.z)};
    rw_st3(c, out, rw_normalise(v));
}

GAME_FUNC(RwV3dNormalize, 0x1B4B28, SIZE_UNKNOWN) {
    enter(c, 0x1B4B28);
    u32 out = arg(c, 0), in = arg(c, 1);
    RwV3 v = rw_ld3(c, in);
    float len = fpu_sqrt(fpu_add(fpu_add(fpu_mul(v.y, v.y), fpu_mul(v.x, v.x)), fpu_mul(v.z, v.z)));
    // A zero length becomes the factor itself, avoiding the division; the output is then zeros,
    // and the error is raised after it is stored.
    float k = len > 0.0f ? fpu_div(1.0f, len) : len;
    // Each component is read just before its own store, so out may equal in.
    st<float>(c, out, fpu_mul(ld<float>(c, in), k));
    st<float>(c, out + 4, fpu_mul(ld<float>(c, in + 4), k));
    st<float>(c, out + 8, fpu_mul(ld<float>(c, in + 8), k));
    if (len <= 0.0f) rw_raise(c, addr_of::RwV3dNormalize, 25);
    ret(c, len);
}
