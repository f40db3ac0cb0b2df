// The party's ship: the model id of the ship the vehicle byte of the global
// game data names (bit 7, aboard, does not change which ship it is).
#include "game/fmap/npc/npc_rows.h"
#include "game/main/core/glb_data.h"

namespace {
void FMAP_getShipID_body(EeCtx* c, const NpcLayout&) {
    switch (GlbVehicle.get(c)) {
    case 1:
    case 129: return ret(c, 741);
    case 2:
    case 130: return ret(c, 740);
    default: return ret(c, -1);
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc ship_id_funcs[] = {{&L.FMAP_getShipID, 108, layout_entry<L, FMAP_getShipID_body>}};
}  // namespace

MAP_IMAGES_REGISTER(ship_id, "the party ship id", ship_id_funcs, npc);
