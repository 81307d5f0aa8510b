#pragma once
// The message box of both programs. Its text is plain text, never markup (texts quote values from
// files), and it wraps at blanks and, inside a word too long for a line, anywhere, so that every
// character shows. A text taller than the screen scrolls, the box's buttons staying on the screen.
// text() and icon() are those of QMessageBox.
#include "CoreExport.h"
#include <QMessageBox>

class TUVILA_CORE_EXPORT PlainMessageBox : public QMessageBox
{
public:
    PlainMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class TextArea;

    void placeText();
    void fitScreen();

    TextArea *shownText_;
};
