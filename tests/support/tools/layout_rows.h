// The rows of a layout record (after its DllLayout head), in member order,
// for numbering in place.
#pragma once
#include <type_traits>

#include "game/guest.h"

namespace overlay_fixture {
template <class L>
Off* layout_rows(L& layout, size_t& n) {
    n = (sizeof(L) - sizeof(DllLayout)) / sizeof(Off);
    static_assert(std::is_base_of_v<DllLayout, L>, "a layout record");
    return reinterpret_cast<Off*>(reinterpret_cast<char*>(&layout) + sizeof(DllLayout));
}
}  // namespace overlay_fixture
