// The layout the map event system's bodies read, its copies in the seven
// images that carry the code, and the registration of a body file's
// function table in all of them.
#pragma once
#include "game/fmap/events/event_rows.h"
#include "game/fmap/map_images.h"
#include "game/fmap/map_screens/map_screen_rows.h"
#include "game/fmap/messages/msf_rows.h"
#include "game/fmap/screen_effects/seff.h"

// Their own rows and those of the message windows, the map and screen
// effects, the field engine, the NPC and object code, the map screens and
// the map main state machine of the same image, all from the image's one
// offsets table.
struct EventLayout : DllLayout, EventRows, MsfRows, MeffectRows, SeffRows, FieldRows, NpcRows, MapScreenRows, MapMainRows {};

// The field-map image's layout is a variable, constant-initialised from the
// image's table, so that a test fixture can give its rows offsets of its own
// for the length of a test; the code only reads it.
extern EventLayout fmap_event;
extern EventLayout sento_event, sub_event, tmap_event;
extern const EventLayout bmap_event, haichi_event, stest_event;

// Registers one body file's function table, a variable template over the
// layout, in the seven images:
//     EVENT_REGISTER(evt_wait, "the event wait tasks", evt_wait_funcs);
#define EVENT_REGISTER(tag, text, funcs) MAP_IMAGES_REGISTER(tag, text, funcs, event)
