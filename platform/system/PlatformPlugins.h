#pragma once
// The platform plug-ins that Qt can choose from, found before the application object exists.
#include <QStringList>

// The keys of the platform plug-ins where QGuiApplication looks for them, in lower case and
// sorted: the folder `pluginPath` itself (QT_QPA_PLATFORM_PLUGIN_PATH or -platformpluginpath,
// empty for none), and the "platforms" folder of each of Qt's library paths (QT_PLUGIN_PATH, Qt's
// own plug-in folder, the program's folder).
QStringList InstalledPlatformPlugins(const QString &pluginPath);
