/*
 * Reads the language code from the shared settings file, then uses it to choose the labels file
 * that holds the application title.
 */
#include "Startup.h"

#include "TIniFile.h"

std::string ReadLanguageCode(const std::string &appDir)
{
    const TIniFile mainIni(appDir + "tuvilo_2.ini");
    return mainIni.ReadString("Common", "Language", "EW");
}

std::string ReadApplicationTitle(const std::string &appDir)
{
    const TIniFile labelsIni(appDir + "labels_" + ReadLanguageCode(appDir) + ".ini");
    return labelsIni.ReadString("Labels", "19", "Tuvila II");
}
