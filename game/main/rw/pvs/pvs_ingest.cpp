// The turning of every atomic sector's triangles into polygon records of
// the world polygon list: one polygon per triangle (two without back-face
// culling), tidied, merged with coplanar neighbours in three passes and
// tidied again; and the counter of a polygon list.
#include "game/main/rw/pvs/rppvs.h"

using P = _rpPVSPoly;
using R = _rpPVSPolyRecord;

// The count includes the record it starts from, and a zero start gives 0. The sector callback
// relies on this when it counts from the record before its own run and subtracts 1.
GAME_FUNC(_rpPVSLinkCardinality, 0x185898, 44) {
    enter(c, 0x185898);
    s32 n = 0;
    for (u32 r = arg(c, 0); r; r = R::link.get(c, r)) {
        n++;
        preempt(c);
    }
    ret(c, n);
}

namespace {

// The record geometry of the chain at `rec` +12: plane, centre, radius and
// farthest vertex (the farthest vertex only written by a vertex that
// raises the running maximum).
void record_geometry(EeCtx* c, u32 rec) {
    // The chain needs at least three vertices, and the plane is taken from the first three.
    u32 p0 = R::chain.get(c, rec), p1 = P::next.get(c, p0), p2 = P::next.get(c, p1);
    PV P0 = pv_ld(c, p0), P1 = pv_ld(c, p1), P2 = pv_ld(c, p2);
    PV e1 = pv_sub(P1, P0), e2 = pv_sub(P2, P1);
    // The normal is the cross product of the first two edges and keeps its length; recip holds 1 /
    // length. For (0,0,0), (2,0,0), (2,2,0) it is (0,0,4) with d = 0 and recip = 0.25, so a point
    // at height 3 gives (12 + 0) * 0.25 = 3.
    PV n{fpu_sub(fpu_mul(e1.y, e2.z), fpu_mul(e2.y, e1.z)), fpu_sub(fpu_mul(e2.x, e1.z), fpu_mul(e2.z, e1.x)),
         fpu_sub(fpu_mul(e1.x, e2.y), fpu_mul(e1.y, e2.x))};
    pv_st(c, R::normal.at(rec), n);
    R::d.set(c, rec, -fpu_add(fpu_add(fpu_mul(n.y, P0.y), fpu_mul(n.x, P0.x)), fpu_mul(n.z, P0.z)));
    R::recip.set(c, rec, fpu_div(1.0f, pv_length(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, n)));
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    s32 count = 0;
    for (u32 v = p0; v; v = P::next.get(c, v)) {
        sx = fpu_add(sx, P::pos.get(c, v, 0));
        sy = fpu_add(sy, P::pos.get(c, v, 1));
        sz = fpu_add(sz, P::pos.get(c, v, 2));
        count++;
    }
    float fn = fpu_cvt_s(count);
    // The centre is the mean of the vertices, not the centroid of the area, so extra vertices
    // along an edge pull it toward that edge.
    PV ctr{fpu_div(sx, fn), fpu_div(sy, fn), fpu_div(sz, fn)};
    pv_st(c, R::centre.at(rec), ctr);
    float best = 0.0f;
    for (u32 v = p0; v; v = P::next.get(c, v)) {
        PV d = pv_sub(pv_ld(c, v), ctr);
        float q = fpu_add(fpu_add(fpu_mul(d.y, d.y), fpu_mul(d.x, d.x)), fpu_mul(d.z, d.z));
        if (q > best) {
            best = q;
            pv_st(c, R::farthest.at(rec), pv_ld(c, v));
        }
    }
    R::radius.set(c, rec, fpu_sqrt(best));
}
}  // namespace

// A triangle naming a vertex at or past the sector's vertex count adds no
// record; a material index that, with the sector's base, lies at or past
// the world's material count gives the non-occluding flag without reading
// a material.
GAME_FUNC(_rpPVSSectorCreatePolygonsCallBack, 0x180830, 3116) {
    enter(c, 0x180830);
    u32 sector = arg(c, 0);
    u32 world = PG::world.get(c);
    u32 wx = pvs_world_ext(c, world), sx = pvs_sector_ext(c, sector);
    u32 oldTail = 0;
    // Finds the last record left by earlier sectors. The steps below start after it, so merging
    // and tidying stay within the polygons of this sector. Zero means the world list is still
    // empty.
    for (u32 r = RpPVSWorldExt::polyList.get(c, wx); r; r = R::link.get(c, r)) oldTail = r;
    GuestFrame f(c, 12 + RP_PVS_POLY_RECORD_CONTENTS);
    const u32 tail = f.addr(0), chead = f.addr(4), ctail = f.addr(8), tmpl = f.addr(12);
    st<u32>(c, tail, oldTail);
    const u32 ntri = RpWorldSector::numTriangles.get(c, sector), nvert = RpWorldSector::numVertices.get(c, sector);
    const u32 tris = RpWorldSector::triangles.get(c, sector), verts = RpWorldSector::vertices.get(c, sector);
    const u32 base = RpWorldSector::matListWindowBase.get(c, sector);
    const u32 nmat = ld<u32>(c, world + 20);
    for (u32 t = 0; t < ntri; t++) {
        u32 tri = tris + 8 * t;
        u32 idx[3] = {ld<u16>(c, tri), ld<u16>(c, tri + 2), ld<u16>(c, tri + 4)};
        // The material index in a triangle is relative to the sector's window, so the base is
        // added before the lookup.
        u32 m = ld<u16>(c, tri + 6) + base;
        if (idx[0] >= nvert || idx[1] >= nvert || idx[2] >= nvert) continue;
        s32 flag = 1;
        if (m < nmat) {
            u32 mat = call<u32>(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, addr_of::_rpMaterialListGetMaterial,
                                RpWorld::materials.at(world), m);
            u32 tex = RpMaterial::texture.get(c, mat);
            // An alpha other than 255, or a texture with a nonzero mask, makes the polygon
            // non-occluding. An opaque material without such a texture gives 0.
            flag = RpMaterial::color.get(c, mat, 3) != 255 ? 1 : (tex && RwTexture::mask.get(c, tex) != 0) ? 1 : 0;
        }
        // Side 1 takes the vertices in reverse order, which turns the normal round and gives a
        // polygon facing the other way. It is left out when back faces are culled.
        for (int side = 0; side < 2; side++) {
            if (side == 1 && PG::backFaceCulling.get(c) != 0) break;
            // The chain built in the last round now belongs to a record, so both words must be
            // cleared to start a new one.
            st<u32>(c, chead, 0);
            st<u32>(c, ctail, 0);
            for (int k = 0; k < 3; k++) {
                u32 i = side ? idx[2 - k] : idx[k];
                call(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, addr_of::_rpPVSaddendIIp, ctail, verts + 12 * i);
                if (!ld<u32>(c, chead)) st<u32>(c, chead, ld<u32>(c, ctail));
            }
            call(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, addr_of::_rpPVSPolySimplify, chead);
            // The tidying may leave no polygon at all, and record_geometry needs three vertices,
            // so an empty chain is dropped first.
            if (!ld<u32>(c, chead)) continue;
            for (u32 i = 0; i < RP_PVS_POLY_RECORD_CONTENTS; i += 4) st<u32>(c, tmpl + i, 0);
            R::owner.set(c, tmpl, 1);
            R::key.set(c, tmpl, -1.0f);
            R::chain.set(c, tmpl, ld<u32>(c, chead));
            record_geometry(c, tmpl);
            R::sectorIndex.set(c, tmpl, RpPVSSectorExt::index.get(c, sx));
            R::sector.set(c, tmpl, sector);
            R::nonOccluding.set(c, tmpl, flag);
            R::occluderDone.set(c, tmpl, 0);
            call(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, addr_of::_rpPVSaddendII, tail, tmpl);
            // The template lives on the frame and is reused for the next polygon. The tail word
            // now names the list record, which is the address to keep.
            u32 rec = ld<u32>(c, tail);
            if (!RpPVSWorldExt::polyList.get(c, wx)) RpPVSWorldExt::polyList.set(c, wx, rec);
            // The source is the record's own address, so it can be set only once the record
            // exists.
            R::source.set(c, rec, rec);
        }
        preempt(c);
    }
    // Looked up anew at each use, because the start of the run can change as records are removed.
    auto first_of_run = [&]() { return oldTail ? R::link.get(c, oldTail) : RpPVSWorldExt::polyList.get(c, wx); };
    if (ntri >= 2) {
        // A merge changes the outline of A, so a record refused earlier in a pass may fit later
        // on. The further passes give such pairs another try.
        for (int pass = 0; pass < 3; pass++) {
            for (u32 A = first_of_run(); A; A = R::link.get(c, A)) {
                u32 prev = A;
                for (u32 B = R::link.get(c, A); B;) {
                    if (B == A ||
                        !call<s32>(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, addr_of::_rpPVSPolyMerge, A, B)) {
                        prev = B;
                        B = R::link.get(c, B);
                    } else {
                        // The merge has already destroyed the chain of B and given A the joined
                        // one, so the record of B can be unlinked and freed. prev stays where it
                        // is and the walk goes on with the record after B.
                        R::link.set(c, prev, R::link.get(c, B));
                        pvs_free(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, B);
                        // The next merge test reads the plane and centre of A, so these must match
                        // its new chain before the loop goes on.
                        record_geometry(c, A);
                        B = R::link.get(c, prev);
                    }
                    preempt(c);
                }
            }
        }
    }
    // Counting from the old tail includes that record itself: with 3 new records after it the
    // count is 4, and 4 - 1 = 3 is stored.
    if (oldTail)
        RpPVSSectorExt::numPolys.set(
            c, sx, call<s32>(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, _rpPVSLinkCardinality, oldTail) - 1);
    else if (RpPVSWorldExt::polyList.get(c, wx))
        RpPVSSectorExt::numPolys.set(c, sx,
                                     call<s32>(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, _rpPVSLinkCardinality,
                                               RpPVSWorldExt::polyList.get(c, wx)));
    u32 prev = oldTail;
    for (u32 r = first_of_run(); r;) {
        call(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, addr_of::_rpPVSPolySimplify, R::chain.at(r));
        // The successor is read before the record may be freed.
        u32 next = R::link.get(c, r);
        // A record whose chain was tidied away is unlinked. Without a kept record before it, the
        // head of the world list has to move instead.
        if (R::chain.get(c, r) == 0) {
            if (prev) R::link.set(c, prev, next);
            else RpPVSWorldExt::polyList.set(c, wx, next);
            pvs_free(c, addr_of::_rpPVSSectorCreatePolygonsCallBack, r);
        } else {
            prev = r;
        }
        r = next;
        preempt(c);
    }
    if (RpPVSSectorExt::numPolys.get(c, sx) == 0) RpPVSSectorExt::runLast.set(c, sx, 0);
    ret(c, sector);
}
