/*
 * Keeps the palette as one process-wide list of pages in order, each holding its classes in
 * registration order. Registering a class first removes any class of that name from every page,
 * then appends it to its page. Empty pages are dropped after each register or unregister call.
 * Lookups scan pages in order and take the first class whose name matches.
 */
#include "ComponentRegistry.h"
#include <QGlobalStatic>
#include <algorithm>

namespace {

struct Page
{
    QString Name;
    std::vector<TComponentClass> Classes;
};

using Palette = std::vector<Page>;
Q_GLOBAL_STATIC(Palette, palette)

void removeClass(Palette &pages, const QString &className)
{
    for (Page &page : pages) {
        auto &classes = page.Classes;
        classes.erase(std::remove_if(classes.begin(), classes.end(),
                                     [&](const TComponentClass &c) { return c.ClassName == className; }),
                      classes.end());
    }
}

void dropEmptyPages(Palette &pages)
{
    pages.erase(std::remove_if(pages.begin(), pages.end(), [](const Page &p) { return p.Classes.empty(); }),
                pages.end());
}

Page &pageNamed(Palette &pages, const QString &name)
{
    auto it = std::find_if(pages.begin(), pages.end(), [&](const Page &p) { return p.Name == name; });
    if (it != pages.end())
        return *it;
    // A new page goes last, so a page that was dropped and then registered again moves to the end
    // of the page order.
    pages.push_back(Page{name, {}});
    return pages.back();
}

// A package's names may be literals in its own memory: the palette keeps copies of its own.
QString ownCopy(const QString &text)
{
    return QString(text.constData(), text.size());
}

const TComponentClass *findClass(const Palette &pages, const QString &className)
{
    for (const Page &page : pages)
        for (const TComponentClass &c : page.Classes)
            if (c.ClassName == className)
                return &c;
    return nullptr;
}

} // namespace

void RegisterComponents(const QString &page, const std::vector<TComponentClass> &classes)
{
    for (const TComponentClass &c : classes) {
        // Empty pages are dropped only after the loop, so a page emptied here and refilled in the
        // same call keeps its place. Registering A, B on "P" and then A alone leaves the order B,
        // A.
        removeClass(*palette, c.ClassName);
        pageNamed(*palette, ownCopy(page)).Classes.push_back({ownCopy(c.ClassName), c.Create, c.Icon});
    }
    dropEmptyPages(*palette);
}

void UnregisterComponents(const QStringList &classNames)
{
    // A package still loaded at exit unregisters from its own finaliser, possibly after ours ran.
    if (palette.isDestroyed())
        return;
    for (const QString &name : classNames)
        removeClass(*palette, name);
    dropEmptyPages(*palette);
}

QStringList PalettePages()
{
    QStringList names;
    for (const Page &page : *palette)
        names << page.Name;
    return names;
}

QList<TPaletteEntry> PaletteEntries(const QString &page)
{
    QList<TPaletteEntry> entries;
    for (const Page &p : *palette)
        if (p.Name == page)
            for (const TComponentClass &c : p.Classes)
                entries << TPaletteEntry{c.ClassName, c.Icon};
    return entries;
}

QWidget *CreateComponent(const QString &className, QWidget *parent)
{
    const TComponentClass *c = findClass(*palette, className);
    // A matching class with no factory also yields nullptr.
    return c && c->Create ? c->Create(parent) : nullptr;
}
