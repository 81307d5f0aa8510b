#include "Translate.h"

#include "TIvTextDictionary.h"

// Until a dictionary exists every text stands for itself.
QString Translate(const QString& text)
{
    const TIvTextDictionary *dictionary = TIvTextDictionary::Default();
    return dictionary ? dictionary->Translate(text) : text;
}
