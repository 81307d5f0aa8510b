/*
 * Both functions hand the text to MessageDlg as it stands; MsgBoxText only picks the icon and
 * buttons for the style and returns whatever MessageDlg returns.
 */
#include "MessageBoxes.h"

#include "MessageDlg.h"

void ShowErrorText(const std::string &text)
{
    MessageDlg(text, mtError, mbOK, 0);
}

int MsgBoxText(int style, const std::string &text)
{
    // Tested as an unsigned number, so every negative style is a wrong one too.
    switch (static_cast<unsigned>(style)) {
    case 0:
        return MessageDlg(text, mtConfirmation, mbYes | mbNo | mbCancel, 0);
    case 1:
        return MessageDlg(text, mtConfirmation, mbYes | mbNo, 0);
    case 2:
        return MessageDlg(text, mtInformation, mbOK | mbCancel, 0);
    case 3:
        return MessageDlg(text, mtInformation, mbAbort | mbRetry, 0);
    case 4:
        return MessageDlg(text, mtInformation, mbOK, 0);
    default:
        // A wrong style still waits for a button, and Abort or Retry comes back as 3 or 4, so a
        // caller testing for 6 or 7 reads it as neither Yes nor No.
        return MessageDlg("SYSTEM: Wrong MsgBox style", mtInformation, mbAbort | mbRetry, 0);
    }
}
