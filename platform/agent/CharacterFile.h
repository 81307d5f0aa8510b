#pragma once
#include "FigurePainter.h"
#include <QString>

// A character file ("peedy.acs") is plain INI text:
//
//   [Character]
//   Name=Peedy          ; the character's own name
//   Figure=parrot       ; which drawing the character is: parrot or robot
//   [Colors]
//   Body=#3cb94a        ; optional colours of the drawing, by part (#rrggbb)
//
// A file that is missing or names no known figure is not a character.
struct CharacterFile
{
    QString name;
    QString figure;
    FigurePainter::Palette colors;

    static bool Read(const std::string &fileName, CharacterFile *out);
};
