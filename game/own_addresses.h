// Guest addresses of the project's own. A few functions are reached by
// guest address (a handler handed to the kernel, a callback handed to a
// walker) although no game code gives them one: the console's libraries
// that held them are not part of the translated executable. Each gets an
// address here, in one table, inside a page of the kernel's memory that
// the game never uses and where no game code lies (0x00011000-0x00011FFF,
// beside the libraries' state page at 0x00010000). Every entry is 16 bytes
// apart, so each can be registered with a size of 16.
#pragma once
#include "runtime/ee/types.h"

constexpr u32 OWN_ADDR_AREA = 0x00011000;
constexpr u32 OWN_ADDR_SIZE = 16;

// RenderWare: the plugin registry's release callback, handed to
// RwFreeListForAllUsed by the registry close.
constexpr u32 OWN_RW_PLUGIN_ENTRY_RELEASE_CB = OWN_ADDR_AREA + 0x000;

// The SIF library's interrupt handler sceSifCmdIntrHdlr, installed on DMAC
// channel 5 by sceSifInitRpc.
constexpr u32 OWN_SCE_SIF_CMD_INTR_HDLR = OWN_ADDR_AREA + 0x010;

// The disc layer's vertical-blank handler, handed to AddIntcHandler by
// DISC_SysInit.
constexpr u32 OWN_DISC_VSYNC_CB = OWN_ADDR_AREA + 0x020;

// The collision tree builder's comparison of sort keys, handed to qsort.
constexpr u32 OWN_RP_COLL_TREE_BUILD_SORT_COMPARE = OWN_ADDR_AREA + 0x400;

// The executable's `main` (the C run-time start-up's callee), which starts
// the boot and the frame loop. A start-up test's synthetic executable names
// it as its entry.
constexpr u32 OWN_GAME_MAIN = OWN_ADDR_AREA + 0x080;

// The particle tank's PS2 instancers, the clone tanks' material callback and
// their allocation, create and render callbacks: stored in tank records and
// callback sets by address (23 entries, 0xA00-0xB6F).
constexpr u32 OWN_PTANK_SKY_BASE = OWN_ADDR_AREA + 0xA00;

// The 3-D layer's world walk callbacks that take a camera's clumps and
// lights out of its scene again.
constexpr u32 OWN_B3D_CLUMP_REMOVE_CB = OWN_ADDR_AREA + 0x500;
constexpr u32 OWN_B3D_LIGHT_REMOVE_CB = OWN_ADDR_AREA + 0x510;

// Main-executable functions that overlays import by name and that have no
// address the game gives here: the overlay loader binds their call words
// at these (0x600-0x65F). The 3-D layer's sub-raster of the display and Z
// buffers; the host-file calls of the placement editor.
constexpr u32 OWN_B3D_MAKE_SUB_RASTER = OWN_ADDR_AREA + 0x600;
constexpr u32 OWN_SCE_OPEN = OWN_ADDR_AREA + 0x610;
constexpr u32 OWN_SCE_READ = OWN_ADDR_AREA + 0x620;
constexpr u32 OWN_SCE_WRITE = OWN_ADDR_AREA + 0x630;
constexpr u32 OWN_SCE_CLOSE = OWN_ADDR_AREA + 0x640;
constexpr u32 OWN_SCE_REMOVE = OWN_ADDR_AREA + 0x650;

// The overlay loader's stop for a call through an import whose module is
// not loaded: every such import's word points here until the module is.
constexpr u32 OWN_SN_UNBOUND_IMPORT = OWN_ADDR_AREA + 0x660;
