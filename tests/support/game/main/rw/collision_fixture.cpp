/*
 * Builds small worlds in guest memory and plays the engine around the collision and visibility
 * code. SetUp seeds the constants and plug-in offsets and replaces the engine's allocator, walks,
 * registrations and sphere query with host functions. A test builds from the leaves up: sectors,
 * then planes over them, then the world, which derives its box from the sectors under its root;
 * atomics are tied to sectors. The faked world walk and sphere query find sectors through
 * sectors_of, the atomic walk through the list that tie keeps. Memory taken for records is not
 * given back, while engine allocations are tracked in live.
 */
#include "support/game/main/rw/collision_fixture.h"

#include <algorithm>
#include <functional>
#include <numeric>


namespace {
// The game data constants at values the tests are written for: narrow
// bands that contain 0, no growth of occluders, exact line tests.
void seed_constants(EeCtx* c) {
    auto f = [&](u32 a, float v) { st<float>(c, a, v); };
    f(0x3C8AB4, -0.5f);
    for (u32 a = 0x3C8AB8; a <= 0x3C8ADC; a += 8) f(a, 1e-4f), f(a + 4, -1e-4f);
    for (u32 a = 0x3C8AE0; a <= 0x3C8AF0; a += 8) f(a, 1e-3f), f(a + 4, -1e-3f);
    f(0x3C8AF8, 1e-4f), f(0x3C8AFC, -1e-4f);
    f(0x3C8B00, 0.9999f);
    f(0x3C8B04, 1e-6f);
    for (u32 a = 0x3C8B08; a <= 0x3C8B28; a += 8) f(a, 1e-4f), f(a + 4, -1e-4f);
    f(0x3C8B30, 1.001f), f(0x3C8B34, 0.999f);
    f(0x3C8B38, 0.0f), f(0x3C8B3C, 0.0f);
    f(0x3C8B40, 0.0f), f(0x3C8B44, 1e-4f);
    f(0x3C8B48, 0.5f), f(0x3C8B4C, 1.0f), f(0x3C8B50, 0.5f), f(0x3C8B54, 0.5f);
    f(0x3C8B58, 0.01f), f(0x3C8B5C, 0.5f), f(0x3C8B60, 0.1f);
    f(0x3C8B64, -0.01f), f(0x3C8B68, 1.0f);
    f(0x3C9138, 3.4e38f), f(0x3C913C, -1e-4f);
    // The walks: the whole segment, small margins; exact triangle tests.
    for (u32 a : {0x3C8D94u, 0x3C8DA0u, 0x3C8DACu}) f(a, 0.0f), f(a + 4, 1.0f), f(a + 8, 1e-4f);
    f(0x3C8DB8, 1e-4f), f(0x3C8DBC, 0.0f), f(0x3C8DC0, 0.0f);
    f(0x3C8DC8, 0.0f), f(0x3C8DCC, 0.0f);
    f(0x3C8DD0, 1e-4f), f(0x3C8DD4, 1e-4f), f(0x3C8DD8, 0.0f), f(0x3C8DDC, 0.0f);
    wr32(c, 0x3C9140, 0);
    const u32 sec[5] = {0x2651F4, 0x2650AC, 0x265210, 0x265228, 0x26533C};
    const u32 atm[5] = {0x2656BC, 0x265688, 0x2656D8, 0x2656F0, 0x26570C};
    for (u32 i = 0; i < 5; i++) wr32(c, rpCollisionSectorDispatch + 4 * i, sec[i]), wr32(c, rpCollisionAtomicDispatch + 4 * i, atm[i]);
    wr32(c, rpPVSNodeDefinition + 4, addr_of::_rpPVSWorldSectorCSLNodeBody);
}

double hdot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
}  // namespace

// The squared distance from p to the triangle abc, in double.
double host_triangle_dist2(V3 pf, V3 af, V3 bf, V3 cf) {
    // Finds the closest point by the region p falls in: corner a, corner b, edge ab, corner c,
    // edge ac, edge bc, and last the face. The d values are dot products of the two edges from a
    // with the vectors from each corner to p; va, vb and vc weigh the corners. The order matters,
    // since later tests rely on the earlier regions being ruled out.
    double p[3], a[3], b[3], cc[3], ab[3], ac[3], ap[3];
    for (int i = 0; i < 3; i++) {
        p[i] = pf[i], a[i] = af[i], b[i] = bf[i], cc[i] = cf[i];
        ab[i] = b[i] - a[i], ac[i] = cc[i] - a[i], ap[i] = p[i] - a[i];
    }
    auto d2 = [&](const double* q) {
        double s = 0;
        for (int i = 0; i < 3; i++) s += (p[i] - q[i]) * (p[i] - q[i]);
        return s;
    };
    double d1 = hdot(ab, ap), d2v = hdot(ac, ap);
    // A triangle shrunk to a single point has d1 = d2v = 0 and is answered here, before the
    // divisions.
    if (d1 <= 0 && d2v <= 0) return d2(a);
    double bp[3], cp[3];
    for (int i = 0; i < 3; i++) bp[i] = p[i] - b[i], cp[i] = p[i] - cc[i];
    double d3 = hdot(ab, bp), d4 = hdot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return d2(b);
    double vc = d1 * d4 - d3 * d2v;
    double q[3];
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // The divisor is the squared length of ab, so v runs from 0 at a to 1 at b. With a at the
        // origin, b = (4,0,0), c = (0,4,0) and p = (2,-1,0), d1 is 8 and d3 is -8, so v is 0.5,
        // the point is (2,0,0) and the result 1.
        double v = d1 / (d1 - d3);
        for (int i = 0; i < 3; i++) q[i] = a[i] + v * ab[i];
        return d2(q);
    }
    double d5 = hdot(ab, cp), d6 = hdot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return d2(cc);
    double vb = d5 * d2v - d1 * d6;
    if (vb <= 0 && d2v >= 0 && d6 <= 0) {
        double w = d2v / (d2v - d6);
        for (int i = 0; i < 3; i++) q[i] = a[i] + w * ac[i];
        return d2(q);
    }
    double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        for (int i = 0; i < 3; i++) q[i] = b[i] + w * (cc[i] - b[i]);
        return d2(q);
    }
    // Scales the weights to a sum of 1. In the same triangle p = (1,1,3) gives va = 128 and vb =
    // vc = 64, so v = w = 0.25, the point is (1,1,0) and the result 9.
    double den = 1.0 / (va + vb + vc), v = vb * den, w = vc * den;
    for (int i = 0; i < 3; i++) q[i] = a[i] + ab[i] * v + ac[i] * w;
    return d2(q);
}

// Hands out zeroed memory in 16-byte steps from a rising address: 28 bytes use 32. A request of 0
// would not move the address, and the next block would begin at the same place; the 4 bytes that
// callers add to their list sizes prevent that for empty lists.
u32 CollisionFixture::take(u32 bytes) {
    u32 a = next_;
    next_ += (bytes + 15) & ~15u;
    for (u32 i = 0; i < bytes; i += 4) wr32(c, a + i, 0);
    return a;
}

void CollisionFixture::SetUp() {
    RwFixture::SetUp();
    seed_constants(c);
    PG::worldOffset.set(c, WORLD_PVS);
    PG::sectorOffset.set(c, SECTOR_PVS);
    rpCollisionEngineOffset.set(c, ENGINE_TAG);
    st<u32>(c, RW_ENGINE + ENGINE_TAG, 0);
    rpCollisionAtomicOffset.set(c, ATOMIC_TAG);
    rpCollisionSectorOffset.set(c, SECTOR_TREE);
    rpCollisionGeometryOffset.set(c, GEOMETRY_TREE);

    fake(TRACK_ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0);
        // The count rises on the refused call too, so just the call whose number equals refuse_at
        // answers 0 and the next one reaches the allocator again.
        if (++alloc_calls == refuse_at) return ret(c, 0u);
        u32 a = call<u32>(c, 0, libc::malloc, size);
        live.insert(a);
        ret(c, a);
    }, "track_alloc");
    fake(TRACK_FREE, [this](EeCtx* c) {
        u32 a = arg(c, 0);
        // Null leaves before the check. An address freed twice is no longer in live and fails the
        // expectation; what stays in live was not freed.
        if (!a) return;
        EXPECT_TRUE(live.count(a)) << "free of " << std::hex << a << ", which is no live block";
        live.erase(a);
        call(c, 0, libc::free, a);
    }, "track_free");
    rwAllocFn.set(c, TRACK_ALLOC);
    rwFreeFn.set(c, TRACK_FREE);

    fake(
        addr_of::RpWorldForAllWorldSectors,
        [this](EeCtx* c) {
            u32 w = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
            for (u32 s : sectors_of(w))
                if (!call<u32>(c, 0, cb, s, data)) break;
            ret(c, w);
        },
        "RpWorldForAllWorldSectors");
    fake(
        addr_of::RpAtomicForAllWorldSectors,
        [this](EeCtx* c) {
            u32 a = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
            // Filled by tie; an atomic that was not tied gets an empty list and no callbacks. A
            // callback must not tie the same atomic, which could move the list while it is walked.
            for (u32 s : atomic_sectors[a])
                if (!call<u32>(c, 0, cb, s, data)) break;
            ret(c, a);
        },
        "RpAtomicForAllWorldSectors");
    fake(addr_of::RpWorldSetSectorRenderCallBack, [](EeCtx* c) {
        u32 w = arg(c, 0), cb = arg(c, 1);
        st<u32>(c, w + WORLD_RENDER_CB, cb ? cb : 0x0019F000u);  // the default renderer
        ret(c, w);
    });
    fake(addr_of::RpWorldGetSectorRenderCallBack, [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + WORLD_RENDER_CB)); });
    fake(
        addr_of::_rwFrameSyncDirty, [](EeCtx* c) { ret(c, 1u); }, "_rwFrameSyncDirty");
    // Answers the sphere stored in the atomic itself, with no transform, so the centre given to
    // atomic() counts as a world position.
    fake(addr_of::RpAtomicGetWorldBoundingSphere, [](EeCtx* c) { ret(c, arg(c, 0) + 44); });
    fake(addr_of::_rpMaterialListGetMaterial,
         [](EeCtx* c) { ret(c, ld<u32>(c, ld<u32>(c, arg(c, 0)) + 4 * arg<u32>(c, 1))); });
    // Registrations: answer the fixture's offsets, or reg_result when set.
    struct Reg { u32 addr; int slot; s32 off; };
    const Reg regs[] = {{addr_of::RwEngineRegisterPlugin, 0, (s32)ENGINE_TAG},
                        {addr_of::RpAtomicRegisterPlugin, 1, (s32)ATOMIC_TAG},
                        {addr_of::RpWorldSectorRegisterPlugin, 2, 0},
                        {addr_of::RpWorldSectorRegisterPluginStream, 3, 0},
                        {addr_of::RpGeometryRegisterPlugin, 4, (s32)GEOMETRY_TREE},
                        {addr_of::RpGeometryRegisterPluginStream, 5, (s32)GEOMETRY_TREE},
                        {addr_of::RpWorldRegisterPlugin, 6, (s32)WORLD_PVS},
                        {addr_of::RpWorldRegisterPluginStream, 7, (s32)WORLD_PVS}};
    for (const Reg& r : regs) {
        fake(r.addr, [this, r](EeCtx* c) {
            std::vector<u32> a{r.addr};
            for (int i = 0; i < 5; i++) a.push_back(arg(c, i));
            reg_calls.push_back(a);
            s32 off = r.off;
            // Two plug-ins register on sectors, so the offset depends on the plug-in id, which is
            // argument 1 of the plain call and argument 0 of the stream call.
            if (r.slot == 2 || r.slot == 3) off = arg<s32>(c, r.slot == 2 ? 1 : 0) == rpPVS_PLUGIN_ID ? (s32)SECTOR_PVS : (s32)SECTOR_TREE;
            ret(c, reg_result[r.slot] ? reg_result[r.slot] : off);
        }, "register");
    }
    // The sector build callback: a tree for every sector with triangles.
    fake(
        addr_of::_rpCollisionWorldSectorBuildCB,
        [this](EeCtx* c) {
            u32 s = arg(c, 0);
            if (RpWorldSector::numTriangles.get(c, s)) build_tree(s);
            ret(c, s);
        },
        "_rpCollisionWorldSectorBuildCB");
    // The triangle query, for spheres: every triangle of every sector the
    // sphere reaches, by brute force.
    fake(
        addr_of::RpCollisionWorldForAllIntersections,
        [this](EeCtx* c) {
            u32 w = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
            if (RpIntersection::type.get(c, inter) != rpINTERSECTSPHERE) return ret(c, w);
            V3 ctr = v3(inter);
            double r = RpIntersection::v.get(c, inter, 3);
            GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE);
            for (u32 s : sectors_of(w)) {
                u32 tris = RpWorldSector::triangles.get(c, s), verts = RpWorldSector::vertices.get(c, s);
                for (u32 t = 0; t < RpWorldSector::numTriangles.get(c, s); t++) {
                    u32 a[3];
                    for (u32 k = 0; k < 3; k++) a[k] = verts + 12u * ld<u16>(c, tris + 8 * t + 2 * k);
                    double d2 = host_triangle_dist2(ctr, v3(a[0]), v3(a[1]), v3(a[2]));
                    // Squares are compared, and a triangle at exactly the radius still counts. The
                    // sectors' boxes are not looked at.
                    if (d2 > r * r) continue;
                    // The same guest buffer serves each triangle, so a callback has to copy what
                    // it wants to keep. An answer of 0 ends the whole query, not just this sector.
                    coll_fill_triangle(c, f.addr(0), a[0], a[1], a[2], (s32)t);
                    if (!call<u32>(c, 0, cb, inter, s, f.addr(0), data, (float)std::sqrt(d2))) return ret(c, w);
                }
            }
            ret(c, w);
        },
        "RpCollisionWorldForAllIntersections");
    calls.clear();
}

u32 CollisionFixture::sector(const std::vector<V3>& verts, const std::vector<Tri>& tris) {
    u32 s = take(SECTOR_SIZE);
    // A negative first word marks a sector; planes hold their type there, which must not be
    // negative. sectors_of tells the two apart by that sign.
    st<s32>(c, s, -1);
    u32 va = take((u32)verts.size() * 12 + 4), ta = take((u32)tris.size() * 8 + 4);
    V3 hi{-1e30f, -1e30f, -1e30f}, lo{1e30f, 1e30f, 1e30f};
    for (size_t i = 0; i < verts.size(); i++) {
        put_v3(va + 12 * (u32)i, verts[i]);
        for (int k = 0; k < 3; k++) hi[k] = std::max(hi[k], verts[i][k]), lo[k] = std::min(lo[k], verts[i][k]);
    }
    for (size_t i = 0; i < tris.size(); i++)
        for (int k = 0; k < 4; k++) st<u16>(c, ta + 8 * (u32)i + 2 * k, tris[i][k]);
    RpWorldSector::triangles.set(c, s, ta);
    RpWorldSector::vertices.set(c, s, va);
    st<u16>(c, s + 130, (u16)verts.size());
    RpWorldSector::numTriangles.set(c, s, (u16)tris.size());
    // An empty ring of ties: next and previous both point at the head, which lets tie append
    // without a special case.
    st<u32>(c, s + 56, s + 56);
    st<u32>(c, s + 60, s + 56);
    // Without vertices the bounds are still the inverted start values, so the box becomes a point
    // at the origin.
    if (verts.empty()) hi = lo = {0, 0, 0};
    put_v3(s + 72, hi), put_v3(s + 84, lo), put_v3(s + 96, hi), put_v3(s + 108, lo);
    return s;
}

u32 CollisionFixture::sector_box(V3 sup, V3 inf) {
    u32 s = sector({}, {});
    put_v3(s + 72, sup), put_v3(s + 84, inf), put_v3(s + 96, sup), put_v3(s + 108, inf);
    return s;
}

u32 CollisionFixture::plane(s32 type, float value, u32 left, u32 right, float leftValue, float rightValue) {
    u32 p = take(24);
    st<s32>(c, p, type);
    st<float>(c, p + 4, value);
    st<u32>(c, p + 8, left);
    st<u32>(c, p + 12, right);
    st<float>(c, p + 16, leftValue);
    st<float>(c, p + 20, rightValue);
    return p;
}

std::vector<u32> CollisionFixture::sectors_of(u32 w) {
    std::vector<u32> out, todo{ld<u32>(c, w + 28)};
    while (!todo.empty()) {
        u32 s = todo.back();
        todo.pop_back();
        if (ld<s32>(c, s) < 0) {
            out.push_back(s);
        } else {
            // Right goes on the stack first so that left comes off first: a root with a plane over
            // A and B on the left and C on the right gives A, B, C.
            todo.push_back(ld<u32>(c, s + 12));
            todo.push_back(ld<u32>(c, s + 8));
        }
    }
    return out;
}

// The box is worked out once, from the sectors' boxes at this moment; after a later change to a
// sector, world_box has to be called. The root may be a lone sector, which sectors_of takes as a
// tree of one.
u32 CollisionFixture::world(u32 root) {
    u32 w = take(WORLD_SIZE);
    st<u32>(c, w + 28, root);
    u32 list = take(16);
    st<u32>(c, w + 16, list);
    st<u32>(c, w + WORLD_RENDER_CB, 0x0019F000u);
    V3 hi{-1e30f, -1e30f, -1e30f}, lo{1e30f, 1e30f, 1e30f};
    for (u32 s : sectors_of(w))
        for (int k = 0; k < 3; k++)
            hi[k] = std::max(hi[k], ld<float>(c, s + 72 + 4 * k)), lo[k] = std::min(lo[k], ld<float>(c, s + 84 + 4 * k));
    put_v3(w + 80, hi), put_v3(w + 92, lo);
    // One opaque material unless the test gives others.
    set_materials(w, {material(255)});
    return w;
}

void CollisionFixture::world_box(u32 w, V3 sup, V3 inf) { put_v3(w + 80, sup), put_v3(w + 92, inf); }

u32 CollisionFixture::material(u8 alpha, u32 tex) {
    u32 m = take(32);
    st<u32>(c, m, tex);
    put(m + 4, {255, 255, 255, alpha});
    return m;
}

void CollisionFixture::set_materials(u32 w, const std::vector<u32>& mats) {
    u32 arr = take(4 * (u32)mats.size() + 4);
    for (size_t i = 0; i < mats.size(); i++) st<u32>(c, arr + 4 * (u32)i, mats[i]);
    st<u32>(c, w + 16, arr);
    st<u32>(c, w + 20, (u32)mats.size());
    st<u32>(c, w + 24, (u32)mats.size());
}

u32 CollisionFixture::texture(const char* mask) {
    u32 t = take(96);
    put_text(t + 48, mask);
    return t;
}

u32 CollisionFixture::atomic(V3 centre, float radius, bool collide) {
    u32 a = take(ATOMIC_SIZE);
    st<u8>(c, a + 2, collide ? 1 : 0);
    put_v3(a + 44, centre);
    st<float>(c, a + 56, radius);
    return a;
}

void CollisionFixture::tie(u32 s, u32 a) {
    u32 t = take(16);
    // The old tail has to be read before it is replaced. In an empty ring it is the head itself,
    // so storing through last also sets the head's next word. The tie is noted in atomic_sectors
    // too, which keeps both directions of the walk in step.
    u32 head = s + 56, last = ld<u32>(c, head + 4);
    st<u32>(c, t, head);
    st<u32>(c, t + 4, last);
    st<u32>(c, t + 8, a);
    st<u32>(c, last, t);
    st<u32>(c, head + 4, t);
    atomic_sectors[a].push_back(s);
}

u32 CollisionFixture::geometry(const std::vector<V3>& verts, const std::vector<Tri>& tris) {
    u32 g = take(GEOMETRY_SIZE);
    // build_tree tells a geometry by this 8; a sector's first byte is 0xFF, from its -1.
    st<u8>(c, g, 8);
    st<s32>(c, g + 16, (s32)tris.size());
    u32 va = take((u32)verts.size() * 12 + 4), ta = take((u32)tris.size() * 8 + 4), mt = take(28);
    for (size_t i = 0; i < verts.size(); i++) put_v3(va + 12 * (u32)i, verts[i]);
    for (size_t i = 0; i < tris.size(); i++)
        for (int k = 0; k < 4; k++) st<u16>(c, ta + 8 * (u32)i + 2 * k, tris[i][k]);
    st<u32>(c, g + 44, ta);
    st<u32>(c, g + 92, mt);
    st<u32>(c, mt + 20, va);
    return g;
}

// Halves the triangles recursively on the host, then writes the result into a guest tree and
// stores its address in the object's plug-in slot. leaf must be from 1 to 254: at 0 a single
// triangle would be split without end, and a count of 0xFF marks a child that is itself a split.
u32 CollisionFixture::build_tree(u32 obj, u32 leaf, bool with_map) {
    bool geom = ld<u8>(c, obj) == 8;
    u32 ntri = geom ? (u32)ld<s32>(c, obj + 16) : ld<u16>(c, obj + 132);
    u32 tris = ld<u32>(c, obj + (geom ? 44 : 4));
    u32 verts = geom ? ld<u32>(c, ld<u32>(c, obj + 92) + 20) : ld<u32>(c, obj + 8);
    auto vert = [&](u32 t, u32 k) { return v3(verts + 12u * ld<u16>(c, tris + 8 * t + 2 * k)); };
    struct Node { int split = -1; u32 count = 0, first = 0; int left = -1, right = -1; u8 axis = 0; float lv = 0, rv = 0; };
    std::vector<Node> nodes;
    std::vector<u32> order;
    std::function<int(std::vector<u32>)> rec = [&](std::vector<u32> ids) -> int {
        // Held as an index, because the recursion appends to nodes and may move them.
        int me = (int)nodes.size();
        nodes.push_back({});
        if (ids.size() <= leaf) {
            nodes[me].first = (u32)order.size();
            nodes[me].count = (u32)ids.size();
            order.insert(order.end(), ids.begin(), ids.end());
            return me;
        }
        V3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        auto cen = [&](u32 t, int a) { return (vert(t, 0)[a] + vert(t, 1)[a] + vert(t, 2)[a]) / 3; };
        for (u32 t : ids)
            for (int a = 0; a < 3; a++) lo[a] = std::min(lo[a], cen(t, a)), hi[a] = std::max(hi[a], cen(t, a));
        int axis = 0;
        for (int a = 1; a < 3; a++)
            if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
        std::stable_sort(ids.begin(), ids.end(), [&](u32 x, u32 y) { return cen(x, axis) < cen(y, axis); });
        // Halved by count, not position, so both sides get triangles even when the centres
        // coincide; 5 become 2 and 3.
        std::vector<u32> L(ids.begin(), ids.begin() + ids.size() / 2), R(ids.begin() + ids.size() / 2, ids.end());
        // The bounds come from vertices, not centres, so the sides may overlap: a left side
        // spanning 0 to 5 and a right one 4 to 9 give lv = 5 and rv = 4, and a point at 4.5 lies
        // within both.
        float lv = -1e30f, rv = 1e30f;
        for (u32 t : L)
            for (u32 k = 0; k < 3; k++) lv = std::max(lv, vert(t, k)[axis]);
        for (u32 t : R)
            for (u32 k = 0; k < 3; k++) rv = std::min(rv, vert(t, k)[axis]);
        nodes[me].axis = (u8)(4 * axis);
        nodes[me].lv = lv, nodes[me].rv = rv;
        int l = rec(L);
        nodes[me].left = l;
        int r = rec(R);
        nodes[me].right = r;
        return me;
    };
    std::vector<u32> all(ntri);
    std::iota(all.begin(), all.end(), 0u);
    rec(all);
    // Number the splits in node order.
    std::vector<int> split_of(nodes.size(), -1);
    u32 ns = 0;
    // A parent is stored before its children, so a root that is split gets number 0.
    for (size_t i = 0; i < nodes.size(); i++)
        if (nodes[i].left >= 0) split_of[i] = (int)ns++;
    GuestFrame f(c, 24);
    V3 hi{-1e30f, -1e30f, -1e30f}, lo{1e30f, 1e30f, 1e30f};
    for (u32 t = 0; t < ntri; t++)
        for (u32 k = 0; k < 3; k++)
            for (int a = 0; a < 3; a++) hi[a] = std::max(hi[a], vert(t, k)[a]), lo[a] = std::min(lo[a], vert(t, k)[a]);
    put_v3(f.addr(0), hi), put_v3(f.addr(12), lo);
    u32 tree = call<u32>(c, 0, _rpCollTreeCreate, ntri, ns, f.addr(0), with_map ? 1u : 0u);
    u32 splits = RpCollTree::splits.get(c, tree);
    for (size_t i = 0; i < nodes.size(); i++) {
        if (nodes[i].left < 0) continue;
        u32 s = splits + 16u * (u32)split_of[i];
        auto group = [&](u32 g, int child) {
            const Node& n = nodes[child];
            // A split child is written as 0xFF and its number, a leaf as its triangle count and
            // its first place in order. Only bytes 1 to 3 of the half are touched, so its axis
            // byte and value are kept.
            if (n.left >= 0) st<u8>(c, g + 1, 0xFF), st<u16>(c, g + 2, (u16)split_of[child]);
            else st<u8>(c, g + 1, (u8)n.count), st<u16>(c, g + 2, (u16)n.first);
        };
        // The axis is a byte offset, 0, 4 or 8, and the low bit marks the left half: a split on z
        // has 9 here and 8 in the right half.
        st<u8>(c, s, nodes[i].axis | 1);
        st<u8>(c, s + 8, nodes[i].axis);
        group(s, nodes[i].left);
        group(s + 8, nodes[i].right);
        st<float>(c, s + 4, nodes[i].lv);
        st<float>(c, s + 12, nodes[i].rv);
    }
    // With a map the triangles stay put and the map lists them in leaf order. Without one the
    // triangles themselves are moved into that order, through a copy, since storing directly would
    // overwrite ones still to be read: for order 2, 0, 1 slot 0 receives old triangle 2. The
    // numbers a test gave its triangles then no longer hold.
    if (with_map) {
        u32 map = RpCollTree::map.get(c, tree);
        for (u32 i = 0; i < ntri; i++) st<u16>(c, map + 2 * i, (u16)order[i]);
    } else {
        std::vector<u64> copy(ntri);
        for (u32 i = 0; i < ntri; i++) copy[i] = ld<u64>(c, tris + 8 * order[i]);
        for (u32 i = 0; i < ntri; i++) st<u64>(c, tris + 8 * i, copy[i]);
    }
    st<u32>(c, obj + (geom ? GEOMETRY_TREE : SECTOR_TREE), tree);
    return tree;
}
