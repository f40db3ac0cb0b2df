#include "support/game/common/save/save_run_fixture.h"

#include "support/game/main/boot/boot_title.h"
#include "support/game/main/boot/boot_title_standins.h"

// The title image's rows numbered before the module bodies register. The
// image is the boot's (its boot mode's call words entering the stand-ins),
// so that a run that starts at the boot can take the title as its mode.
static title_image::Rows title_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, boot_title_image};

module_image::KnownImage& title_image_known() { return title_known; }
