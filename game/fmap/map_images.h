// The seven images that carry the map modules (the message windows, the map
// and screen effects, the field engine, the NPC and object code, the map
// screens and the map event system): the field, town and third map images,
// the placement image, the battle image, the battle-test image and the
// sub-menu image. Each area has one layout per image, named for the image
// and the area (`fmap_npc`, `sento_npc`, ...), and registers each body
// file's function table in all seven with one line:
//     MAP_IMAGES_REGISTER(field_terrain, "the terrain look-ups", field_terrain_funcs, field);
#pragma once
#include "game/guest.h"
#include "runtime/ee/dll.h"

#define MAP_IMAGES_REGISTER(tag, text, funcs, area)                            \
    static DllLayoutRegistration tag##_regs[] = {                              \
        {&fmap_registry, text, fmap_##area, funcs<fmap_##area>},               \
        {&tmap_registry, text, tmap_##area, funcs<tmap_##area>},               \
        {&bmap_registry, text, bmap_##area, funcs<bmap_##area>},               \
        {&haichi_registry, text, haichi_##area, funcs<haichi_##area>},         \
        {&sento_registry, text, sento_##area, funcs<sento_##area>},            \
        {&stest_registry, text, stest_##area, funcs<stest_##area>},            \
        {&sub_registry, text, sub_##area, funcs<sub_##area>},                  \
    }
