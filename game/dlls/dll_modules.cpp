// The eleven overlay images the translated game knows: name, image size,
// CRC-32 of the whole image, the registry its functions register in, and the
// load-base cell its code adds to its addresses. Each enters the runtime's
// module list, which builds its table and recognises its image.
#include "game/dll_modules.h"

u32 dll_bmap_base, dll_emov_base, dll_fmap_base, dll_haichi_base, dll_sento_base, dll_sound_base,
    dll_staff_base, dll_stest_base, dll_sub_base, dll_title_base, dll_tmap_base;

FuncRegistry bmap_registry = {"bmap", nullptr, 0}, emov_registry = {"emov", nullptr, 0},
             fmap_registry = {"fmap", nullptr, 0}, haichi_registry = {"haichi", nullptr, 0},
             sento_registry = {"sento", nullptr, 0}, sound_registry = {"sound", nullptr, 0},
             staff_registry = {"staff", nullptr, 0}, stest_registry = {"stest", nullptr, 0},
             sub_registry = {"sub", nullptr, 0}, title_registry = {"title", nullptr, 0},
             tmap_registry = {"tmap", nullptr, 0};

DllModule dll_modules[DLL_MODULE_COUNT] = {
    {"bmap", 0x17DB38, 0x3AABD124, &bmap_registry, nullptr, 0, &dll_bmap_base},
    {"emov", 0x2B034, 0x92E32C74, &emov_registry, nullptr, 0, &dll_emov_base},
    {"fmap", 0x161678, 0x6CB99F8E, &fmap_registry, nullptr, 0, &dll_fmap_base},
    {"haichi", 0x253D34, 0x2C41FE38, &haichi_registry, nullptr, 0, &dll_haichi_base},
    {"sento", 0x16899C, 0xC56BACDE, &sento_registry, nullptr, 0, &dll_sento_base},
    {"sound", 0x9544, 0x35FD69D5, &sound_registry, nullptr, 0, &dll_sound_base},
    {"staff", 0x4744, 0x829A7892, &staff_registry, nullptr, 0, &dll_staff_base},
    {"stest", 0x1FBF28, 0x6652D0AD, &stest_registry, nullptr, 0, &dll_stest_base},
    {"sub", 0x68F34, 0x98CEC503, &sub_registry, nullptr, 0, &dll_sub_base},
    {"title", 0x3CB9C, 0x53AE29C6, &title_registry, nullptr, 0, &dll_title_base},
    {"tmap", 0x17A9E4, 0x78A401D7, &tmap_registry, nullptr, 0, &dll_tmap_base},
};


static DllModuleLink dll_module_links[DLL_MODULE_COUNT] = {
    DllModuleLink(&dll_modules[0]), DllModuleLink(&dll_modules[1]), DllModuleLink(&dll_modules[2]),
    DllModuleLink(&dll_modules[3]), DllModuleLink(&dll_modules[4]), DllModuleLink(&dll_modules[5]),
    DllModuleLink(&dll_modules[6]), DllModuleLink(&dll_modules[7]), DllModuleLink(&dll_modules[8]),
    DllModuleLink(&dll_modules[9]), DllModuleLink(&dll_modules[10]),
};
