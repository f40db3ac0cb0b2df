// Main-executable functions the field engine calls by their guest address.
#pragma once
#include "game/guest.h"

namespace field_ext {
}  // namespace field_ext
