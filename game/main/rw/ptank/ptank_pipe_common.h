// What the tank's PS2 pipes share: the instancing records, the PS2All
// per-draw state they read, the addresses of the pipeline, mesh, material
// and DMA functions they call, and the sequences the 2-D sprite, 3-D
// sprite, fast and generic pipes run alike (pipeline building, the
// point-list geometry, the sprite object set-up and the bridge packets).
#pragma once
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ps2all/ps2all.h"
#include "game/main/rw/ptank/ptank_sky.h"
#include "game/main/rw/world/rpworld.h"

// The instancing set-up record (72 bytes, on the instance step's stack) the
// instance step clears and the set-up instancers fill: what to instance and
// where, as output pairs {pointer, stride}. The 2-D sprite pipe carries
// sizes in the normal pair; the 3-D one its two sprite axes at the end.
struct RpPTankGENInstanceSetup {
    static constexpr Field<u32> instancePositions{0};
    static constexpr Field<u32> instanceTexCoords{4};
    static constexpr Field<u32> instanceColors{8};
    static constexpr Field<u32> instanceNormals{12};
    static constexpr u32 positions = 16, texCoords = 24, colors = 32, normals = 40;  // RpPTankGENOutput
    static constexpr Field<u32> vertexPositions{16};
    static constexpr Field<s32> vertexStride{20};
    static constexpr Field<u32> vertexTexCoords{24};
    static constexpr Field<s32> texCoordStride{28};
    static constexpr Field<u32> vertexColors{32};
    static constexpr Field<s32> colorStride{36};
    static constexpr Field<u32> vertexNormals{40};
    static constexpr Field<s32> normalStride{44};
    static constexpr Field<float> axisA{48};  // [3]
    static constexpr Field<float> axisB{60};  // [3]
    static constexpr u32 SIZE = 72;
};

// The tank record's instancer set (24 bytes, record +36).
struct RpPTankInstancerSet {
    static constexpr Field<u32> insSetUpCallBack{0};
    static constexpr Field<u32> insPositionCallBack{4};
    static constexpr Field<u32> insUVCallBack{8};
    static constexpr Field<u32> insColorCallBack{12};
    static constexpr Field<u32> insSizeNormalCallBack{16};
    static constexpr Field<u32> insEndCallBack{20};
};

// The tank plugin's globals record of the engine instance (0 before open).
inline u32 ptank_sky_globals(EeCtx* c) {
    return ld<u32>(c, RW_ENGINE + (u32)ptankEngineOffset.get(c));
}

// ---- Sequences the pipes share (plain helpers, not game functions) ----

// One cluster of a PS2AllMat sprite pipeline: its definition is copied from
// the template, its attribute word becomes (word & keep) | set, and it is
// generated into the node's `slot`.
struct PTankPipeCluster {
    u32 slot, def, tmpl, keep, set;
};
// Sets the clusters up and generates them in table order, then sizes the
// point list's VU buffer.
void ptank_pipe_generate_clusters(EeCtx* c, u32 from, u32 node, const PTankPipeCluster* k, u32 n, u32 qw_per_vertex,
                                  u32 buffer_vertices);
// The unlocked material node's VIF offset, VU1 code array (four programs)
// and its resource-allocation, instance and bridge callbacks.
void ptank_pipe_material_node(EeCtx* c, u32 from, u32 node, u32 vif_offset, u32 code_array, u32 instance_cb,
                              u32 bridge_cb);
// A pipeline of one node: created, locked, given the fragment of the
// definition (`getter`'s result when it is not 0, else `def`), the node
// looked up by name in the locked pipeline when `find`, and unlocked. The
// unlocked pipeline, or 0 with a pipeline that was made destroyed again;
// *def_out gets the definition when it is not null.
u32 ptank_pipe_build_one_node(EeCtx* c, u32 from, u32 getter, u32 def, bool find, u32* def_out);
// The geometry's mesh cache at `slot` with exactly `count` entries, resized
// when missing or of another size (0 when that fails).
u32 ptank_pipe_mesh_cache(EeCtx* c, u32 from, u32 slot, u32 count);
// The cache slot of a geometry in the driver's geometry extension.
u32 ptank_pipe_cache_slot(EeCtx* c, u32 g);
// The camera's view matrix (64 bytes) to dst.
void ptank_pipe_copy_view_matrix(EeCtx* c, u32 dst, u32 cam);
// The three surface properties of a tank material.
void ptank_pipe_material_props(EeCtx* c, u32 m, u32 ambient_addr);
// A sprite tank's geometry: no vertices, a unit bounding sphere and one
// hand-made point-list mesh of `indices` indices with a material on
// `mat_pipe`; the atomic gets it and `obj_pipe`. 1, or 0 with what was made
// released again.
u32 ptank_pipe_point_sprite_create(EeCtx* c, u32 from, u32 atomic, u32 indices, u32 ambient_addr,
                                   Field<u32> mat_pipe, Field<u32> obj_pipe);
// The object set-up of the sprite pipes: mesh cache, instance bit cleared,
// the view matrix as transform, clipping only when the world sphere is not
// inside every frustum plane, a triangle-list primitive and modulation.
void ptank_pipe_sprite_object_setup(EeCtx* c, u32 from, u32 state, u32 transform_word);
// The sprite instance callbacks: the set-up instancer switched to the
// cluster one while the cluster arrays (attribute index, cluster-list
// offset) of the current buffer are recorded and `count` particles are
// instanced, then switched back.
struct PTankPipeClusterSlot {
    u32 attribute, offset;
};
void ptank_pipe_sprite_instance(EeCtx* c, u32 from, u32 state, u32 clusters, const PTankPipeClusterSlot* k, u32 n,
                                u32 count_shift, u32 clusters_cb, u32 setup_cb);
// The two sprite axes into the set-up record: the constant matrix's rows,
// or the current camera's right row negated and its up row, turned by the
// constant angle when the tank has one; left as they are without a camera.
void ptank_pipe_sprite_axes(EeCtx* c, u32 from, u32 r, u32 d);
// A double-buffered tank moving from buffer `old` to `next`: the cache's
// resource entry of `old` is parked and that of `next` comes back.
void ptank_pipe_swap_res_entries(EeCtx* c, u32 sky, u32 cache, u32 old, u32 next);
// Packet quadwords at q, which moves on past them.
void ptank_pipe_qw(EeCtx* c, u32& q, u32 w0, u32 w1, u32 w2, u32 w3);
void ptank_pipe_qw64(EeCtx* c, u32& q, u64 lo, u64 hi);
// The two VU1 constant quadwords of the sprite and fast pipes.
void ptank_pipe_vu1_constants(EeCtx* c, u32& q);
// The GS register block: its GIF tag, then alpha, clamp, test, tex1 and zbuf.
void ptank_pipe_gs_registers(EeCtx* c, u32& q, u32 sky);
// The call of the VU1 code when it is not the one loaded last.
void ptank_pipe_vu1_code(EeCtx* c, u32& q, u32 code);
// The start of the sprite bridges: with the active count in use, the
// instance data's particle and batch counts brought up to date (and its
// DMA tags refilled), then the tank's address and raster states for the
// material's texture, which is returned.
u32 ptank_pipe_bridge_refresh(EeCtx* c, u32 from, u32 state, u32 data, u32 n, u32 batches, bool use_active);
// The second packet of the sprite bridges: the material colour scaled, the
// VU1 program of the fog and particle-count case and its call, the call of
// the instance data, and the data's use counts. 0 without room.
u32 ptank_pipe_sprite_bridge_tail(EeCtx* c, u32 from, u32 state, u32 data, bool use_active, u32 scale_plain,
                                  u32 scale_textured, u32 scale_alpha);
