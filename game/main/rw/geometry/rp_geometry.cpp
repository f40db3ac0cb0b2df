// Geometry objects: creation with the per-vertex and triangle arrays in one
// block, the morph-target block and its growth, references and destruction,
// locking and the mesh-header rebuild on unlock, the triangle accessors,
// the walks over materials and meshes, and the registry wrappers.
#include "game/main/rw/geometry/rpgeometry.h"

using G = RpGeometry;
using MT = RpMorphTarget;
using T = RpGeometryTriangle;
using L = RpMaterialList;

namespace {
constexpr u32 HINT = 0x3000F;

// The bytes of one morph target with its vertex data.
u64 target_size(EeCtx* c, u32 g) {
    // Worked out in 64 bits so that a caller can multiply it by a target count and still see an
    // overflow. A native geometry has the bare record; otherwise each vertex adds 12 bytes, or 24
    // with normals, so 100 vertices with normals add 2400.
    u32 flags = G::flags.get(c, g);
    if (flags & rpGEOMETRYNATIVE) return RP_MORPH_TARGET_SIZE;
    u64 nv = (u32)G::numVertices.get(c, g);
    return RP_MORPH_TARGET_SIZE + 12 * nv + ((flags & rpGEOMETRYNORMALS) ? 12 * nv : 0);
}

}  // namespace

// Sets the positions and normals pointers of every morph target, the
// vertex data starting behind the records.
void rp_geometry_layout_targets(EeCtx* c, u32 g) {
    u32 block = G::morphTarget.get(c, g);
    u32 n = (u32)G::numMorphTargets.get(c, g);
    u32 flags = G::flags.get(c, g);
    u32 nv = (u32)G::numVertices.get(c, g);
    // All records come first, then for each target its positions followed by its normals. The
    // target count and block address must already be stored, and the block must be large enough
    // for target_size times the count.
    u32 cursor = block + RP_MORPH_TARGET_SIZE * n;
    for (u32 i = 0; i < n; i++) {
        u32 mt = block + RP_MORPH_TARGET_SIZE * i;
        // Clearing both first leaves 0 in native and vertexless geometry, and in the normals of
        // geometry that has none.
        MT::verts.set(c, mt, 0);
        MT::normals.set(c, mt, 0);
        if (!(flags & rpGEOMETRYNATIVE) && nv != 0) {
            MT::verts.set(c, mt, cursor);
            cursor += 12 * nv;
            if (flags & rpGEOMETRYNORMALS) {
                MT::normals.set(c, mt, cursor);
                cursor += 12 * nv;
            }
        }
        preempt(c);
    }
}

// Returns the index of the first new target, which is the old count, or -1 with the geometry's
// count and block pointer unchanged.
GAME_FUNC(RpGeometryAddMorphTargets, 0x18EE70, SIZE_UNKNOWN) {
    enter(c, 0x18EE70);
    u32 g = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    u64 s = target_size(c, g);
    s32 old = G::numMorphTargets.get(c, g);
    s64 m = (s64)old + n;
    // A negative total becomes the largest 64-bit size, so it takes the same failure path as a
    // size that is too big.
    u64 size = m < 0 ? ~0ull : (u64)m * s;
    u32 block = G::morphTarget.get(c, g);
    // A size beyond 32 bits fails as an allocation.
    u32 nb = 0;
    if (size <= 0xFFFFFFFFu)
        nb = block ? rp_realloc(c, addr_of::RpGeometryAddMorphTargets, block, (u32)size, HINT)
                   : rp_alloc(c, addr_of::RpGeometryAddMorphTargets, (u32)size, HINT);
    if (nb == 0) {
        rp_raise(c, addr_of::RpGeometryAddMorphTargets, 0x80000013u, (u32)size);
        return ret(c, -1);
    }
    if (block) {
        // The old vertex data moves up behind the new records, from the end.
        u32 from = nb + RP_MORPH_TARGET_SIZE * (u32)old, to = nb + RP_MORPH_TARGET_SIZE * (u32)m;
        // The old data is measured with the present flags and vertex count. They must be the same
        // as when the block was last laid out, or the wrong bytes move.
        u32 bytes = (u32)old * (u32)(s - RP_MORPH_TARGET_SIZE);
        // The ranges overlap when the data is longer than the shift. Adding one target to one with
        // 100 positions moves 1200 bytes up by a single record, and copying from the end reads
        // each byte before it is overwritten.
        for (u32 i = bytes; i-- > 0;) {
            st<u8>(c, to + i, ld<u8>(c, from + i));
            if ((i & 0xFFF) == 0) preempt(c);
        }
    }
    G::morphTarget.set(c, g, nb);
    G::numMorphTargets.set(c, g, (s32)m);
    // All pointers are set again, those of the old targets too, since the block may have moved and
    // the records now take more room in front of the data.
    rp_geometry_layout_targets(c, g);
    // The new records get their owner and an empty sphere. Their positions and normals are not
    // written here, so the caller has to fill them in.
    for (s32 i = old; i < (s32)m; i++) {
        u32 mt = nb + RP_MORPH_TARGET_SIZE * (u32)i;
        MT::parentGeom.set(c, mt, g);
        for (u32 k = 0; k < 4; k++) MT::sphere.set(c, mt, k, 0.0f);
    }
    ret(c, old);
}

GAME_FUNC(RpGeometryAddMorphTarget, 0x191008, SIZE_UNKNOWN) {
    enter(c, 0x191008);
    ret(c, call<s32>(c, addr_of::RpGeometryAddMorphTarget, addr_of::RpGeometryAddMorphTargets, arg(c, 0), 1));
}

// One block holds the object with its plugin data, then the prelight colours, texture coordinates
// and triangles. The morph targets get a block of their own because they can grow later.
GAME_FUNC(RpGeometryCreate, 0x18F948, SIZE_UNKNOWN) {
    enter(c, 0x18F948);
    u32 nv = arg(c, 0);
    s32 nt = arg<s32>(c, 1);
    u32 format = arg(c, 2);
    // Vertex counts stop at 0xFFFF because triangles store 16-bit indices. A negative count looks
    // huge as unsigned and fails too, but raises no error.
    if (nv > 0xFFFF || nt < 0) {
        if ((s32)nv >= 0 && nv > 0xFFFF) rp_raise(c, addr_of::RpGeometryCreate, 6);
        return ret(c, 0);
    }
    // An explicit set count in bits 16 to 23 wins over the texture flags. When it is 0, the flags
    // stand for two sets or one.
    u32 sets = (format >> 16) & 0xFF;
    if (sets == 0) sets = (format & rpGEOMETRYTEXTURED2) ? 2 : (format & rpGEOMETRYTEXTURED) ? 1 : 0;
    // The record has room for eight sets.
    if (sets > RP_GEOMETRY_MAX_TEXCOORD_SETS) return ret(c, 0);
    // The texture flags are rebuilt from the set count so the two cannot disagree: three sets
    // leave rpGEOMETRYTEXTURED2 alone, even if the caller passed both flags or neither.
    u32 low = format & 0xFF & ~(rpGEOMETRYTEXTURED | rpGEOMETRYTEXTURED2);
    if (sets == 1) low |= rpGEOMETRYTEXTURED;
    if (sets >= 2) low |= rpGEOMETRYTEXTURED2;
    bool native = format & rpGEOMETRYNATIVE;
    // The registry's first word is the object size including plugin data. With 100 vertices, 50
    // triangles, prelight and two sets the arrays add 400 + 1600 + 400 = 2400 bytes to it. The
    // 64-bit sum lets an oversized request be refused and not truncated.
    u64 size = (u32)ld<s32>(c, rpGeometryRegistry);
    if (!native) {
        if (low & rpGEOMETRYPRELIT) size += 4ull * nv;
        size += 8ull * sets * nv + 8ull * (u32)nt;
    }
    u32 g = size > 0xFFFFFFFFu ? 0 : rp_alloc(c, addr_of::RpGeometryCreate, (u32)size, HINT);
    if (g == 0) return ret(c, 0);
    // The list is made ready before the next step that can fail, so the failure path below can
    // take it down.
    call(c, addr_of::RpGeometryCreate, addr_of::_rpMaterialListInitialize, g + G::matList);
    G::morphTarget.set(c, g, 0);
    G::numMorphTargets.set(c, g, 0);
    RwObject::type.set(c, g, rpGEOMETRY);
    RwObject::subType.set(c, g, 0);
    RwObject::flags.set(c, g, 0);
    RwObject::privateFlags.set(c, g, 0);
    RwObject::parent.set(c, g, 0);
    G::repEntry.set(c, g, 0);
    G::lockedSinceLastInst.set(c, g, 0);
    G::mesh.set(c, g, 0);
    G::numTexCoordSets.set(c, g, (s32)sets);
    // The creator holds this first reference and gives it back through RpGeometryDestroy.
    G::refCount.set(c, g, 1);
    for (u32 i = 0; i < 8; i++) G::texCoords.set(c, g, i, 0);
    G::preLitLum.set(c, g, 0);
    G::flags.set(c, g, (format & rpGEOMETRYNATIVEFLAGSMASK) | low);
    G::triangles.set(c, g, 0);
    G::numTriangles.set(c, g, nt);
    G::numVertices.set(c, g, (s32)nv);
    if (!native) {
        // The cursor retraces the terms of the size sum in the same order. An array added to one
        // must be added to the other, or the last one runs past the block.
        u32 cursor = g + (u32)ld<s32>(c, rpGeometryRegistry);
        if ((low & rpGEOMETRYPRELIT) && nv > 0) {
            G::preLitLum.set(c, g, cursor);
            cursor += 4 * nv;
        }
        if (sets > 0 && nv > 0)
            for (u32 i = 0; i < sets; i++) {
                G::texCoords.set(c, g, i, cursor);
                cursor += 8 * nv;
            }
        if (nt != 0) {
            G::triangles.set(c, g, cursor);
            for (s32 i = 0; i < nt; i++) {
                // 0xFFFF marks a triangle without a material. RpGeometryTriangleGetMaterial
                // answers 0 for it. The vertex indices are left for the caller to set.
                T::matIndex.set(c, cursor + RP_TRIANGLE_SIZE * (u32)i, 0xFFFF);
                if ((i & 0xFFF) == 0) preempt(c);
            }
        }
    }
    // A geometry starts with one morph target. On failure the list and block are undone by hand,
    // as no plugin has been initialised yet.
    if (call<s32>(c, addr_of::RpGeometryCreate, addr_of::RpGeometryAddMorphTargets, g, 1) < 0) {
        call(c, addr_of::RpGeometryCreate, addr_of::_rpMaterialListDeinitialize, g + G::matList);
        rp_free(c, addr_of::RpGeometryCreate, g);
        return ret(c, 0);
    }
    // Plugins come last, so their constructors see a complete geometry.
    call(c, addr_of::RpGeometryCreate, addr_of::_rwPluginRegistryInitObject, rpGeometryRegistry, g);
    ret(c, g);
}

GAME_FUNC(RpGeometryDestroy, 0x191320, SIZE_UNKNOWN) {
    enter(c, 0x191320);
    u32 g = arg(c, 0);
    s16 n = G::refCount.get(c, g);
    // While others hold references this just drops one. The last holder falls through to the real
    // destruction.
    if (n >= 2) {
        G::refCount.set(c, g, (s16)(n - 1));
        return ret(c, 1);
    }
    if (u32 re = G::repEntry.get(c, g)) call(c, addr_of::RpGeometryDestroy, addr_of::RwResourcesFreeResEntry, re);
    call(c, addr_of::RpGeometryDestroy, addr_of::RpGeometryLock, g, rpGEOMETRYLOCKALL);
    // The plugin destructors run while the morph targets and material list still exist, so they
    // may use them. The steps below take those away.
    call(c, addr_of::RpGeometryDestroy, addr_of::_rwPluginRegistryDeInitObject, rpGeometryRegistry, g);
    if (u32 mt = G::morphTarget.get(c, g)) {
        rp_free(c, addr_of::RpGeometryDestroy, mt);
        G::morphTarget.set(c, g, 0);
    }
    call(c, addr_of::RpGeometryDestroy, addr_of::_rpMaterialListDeinitialize, g + G::matList);
    G::refCount.set(c, g, (s16)(n - 1));
    rp_free(c, addr_of::RpGeometryDestroy, g);
    ret(c, 1);
}

GAME_FUNC(_rpGeometryAddRef, 0x1913E0, SIZE_UNKNOWN) {
    enter(c, 0x1913E0);
    u32 g = arg(c, 0);
    G::refCount.set(c, g, (s16)(G::refCount.get(c, g) + 1));
    ret(c, g);
}

GAME_FUNC(RpGeometryLock, 0x191288, SIZE_UNKNOWN) {
    enter(c, 0x191288);
    u32 g = arg(c, 0), mode = arg(c, 1);
    // The bits add up over several locks, and unlocking leaves them set.
    G::lockedSinceLastInst.set(c, g, (u16)(G::lockedSinceLastInst.get(c, g) | mode));
    // The mesh header goes only when the mode covers the polygons. After any other lock it stays,
    // and RpGeometryUnlock has nothing to rebuild.
    if ((mode & rpGEOMETRYLOCKPOLYGONS) && G::mesh.get(c, g)) {
        call(c, addr_of::RpGeometryLock, addr_of::_rpMeshDestroy, G::mesh.get(c, g));
        G::mesh.set(c, g, 0);
    }
    ret(c, g);
}

namespace {
// The position of `v` in a table of distinct values, appended when new.
u32 table_index(EeCtx* c, u32 table, u32& fill, u32 v) {
    // A linear search that numbers values in order of first appearance: A, B, A gives 0, 1, 0. The
    // caller must supply a table with room for all distinct values.
    for (u32 i = 0; i < fill; i++)
        if (ld<u32>(c, table + 4 * i) == v) return i;
    st<u32>(c, table + 4 * fill, v);
    return fill++;
}
}  // namespace

// A triangle whose material index names no entry of the list, or a table
// that cannot be allocated, fails the unlock: no header is built.
GAME_FUNC(RpGeometryUnlock, 0x18F678, SIZE_UNKNOWN) {
    enter(c, 0x18F678);
    u32 g = arg(c, 0);
    // An existing header means the polygons were not locked, so it is still current.
    if (G::mesh.get(c, g)) return ret(c, g);
    s32 nt = G::numTriangles.get(c, g);
    u32 bm = call<u32>(c, addr_of::RpGeometryUnlock, addr_of::_rpBuildMeshCreate, (u32)nt);
    if (bm == 0) return ret(c, 0);
    u32 list = g + G::matList;
    s32 nm = L::numMaterials.get(c, list);
    if (nm > 0) {
        // One word per material is enough for each table, as a material contributes one texture,
        // one raster and one pipeline.
        u32 bytes = 4 * (u32)nm;
        u32 tex = rp_alloc(c, addr_of::RpGeometryUnlock, bytes, 0x10006u);
        // Each allocation is tried only if the one before it worked, so a nonzero third table
        // proves all three.
        u32 ras = tex ? rp_alloc(c, addr_of::RpGeometryUnlock, bytes, 0x10503u) : 0;
        u32 pip = ras ? rp_alloc(c, addr_of::RpGeometryUnlock, bytes, 0x10503u) : 0;
        bool ok = pip != 0;
        u32 nt_fill = 0, nr_fill = 0, np_fill = 0;
        u32 tris = G::triangles.get(c, g);
        for (s32 i = 0; ok && i < nt; i++) {
            u32 t = tris + RP_TRIANGLE_SIZE * (u32)i;
            u16 mi = T::matIndex.get(c, t);
            // This also catches 0xFFFF, the mark of a triangle without a material, as long as the
            // list is shorter than that.
            if (mi >= (u32)nm) {
                ok = false;
                break;
            }
            u32 mat = call<u32>(c, addr_of::RpGeometryUnlock, addr_of::_rpMaterialListGetMaterial, list, (u32)mi);
            u32 texture = RpMaterial::texture.get(c, mat);
            u32 ti = table_index(c, tex, nt_fill, texture);
            // An untextured material enters raster 0, so all such materials share one raster
            // index.
            u32 ri = table_index(c, ras, nr_fill, texture ? RwTexture::raster.get(c, texture) : 0);
            u32 pi = table_index(c, pip, np_fill, RpMaterial::pipeline.get(c, mat));
            if (call<u32>(c, addr_of::RpGeometryUnlock, addr_of::_rpBuildMeshAddTriangle, bm, mat,
                          (u32)T::vertIndex.get(c, t, 0), (u32)T::vertIndex.get(c, t, 1),
                          (u32)T::vertIndex.get(c, t, 2), (u32)mi, ti, ri, pi) == 0)
                ok = false;
            preempt(c);
        }
        if (tex) rp_free(c, addr_of::RpGeometryUnlock, tex);
        if (ras) rp_free(c, addr_of::RpGeometryUnlock, ras);
        if (pip) rp_free(c, addr_of::RpGeometryUnlock, pip);
        if (!ok) {
            call(c, addr_of::RpGeometryUnlock, addr_of::_rpBuildMeshDestroy, bm);
            return ret(c, 0);
        }
    }
    // On success the build mesh now belongs to the optimiser and is not freed here. On a 0 result
    // it is still ours, and is destroyed below.
    u32 h =
        call<u32>(c, addr_of::RpGeometryUnlock, addr_of::_rpMeshOptimise, bm, G::flags.get(c, g) & rpGEOMETRYTRISTRIP);
    if (h == 0) {
        call(c, addr_of::RpGeometryUnlock, addr_of::_rpBuildMeshDestroy, bm);
        return ret(c, 0);
    }
    G::mesh.set(c, g, h);
    ret(c, g);
}

// The indices are cut to 16 bits and not checked against the vertex count. The mesh header is not
// touched either, so lock the polygons first and unlock afterwards to have it rebuilt.
GAME_FUNC(RpGeometryTriangleSetVertexIndices, 0x191028, SIZE_UNKNOWN) {
    enter(c, 0x191028);
    u32 g = arg(c, 0), t = arg(c, 1);
    T::vertIndex.set(c, t, 0, arg<u16>(c, 2));
    T::vertIndex.set(c, t, 1, arg<u16>(c, 3));
    T::vertIndex.set(c, t, 2, arg<u16>(c, 4));
    ret(c, g);
}

GAME_FUNC(RpGeometryTriangleGetVertexIndices, 0x1910C8, SIZE_UNKNOWN) {
    enter(c, 0x1910C8);
    u32 g = arg(c, 0), t = arg(c, 1);
    // A null address skips that index, so a caller can ask for just some of the three.
    for (u32 i = 0; i < 3; i++)
        if (u32 p = arg(c, 2 + (int)i)) st<u16>(c, p, T::vertIndex.get(c, t, i));
    ret(c, g);
}

GAME_FUNC(RpGeometryTriangleSetMaterial, 0x191040, SIZE_UNKNOWN) {
    enter(c, 0x191040);
    u32 g = arg(c, 0), t = arg(c, 1), m = arg(c, 2);
    if (m == 0) {
        T::matIndex.set(c, t, 0xFFFF);
        return ret(c, g);
    }
    s32 i = call<s32>(c, addr_of::RpGeometryTriangleSetMaterial, addr_of::_rpMaterialListFindMaterialIndex,
                      g + G::matList, m);
    // A material not yet in the list is appended, so assigning can grow the list. If that fails,
    // the triangle keeps its old material and the result is 0.
    if (i < 0)
        i = call<s32>(c, addr_of::RpGeometryTriangleSetMaterial, addr_of::_rpMaterialListAppendMaterial, g + G::matList,
                      m);
    if (i < 0) return ret(c, 0);
    T::matIndex.set(c, t, (u16)i);
    ret(c, g);
}

GAME_FUNC(RpGeometryTriangleGetMaterial, 0x191100, SIZE_UNKNOWN) {
    enter(c, 0x191100);
    u32 g = arg(c, 0), t = arg(c, 1);
    u16 i = T::matIndex.get(c, t);
    if (i == 0xFFFF) return ret(c, 0);
    // The index is used without a check against the list's length; index 3 loads the word at
    // offset 12.
    ret(c, ld<u32>(c, L::materials.get(c, g + G::matList) + 4u * i));
}

GAME_FUNC(RpGeometryForAllMaterials, 0x191128, SIZE_UNKNOWN) {
    enter(c, 0x191128);
    u32 g = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    s32 n = L::numMaterials.get(c, g + G::matList);
    for (s32 i = 0; i < n; i++) {
        // The array address is loaded afresh each time round because a callback may append a
        // material and move the array. The count was taken beforehand, so additions are not
        // visited. A callback returning 0 ends the walk, yet the geometry is still returned.
        u32 m = ld<u32>(c, L::materials.get(c, g + G::matList) + 4 * (u32)i);
        if (call<u32>(c, addr_of::RpGeometryForAllMaterials, cb, m, data) == 0) break;
        preempt(c);
    }
    ret(c, g);
}

GAME_FUNC(RpGeometryForAllMeshes, 0x1912D8, SIZE_UNKNOWN) {
    enter(c, 0x1912D8);
    u32 g = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 h = G::mesh.get(c, g);
    // Without a header there are no meshes to visit, as between a polygon lock and its unlock.
    if (h == 0) return ret(c, 0);
    if (call<u32>(c, addr_of::RpGeometryForAllMeshes, addr_of::_rpMeshHeaderForAllMeshes, h, cb, data) == 0)
        return ret(c, 0);
    ret(c, g);
}

// A plugin enlarges the object size that RpGeometryCreate reads for its allocation and its array
// positions. Register before the first geometry is created, so that they all have the same layout.
GAME_FUNC(RpGeometryRegisterPlugin, 0x1913F8, SIZE_UNKNOWN) {
    enter(c, 0x1913F8);
    ret(c, call<s32>(c, addr_of::RpGeometryRegisterPlugin, addr_of::_rwPluginRegistryAddPlugin, rpGeometryRegistry,
                     arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4)));
}
GAME_FUNC(RpGeometryRegisterPluginStream, 0x191440, SIZE_UNKNOWN) {
    enter(c, 0x191440);
    ret(c, call<s32>(c, addr_of::RpGeometryRegisterPluginStream, addr_of::_rwPluginRegistryAddPluginStream,
                     rpGeometryRegistry, arg(c, 0), arg(c, 1), arg(c, 2), arg(c, 3)));
}
GAME_FUNC(RpGeometrySetStreamAlwaysCallBack, 0x191478, SIZE_UNKNOWN) {
    enter(c, 0x191478);
    ret(c, call<s32>(c, addr_of::RpGeometrySetStreamAlwaysCallBack, addr_of::_rwPluginRegistryAddPlgnStrmlwysCB,
                     rpGeometryRegistry, arg(c, 0), arg(c, 1)));
}
GAME_FUNC(RpGeometryGetPluginOffset, 0x1914A0, SIZE_UNKNOWN) {
    enter(c, 0x1914A0);
    ret(c, call<s32>(c, addr_of::RpGeometryGetPluginOffset, addr_of::_rwPluginRegistryGetPluginOffset,
                     rpGeometryRegistry, arg(c, 0)));
}
GAME_FUNC(RpGeometryValidatePlugins, 0x1914C8, SIZE_UNKNOWN) {
    enter(c, 0x1914C8);
    ret(c, 1);
}

GAME_FUNC(_rpGeometryOpen, 0x190E48, SIZE_UNKNOWN) {
    enter(c, 0x190E48);
    u32 inst = arg(c, 0);
    // The offset locates this module's data in the engine instance. Returning the instance
    // unchanged signals success.
    rpGeometryModuleOffset.set(c, arg(c, 1));
    rpGeometryModuleCount.set(c, rpGeometryModuleCount.get(c) + 1);
    ret(c, inst);
}
// Takes back one open and leaves the stored offset as it is.
GAME_FUNC(_rpGeometryClose, 0x190E30, SIZE_UNKNOWN) {
    enter(c, 0x190E30);
    rpGeometryModuleCount.set(c, rpGeometryModuleCount.get(c) - 1);
    ret(c, arg(c, 0));
}
GAME_FUNC(_rpGeometryGetTKListFirstRegEntry, 0x190E60, SIZE_UNKNOWN) {
    enter(c, 0x190E60);
    ret(c, rpGeometryFirstRegEntry.get(c));
}
