# cmake -DICONV=<iconv> -DPARTS=<a.utf8.ini|b.utf8.ini> -DOUTPUT=<file.ini> -P MakeLanguageFile.cmake
# Joins the parts, gives every line a CRLF end and converts the text to code page 1257.
string(REPLACE "|" ";" parts "${PARTS}")
set(text "")
foreach(part IN LISTS parts)
    file(READ ${part} content)
    string(REPLACE "\r\n" "\n" content "${content}")
    if(NOT content MATCHES "\n$")
        string(APPEND content "\n")
    endif()
    string(APPEND text "${content}")
endforeach()
string(REPLACE "\n" "\r\n" text "${text}")

set(utf8 ${OUTPUT}.utf8.tmp)
file(WRITE ${utf8} "${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP1257 ${utf8}
    OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE result ERROR_VARIABLE error)
file(REMOVE ${utf8})
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.tmp)
    message(FATAL_ERROR "${OUTPUT}: a character has no place in code page 1257: ${error}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
