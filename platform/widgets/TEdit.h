#pragma once
// A one-line edit box over 8-bit text: it shows its bytes in its code page and takes only the
// characters that code page can hold, so what is typed is what gets stored.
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
};
