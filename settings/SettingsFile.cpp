// The shared settings file: the tree's values written into an INI object and read back from one.
// Values with a fixed list are stored as numbers; a tree value matches a list text when it equals
// that text's translation in the interface language of the moment.
#include "Options2.h"

#include "Application.h"
#include "CodePage.h"
#include "Exceptions.h"
#include "SettingsTexts.h"
#include "TIniFile.h"
#include "TParamTreeview.h"

namespace Options2 {

namespace {

// A list text paired with the number the file stores for it; the text is the Estonian wording, so
// it is translated before any comparison with a tree value.
struct Choice
{
    const char *text;
    int number;
};

// The word difficulty of G3 and L2.
constexpr Choice Lengths[] = {
    {N_("Lihtsad (kuni 4 tähte)"), 4}, {N_("Keskmised (kuni 7 tähte)"), 7}, {N_("Rasked (kõik sõnad)"), 99}};
// The range of addition and subtraction, M1, by its top.
constexpr Choice Ranges[] = {{N_("Sissejuhatus (1...5)"), 5},
                             {N_("Kerged (1...10)"), 10},
                             {N_("Keskmised (1...20)"), 20},
                             {N_("Rasked (20...99)"), 99}};

} // namespace

// A tree value matches only the translation in the current interface language, not the Estonian
// key itself unless Estonian is in use.
bool TMainForm::Matches(const QString &value, const char *text) const
{
    return value == Tr(text);
}

// Keeps both the original bytes and their converted form under the parameter's href, so
// TextParameter can tell later whether the user changed the value.
void TMainForm::SetTextParameter(const char *href, const std::string &bytes)
{
    const QString shown = FromAnsi(bytes);
    filledTexts_.insert(QLatin1String(href), {bytes, shown});
    Tree->SetParameter(QLatin1String(href), shown);
}

// The stored bytes come back only while the tree still shows exactly the converted text; an edited
// or never filled parameter is converted from what it shows.
std::string TMainForm::TextParameter(const char *href) const
{
    const QString value = Tree->GetParameter(QLatin1String(href));
    const auto filled = filledTexts_.find(QLatin1String(href));
    return filled != filledTexts_.end() && filled->shown == value ? filled->bytes : ToAnsi(value);
}

bool TMainForm::SaveSettings(TIniFile &file)
{
    // Bit order follows Operations: with only M3 and M5 set to "Jah", the mask is 2 | 8 = 10.
    int mask = 0;
    for (int bit = 0; bit < 4; ++bit) {
        if (Matches(Tree->GetParameter(QLatin1String(Operations[bit])), N_("Jah")))
            mask |= 1 << bit;
    }
    // With no operation chosen the method returns false before anything is collected, so the file
    // keeps all its keys.
    if (mask == 0) {
        ShowMessage(ToAnsi(Tr("Valige vähemalt üks kasutatav tehe")));
        return false;
    }

    // Every value is converted before anything is written, so that a value that is no number
    // leaves the file as it was; then the keys go into the file at once, in the order of the steps.
    std::vector<TIniFile::Value> keys;
    const auto put = [&keys](const char *section, const char *key, std::string text) {
        keys.push_back({section, key, std::move(text)});
    };
    const auto putNumber = [&put](const char *section, const char *key, int number) {
        put(section, key, IntToStr(number));
    };
    const auto value = [this](const char *href) { return Tree->GetParameter(QLatin1String(href)); };
    // When the tree value matches none of the Lengths texts, no Length key is put and the file
    // keeps its old one.
    const auto putLength = [&](const char *section, const char *href) {
        for (const Choice &length : Lengths) {
            if (Matches(value(href), length.text)) {
                putNumber(section, "Length", length.number);
                return;
            }
        }
    };

    // Any value other than the long spelling is stored as 2.
    putNumber("Words", "Sound", Matches(value("G1"), N_("Pikalt (kaa, ell, emm)")) ? 1 : 2);
    putNumber("MathCal", "MaxMultiNumber", ParameterNumber("M6"));
    putNumber("MathCal", "MinMultiNumber", ParameterNumber("M66"));
    // This 1 is put before the range loop, so for "Rasked" the MinNumber of 20 follows it in the
    // order of writing.
    putNumber("MathCal", "MinNumber", 1);
    // When M1 matches no range text, no MaxNumber key is put.
    for (const Choice &range : Ranges) {
        if (Matches(value("M1"), range.text)) {
            putNumber("MathCal", "MaxNumber", range.number);
            if (range.number == 99)
                putNumber("MathCal", "MinNumber", 20);
        }
    }
    putNumber("MathCal", "Tehted", mask);
    putNumber("Words", "Hint", ParameterNumber("G2"));
    putLength("Words", "G3");
    put("Common", "SetupLanguage", FLanguageCode);
    put("Words", "Font", TextParameter("G4"));
    put("Translations", "Language", TextParameter("L1"));
    putLength("Translations", "L2");
    // The three L3 texts differ, so at most one of these flags is 1, and all three are 0 when L3
    // matches none.
    putNumber("Translations", "All", Matches(value("L3"), N_("Kõik sõnad (segamini)")) ? 1 : 0);
    putNumber("Translations", "AllOrd", Matches(value("L3"), N_("Kõik sõnad (järjest)")) ? 1 : 0);
    putNumber("Translations", "Last", Matches(value("L3"), N_("Viimased 30 sõna")) ? 1 : 0);
    file.WriteValues(keys);
    return true;
}

void TMainForm::LoadSettings(TIniFile &file)
{
    const auto set = [this](const char *href, const QString &text) {
        Tree->SetParameter(QLatin1String(href), text);
    };
    const auto readLength = [&](const char *section, const char *href) {
        // The default 20 matches no Lengths entry, so a missing or unknown Length leaves the tree
        // value as it was.
        const int stored = file.ReadInteger(section, "Length", 20);
        for (const Choice &length : Lengths) {
            if (stored == length.number)
                set(href, Tr(length.text));
        }
    };

    SetTextParameter("L1", file.ReadString("Translations", "Language", ""));
    readLength("Translations", "L2");
    // All three default to 1 and later matches overwrite earlier ones, so with every key missing
    // L3 ends as "Viimased 30 sõna".
    if (file.ReadInteger("Translations", "All", 1) == 1)
        set("L3", Tr("Kõik sõnad (segamini)"));
    if (file.ReadInteger("Translations", "AllOrd", 1) == 1)
        set("L3", Tr("Kõik sõnad (järjest)"));
    if (file.ReadInteger("Translations", "Last", 1) == 1)
        set("L3", Tr("Viimased 30 sõna"));
    set("G1", file.ReadInteger("Words", "Sound", 1) == 1 ? Tr("Pikalt (kaa, ell, emm)")
                                                         : Tr("Lühidalt (k, l, m) - soovitatav"));
    // The face is read once and feeds both the font node's label and G4.
    const std::string face = file.ReadString("Words", "Font", "");
    Tree->SetNodeText(FFontNode, FontNodeText(Tr("Fonts:"), FromAnsi(face)));
    // A MaxNumber outside the Ranges numbers leaves M1 unchanged; the default 10 selects "Kerged
    // (1...10)".
    const int maxNumber = file.ReadInteger("MathCal", "MaxNumber", 10);
    for (const Choice &range : Ranges) {
        if (maxNumber == range.number)
            set("M1", Tr(range.text));
    }
    SetTextParameter("G4", face);
    set("M6", QString::number(file.ReadInteger("MathCal", "MaxMultiNumber", 10)));
    set("M66", QString::number(file.ReadInteger("MathCal", "MinMultiNumber", 1)));
    set("G2", QString::number(file.ReadInteger("Words", "Hint", 9)));
    // The default 15 sets all four bits, so every operation shows "Jah"; a stored 5 gives "Jah"
    // for M2 and M4 and "Ei" for M3 and M5.
    const int operations = file.ReadInteger("MathCal", "Tehted", 15);
    for (int bit = 0; bit < 4; ++bit)
        set(Operations[bit], operations & (1 << bit) ? Tr("Jah") : Tr("Ei"));
    readLength("Words", "G3");
}

} // namespace Options2
