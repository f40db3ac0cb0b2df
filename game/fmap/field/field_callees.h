// The neighbouring areas of the map modules that the field engine calls:
// the map effects, the screen effects and light filters, the NPC and object
// code, the map screens and the map event system. Their rows are theirs,
// not the field engine's, so that the field layout of an image is known or
// unknown on its own; a field body finds them in the image its layout
// belongs to.
//
//     const FieldCallees& K = field_callees(c, L);
//     call(c, self, K.npc->at(c, K.npc->FMAP_NpcStepAll), paused);
//
// A test points an image's entry at layouts of its own.
#pragma once
#include "game/fmap/events/event_layout.h"
#include "game/fmap/field/field_rows.h"
#include "game/fmap/map_effects/meffect.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/fmap/screen_effects/seff.h"

struct FieldCallees {
    const MeffectLayout* meffect;
    const SeffLayout* seff;
    const NpcLayout* npc;
    const MapScreenLayout* map_screen;
    const EventLayout* event;
};
extern FieldCallees fmap_field_callees, tmap_field_callees, bmap_field_callees, haichi_field_callees, sento_field_callees,
    stest_field_callees, sub_field_callees;

// The callees in the image of `L` (the one whose load-base cell it reads).
const FieldCallees& field_callees(EeCtx* c, const FieldLayout& L);
