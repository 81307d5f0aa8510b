#pragma once
// The standard modal message dialog: a plain text (8-bit, code page 1257), an icon by the dialog
// type, and the chosen buttons in a fixed order (Yes, No, OK, Cancel, Abort, Retry, Ignore), their
// captions passed through Translate ("&Jah", "&Ei", "OK", "Katkesta", "&Loobu", "&Proovi uuesti",
// "&Eira"), captioned with the application title. It returns the modal result of the button that
// closed it; the close box and Escape give the result of Cancel, No, Abort, Ignore or OK, the first
// the dialog has. Enter answers with OK, else Yes, else Retry.
#include "WidgetsExport.h"
#include <string>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
using TMsgDlgButtons = int; // TMsgDlgBtn values or-ed together

enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

TUVILA_WIDGETS_EXPORT int MessageDlg(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons,
                                     int helpContext);
