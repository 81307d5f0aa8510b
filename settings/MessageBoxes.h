#pragma once
// The dictionary editor's message boxes. The text is built as printf builds it from a format in
// code page 1257 and the arguments that follow; with no arguments the format is shown as it
// stands, so a "%" in a translated message is plain text. Texts of any length are shown whole.
#include "Exceptions.h"

#include <string>
#include <type_traits>

// The error box: the text and an OK button.
void ShowErrorText(const std::string &text);
// A question or notice whose buttons the style chooses:
//   0 Yes, No, Cancel   1 Yes, No   2 OK, Cancel   3 Abort, Retry   4 OK
// Any other style shows "SYSTEM: Wrong MsgBox style" with Abort and Retry. Returns the modal
// result: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 6 Yes, 7 No.
int MsgBoxText(int style, const std::string &text);

template <typename... Args> std::string BoxText(const std::string &format, Args... args)
{
    static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args>)&&...),
                  "printf takes numbers and C strings only");
    if constexpr (sizeof...(Args) == 0)
        return format;
    else
        return Format(format.c_str(), args...);
}

template <typename... Args> void ShowErrorBox(const std::string &format, Args... args)
{
    ShowErrorText(BoxText(format, args...));
}

template <typename... Args> int MsgBox(int style, const std::string &format, Args... args)
{
    return MsgBoxText(style, BoxText(format, args...));
}
