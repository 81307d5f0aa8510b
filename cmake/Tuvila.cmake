# Helpers shared by every folder of the build.

# A game or component package: a shared library named <name>.bpl in the program folder,
# with hidden symbols so that plug-ins never share classes by accident.
function(tuvila_add_package target)
    add_library(${target} MODULE ${ARGN})
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        SUFFIX ".bpl"
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
endfunction()

# A Qt Test program run by ctest without a display.
function(tuvila_add_test name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        INSTALL_RPATH "$ORIGIN/../bin")
    target_link_libraries(${name} PRIVATE Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TUVILA_BIN_DIR=${TUVILA_BIN_DIR}"
        TIMEOUT 300)
endfunction()

# A Qt Test program that starts a built program of the program folder on a display of its own
# (xvfb-run); left out, with a message, where xvfb-run is missing.
function(tuvila_add_program_x11_test name timeout source)
    add_executable(${name} ${source})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
        INSTALL_RPATH "$ORIGIN/../bin")
    target_link_libraries(${name} PRIVATE Qt6::Test Qt6::Gui)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests) # ProgramDriver.h
    find_program(XVFB_RUN xvfb-run)
    if(XVFB_RUN)
        add_test(NAME ${name} COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=xcb;TUVILA_BIN_DIR=${TUVILA_BIN_DIR}" TIMEOUT ${timeout})
    else()
        message(STATUS "xvfb-run not found: ${name} is left out")
    endif()
endfunction()
