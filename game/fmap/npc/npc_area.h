// The current area chunk of the field task and the end of a chunk of the
// map data, for the NPC and event code's walks of the area's lists.
#pragma once
#include "game/fmap/field/collision.h"
#include "game/fmap/npc/npc_rows.h"

// The area chunk the field task's work names, 0 when it names none (its
// area reference is 0, or the chunk table holds no entry for it).
inline u32 npc_area_chunk(EeCtx* c, const NpcLayout& L, u32 self, u32 work) {
    if (FMAP_TaskWork::areaHandle.get(c, work) == 0) return 0;
    u32 area = fmap_area_dir(c, L, self, work);
    return area == 0xFFFFFFFFu ? 0 : area;
}
// The first address past the chunk whose payload begins at `chunk` (the end
// of the address space for a record outside the map data area).
inline u64 npc_chunk_end(EeCtx* c, const NpcLayout& L, u32 work, u32 chunk) {
    u64 area = L.pair(c, L.FMAP_mapDataArea_hi, L.FMAP_mapDataArea_lo);
    field_atari::MapHeap heap{area, area + 4u * (u64)FMAP_TaskWork::chunkHandleCount.get(c, work)};
    return field_atari::chunk_end(c, heap, chunk);
}
