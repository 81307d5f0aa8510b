# Tests of the dictionary editor and its message boxes, and a window to try the editor by hand.
tuvila_add_test(tst_dictionary ${CMAKE_CURRENT_LIST_DIR}/tst_dictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalAnswer.h)
target_link_libraries(tst_dictionary PRIVATE tuvila_settings_dictionary)

tuvila_add_test(tst_messageboxes ${CMAKE_CURRENT_LIST_DIR}/tst_messageboxes.cpp ${CMAKE_CURRENT_LIST_DIR}/ModalAnswer.h)
target_link_libraries(tst_messageboxes PRIVATE tuvila_settings_dictionary)

# Opens the editor on a dictionary name in the current folder's program copy; not a test.
add_executable(dictionary_harness ${CMAKE_CURRENT_LIST_DIR}/dictionary_harness.cpp)
set_target_properties(dictionary_harness PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    INSTALL_RPATH "$ORIGIN/../bin")
target_link_libraries(dictionary_harness PRIVATE tuvila_settings_dictionary)
