#include "ui/tree_menu_position.h"

namespace lumeso::ui {

int treeMenuTop(int mouseY, int treeTop, int offset) {
    const int below = mouseY - treeTop;
    // Integer division truncates towards zero; a row above the edge must round down too.
    const int row = below / kTreeMenuRowHeight - (below % kTreeMenuRowHeight < 0 ? 1 : 0);
    return treeTop + kTreeMenuRowHeight * row + offset;
}

}  // namespace lumeso::ui
