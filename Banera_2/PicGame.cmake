# The picture-guessing game is one source built as two packages: Banera_2 (flags) and
# Zoopa_2 (animals). Both folders include this file and call picgame_add_package.

set(PICGAME_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR})
# Everything but the agent requests and the entry points, so that tests can build the game
# with a recording agent link and call the entry points of one variant directly.
set(PICGAME_CORE_SOURCES
    AgentPhrases.cpp AgentPhrases.h
    AgentLink.h
    EntryPoints.h
    IdleHint.cpp
    KeyRules.cpp KeyRules.h
    PackageGlobals.cpp PackageGlobals.h
    PicturePlay.cpp
    PictureOrder.cpp PictureOrder.h
    PictureResources.cpp PictureResources.h
    TFMathForm.cpp TFMathForm.h
    TKeyQueue.cpp TKeyQueue.h
    TWordLabel.cpp TWordLabel.h
    Variant.h)
list(TRANSFORM PICGAME_CORE_SOURCES PREPEND ${PICGAME_SOURCE_DIR}/)

# The platform libraries the game needs; the packages are left out of the build until they exist.
function(picgame_platform_ready out)
    if(TARGET tuvila_core AND TARGET tuvila_widgets AND TARGET tuvila_agent AND TARGET gamehost)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# Compiles the game's sources into target for one variant (animals 0 or 1).
function(picgame_configure target animals)
    target_sources(${target} PRIVATE ${PICGAME_CORE_SOURCES})
    target_compile_definitions(${target} PRIVATE PICGAME_ANIMALS=${animals})
    target_include_directories(${target} PRIVATE ${PICGAME_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE gamehost tuvila_core tuvila_widgets)
endfunction()

# picgame_add_package(<package name> <animals 0|1> <picture set target>)
function(picgame_add_package name animals pictures)
    picgame_platform_ready(ready)
    if(NOT ready)
        message(STATUS "${name}: platform libraries not there yet, package skipped")
        return()
    endif()
    tuvila_add_package(${name}
        ${PICGAME_SOURCE_DIR}/AgentLink.cpp
        ${PICGAME_SOURCE_DIR}/EntryPoints.cpp)
    picgame_configure(${name} ${animals})
    target_link_libraries(${name} PRIVATE tuvila_agent)
    if(TARGET ${pictures})
        target_link_libraries(${name} PRIVATE ${pictures})
    else()
        message(STATUS "${name}: picture set ${pictures} not there yet, package built without pictures")
    endif()
endfunction()
