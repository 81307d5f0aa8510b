#pragma once
// The picture game is built twice from these sources: Banera_2 with flags and Zoopa_2 with
// animals. PICGAME_ANIMALS (0 or 1) selects the variant; each build keeps its classes in a
// namespace of its own so that the two plug-ins never share a symbol.
#ifndef PICGAME_ANIMALS
#error "PICGAME_ANIMALS must be defined to 0 (flags) or 1 (animals)"
#endif

#if PICGAME_ANIMALS
#define PICGAME_NS Animform
#else
#define PICGAME_NS Flagform
#endif

namespace PICGAME_NS {

inline constexpr bool AnimalVariant = PICGAME_ANIMALS != 0;

// The plug-in identifier: the package file name without its extension.
inline constexpr const char *PackageName = AnimalVariant ? "Zoopa_2" : "Banera_2";
// Qt resources of this package live under a prefix of their own: all packages are loaded at once.
inline constexpr const char *ResourceRoot = AnimalVariant ? ":/Zoopa_2/" : ":/Banera_2/";

inline constexpr const char *TitleKey = AnimalVariant ? "10" : "30";
inline constexpr const char *TitleDefault =
    AnimalVariant ? "Piltide m\xF5istatamine" : "Lippude m\xF5istatamine";
inline constexpr const char *IntroDefault =
    "Otsi \xFCles \xF5iged klahvid ja kirjuta pildi alla, mida sa n\xE4\x65\x64.";
inline constexpr const char *AgentName = "Peedy";

inline constexpr const char *WordSection = AnimalVariant ? "Anim" : "Flags";
inline constexpr const char *ShowErrorMessage =
    AnimalVariant ? "SYSTEM: Error in AnimFormShow module." : "SYSTEM: Error in FlagShow module.";
inline constexpr const char *WorkerErrorMessage = "SYSTEM: Error in AnimForm1 module.";

// The window's client area and the word label under the picture.
inline constexpr int FormWidth = 569;
inline constexpr int FormHeight = AnimalVariant ? 477 : 469;
inline constexpr int LabelLeft = 96;
inline constexpr int LabelTop = AnimalVariant ? 427 : 428;
inline constexpr const char *LabelDesignedFace = AnimalVariant ? "Script" : "Antigoni";
inline constexpr bool LabelBold = AnimalVariant;

} // namespace PICGAME_NS
