#pragma once
// What the program reads before its main window exists.
#include <string>

// [Common] "Language" of the shared settings file in appDir; "EW" when missing.
std::string ReadLanguageCode(const std::string &appDir);

// The application title: "Labels" key "19" of the language's labels file; "Tuvila II" when missing.
std::string ReadApplicationTitle(const std::string &appDir);
