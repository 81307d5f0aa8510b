#include "TEdit.h"

#include <QValidator>

#include <limits>

namespace {

// Refuses input with a character that the page has no byte for. The replacement character stands
// for a byte the page leaves undefined: it came from the cell, so it may stay.
class CodePageValidator : public QValidator
{
public:
    CodePageValidator(const CodePage &page, QObject *parent) : QValidator(parent), page_(page) {}

    State validate(QString &input, int &) const override
    {
        for (const QChar c : input) {
            if (c != QChar::ReplacementCharacter &&
                UnicodeToAnsi(QString(c), page_, '\0') == std::string(1, '\0'))
                return Invalid;
        }
        return Acceptable;
    }

private:
    const CodePage &page_;
};

} // namespace

TEdit::TEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new CodePageValidator(page_, this));
    // A cell may hold a word of any length; the line edit's own limit would cut it unseen, both
    // what the program fills in and what the user pastes.
    setMaxLength(std::numeric_limits<int>::max());
}

TEdit::~TEdit() = default;

std::string TEdit::Text() const
{
    if (text() == filledText_)
        return filledBytes_;
    return UnicodeToAnsi(text(), page_);
}

void TEdit::SetText(const std::string &bytes)
{
    filledBytes_ = bytes;
    filledText_ = AnsiToUnicode(bytes, page_);
    setText(filledText_);
}

void TEdit::SetCodePage(CodePage page)
{
    const std::string bytes = Text();
    page_ = page;
    SetText(bytes);
}

CodePage TEdit::EditCodePage() const
{
    return page_;
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit entered();
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit exited();
}
