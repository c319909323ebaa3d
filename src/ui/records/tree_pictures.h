#pragma once

#include <QIcon>
#include <QPixmap>

// The record tree's picture list, drawn in code: 0 and 1 male exam, 2 and 3 female exam,
// 4 and 5 closed year or month node, 6 and 7 open node; each odd picture is the selected
// form of the one before it.
namespace lumeso::ui::treepictures {

inline constexpr int kCount = 8;
inline constexpr int kSize = 16;

// Picture 0..7; a null pixmap for any other number.
QPixmap picture(int number);
// The item's plain picture, shown selected with its selected picture.
QIcon icon(int plainPicture, int selectedPicture);

}  // namespace lumeso::ui::treepictures
