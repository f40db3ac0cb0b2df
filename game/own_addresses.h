// Guest addresses of the project's own. A few functions are reached by
// guest address (a handler handed to the kernel, a callback handed to a
// walker) although no game code gives them one: the console's libraries
// that held them are not part of the translated executable. Each gets an
// address inside a page of the kernel's memory that the game never uses and
// where no game code lies (0x00011000-0x00011FFF, beside the libraries'
// state page at 0x00010000). Every entry is 16 bytes apart, so each can be
// registered with a size of 16. A function of the page is registered at its
// address like any other and named as any other, by addr_of::<its name>
// (game/function_addresses.h). The page is handed out so:
//
//   +0x000  _rwPluginRegistryEntryReleaseCB  the plugin registry's release
//           callback, handed to RwFreeListForAllUsed by the registry close
//   +0x010  sceSifCmdIntrHdlr  the SIF library's interrupt handler, installed
//           on DMAC channel 5 by sceSifInitRpc
//   +0x020  DISC_VsyncCbFunc  the disc layer's vertical-blank handler, handed
//           to AddIntcHandler by DISC_SysInit
//   +0x080  main  the executable's `main` (the C run-time start-up's callee),
//           which starts the boot and the frame loop; a start-up test's
//           synthetic executable names it as its entry
//   +0x400  _rpCollTreeBuildSortCompare  the collision tree builder's
//           comparison of sort keys, handed to qsort
//   +0x500, +0x510  B3D_ClumpRemoveCB, B3D_LightRemoveCB  the 3-D layer's
//           world walk callbacks that take a camera's clumps and lights out
//           of its scene again
//   +0x600-0x65F  main-executable functions that overlays import by name and
//           that have no address the game gives: the overlay loader binds
//           their call words here. B3D_MakeSubRaster (+0x600), the 3-D
//           layer's sub-raster of the display and Z buffers; sceOpen,
//           sceRead, sceWrite, sceClose, sceRemove (+0x610-0x650), the
//           host-file calls of the placement editor
//   +0x660  snUnboundImport  the overlay loader's stop for a call through an
//           import whose module is not loaded: every such import's word
//           points here until the module is
//   +0xA00-0xB6F  the particle tank's PS2 instancers (rpPTankSkyIns*), the
//           clone tanks' material callback and their allocation, create and
//           render callbacks (_rpPTankSkyClone*CB), stored in tank records
//           and callback sets by address (23 entries)
#pragma once
#include "runtime/ee/types.h"

constexpr u32 OWN_ADDR_AREA = 0x00011000;
constexpr u32 OWN_ADDR_SIZE = 16;
