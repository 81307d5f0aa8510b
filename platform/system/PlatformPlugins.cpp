#include "PlatformPlugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace {

// Qt's interface id of platform plug-ins, which its private headers alone name.
const QLatin1String PlatformPluginInterface("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");

// A plug-in's keys are in its metadata, which is read without loading the library; the file name
// does not count.
QStringList platformKeys(const QString &file)
{
    const QJsonObject metaData = QPluginLoader(file).metaData();
    if (metaData.value(QLatin1String("IID")).toString() != PlatformPluginInterface)
        return {};
    QStringList keys;
    const QJsonArray array =
        metaData.value(QLatin1String("MetaData")).toObject().value(QLatin1String("Keys")).toArray();
    for (const QJsonValue key : array)
        keys += key.toString().toLower();
    return keys;
}

} // namespace

QStringList InstalledPlatformPlugins(const QString &pluginPath)
{
    QStringList folders;
    if (!pluginPath.isEmpty())
        folders += pluginPath;
    // Until the application object exists, Qt's library paths lack the program's folder; the
    // application computes them afresh, with it.
    const QString programFolder = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
    for (const QString &path : QCoreApplication::libraryPaths() + QStringList{programFolder})
        folders += path + QLatin1String("/platforms");
    QStringList keys;
    for (const QString &folder : folders) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
            if (QLibrary::isLibrary(file.fileName()))
                keys += platformKeys(file.filePath());
        }
    }
    keys.removeDuplicates();
    keys.sort();
    return keys;
}
