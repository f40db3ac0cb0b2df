// The synthetic title image in the boot-disc test's build of the program:
// the title image's unknown rows numbered before its bodies register, its
// module and link records entered in the known-modules table, and the
// stand-ins for the boot mode's functions, whose code the program does not
// have (support/game/main/boot/boot_title_standins.h).
#include "support/game/main/boot/boot_title.h"
#include "support/game/main/boot/boot_title_standins.h"

static title_image::Rows title_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, boot_title_image};
