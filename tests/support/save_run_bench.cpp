#include "support/save_run_bench.h"

// The title image's rows numbered before the module bodies register.
static title_image::Rows title_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, title_image::build};

module_image::KnownImage& title_image_known() { return title_known; }
