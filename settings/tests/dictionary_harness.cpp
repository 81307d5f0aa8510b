// Opens the dictionary editor by hand: dictionary_harness <program folder> <dictionary name>.
// The placement goes to FORM.INI in the current folder, as in the settings program.
#include "CodePage.h"
#include "Dictionary.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <dictionary name>\n", argv[0]);
        return 2;
    }
    TApplication::SetTitle(ToAnsi(QStringLiteral("Häälestamine")));
    TFDict dict(nullptr, std::string(argv[1]) + '/');
    dict.FDictName = ToAnsi(QString::fromLocal8Bit(argv[2]));
    dict.ShowModal();
    return 0;
}
