#include "Translate.h"

// Until a dictionary is loaded every text stands for itself.
QString Translate(const QString& text)
{
    return text;
}
