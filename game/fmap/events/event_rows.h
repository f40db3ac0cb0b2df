// The rows of the map event system's routines that other areas of the map
// modules call, where their offsets are known (game/dlls/dll_offsets.h).
#pragma once
#include "game/guest.h"

struct EventRows {
    Off HFaceAnimGetBuf{"HFaceAnimGetBuf"};
    Off HFaceAnimGetAnimDuration{"HFaceAnimGetAnimDuration"};
    Off EVPF_PachiGetHandle{"EVPF_PachiGetHandle"};
    Off EVPF_PachiCharaFaceStart{"EVPF_PachiCharaFaceStart"};
    Off FMAP_QuatToEuler{"FMAP_QuatToEuler"};
    Off FMAP_QuatApplyVector{"FMAP_QuatApplyVector"};
    Off FMAP_StrEqual{"FMAP_StrEqual"};
    Off cutVrekModel{"cutVrekModel"};
    Off openVrekModel2{"openVrekModel2"};
    Off waitVrekModel{"waitVrekModel"};
};
struct EventLayout : DllLayout, EventRows {};
extern const EventLayout fmap_event, tmap_event, bmap_event;
