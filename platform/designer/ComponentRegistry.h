#pragma once
// The component palette: pages of control classes that packages register so that a form designer
// (or a test) can list them and create controls. Use from the GUI thread.
#include "DesignerExport.h"
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

using TComponentFactory = std::function<QWidget *(QWidget *parent)>;

// What a package hands over for one class. The icon must be made from pixels (QImage, QPixmap),
// not from a resource path or an icon engine of the package, so that it outlives the package.
struct TComponentClass
{
    QString ClassName;
    TComponentFactory Create;
    QIcon Icon;
};

// What the palette shows of one class. Holds nothing of the package, so it may be kept.
struct TPaletteEntry
{
    QString ClassName;
    QIcon Icon;
};

// Puts the classes on the page, after those already there. A class name registered before is
// taken off its old place first, so registering again never makes duplicates.
TUVILA_DESIGNER_EXPORT void RegisterComponents(const QString &page,
                                               const std::vector<TComponentClass> &classes);

// Takes the classes off the palette; a page left empty goes too. A package must do this before it
// is unloaded: the factories are its code. Safe to call after the palette itself is gone.
TUVILA_DESIGNER_EXPORT void UnregisterComponents(const QStringList &classNames);

// Page names in the order they were first registered.
TUVILA_DESIGNER_EXPORT QStringList PalettePages();
TUVILA_DESIGNER_EXPORT QList<TPaletteEntry> PaletteEntries(const QString &page);

// A new control of the registered class, or nullptr for a class not on the palette.
TUVILA_DESIGNER_EXPORT QWidget *CreateComponent(const QString &className, QWidget *parent = nullptr);
