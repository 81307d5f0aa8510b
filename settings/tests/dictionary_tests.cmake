# Tests of the dictionary editor and its message boxes.
tuvila_add_test(tst_dictionary ${CMAKE_CURRENT_LIST_DIR}/tst_dictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalAnswer.h
    ${CMAKE_CURRENT_LIST_DIR}/ModalWatchdog.h)
target_link_libraries(tst_dictionary PRIVATE tuvila_settings_dictionary)

tuvila_add_test(tst_messageboxes ${CMAKE_CURRENT_LIST_DIR}/tst_messageboxes.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalAnswer.h
    ${CMAKE_CURRENT_LIST_DIR}/ModalWatchdog.h)
target_link_libraries(tst_messageboxes PRIVATE tuvila_settings_dictionary)
# The buttons are checked against the program's own translation file.
target_compile_definitions(tst_messageboxes PRIVATE DATA_DIR="${CMAKE_SOURCE_DIR}/data")
