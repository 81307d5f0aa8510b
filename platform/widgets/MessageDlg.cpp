#include "MessageDlg.h"

#include "Application.h"
#include "CodePage.h"
#include "PlainMessageBox.h"
#include "Translate.h"

#include <QApplication>
#include <QPushButton>

#include <map>

namespace {

struct ButtonKind
{
    TMsgDlgBtn button;
    const char *caption; // Estonian, UTF-8: the key of its translation
    TModalResult result;
};

// In the order the buttons appear. Abort is not "Katkesta": that text is Cancel everywhere in the
// program, and one text has one translation.
constexpr ButtonKind buttonKinds[] = {
    {mbYes, "&Jah", mrYes},           {mbNo, "&Ei", mrNo},          {mbOK, "OK", mrOk},
    {mbCancel, "Katkesta", mrCancel}, {mbAbort, "&Loobu", mrAbort}, {mbRetry, "&Proovi uuesti", mrRetry},
    {mbIgnore, "&Eira", mrIgnore},
};

// What the close box and Escape stand for, the first the dialog has.
constexpr TMsgDlgBtn escapeOrder[] = {mbCancel, mbNo, mbAbort, mbIgnore, mbOK};

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

TMsgDlgBtn defaultOf(TMsgDlgButtons buttons)
{
    if (buttons & mbOK)
        return mbOK;
    return (buttons & mbYes) ? mbYes : mbRetry;
}

} // namespace

int MessageDlg(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons, int /*helpContext*/)
{
    if ((buttons & (mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore)) == 0)
        buttons = mbOK;
    PlainMessageBox box(iconOf(type), FromAnsi(TApplication::Title()), FromAnsi(text),
                        QApplication::activeWindow());

    // One role for all keeps the buttons in the order they are added.
    std::map<TMsgDlgBtn, QPushButton *> shown;
    std::map<QAbstractButton *, TModalResult> results;
    for (const ButtonKind &kind : buttonKinds) {
        if (buttons & kind.button) {
            QPushButton *button =
                box.addButton(Translate(QString::fromUtf8(kind.caption)), QMessageBox::ActionRole);
            shown[kind.button] = button;
            results[button] = kind.result;
        }
    }
    if (auto it = shown.find(defaultOf(buttons)); it != shown.end())
        box.setDefaultButton(it->second);
    for (TMsgDlgBtn escape : escapeOrder) {
        if (auto it = shown.find(escape); it != shown.end()) {
            box.setEscapeButton(it->second);
            break;
        }
    }
    if (!box.escapeButton())
        box.setEscapeButton(shown.rbegin()->second);

    box.exec();
    const auto it = results.find(box.clickedButton());
    return it != results.end() ? it->second : mrCancel;
}
