#pragma once
// The still pictures of the arithmetic game: digits, operation signs, equals sign, question
// mark and the game button's glyph.
#include <QImage>

enum class Sign { Plus, Minus, Multi, Divide, Equal };

QImage DigitPicture(int digit); // 80 x 100, each digit its own colour
QImage QuestionPicture();       // 80 x 100
QImage SignPicture(Sign sign);  // 40 x 50
QImage GlyphPicture();          // 32 x 28, one rounded tile, transparent only at its corners
