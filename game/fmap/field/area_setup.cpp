// The area's entries: each is stored by the name it begins with (as a chunk
// of the map data area, in one of the module's two buffers, or not at all)
// and then takes effect: linked into one of the area's lists, set up as a
// model record with its 3-D resources and shadow, prepared as an NPC chunk,
// or handed to the map screens and the light filters.
#include "game/fmap/field/scene_setup.h"

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/guest_memory.h"

using namespace field_scene;
namespace X = field_scene;
using W_ = FMAP_TaskWork;
using R_ = FMAP_ModelRec;
using A_ = FMAP_AreaDir;
using N_ = FMAP_NpcRec;

namespace {

constexpr s16 SHADOW_VREK = 12309, SHADOW_CHARA = 12310, SHADOW_SHIP = 12488;
constexpr u32 KAGE_ROW = 6;

bool named(EeCtx* c, const FieldLayout& L, u32 self, u32 entry, const Off& hi, const Off& lo) {
    const FieldCallees& K = field_callees(c, L);
    return call<s32>(c, self, K.event->at(c, K.event->FMAP_StrEqual), entry, L.pair(c, hi, lo)) != 0;
}

// Copies an entry into one of the module's buffers, refusing one larger
// than the buffer.
void to_buffer(EeCtx* c, const FieldLayout& L, u32 entry, s32 size, const Off& hi, const Off& lo, const Off& bytes,
               const char* which) {
    if (size <= 0) return;
    u32 room = L.off(c, bytes);
    if ((u32)size > room) {
        rt_log("fmap", "an entry of %d bytes for the %u-byte %s is dropped", size, room, which);
        return;
    }
    copy_bytes(c, L.pair(c, hi, lo), entry, (u32)size);
}

// One axis of a position on a map that wraps around. A span that is not
// positive, or that no longer changes the value, ends the wrap.
float wrap(float v, float max, float step, float add) {
    if (v > max && step > 0.0f) {
        v = fpu_sub(v, step);
        while (v > step) {
            float w = fpu_sub(v, step);
            if (w == v) break;
            v = w;
        }
    }
    while (dp_widen(v) < 0.0 && add > 0.0f) {
        float w = fpu_add(v, add);
        if (w == v) break;
        v = w;
    }
    return v;
}

// The NPC records of an NPC chunk of n bytes: the -1 at +80, the wrap of
// their positions on a world map, and the placement conditions during the
// opening load. The walk ends at a record of another kind or at one that
// would run past the chunk.
void prepare_npcs(EeCtx* c, const FieldLayout& L, u32 self, u32 work, u32 area, u32 chunk, u32 bytes) {
    const FieldCallees& K = field_callees(c, L);
    s16 n = FMAP_NpcChunk::count.get(c, chunk);
    u32 end = chunk + bytes;
    bool world = A_::areaKind.get(c, area) == 0;
    bool opening = (W_::mode.get(c, work) & 0x80) != 0;
    u32 p = chunk + FMAP_NpcChunk::records;
    for (s32 i = 0; i < n; i++) {
        if (p + 2 > end) break;
        u16 kind = N_::kind.get(c, p);
        if (kind == 3) {
            p += N_::SHORT_SIZE;
            continue;
        }
        if (kind > 2 || p + N_::SIZE > end) break;
        N_::blinkBuf.set(c, p, -1);
        if (world) {
            auto axis = [&](const Field<float>& f, const Off* g) {
                float v = wrap(f.get(c, p), ld<float>(c, L.pair(c, g[0], g[1])), ld<float>(c, L.pair(c, g[2], g[3])),
                               ld<float>(c, L.pair(c, g[4], g[5])));
                f.set(c, p, v);
            };
            const Off gx[] = {L.FMAP_wrapMaxX_hi, L.FMAP_wrapMaxX_lo, L.FMAP_wrapStepX_hi,
                              L.FMAP_wrapStepX_lo, L.FMAP_wrapAddX_hi, L.FMAP_wrapAddX_lo};
            const Off gz[] = {L.FMAP_wrapMaxZ_hi, L.FMAP_wrapMaxZ_lo, L.FMAP_wrapStepZ_hi,
                              L.FMAP_wrapStepZ_lo, L.FMAP_wrapAddZ_hi, L.FMAP_wrapAddZ_lo};
            axis(N_::x, gx);
            axis(N_::z, gz);
        }
        if (opening) {
            s16 map = FMAP_PlayerWork::mapNo.get(c, fmap_player_work(c, L));
            if (call<s32>(c, self, K.npc->at(c, K.npc->FMAP_chkHaichiCond), (s32)N_::id.get(c, p), (s32)map) == 0) {
                N_::condNo.set(c, p, 0);
                N_::condFlags.set(c, p, 0x8000);
                N_::id.set(c, p, -1);
                N_::key.set(c, p, -1);
            }
        }
        p += N_::SIZE;
        preempt(c);
    }
}

// The model record takes the id override.
void take_id(EeCtx* c, u32 rec, s16 id) {
    if (R_::initAnim.get(c, rec) == (s16)(R_::animId.get(c, rec) & 0x7FFF)) R_::initAnim.set(c, rec, id);
    R_::texId.set(c, rec, id);
    R_::condFlags.set(c, rec, (u16)((u16)id | (R_::condFlags.get(c, rec) & 0x8000)));
    R_::animId.set(c, rec, (u16)((R_::animId.get(c, rec) & 0x8000) | (u16)id));
    R_::condNo.set(c, rec, (u16)id);
    R_::modelId.set(c, rec, id);
}

// The streams of a model entry that run past its size count as absent.
void drop_overrunning_streams(EeCtx* c, u32 rec, s32 size) {
    u64 end = R_::SIZE;
    for (const Field<u32>& f : {R_::animBytes, R_::texBytes, R_::modelBytes}) {
        end += f.get(c, rec);
        if (f.get(c, rec) != 0 && end > (u64)(s64)size) f.set(c, rec, 0);
    }
}

// An event-array object whose array element is 1 plays its own id's
// animation at once, on the NPC that shows it or else on itself.
void event_array_anime(EeCtx* c, const FieldLayout& L, u32 self, u32 area, u32 rec) {
    const FieldCallees& K = field_callees(c, L);
    s16 m = R_::modelId.get(c, rec);
    u32 array = m < 2256 ? 96 : m < 2512 ? 97 : 98;
    s32 index = m - (m < 2256 ? 2000 : m < 2512 ? 2256 : 2512);
    if (call<s32>(c, self, dll_main_calls.EvtGetHairetsu, array, index) != 1) return;
    u32 npc = call<u32>(c, self, K.npc->at(c, K.npc->FMAP_SerchChunkID), A_::npcList.get(c, area), -1, (s32)m, -1, -1);
    call(c, self, L.at(c, L.FMAP_setAnimeBlend), npc ? npc + N_::anime : rec + R_::anim, (s32)m, 1, 1000.0f, 0.0f);
}

// The bytes each kind of chunk must hold for the fields stage 2 writes.
constexpr u32 LIST_BYTES = 22, LIST144_BYTES = 26, NPC_BYTES = FMAP_NpcChunk::records;

}  // namespace

void FMAP_setupArea_body(EeCtx* c, const FieldLayout& L) {
    u32 entry = arg(c, 0);
    s32 size = arg<s32>(c, 1);
    s16 owner = arg<s16>(c, 2), id = arg<s16>(c, 3);
    u32 self = L.at(c, L.FMAP_setupArea);
    u32 work = fmap_task_work(c, L);
    auto is = [&](const Off& hi, const Off& lo) { return named(c, L, self, entry, hi, lo); };

    // Stage 1: storage.
    s32 n = size;
    if (is(L.FMAP_nameModelHdr_hi, L.FMAP_nameModelHdr_lo)) {
        n = R_::SIZE;
    } else if (is(L.FMAP_nameNoChunkA_hi, L.FMAP_nameNoChunkA_lo) || is(L.FMAP_nameNoChunkB_hi, L.FMAP_nameNoChunkB_lo)) {
        n = 0;
    } else if (is(L.FMAP_nameBufA_hi, L.FMAP_nameBufA_lo)) {
        to_buffer(c, L, entry, size, L.FMAP_entryBufA_hi, L.FMAP_entryBufA_lo, L.FMAP_entryBufA_bytes, "first buffer");
        n = 0;
    } else if (is(L.FMAP_nameBufB_hi, L.FMAP_nameBufB_lo)) {
        to_buffer(c, L, entry, size, L.FMAP_entryBufB_hi, L.FMAP_entryBufB_lo, L.FMAP_entryBufB_bytes, "second buffer");
        n = 0;
    }
    s16 h = -1;
    if (n > 0) {
        h = call<s16>(c, self, L.at(c, L.FMAP_allocChunk), n, -1);
        copy_bytes(c, call<u32>(c, self, L.at(c, L.FMAP_maddress), (s32)h), entry, (u32)n);
    }
    u32 bytes = n > 0 ? (u32)n : 0;

    // Stage 2: effect. An entry that goes into a list needs its chunk, and
    // one large enough for the fields written here.
    const FieldCallees& K = field_callees(c, L);
    auto chunk = [&] { return call<u32>(c, self, L.at(c, L.FMAP_maddress), (s32)h); };
    auto link = [&](const Field<u32>& head) {
        call(c, self, L.at(c, L.FMAP_linkChunk), head.at(fmap_area_dir(c, L, self, work)), (u32)(u16)h);
    };
    auto fits = [&](u32 need, const char* what) {
        if (bytes >= need) return true;
        rt_log("fmap", "a %s entry of %d bytes has no chunk to hold it and is skipped", what, size);
        return false;
    };
    if (is(L.FMAP_nameList132_hi, L.FMAP_nameList132_lo)) {
        if (!fits(LIST_BYTES, "list")) return;
        link(A_::atariList);
        FMAP_NpcChunk::owner.set(c, chunk(), owner);
    } else if (is(L.FMAP_nameModel_hi, L.FMAP_nameModel_lo)) {
        if (!fits(R_::SIZE, "model")) return;
        u32 rec = chunk();
        R_::owner.set(c, rec, owner);
        if (id != -1) take_id(c, rec, id);
        drop_overrunning_streams(c, rec, size);
        call(c, self, L.at(c, L.FMAP_setupAreaModel), rec, entry);
        link(A_::modelList);
        rec = chunk();
        s32 k = call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (s32)R_::modelId.get(c, rec));
        if (k == 3) {
            event_array_anime(c, L, self, fmap_area_dir(c, L, self, work), rec);
        } else if (k == 6) {
            R_::condNo.set(c, rec, 0);
            R_::condFlags.set(c, rec, 0x8000);
        }
    } else if (is(L.FMAP_nameNpc_hi, L.FMAP_nameNpc_lo)) {
        if (!fits(NPC_BYTES, "NPC")) return;
        link(A_::npcList);
        u32 c0 = chunk();
        FMAP_NpcChunk::owner.set(c, c0, owner);
        if (FMAP_NpcChunk::count.get(c, c0) >= 1) prepare_npcs(c, L, self, work, fmap_area_dir(c, L, self, work), c0, bytes);
    } else if (is(L.FMAP_nameList140_hi, L.FMAP_nameList140_lo)) {
        if (!fits(LIST_BYTES, "list")) return;
        link(A_::list140);
        FMAP_NpcChunk::owner.set(c, chunk(), owner);
    } else if (is(L.FMAP_nameList144_hi, L.FMAP_nameList144_lo)) {
        if (!fits(LIST144_BYTES, "list")) return;
        link(A_::encountList);
        st<s16>(c, chunk() + 24, owner);
    } else if (is(L.FMAP_nameFGMap_hi, L.FMAP_nameFGMap_lo)) {
        if (ld<u16>(c, L.pair(c, L.FMAP_fgMapLock_hi, L.FMAP_fgMapLock_lo)) & 1) return;
        call(c, self, K.map_screen->at(c, K.map_screen->GM_SetFGMap), entry);
        W_::mapScreen.set(c, work, 1);
    } else if (is(L.FMAP_nameDGMap_hi, L.FMAP_nameDGMap_lo)) {
        if (ld<u16>(c, L.pair(c, L.FMAP_dgMapLock_hi, L.FMAP_dgMapLock_lo)) & 1) return;
        call(c, self, K.map_screen->at(c, K.map_screen->GM_SetDGMap), entry, (u32)GlbMapNo.get(c));
        W_::mapScreen.set(c, work, 2);
    } else if (is(L.FMAP_nameLFilter_hi, L.FMAP_nameLFilter_lo)) {
        if (ld<u16>(c, L.pair(c, L.FMAP_lfilterLock_hi, L.FMAP_lfilterLock_lo)) & 1) return;
        call(c, self, K.seff->at(c, K.seff->lf_make_chunk), entry);
    }
}

namespace {

// A resource the record shares by id with a record installed before it,
// else loads from its stream: the handle field gets the one or the other.
// The record's own id is hidden while the search runs.
template <class T>
void share_or_load(EeCtx* c, u32 self, u32 rec, const Field<T>& id_field, const Field<s16>& handle, u32 search,
                   const Off& loader_row, const FieldLayout& L, u32 stream) {
    T v = id_field.get(c, rec);
    if ((s16)v != -1) {
        id_field.set(c, rec, (T)-1);
        handle.set(c, rec, call<s16>(c, self, search, (s32)(s16)v));
        id_field.set(c, rec, v);
    }
    if (handle.get(c, rec) == -1) handle.set(c, rec, (s16)call<s32>(c, self, L.at(c, loader_row), stream, -1));
}

// A particle system: loaded, reset and placed by the record.
void setup_particle(EeCtx* c, const FieldLayout& L, u32 self, u32 rec, u32 stream, s16 dict) {
    s32 p = call<s32>(c, self, L.at(c, L.FMAP_B3D_SetParticle), stream, (s32)dict, -1);
    R_::modelHandle.set(c, rec, (s16)p);
    u32 q = call<u32>(c, self, addr_of::B3D_GetParticle, p);
    if (!q) return;
    B3DParticle::t3.set(c, q, 1.0f);
    B3DParticle::nextAnim.set(c, q, -1);
    B3DParticle::currentAnim.set(c, q, -1);
    for (const Field<float>& f : {B3DParticle::t0, B3DParticle::t1, B3DParticle::t2}) f.set(c, q, 0.0f);
    u32 clump = B3DParticle::clump.get(c, q);
    if (!clump) return;
    u32 m = ld<u32>(c, clump + 4) + 16;
    if (R_::rw.get(c, rec) <= -1.5f) {
        GuestFrame f(c, 64);
        u32 t = f.addr();
        call(c, self, dll_main_calls.sceVu0UnitMatrix, t);
        call(c, self, dll_main_calls.sceVu0RotMatrixZ, t, t, R_::rz.get(c, rec));
        call(c, self, dll_main_calls.sceVu0RotMatrixX, t, t, R_::rx.get(c, rec));
        call(c, self, dll_main_calls.sceVu0RotMatrixY, t, t, R_::ry.get(c, rec));
        for (u32 row = 0; row < 48; row += 16) copy_bytes(c, m + row, t + row, 12);
    } else {
        call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, R_::rx.get(c, rec), R_::ry.get(c, rec),
             R_::rz.get(c, rec), R_::rw.get(c, rec));
    }
    st<float>(c, m + 48, R_::x.get(c, rec));
    st<float>(c, m + 52, R_::y.get(c, rec));
    st<float>(c, m + 56, R_::z.get(c, rec));
    call(c, self, addr_of::B3D_MatrixUpdate, m);
}

// A model or shadow clone as the set-up leaves it: hidden and not animated
// until the scene-model pass shows it.
void reset_model(EeCtx* c, u32 m, u8 group) {
    B3DModel::scene.set(c, m, (s8)group);
    B3DModel::flags.set(c, m, 0);
    B3DModel::currentAnim.set(c, m, -1);
    B3DModel::nextAnim.set(c, m, -1);
    for (const Field<float>& f : {B3DModel::t0, B3DModel::t1, B3DModel::t2}) f.set(c, m, 0.0f);
    B3DModel::t3.set(c, m, 1.0f);
}

// The record's shadow: a clone of the area's shadow model for its id (the
// shadow table first, else by the kind of id), with its anchor word and
// height offset.
void setup_shadow(EeCtx* c, const FieldLayout& L, u32 self, u32 rec, s16 m, u8 group) {
    const FieldCallees& K = field_callees(c, L);
    u32 search = L.at(c, L.FMAP_MlHandleSerch);
    auto none = [&] {
        R_::shadowAnchor.set(c, rec, 0xFFFF);
        R_::shadowHeight.set(c, rec, 0.0f);
        R_::shadowHandle.set(c, rec, 0xFFFF);
    };
    u32 row = L.pair(c, L.FMAP_kageTbl_hi, L.FMAP_kageTbl_lo);
    for (; ld<s16>(c, row) != -1 && ld<s16>(c, row) != m; row += KAGE_ROW) preempt(c);
    s16 h = -1;
    bool listed = ld<s16>(c, row) != -1;
    s32 kind = listed ? -1 : call<s32>(c, self, K.npc->at(c, K.npc->FMAP_ChkID), (s32)m);
    if (listed) {
        s16 kage = ld<s16>(c, row + 2);
        if (kage == 0 || kage == 1) {
            h = call<s16>(c, self, search, (s32)(kage == 0 ? SHADOW_CHARA : SHADOW_VREK));
            R_::shadowHeight.set(c, rec, 0.0f);
        }
        if (h == -1) return none();
        R_::shadowHandle.set(c, rec, (u16)call<s32>(c, self, L.at(c, L.FMAP_B3D_CloneModel), (s32)h, -1));
        R_::shadowAnchor.set(c, rec, ld<u16>(c, row + 4));
    } else {
        if (kind == 1) {
            h = call<s16>(c, self, search, (s32)SHADOW_VREK);
            R_::shadowAnchor.set(c, rec, (u16)m >= 750 && (u16)m <= 1020 ? 0xFFFF : 0x8001);
            R_::shadowHeight.set(c, rec, 0.1f);
        } else if (kind == 10) {
            h = call<s16>(c, self, search, (s32)SHADOW_SHIP);
            R_::shadowAnchor.set(c, rec, 0xFFFF);
            R_::shadowHeight.set(c, rec, 52.1f);
        } else if (kind == 0) {
            h = call<s16>(c, self, search, (s32)SHADOW_CHARA);
            R_::shadowAnchor.set(c, rec, 0x8001);
            R_::shadowHeight.set(c, rec, 0.02f);
        }
        if (h == -1) return none();
        R_::shadowHandle.set(c, rec, (u16)call<s32>(c, self, L.at(c, L.FMAP_B3D_CloneModel), (s32)h, -1));
    }
    s16 shadow = (s16)R_::shadowHandle.get(c, rec);
    if (shadow == -1) return;
    if (!listed) call(c, self, dll_main_calls.B3D_ModelSetNodeZMask, (s32)shadow, -1, 1);
    u32 s = call<u32>(c, self, addr_of::B3D_GetModel, (s32)shadow);
    if (!s) return;
    reset_model(c, s, group);
    u32 root = B3DModel::rootMatrix.get(c, s);
    st<float>(c, root + 52, -999999.0f);
    if (!listed && kind == 10) st<float>(c, root + 52, fpu_add(1.3f, R_::shadowHeight.get(c, rec)));
}

// The drawing engine reads a stream as far as its chunk's own size says: a
// stream whose chunk would run past the bytes the record gives it counts as
// absent, as one that runs past the entry does.
void drop_overreaching_chunks(EeCtx* c, u32 rec, u32 anim, u32 tex, u32 model) {
    const struct {
        const Field<u32>& bytes;
        u32 at;
    } streams[] = {{R_::animBytes, anim}, {R_::texBytes, tex}, {R_::modelBytes, model}};
    for (const auto& s : streams) {
        u32 n = s.bytes.get(c, rec);
        if (n == 0 || (n >= 12 && (u64)ld<u32>(c, s.at + 4) + 12 <= n)) continue;
        rt_log("fmap", "model %d: a stream of %u bytes whose chunk claims %u is dropped", R_::modelId.get(c, rec), n,
               n >= 12 ? ld<u32>(c, s.at + 4) : 0u);
        s.bytes.set(c, rec, 0);
    }
}

}  // namespace

void FMAP_setupAreaModel_body(EeCtx* c, const FieldLayout& L) {
    u32 rec = arg(c, 0), entry = arg(c, 1);
    u32 self = L.at(c, L.FMAP_setupAreaModel);
    u32 work = fmap_task_work(c, L);
    u32 anim = entry + R_::SIZE;
    u32 tex = anim + R_::animBytes.get(c, rec);
    u32 model = tex + R_::texBytes.get(c, rec);
    drop_overreaching_chunks(c, rec, anim, tex, model);

    R_::animHandle.set(c, rec, -1);
    if (R_::animBytes.get(c, rec) != 0)
        share_or_load(c, self, rec, R_::animId, R_::animHandle, L.at(c, L.FMAP_AnHandleSerch), L.FMAP_B3D_SetAnimation, L,
                      anim);
    R_::texHandle.set(c, rec, -1);
    if (R_::texBytes.get(c, rec) != 0)
        share_or_load(c, self, rec, R_::texId, R_::texHandle, L.at(c, L.FMAP_TxHandleSerch),
                      L.FMAP_B3D_SetTextureDictionary, L, tex);
    R_::modelHandle.set(c, rec, -1);
    if (R_::modelBytes.get(c, rec) == 0) return;

    s16 dict = call<s16>(c, self, L.at(c, L.FMAP_TxHandleSerch), (s32)R_::modelTexId.get(c, rec));
    if (dict == -1) dict = R_::texHandle.get(c, rec);
    if (R_::kind.get(c, rec) == 2) return setup_particle(c, L, self, rec, model, dict);

    {
        GuestFrame f(c, 16);
        if (call<s32>(c, self, dll_main_calls.B3D_StreamGetType, model, f.addr()) != 0) {
            u32 type = ld<u32>(c, f.addr());
            if (type == 11) R_::kind.set(c, rec, 1);
            if (type == 16) R_::kind.set(c, rec, 0);
        }
    }
    if (R_::kind.get(c, rec) == 1) {
        // The world takes the place of the scene space, in the same slot.
        s32 scene = W_::sceneSlot.get(c, work);
        call(c, self, dll_main_calls.B3D_DelScene, scene);
        W_::sceneSlot.set(c, work, call<s32>(c, self, dll_main_calls.B3D_SetScene, model, (s32)dict, scene));
        R_::modelHandle.set(c, rec, -2);
        return;
    }

    s16 m = R_::modelId.get(c, rec);
    R_::modelId.set(c, rec, -1);
    s16 h = call<s16>(c, self, L.at(c, L.FMAP_MlHandleSerch), (s32)m);
    R_::modelId.set(c, rec, m);
    // Only a model slot is cloned: a record of the same id that holds the
    // scene's world (its mark -2) shares no model, and the clone's refusal
    // would answer slot 0, another model's.
    s32 slot = h < 0 ? call<s32>(c, self, L.at(c, L.FMAP_B3D_SetModel), model, (s32)dict, -1)
                     : call<s32>(c, self, L.at(c, L.FMAP_B3D_CloneModel), (s32)h, -1);
    R_::modelHandle.set(c, rec, (s16)slot);
    if ((s16)slot == -1) return;
    u8 group = render_group(c, work, 0);
    if (u32 b = call<u32>(c, self, addr_of::B3D_GetModel, (s32)(s16)slot)) reset_model(c, b, group);
    call(c, self, L.at(c, L.FMAP_setAnimeBlend), rec + R_::anim, (s32)R_::initAnim.get(c, rec), 1, 1.0f, 0.0f);
    setup_shadow(c, L, self, rec, m, group);
}

template <const FieldLayout& L>
constexpr LayoutFunc field_area_funcs[] = {
    {&L.FMAP_setupArea, 1708, layout_entry<L, FMAP_setupArea_body>},
    {&L.FMAP_setupAreaModel, 1648, layout_entry<L, FMAP_setupAreaModel_body>},
};
MAP_IMAGES_REGISTER(field_area, "the field area set-up", field_area_funcs, field);
