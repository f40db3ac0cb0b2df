// Every overlay image's offsets table, each in its module's folder, for the
// files that build one area's layouts in all the images that carry its code
// (the window toolkit's, the map modules', the battle's): a module's own
// code includes its own table alone.
#pragma once
#include "game/bmap/bmap_offsets.h"
#include "game/emov/emov_offsets.h"
#include "game/fmap/fmap_offsets.h"
#include "game/haichi/haichi_offsets.h"
#include "game/sento/sento_offsets.h"
#include "game/sound/sound_offsets.h"
#include "game/staff/staff_offsets.h"
#include "game/stest/stest_offsets.h"
#include "game/sub/sub_offsets.h"
#include "game/title/title_offsets.h"
#include "game/tmap/tmap_offsets.h"
