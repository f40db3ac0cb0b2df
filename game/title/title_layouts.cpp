// The title image's layout, built from its offsets table.
#include "game/title/title_layout.h"
#include "game/title/title_offsets.h"

constinit TitleLayout title_layout{{"title", &dll_title_base}, title_offsets, title_offsets, title_offsets, title_offsets, title_offsets, title_offsets};
