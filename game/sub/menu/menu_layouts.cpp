// The sub-menu core's layout in the sub-menu image, built from its offsets
// table.
#include "game/sub/sub_offsets.h"
#include "game/sub/menu/menu_layout.h"

constinit SubMenuLayout sub_menu{{"sub", &dll_sub_base}, sub_offsets, sub_offsets, sub_offsets, sub_offsets,
                               sub_offsets, sub_offsets, sub_offsets};
