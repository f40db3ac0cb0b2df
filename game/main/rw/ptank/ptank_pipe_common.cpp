// The sequences the tank's PS2 pipes run alike; each game function calls
// them with its own values and stays what it was at its own address.
#include "game/guest_memory.h"
#include "game/main/rw/ptank/ptank_pipe_common.h"

#include "game/main/lib/libm.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ps2/skytexcache.h"
#include "game/main/rw/ptank/ptank_generic.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using I = RpPTankInstancerSet;
using R = RpPTankGENInstanceSetup;
using PS = ::PS2AllPipeState;
using M = ::PS2AllMatNodeData;

// Each definition is rebuilt from its template before its word at offset 8 is patched, so a
// repeated call gives the same result instead of piling up set bits. That word keeps the bits in
// keep, then gains those in set. The definitions are all finished before the first is handed to
// the node.
void ptank_pipe_generate_clusters(EeCtx* c, u32 from, u32 node, const PTankPipeCluster* k, u32 n, u32 qw_per_vertex,
                                  u32 buffer_vertices) {
    for (u32 j = 0; j < n; j++) {
        copy_words(c, k[j].def, k[j].tmpl, 16);
        st<u32>(c, k[j].def + 8, (ld<u32>(c, k[j].def + 8) & k[j].keep) | k[j].set);
    }
    for (u32 j = 0; j < n; j++)
        call(c, from, addr_of::RxPipelineNodePS2AllMatGenerateCluster, node, k[j].def, k[j].slot);
    call(c, from, addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, node, qw_per_vertex, buffer_vertices);
}

void ptank_pipe_material_node(EeCtx* c, u32 from, u32 node, u32 vif_offset, u32 code_array, u32 instance_cb,
                              u32 bridge_cb) {
    call(c, from, addr_of::RxPipelineNodePS2AllMatSetVIFOffset, node, vif_offset);
    // The array must hold four program addresses, since ptank_pipe_sprite_bridge_tail picks from
    // it with an index of 0 to 3.
    call(c, from, addr_of::RxPipelineNodePS2AllMatSetVU1CodeArray, node, code_array, 4u);
    call(c, from, addr_of::RxPipelineNodePS2AllMatSetCallBack, node, 2u, addr_of::RpMeshPS2AllResEntryAllocCallBack);
    call(c, from, addr_of::RxPipelineNodePS2AllMatSetCallBack, node, 3u, instance_cb);
    call(c, from, addr_of::RxPipelineNodePS2AllMatSetCallBack, node, 4u, bridge_cb);
}

// Returns the unlocked pipe, which the caller then owns, or 0 with nothing left allocated. A
// getter, when given, overrides def. def_out is also written when locking or unlocking fails, but
// not when the pipe could not be created.
u32 ptank_pipe_build_one_node(EeCtx* c, u32 from, u32 getter, u32 def, bool find, u32* def_out) {
    u32 pipe = call<u32>(c, from, addr_of::RxPipelineCreate);
    if (pipe == 0) return 0;
    u32 locked = call<u32>(c, from, addr_of::RxPipelineLock, pipe);
    if (locked) {
        if (getter) def = call<u32>(c, from, getter);
        call(c, from, addr_of::RxLockedPipeAddFragment, locked, 0u, def, 0u);
        if (find) call(c, from, addr_of::RxPipelineFindNodeByName, locked, ld<u32>(c, def), 0u, 0u);
        // From here locked holds the result of the unlock, so one zero test below covers both a
        // failed lock and a failed unlock.
        locked = call<u32>(c, from, addr_of::RxLockedPipeUnlock, locked);
    }
    if (def_out) *def_out = def;
    if (locked == 0) {
        call(c, from, addr_of::_rxPipelineDestroy, pipe);
        return 0;
    }
    return pipe;
}

// The first word of a cache is its mesh count. A missing cache or a different count, say 1 held
// and 2 wanted, leads to a resize. The resize gets the slot's address and may put another block
// there, so the pointer is read again afterwards.
u32 ptank_pipe_mesh_cache(EeCtx* c, u32 from, u32 slot, u32 count) {
    u32 cache = ld<u32>(c, slot);
    if (cache == 0 || ld<u32>(c, cache) != count) {
        call(c, from, addr_of::rpObjectGetMeshCacheResize, slot, count);
        cache = ld<u32>(c, slot);
    }
    return cache;
}

// Gives the address of the pointer inside the geometry's extension, not the cache itself, because
// resizing and swapping both rewrite that pointer.
u32 ptank_pipe_cache_slot(EeCtx* c, u32 g) { return g + (u32)ps2allGeometryCacheOffset.get(c); }

void ptank_pipe_copy_view_matrix(EeCtx* c, u32 dst, u32 cam) {
    for (u32 i = 0; i < 64; i += 16) st<u128>(c, dst + i, ld<u128>(c, cam + RwCamera::viewMatrix + i));
}

void ptank_pipe_material_props(EeCtx* c, u32 m, u32 ambient_addr) {
    RpMaterial::surfaceProps.set(c, m, ld<float>(c, ambient_addr));
    RpMaterial::surfaceProps.set(c, m, 1, 1.0f);
    RpMaterial::surfaceProps.set(c, m, 2, 1.0f);
}

// Returns 1 on success. On 0 the atomic is untouched, because it is changed only after the last
// step that is checked for failure.
u32 ptank_pipe_point_sprite_create(EeCtx* c, u32 from, u32 atomic, u32 indices, u32 ambient_addr,
                                   Field<u32> mat_pipe, Field<u32> obj_pipe) {
    u32 g = call<u32>(c, from, addr_of::RpGeometryCreate, 0u, 0u, 0u);
    if (g == 0) return 0;
    // The geometry is created without vertices, so its bounding sphere is written directly: centre
    // at the origin, radius 1.
    u32 sphere = RpGeometry::morphTarget.get(c, g) + RpMorphTarget::sphere.off;
    for (u32 i = 0; i < 3; i++) st<float>(c, sphere + 4 * i, 0.0f);
    st<float>(c, sphere + 12, 1.0f);
    // What was made is released again when a later step fails.
    if (call<u32>(c, from, addr_of::RpGeometryUnlock, g) == 0) {
        call(c, from, addr_of::RpGeometryDestroy, g);
        return 0;
    }
    u32 m = call<u32>(c, from, addr_of::RpMaterialCreate);
    if (m == 0) {
        call(c, from, addr_of::RpGeometryDestroy, g);
        return 0;
    }
    ptank_pipe_material_props(c, m, ambient_addr);
    // The 28 bytes are a 16-byte header and one 12-byte mesh: a null index pointer, the index
    // count and the material. ptank_pipe_sprite_instance later derives its particle count from
    // that index count.
    u32 h = call<u32>(c, from, addr_of::_rpMeshHeaderCreate, 28u);
    if (h == 0) {
        call(c, from, addr_of::RpMaterialDestroy, m);
        call(c, from, addr_of::RpGeometryDestroy, g);
        return 0;
    }
    u32 point_list = ld<u8>(c, RW_ENGINE + rpMeshModuleOffset.get(c) + 45);
    st<u32>(c, h, point_list | 0x100);
    st<u16>(c, h + 4, 1);
    st<u16>(c, h + 6, call<u16>(c, from, addr_of::_rpMeshGetNextSerialNumber));
    st<u32>(c, h + 8, 0);
    st<u32>(c, h + 12, 0);
    st<u32>(c, h + 16, 0);
    st<u32>(c, h + 20, indices);
    st<u32>(c, h + 24, m);
    RpGeometry::mesh.set(c, g, h);
    u32 globals = ptank_sky_globals(c);
    RpMaterial::pipeline.set(c, m, mat_pipe.get(c, globals));
    // The material list takes its own reference, so the creation reference is dropped next. The
    // geometry is treated likewise once the atomic holds it. Destroying either before it is
    // attached would free it.
    call(c, from, addr_of::_rpMaterialListAppendMaterial, g + 32, m);
    call(c, from, addr_of::RpMaterialDestroy, m);
    call(c, from, addr_of::RpAtomicSetGeometry, atomic, g, 0u);
    RpAtomic::pipeline.set(c, atomic, obj_pipe.get(c, globals));
    call(c, from, addr_of::RpGeometryDestroy, g);
    return 1;
}

void ptank_pipe_sprite_object_setup(EeCtx* c, u32 from, u32 state, u32 transform_word) {
    u32 a = PS::object.get(c, state), g = RpAtomic::geometry.get(c, a), header = RpGeometry::mesh.get(c, g);
    PS::meshHeader.set(c, state, header);
    PS::meshCache.set(c, state,
                      ptank_pipe_mesh_cache(c, from, ptank_pipe_cache_slot(c, g), RpMeshHeader::numMeshes.get(c, header)));
    PS::objInstance.set(c, state, PS::objInstance.get(c, state) & ~1u);
    u32 cam = rwCurrentCamera.get(c);
    // transform_word holds the address of the destination, so it is read once before the copy.
    ptank_pipe_copy_view_matrix(c, ld<u32>(c, transform_word), cam);
    // Inside every frustum plane by the sphere's radius: no clipping.
    u32 sphere = call<u32>(c, from, addr_of::RpAtomicGetWorldBoundingSphere, a);
    float x = ld<float>(c, sphere), y = ld<float>(c, sphere + 4), z = ld<float>(c, sphere + 8),
          r = ld<float>(c, sphere + 12);
    // Six planes of 20 bytes each, with the normal in the first three floats and the plane's
    // distance in the fourth.
    u32 planes = cam + (u32)skyCameraExtOffset.get(c) + 96;
    bool inside = true;
    for (u32 k = 0; k < 6 && inside; k++) {
        u32 pl = planes + 20 * k;
        float v = fpu_add(fpu_add(fpu_mul(x, ld<float>(c, pl)), fpu_mul(y, ld<float>(c, pl + 4))),
                          fpu_mul(z, ld<float>(c, pl + 8)));
        // The difference is the centre's signed distance, positive outside. With radius 1, a
        // distance of -3 passes, -1 just passes and -0.5 fails because the sphere crosses the
        // plane. A sphere wholly outside fails too: it is flagged for clipping, not skipped.
        if (fpu_sub(v, ld<float>(c, pl + 12)) > -r) inside = false;
    }
    PS::primType.set(c, state, 4);
    // Bit 0 comes from the render flags and is read as fog by ptank_pipe_sprite_bridge_tail.
    PS::transType.set(c, state, (u8)(skyRenderFlags.get(c) | (inside ? 0 : 0x2)));
    PS::matModulate.set(c, state, 1);
}

// The set-up callback is swapped to clusters_cb just for the instancing call and left as setup_cb
// afterwards. The cluster addresses go into the attribute slots of the current buffer, chosen by
// the low bit of currentBuffer.
void ptank_pipe_sprite_instance(EeCtx* c, u32 from, u32 state, u32 clusters, const PTankPipeClusterSlot* k, u32 n,
                                u32 count_shift, u32 clusters_cb, u32 setup_cb) {
    u32 a = PS::object.get(c, state), d = ptank_data(c, a), p = D::platformData.get(c, d);
    s32 i = S::currentBuffer.get(c, p) & 1;
    u32 set = d + D::instancers;
    I::insSetUpCallBack.set(c, set, clusters_cb);
    for (u32 j = 0; j < n; j++) st<u32>(c, S::attribute_slot(p, i, k[j].attribute), ld<u32>(c, clusters + k[j].offset));
    // The mesh counts indices, not particles: with a shift of 2, 400 indices make 100 particles.
    u32 count = ld<u32>(c, PS::mesh.get(c, state) + 4) >> count_shift;
    call(c, from, addr_of::_rpPTankGENInstance, a, d + D::formatBlock, count, 0xEFFFFFFFu);
    I::insSetUpCallBack.set(c, set, setup_cb);
}

// A constant matrix takes precedence over a constant rotation and needs no camera, so it is
// handled before the camera test. Otherwise the axes come from the camera's frame, with its first
// row negated.
void ptank_pipe_sprite_axes(EeCtx* c, u32 from, u32 r, u32 d) {
    u32 cam = rwCurrentCamera.get(c);
    u32 ltm = cam ? call<u32>(c, from, addr_of::RwFrameGetLTM, RwCamera::frame.get(c, cam)) : 0u;
    u32 f = D::dataFlags.get(c, d);
    if (f & ptankConstMatrix) {
        u32 m = d + D::constMatrix;
        for (u32 k = 0; k < 3; k++) {
            R::axisA.set(c, r, k, ld<float>(c, m + 4 * k));
            R::axisB.set(c, r, k, ld<float>(c, m + 16 + 4 * k));
        }
        return;
    }
    if (ltm == 0) return;  // no camera: the axes stay as cleared
    float rx[3], up[3];
    for (u32 k = 0; k < 3; k++) {
        rx[k] = -ld<float>(c, ltm + 4 * k);
        up[k] = ld<float>(c, ltm + 16 + 4 * k);
    }
    if (f & ptankConst2DRotate) {
        float s = call<float>(c, from, libc::sinf, D::const2DRotate.get(c, d));
        float co = call<float>(c, from, libc::cosf, D::const2DRotate.get(c, d));
        for (u32 k = 0; k < 3; k++) {
            // This is the same turn that ins_pos applies per particle. For a quarter turn (s = 1,
            // co = 0) axisA becomes -up and axisB becomes rx.
            R::axisA.set(c, r, k, fpu_add(fpu_mul(co, rx[k]), fpu_mul(-s, up[k])));
            R::axisB.set(c, r, k, fpu_add(fpu_mul(co, up[k]), fpu_mul(s, rx[k])));
        }
        return;
    }
    for (u32 k = 0; k < 3; k++) {
        R::axisA.set(c, r, k, rx[k]);
        R::axisB.set(c, r, k, up[k]);
    }
}

// Moves the cache's entry to the old buffer's slot and brings the next buffer's entry into the
// cache. Both are read first and next is cleared before old is stored, so the exchange also holds
// when old equals next. Either entry may be null.
void ptank_pipe_swap_res_entries(EeCtx* c, u32 sky, u32 cache, u32 old, u32 next) {
    u32 held = ld<u32>(c, cache + 4), parked = S::bufferResEntry.get(c, sky, next);
    st<u32>(c, cache + 4, parked);
    S::bufferResEntry.set(c, sky, next, 0);
    S::bufferResEntry.set(c, sky, old, held);
    // An entry records the address of the pointer that refers to it, which the resource arena
    // clears when it frees the entry. That record must follow each move, or the wrong pointer
    // would be cleared.
    if (parked) st<u32>(c, parked + 16, cache + 4);
    if (held) st<u32>(c, held + 16, S::bufferResEntry.at(sky, old));
}

void ptank_pipe_qw(EeCtx* c, u32& q, u32 w0, u32 w1, u32 w2, u32 w3) {
    put_qw(c, q, w0, w1, w2, w3);
    q += 16;
}
// In the register writes below, lo is the value and hi the GS register number.
void ptank_pipe_qw64(EeCtx* c, u32& q, u64 lo, u64 hi) {
    st<u64>(c, q, lo);
    st<u64>(c, q + 8, hi);
    q += 16;
}

void ptank_pipe_vu1_constants(EeCtx* c, u32& q) {
    // The sky driver's first clip pair.
    st<u128>(c, q, ld<u128>(c, skyVU1ClipBlock));
    st<u128>(c, q + 16, ld<u128>(c, skyVU1ClipBlock + 16));
    q += 32;
}

void ptank_pipe_gs_registers(EeCtx* c, u32& q, u32 sky) {
    // A GIF tag announcing five address-and-data writes. Its count must match the five quadwords
    // that follow. The registers are those of GS context 2, for example 0x43 for ALPHA_2.
    ptank_pipe_qw(c, q, 0x00008005, 0x10000000, 0xE, 0);
    ptank_pipe_qw64(c, q, S::alphaReg.get(c, sky), 0x43);
    ptank_pipe_qw64(c, q, S::clampReg.get(c, sky), 0x09);
    ptank_pipe_qw64(c, q, S::testReg.get(c, sky), 0x48);
    ptank_pipe_qw64(c, q, S::tex1Reg.get(c, sky), 0x15);
    ptank_pipe_qw64(c, q, skyZbuf1Image.get(c), 0x4F);
}

// A DMA call to the program is added only when it differs from the one last recorded. Code that
// loads another VU1 program must therefore update skyCurrentVU1Code, or a needed upload is
// skipped.
void ptank_pipe_vu1_code(EeCtx* c, u32& q, u32 code) {
    if (code != skyCurrentVU1Code.get(c)) {
        ptank_pipe_qw(c, q, 0x50000000, code, 0, 0);
        skyCurrentVU1Code.set(c, code);
    }
}

u32 ptank_pipe_bridge_refresh(EeCtx* c, u32 from, u32 state, u32 data, u32 n, u32 batches, bool use_active) {
    // The DMA tags depend on both counts, so a change in either one rebuilds them. Without
    // use_active the stored counts are left alone.
    if (use_active && (ld<u32>(c, data + 12) != n || ld<u32>(c, data + 28) != batches)) {
        st<u32>(c, data + 12, n);
        st<u32>(c, data + 28, batches);
        call(c, from, addr_of::DMADataFillTags, state);
    }
    u32 block = ptank_data(c, PS::object.get(c, state)) + D::formatBlock, tex = PS::texture.get(c, state);
    call(c, from, addr_of::_rpPTankSkySetupRenderStateAddress, block, tex);
    call(c, from, addr_of::_rpPTankSkySetupRenderStateRaster, block, tex);
    return tex;
}

u32 ptank_pipe_sprite_bridge_tail(EeCtx* c, u32 from, u32 state, u32 data, bool use_active, u32 scale_plain,
                                  u32 scale_textured, u32 scale_alpha) {
    // Five quadwords is the most written below: the tag, the unpack codes, the colour, an optional
    // program call and the data call. On failure nothing has been changed yet.
    if (call<s32>(c, from, addr_of::_rwDMAOpenVIFPkt, 0u, 5u) == 0) return 0;
    u32 d = ptank_data(c, PS::object.get(c, state)), mp = PS::matNodeData.get(c, state);
    u32 q = dmaWritePtr.get(c);
    // The DMA tag carries the next two quadwords: VIF codes that unpack one four-float vector to
    // VU1 address 0x3FB, then the colour itself.
    ptank_pipe_qw(c, q, 0x10000002, 0, 0, 0);
    ptank_pipe_qw(c, q, 0, 0, 0x01000404, 0x6C0103FB);
    float scale = ld<float>(c, PS::texture.get(c, state) ? scale_textured : scale_plain);
    float alpha = ld<float>(c, scale_alpha);
    auto col = [&](u32 i) { return fpu_cvt_s((s32)PS::colour.get(c, state, i)); };
    ptank_pipe_qw(c, q, float_bits(fpu_mul(col(0), scale)), float_bits(fpu_mul(col(1), scale)),
                  float_bits(fpu_mul(col(2), scale)), float_bits(fpu_mul(col(3), alpha)));
    // Programs 0/1 draw every particle, 2/3 only the active ones; the odd
    // ones are those without fog.
    bool fog = PS::transType.get(c, state) & 1;
    // With use_active off and 50 of 100 particles active, the index is 2 with fog and 3 without.
    // With all 100 active it is 0 or 1.
    bool partial = !use_active && D::activeParticles.get(c, d) != D::maxParticles.get(c, d);
    u8 index = (u8)((partial ? 2 : 0) + (fog ? 0 : 1));
    PS::vu1CodeIndex.set(c, state, index);
    ptank_pipe_vu1_code(c, q, ld<u32>(c, M::vu1CodeArray.get(c, mp) + 4u * index));
    // Calls the instanced chain whose address is at data + 8, after setting the VIF double buffer
    // to base 0 and the node's offset. It follows the program call so that the chain runs with the
    // chosen program.
    ptank_pipe_qw(c, q, 0x50000000, ld<u32>(c, data + 8), 0x03000000, 0x02000000 | M::vifOffset.get(c, mp));
    dmaWritePtr.set(c, q);

    // Interrupts are off so that a change made by a handler between the read and the write of this
    // count cannot be lost.
    sky_di(c);
    st<u32>(c, data, ld<u32>(c, data) + 1);
    sky_ei(c);
    u32 uses = ld<u32>(c, data + 4);
    st<u32>(c, data + 4, uses + 1);
    // Only a use count of zero registers the data: a first call takes it from 0 to 1 and adds the
    // reference, a second takes it to 2 and does not.
    if (uses == 0) call(c, from, addr_of::_rwDMAAddPURef, data);
    return 1;
}
