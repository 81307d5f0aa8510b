# The word-pair dictionary editor and its message boxes, linked into the settings program.
add_library(tuvila_settings_dictionary STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Dictionary.cpp ${CMAKE_CURRENT_LIST_DIR}/Dictionary.h
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxes.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxes.h)
target_include_directories(tuvila_settings_dictionary PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(tuvila_settings_dictionary PUBLIC tuvila_widgets tuvila_core tuvila_system Qt6::Widgets)
