// The rows of the map event system's routines that other areas of the map
// modules call. Their offsets are not known yet.
#pragma once
#include "game/guest.h"

struct EventRows {
    Off FMAP_QuatApplyVector{"FMAP_QuatApplyVector"};
    Off FMAP_StrEqual{"FMAP_StrEqual"};
    Off cutVrekModel{"cutVrekModel"};
    Off openVrekModel2{"openVrekModel2"};
    Off waitVrekModel{"waitVrekModel"};
};
struct EventLayout : DllLayout, EventRows {};
extern const EventLayout fmap_event, tmap_event, bmap_event;
