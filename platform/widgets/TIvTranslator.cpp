/*
 * Walks a form and every widget below it, passing each known kind of shown text through the
 * dictionary. Each text is kept as two dynamic properties on the object that owns it: the
 * original, which is the key, and the text last written. Comparing the current text with the last
 * written one tells a change made by the program apart from one made by the translator. Because
 * TranslateForm is connected to LanguageChanged, each language change looks up the stored
 * originals again, never the previous translation.
 */
#include "TIvTranslator.h"

#include "TIvTextDictionary.h"
#include "TParamTreeview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

namespace {

// One translatable text of a component: where it is read and written, and the names under which
// its original and the text last set are kept on the owning object.
template <typename Get, typename Set>
void translateText(QObject *owner, const char *slot, const TIvTextDictionary &dictionary, Get get, Set set)
{
    // The names are built per slot, so one object can keep several texts side by side, e.g.
    // ivOriginal_hint and ivOriginal_caption.
    const QByteArray originalName = QByteArray("ivOriginal_") + slot;
    const QByteArray shownName = QByteArray("ivShown_") + slot;
    const QString current = get();
    const QVariant shown = owner->property(shownName);
    // Met for the first time, or set by the program since: what stands there is the original.
    if (!shown.isValid() || shown.toString() != current)
        owner->setProperty(originalName, current);
    // Trace: a button first read as "Open" stores "Open" as its original, and ivShown then holds
    // the translation. On the next language change the current text equals ivShown, so "Open"
    // stays the key. Had the program set "Save" in between, "Save" would become the key.
    const QString original = owner->property(originalName).toString();
    // An empty text is never looked up, so it stays empty.
    const QString translated = original.isEmpty() ? original : dictionary.Translate(original);
    owner->setProperty(shownName, translated);
    // The setter is called only when the text would actually change.
    if (translated != current)
        set(translated);
}

void translateItems(QComboBox *box, const TIvTextDictionary &dictionary)
{
    for (int i = 0; i < box->count(); ++i) {
        // Each item's slot is named after its row ("item0", "item1" …), so the stored original
        // follows the position, not the item.
        translateText(
            box, QByteArray("item" + QByteArray::number(i)).constData(), dictionary,
            [&] { return box->itemText(i); }, [&](const QString &text) { box->setItemText(i, text); });
    }
}

void translateItems(QListWidget *list, const TIvTextDictionary &dictionary)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        translateText(
            list, QByteArray("item" + QByteArray::number(i)).constData(), dictionary,
            [&] { return item->text(); }, [&](const QString &text) { item->setText(text); });
    }
}

void translateItems(TParamTreeview *tree, const TIvTextDictionary &dictionary)
{
    int i = 0;
    // Nodes are numbered in the iterator's depth-first order, a node before its children, giving
    // the slots "node0", "node1" …
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++i) {
        QTreeWidgetItem *node = *it;
        translateText(
            tree, QByteArray("node" + QByteArray::number(i)).constData(), dictionary,
            [&] { return tree->NodeText(node); },
            [&](const QString &text) { tree->SetNodeText(node, text); });
    }
}

void translateWidget(QWidget *widget, const TIvTextDictionary &dictionary)
{
    translateText(
        widget, "hint", dictionary, [&] { return widget->toolTip(); },
        [&](const QString &text) { widget->setToolTip(text); });
    // Only a top-level window shows a title.
    if (widget->isWindow()) {
        translateText(
            widget, "caption", dictionary, [&] { return widget->windowTitle(); },
            [&](const QString &text) { widget->setWindowTitle(text); });
    }
    // Only the first matching kind is translated; the tool tip above is handled for every widget.
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        translateText(
            widget, "caption", dictionary, [&] { return button->text(); },
            [&](const QString &text) { button->setText(text); });
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        translateText(
            widget, "caption", dictionary, [&] { return label->text(); },
            [&](const QString &text) { label->setText(text); });
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
        translateText(
            widget, "caption", dictionary, [&] { return group->title(); },
            [&](const QString &text) { group->setTitle(text); });
    } else if (auto *box = qobject_cast<QComboBox *>(widget)) {
        translateItems(box, dictionary);
    } else if (auto *list = qobject_cast<QListWidget *>(widget)) {
        translateItems(list, dictionary);
    } else if (auto *tree = qobject_cast<TParamTreeview *>(widget)) {
        translateItems(tree, dictionary);
    }
}

} // namespace

TIvTranslator::TIvTranslator(QWidget *form, TIvTextDictionary *dictionary)
    : QObject(form), form_(form), dictionary_(dictionary)
{
    // The translator is a child of the form and is destroyed with it; this connection redoes the
    // whole form on each SetLanguage.
    connect(dictionary, &TIvTextDictionary::LanguageChanged, this, &TIvTranslator::TranslateForm);
}

void TIvTranslator::TranslateForm()
{
    // Each QPointer turns null once its object is destroyed, which makes the call do nothing.
    if (!form_ || !dictionary_)
        return;
    translateWidget(form_, *dictionary_);
    // findChildren searches recursively, so widgets nested in containers are reached as well.
    const QList<QWidget *> children = form_->findChildren<QWidget *>();
    for (QWidget *child : children)
        translateWidget(child, *dictionary_);
}
