// The staff image's layout, built from its offsets table.
#include "game/staff/staff_layout.h"
#include "game/staff/staff_offsets.h"

constexpr StaffLayout staff_layout{{"staff", &dll_staff_base}, staff_offsets};
