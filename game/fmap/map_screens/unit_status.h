// The party unit routines over a unit record (equipment places, built-in
// equipment, status values, whether a piece goes back into the inventory):
// one body each over the routines' rows, and their function rows for any
// image's layout that holds those rows. The map images, the battle and
// sub-menu images carry them, and the title image for a new game's units.
#pragma once
#include "game/fmap/map_screens/map_screen_rows.h"

void GLB_SetCharaUnitStatus_rows(EeCtx* c);
void GLB_SetCharaUnitSobiIchi_rows(EeCtx* c, const DllLayout& L, const UnitStatusRows& R);
void GLB_SetCharaUnitSobiIchi_case_rows(EeCtx* c, u32 n);
void GLB_SetCharaUnitExSobi_rows(EeCtx* c);
void GLB_CheckItemAdd_rows(EeCtx* c);

namespace unit_status_detail {
template <class Lay>
void status(EeCtx* c, const Lay&) {
    GLB_SetCharaUnitStatus_rows(c);
}
template <class Lay>
void sobi_ichi(EeCtx* c, const Lay& L) {
    GLB_SetCharaUnitSobiIchi_rows(c, L, L);
}
template <u32 Case>
struct SobiIchiCase {
    template <class Lay>
    static void body(EeCtx* c, const Lay&) {
        GLB_SetCharaUnitSobiIchi_case_rows(c, Case);
    }
};
template <class Lay>
void ex_sobi(EeCtx* c, const Lay&) {
    GLB_SetCharaUnitExSobi_rows(c);
}
template <class Lay>
void check_item_add(EeCtx* c, const Lay&) {
    GLB_CheckItemAdd_rows(c);
}
}  // namespace unit_status_detail

template <auto& L>
constexpr LayoutFunc unit_status_funcs[] = {
    {&L.GLB_SetCharaUnitStatus, SIZE_UNKNOWN, layout_entry<L, unit_status_detail::status<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SetCharaUnitSobiIchi, SIZE_UNKNOWN, layout_entry<L, unit_status_detail::sobi_ichi<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SobiIchi_case0, 0, layout_entry<L, unit_status_detail::SobiIchiCase<0>::body<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SobiIchi_case1, 0, layout_entry<L, unit_status_detail::SobiIchiCase<1>::body<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SobiIchi_case2, 0, layout_entry<L, unit_status_detail::SobiIchiCase<2>::body<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SobiIchi_case3, 0, layout_entry<L, unit_status_detail::SobiIchiCase<3>::body<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SobiIchi_case4, 0, layout_entry<L, unit_status_detail::SobiIchiCase<4>::body<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SobiIchi_case5, 0, layout_entry<L, unit_status_detail::SobiIchiCase<5>::body<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_SetCharaUnitExSobi, SIZE_UNKNOWN, layout_entry<L, unit_status_detail::ex_sobi<std::remove_cvref_t<decltype(L)>>>},
    {&L.GLB_CheckItemAdd, SIZE_UNKNOWN, layout_entry<L, unit_status_detail::check_item_add<std::remove_cvref_t<decltype(L)>>>},
};
