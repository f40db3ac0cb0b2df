// The synthetic battle image in the boot-disc test's build of the program:
// its unknown rows numbered before its bodies register, its module and link
// records entered in the known-modules table. The map's exit leaves the
// battle mode as the next mode; the game core reads the image from the disc
// (the executable's mode table names it) and links it.
#include "support/game/sento/sento_image.h"

static sento_image::Rows sento_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage sento_known{"sento", &sento_registry, &dll_sento_base, sento_image::build};
