#include "support/game/fmap/field/field_world.h"

#include <cmath>

#include "game/fmap/field/field_records.h"
#include "game/main/rw/core/rwcore.h"
#include "support/tools/host_bytes.h"

namespace field_world {

namespace {

constexpr u32 CHUNK_WORLD = 0x0B, CHUNK_ATOMIC_SECTOR = 0x09, CHUNK_MATERIAL_LIST = 0x08, CHUNK_MATERIAL = 0x07;
// The world's format: positions, normals, lit, the material colour
// modulating the lighting.
constexpr u32 WORLD_POSITIONS = 0x02, WORLD_NORMALS = 0x10, WORLD_LIGHT = 0x20, WORLD_MODULATE = 0x40;
constexpr u32 FORMAT = WORLD_POSITIONS | WORLD_NORMALS | WORLD_LIGHT | WORLD_MODULATE;

// Little-endian words and floats appended to a chunk's body.
struct Body {
    std::string b;
    template <class T>
    void put(T v) {
        HostBytes h;
        h.put<T>(0, v);
        b += h.bytes();
    }
    void words(std::initializer_list<u32> ws) {
        for (u32 w : ws) put<u32>(w);
    }
    void floats(std::initializer_list<float> fs) {
        for (float f : fs) put<float>(f);
    }
};

// A chunk: its type, the body's size, the library stamp, the body.
std::string chunk(u32 type, const std::string& body) {
    Body h;
    h.words({type, (u32)body.size(), rw_stamp(RW_VERSION, RW_BUILD)});
    return h.b + body;
}
std::string empty_extension() { return chunk(rwID_EXTENSION, ""); }

// One untextured material of the colour, ambient, specular and diffuse
// coefficients 1, 0, 1.
std::string material_list(const u8 rgb[3]) {
    Body m;
    m.words({0, (u32)rgb[0] | (u32)rgb[1] << 8 | (u32)rgb[2] << 16 | 0xFFu << 24, 0, 0});
    m.floats({1.0f, 0.0f, 1.0f});
    const std::string material = chunk(CHUNK_MATERIAL, chunk(rwID_STRUCT, m.b) + empty_extension());
    Body l;
    l.put<u32>(1);
    l.put<s32>(-1);  // a material of its own, not a reference to one before it
    return chunk(CHUNK_MATERIAL_LIST, chunk(rwID_STRUCT, l.b) + material);
}

}  // namespace

std::string world_stream(const Floor& f) {
    const float lo[3] = {f.x0, f.y - 1.0f, f.z0}, hi[3] = {f.x1, f.y + 1.0f, f.z1};
    // The corners (x0, z0), (x1, z0), (x1, z1), (x0, z1); the triangles
    // wound counter-clockwise seen from above.
    const float corners[4][2] = {{f.x0, f.z0}, {f.x1, f.z0}, {f.x1, f.z1}, {f.x0, f.z1}};
    const u16 tris[2][3] = {{0, 3, 2}, {0, 2, 1}};
    Body s;
    s.words({0, 2, 4});
    s.floats({lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]});
    s.words({0, 0});
    for (const auto& k : corners) s.floats({k[0], f.y, k[1]});
    for (int v = 0; v < 4; v++) s.words({0x007F00u});  // (0, 127, 0): straight up
    for (const auto& t : tris) {
        for (u16 i : t) s.put<u16>(i);
        s.put<u16>(0);  // the material
    }
    const std::string sector = chunk(CHUNK_ATOMIC_SECTOR, chunk(rwID_STRUCT, s.b) + empty_extension());

    Body h;
    h.words({1});                     // the root is an atomic sector
    h.floats({0.0f, 0.0f, 0.0f});     // the origin
    h.words({2, 4, 0, 1, 0, FORMAT});  // triangles, vertices, planes, sectors
    h.floats({hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]});
    return chunk(CHUNK_WORLD, chunk(rwID_STRUCT, h.b) + material_list(f.rgb) + sector + empty_extension());
}

namespace {
constexpr u32 CHUNK_CLUMP = 0x10, CHUNK_FRAME_LIST = 0x0E, CHUNK_GEOMETRY_LIST = 0x1A, CHUNK_GEOMETRY = 0x0F,
              CHUNK_ATOMIC = 0x14, CHUNK_HANIM = 0x11E, HANIM_VERSION = 0x100, HANIM_KEY_FRAME_SIZE = 36;

// The box's geometry chunk.
std::string box_geometry(const Box& b) {
    // The faces by their normal's axis and side; each face's corners in
    // the order that winds them counter-clockwise seen from outside.
    std::vector<float> pos, nrm;
    std::vector<u16> tris;
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const u16 first = (u16)(pos.size() / 3);
            const float at = side ? b.hi[axis] : b.lo[axis];
            const float uv[4][2] = {{b.lo[u], b.lo[v]}, {b.hi[u], b.lo[v]}, {b.hi[u], b.hi[v]}, {b.lo[u], b.hi[v]}};
            for (const auto& k : uv) {
                float p[3];
                p[axis] = at, p[u] = k[0], p[v] = k[1];
                pos.insert(pos.end(), {p[0], p[1], p[2]});
                float n[3] = {0, 0, 0};
                n[axis] = side ? 1.0f : -1.0f;
                nrm.insert(nrm.end(), {n[0], n[1], n[2]});
            }
            // (u, v) turns counter-clockwise about +axis: the high side's
            // outward normal; the low side's faces the other way.
            const u16 order[2][6] = {{0, 3, 2, 0, 2, 1}, {0, 1, 2, 0, 2, 3}};
            for (u16 i : order[side]) tris.push_back((u16)(first + i));
        }
    const u32 nv = (u32)pos.size() / 3, nt = (u32)tris.size() / 3;
    float centre[3], r2 = 0;
    for (int k = 0; k < 3; k++) {
        centre[k] = (b.lo[k] + b.hi[k]) / 2;
        r2 += (b.hi[k] - centre[k]) * (b.hi[k] - centre[k]);
    }

    Body g;
    g.words({WORLD_POSITIONS | WORLD_NORMALS | WORLD_LIGHT | WORLD_MODULATE, nt, nv, 1});
    for (u32 t = 0; t < nt; t++) {
        // Each triangle as the stream holds it: the second corner, the
        // first, the material, the third.
        g.put<u16>(tris[3 * t + 1]), g.put<u16>(tris[3 * t]), g.put<u16>(0), g.put<u16>(tris[3 * t + 2]);
    }
    g.floats({centre[0], centre[1], centre[2], std::sqrt(r2)});
    g.words({1, 1});  // positions and normals
    for (float f : pos) g.put<float>(f);
    for (float f : nrm) g.put<float>(f);
    return chunk(CHUNK_GEOMETRY, chunk(rwID_STRUCT, g.b) + material_list(b.rgb) + empty_extension());
}

// A frame's extension naming it node `node` and carrying the bone
// hierarchy: one node, the frame itself (no flags, the key frame size of
// the standard keys).
std::string bone_extension(s32 node) {
    Body h;
    h.words({HANIM_VERSION, (u32)node, 1, 0, HANIM_KEY_FRAME_SIZE, (u32)node, 0, 0});
    return chunk(rwID_EXTENSION, chunk(CHUNK_HANIM, h.b));
}

// A clump of the box (when given) on its last frame: the root alone, or
// the root and the bone under it.
std::string clump_of(const Box* b, s32 bone) {
    const u32 frames_n = bone == NO_BONE ? 1 : 2;
    Body fl;
    fl.put<u32>(frames_n);
    for (u32 f = 0; f < frames_n; f++) {
        fl.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
        fl.words({f == 0 ? 0xFFFFFFFFu : 0u, 0});
    }
    std::string frames = chunk(rwID_STRUCT, fl.b) + empty_extension();
    if (bone != NO_BONE) frames += bone_extension(bone);
    frames = chunk(CHUNK_FRAME_LIST, frames);

    Body gl;
    gl.put<u32>(b ? 1 : 0);
    const std::string geometries = chunk(CHUNK_GEOMETRY_LIST, chunk(rwID_STRUCT, gl.b) + (b ? box_geometry(*b) : ""));

    std::string atomic;
    if (b) {
        Body a;
        a.words({frames_n - 1, 0, 5, 0});  // the last frame, geometry 0, drawn and collided
        atomic = chunk(CHUNK_ATOMIC, chunk(rwID_STRUCT, a.b) + empty_extension());
    }
    Body counts;
    counts.words({b ? 1u : 0u, 0, 0});  // atomics, lights, cameras
    return chunk(CHUNK_CLUMP, chunk(rwID_STRUCT, counts.b) + frames + geometries + atomic + empty_extension());
}
}  // namespace

std::string clump_stream(const Box& b) { return clump_of(&b, NO_BONE); }
std::string bone_clump_stream(s32 bone, const Box* b) { return clump_of(b, bone); }

std::string model_entry(const std::string& stream, s16 model_id) {
    using M = FMAP_ModelRec;
    HostBytes b(M::SIZE);
    b.text(0, "MDL");
    b.set(M::owner, 0, (s16)-1);
    for (const Field<s16>* f : {&M::animId, &M::animHandle, &M::texId, &M::texHandle, &M::modelHandle, &M::initAnim,
                                &M::modelTexId, &M::animMain, &M::animNext})
        b.set(*f, 0, (s16)-1);
    b.set(M::kind, 0, (s16)0);
    b.set(M::modelId, 0, model_id);
    b.set(M::shadowHandle, 0, (u16)0xFFFF);
    b.set(M::rw, 0, 1.0f);
    b.set(M::modelBytes, 0, (u32)stream.size());
    b.put_bytes(M::SIZE, stream);
    return b.bytes();
}

std::string object_file(const std::vector<std::string>& entries) {
    HostBytes o(12 + 4 * entries.size());
    u32 off = (u32)o.size();
    o.put<u32>(8, (u32)entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        o.put<u32>(12 + 4 * (u32)i, off);
        o.put_bytes(off, entries[i]);
        off += (u32)entries[i].size();
    }
    o.put<u32>(4, off);
    return o.bytes();
}

}  // namespace field_world
