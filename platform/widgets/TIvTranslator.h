#pragma once
// Translates a form's shown texts with a dictionary: the captions of buttons, labels, group boxes
// and the window, every widget's tool tip (hint), the items of combo boxes and list widgets, and
// the node texts of parameter trees. It runs when TranslateForm is called and again whenever the
// dictionary's language changes.
//
// The first time it meets a text it remembers it as the original (the key). A text that the
// program has changed since the translator last set it is taken as the new original, so texts
// that the program sets itself are not turned back.
#include "WidgetsExport.h"

#include <QObject>
#include <QPointer>

class QWidget;
class TIvTextDictionary;

class TUVILA_WIDGETS_EXPORT TIvTranslator : public QObject
{
    Q_OBJECT
public:
    TIvTranslator(QWidget *form, TIvTextDictionary *dictionary);

    void TranslateForm();

private:
    QPointer<QWidget> form_;
    QPointer<TIvTextDictionary> dictionary_;
};
