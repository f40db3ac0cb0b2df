// The synthetic field-map image and its companion overlay, the sub-game
// menu's image, in the boot-disc test's build of the program: each image's
// unknown rows numbered before its bodies register, its module and link
// records entered in the known-modules table. The field image is the new
// game's mode (the executable's mode table names it), which the game core
// reads from the disc and links; the map's boot requests the sub-game
// menu's image, which the overlay manager reads and links after it.
//
// The field image's calls into the window toolkit, the information window,
// the fades and the party's common functions are imports (its call words
// hold 0 until the loader binds them). The image builder binds them to the
// title or the town image, which an in-process run loads beside the field
// image; in this program the title is not loaded on the map, and the calls
// go to the companion overlay's own copies, which the map's boot has linked
// before its loaders call them: each import of a function the sub-game
// menu's module has a body of is taken from it. The town image is loaded
// beside the map by the image's constructor stand-in (support/
// field_standins.h), in block memory: the save point's inn stay and the
// save's packing routines come from it, the title's copies of the packing
// too. The image's bytes are the builder's (the test's disc carries those),
// so the loader recognises the image by its size and CRC-32 as ever.
#include <cstring>
#include <set>
#include <string>

#include "support/game/fmap/field_image.h"
#include "support/game/main/boot/field_standins.h"
#include "support/game/main/boot/key_word_standin.h"
#include "support/game/sub/sub_image.h"
#include "support/game/tmap/town_image.h"

namespace {

module_image::ModuleImage field_with_companion_imports() {
    module_image::ModuleImage m = field_image::build();
    const std::set<std::string> sub_bodies = module_image::bodies_of(&sub_registry),
                                town_bodies = module_image::bodies_of(&tmap_registry);
    for (SnLink& k : m.links) {
        if ((k.kind != SN_IMPORT_JAL && k.kind != SN_IMPORT_WORD) || !k.from) continue;
        const bool title = std::strcmp(k.from, "title") == 0, town = std::strcmp(k.from, "tmap") == 0;
        if ((title || town) && sub_bodies.count(k.name)) k.from = "sub";
        else if (title && town_bodies.count(k.name)) k.from = "tmap";
    }
    m.ctors.push_back(field_image::stand_ins.town_request.off);
    m.dtors.push_back(field_image::stand_ins.town_release.off);
    return m;
}

}  // namespace

static field_image::Rows field_rows MODULE_IMAGE_FIRST;
static sub_image::Rows sub_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_with_companion_imports};
static module_image::KnownImage sub_known{"sub", &sub_registry, &dll_sub_base, sub_image::build};
static town_image::Rows town_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage town_known{"tmap", &tmap_registry, &dll_tmap_base, town_image::build};
