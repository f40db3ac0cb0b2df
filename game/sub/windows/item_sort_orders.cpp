#include "game/sub/windows/windows_funcs.h"

void SUBGAMEN_ItemSortWinSort_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_Aiueo_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_Count_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_Number_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_AiueoPartition_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_CountPartition_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_NumberPartition_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}
void sortItem_WriteBack_body(EeCtx* c, const SubMenuLayout& L) {
    (void)c;
    (void)L;
}

SUBMENU_REGISTER(item_sort_orders, "the item sort orders", item_sort_orders_funcs);
