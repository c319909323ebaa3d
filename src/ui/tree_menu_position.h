#pragma once

// Where the record tree and the template trees open their right-click menus: snapped to the
// tree's 30-pixel rows counted from its top edge, so that the menu's first line stands level
// with the row the mouse is in. Widget-free, tested directly.
namespace lumeso::ui {

inline constexpr int kTreeMenuRowHeight = 30;

// The menu's top edge for a mouse at mouseY over a tree whose top edge is treeTop, the menu
// standing offset pixels below the top of the mouse's row. A mouse above the tree's edge is
// in the row above it, as rows count down from the edge, not towards it.
int treeMenuTop(int mouseY, int treeTop, int offset);

}  // namespace lumeso::ui
