// The eleven overlay images the translated game knows: the module records,
// the load-base cell each image's code adds to its offsets and the registry
// its functions register in (game/dlls/dll_modules.cpp). Each module adds
// itself to the runtime's module list, which builds its table and
// recognises its image.
#pragma once
#include "runtime/ee/dll.h"

constexpr int DLL_MODULE_COUNT = 11;

extern DllModule dll_modules[DLL_MODULE_COUNT];

extern u32 dll_bmap_base, dll_emov_base, dll_fmap_base, dll_haichi_base, dll_sento_base,
    dll_sound_base, dll_staff_base, dll_stest_base, dll_sub_base, dll_title_base, dll_tmap_base;

extern FuncRegistry bmap_registry, emov_registry, fmap_registry, haichi_registry, sento_registry,
    sound_registry, staff_registry, stest_registry, sub_registry, title_registry, tmap_registry;
