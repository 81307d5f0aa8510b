#pragma once
// The package's own resources: the button picture "GLYPH", the pictures "GIF" 1..N and N in
// string 999. They are compiled in under the package's prefix (Variant.h).
#include "Variant.h"
#include <QPixmap>

namespace PICGAME_NS {

// N: the first four characters of string 999 as a decimal number; 0 when it is missing or no number.
int PictureCount();
// Replaces glyph's picture with "GLYPH"; raises Exception when the package has none.
void LoadGlyph(QPixmap &glyph);

} // namespace PICGAME_NS
