#pragma once
// A one-line edit box over 8-bit text: it shows its bytes in its code page and takes only the
// characters that code page can hold, so what is typed is what gets stored. It takes text of any
// length.
#include "CodePage.h"
#include "WidgetsExport.h"

#include <QLineEdit>
#include <string>

class TUVILA_WIDGETS_EXPORT TEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);
    ~TEdit() override;

    // While the box shows what SetText put there, the very bytes it was given: a byte that the
    // page leaves undefined survives. Text the user has changed is taken in the box's page.
    std::string Text() const;
    void SetText(const std::string &bytes);

    // The bytes already in the box keep their value and are shown anew in this page.
    void SetCodePage(CodePage page);
    CodePage EditCodePage() const;

signals:
    void entered(); // the box got the focus
    void exited();  // the box lost the focus

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    CodePage page_ = CodePage::Baltic1257;
    std::string filledBytes_;
    QString filledText_; // what filledBytes_ showed as
};
