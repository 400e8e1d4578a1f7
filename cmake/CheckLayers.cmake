cmake_minimum_required(VERSION 3.20)
# Fails when a production source includes a header of a module it may not
# use: includes run downward only. Run by the build (cmake/ModuleLayers.cmake)
# before any module library is compiled:
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayers.cmake
#
# The modules, low to high. A path ending in "/" is a folder with everything
# under it; a more specific entry (earlier in TARVEX_MATCH_ORDER) wins.
#   platform      the platform interface: the contract of every backend,
#                 with the value types and failure types it uses
#   files         the text item reader of the data files, durable saving
#   engine        bring-up, light slots, camera, drawing through Drawing.h
#   sdl, test,    the platform backends, each beside the engine: the real
#   headless      one, the in-memory one of the tests, and the one without
#                 window or devices that replays run on
#   scene         meshes, decal pools, object files
#   game          the game itself
#   replay        recording rounds and playing them back
#   online        the game's side of a world table: key, HTTP, sending
#   start         start-up logic and the settings file
#   program       the program entry and the start window (the executable)
#   board         the world table's service, a program of its own: it runs
#                 the game as a child process and includes none of it
#   contract      what the game and the board agree on (header only, includes
#                 nothing of the project): replay, online and board see it
set(platform_PATHS engine/platform/Platform.h engine/platform/DisplayGeometry.h engine/platform/DisplayGeometry.cpp
    engine/platform/LightSelection.h engine/platform/LightSelection.cpp
    engine/platform/RendererKindName.cpp engine/platform/UserDataDirectory.h
    engine/platform/RoundPace.h engine/platform/StepPace.h engine/platform/StepPace.cpp
    engine/platform/UserDataDirectory.cpp engine/platform/ControlNames.h engine/platform/ControlNames.cpp
    engine/Types.h engine/Failure.h)
set(sdl_PATHS engine/platform/sdl/)
set(testplatform_PATHS engine/platform/test/)
set(headless_PATHS engine/platform/headless/)
set(program_PATHS start/main.cpp start/StartForm.h start/StartForm.cpp)
set(files_PATHS files/)
set(engine_PATHS engine/)
set(scene_PATHS scene/)
set(game_PATHS game/)
set(replay_PATHS replay/)
set(online_PATHS online/)
set(start_PATHS start/)
set(board_PATHS board/)
set(contract_PATHS contract/)
set(TARVEX_MATCH_ORDER platform sdl testplatform headless program files engine scene game replay online start board
    contract)

# What each module may include besides itself.
set(contract_MAY_INCLUDE)
set(platform_MAY_INCLUDE)
set(files_MAY_INCLUDE platform)
set(engine_MAY_INCLUDE platform)
set(sdl_MAY_INCLUDE platform)
set(testplatform_MAY_INCLUDE platform)
set(headless_MAY_INCLUDE platform)
set(scene_MAY_INCLUDE platform files engine)
set(game_MAY_INCLUDE platform files engine scene)
set(replay_MAY_INCLUDE platform files engine scene game contract)
set(online_MAY_INCLUDE platform files contract)
set(start_MAY_INCLUDE platform files engine scene game replay online contract)
set(program_MAY_INCLUDE platform files engine scene game replay online start sdl headless contract)
set(board_MAY_INCLUDE contract)

function(tarvex_module_of path result)
    foreach(module IN LISTS TARVEX_MATCH_ORDER)
        foreach(entry IN LISTS ${module}_PATHS)
            if(entry MATCHES "/$")
                string(FIND "${path}" "${entry}" position)
                if(position EQUAL 0)
                    set(${result} ${module} PARENT_SCOPE)
                    return()
                endif()
            elseif(path STREQUAL entry)
                set(${result} ${module} PARENT_SCOPE)
                return()
            endif()
        endforeach()
    endforeach()
    set(${result} "" PARENT_SCOPE)
endfunction()

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<repository>")
endif()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/files/*.h ${SOURCE_DIR}/files/*.cpp
    ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
    ${SOURCE_DIR}/scene/*.h ${SOURCE_DIR}/scene/*.cpp
    ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
    ${SOURCE_DIR}/replay/*.h ${SOURCE_DIR}/replay/*.cpp
    ${SOURCE_DIR}/online/*.h ${SOURCE_DIR}/online/*.cpp
    ${SOURCE_DIR}/start/*.h ${SOURCE_DIR}/start/*.cpp
    ${SOURCE_DIR}/board/*.h ${SOURCE_DIR}/board/*.cpp
    ${SOURCE_DIR}/contract/*.h)

set(errors "")
set(count 0)
foreach(source IN LISTS sources)
    tarvex_module_of("${source}" from)
    if(NOT from)
        continue()
    endif()
    file(READ ${SOURCE_DIR}/${source} text)
    # One list element a line: characters with a meaning in CMake lists go.
    string(REPLACE ";" "," text "${text}")
    string(REPLACE "\\" "/" text "${text}")
    string(REPLACE "[" "(" text "${text}")
    string(REPLACE "]" ")" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            continue()
        endif()
        set(included "${CMAKE_MATCH_1}")
        tarvex_module_of("${included}" to)
        if(NOT to OR to STREQUAL from OR to IN_LIST ${from}_MAY_INCLUDE)
            continue()
        endif()
        set(allowed itself ${${from}_MAY_INCLUDE})
        list(JOIN allowed ", " allowed)
        string(APPEND errors
            "${source}:${number}: upward include: #include \"${included}\" (module ${from} must not include "
            "module ${to}; ${from} may include only ${allowed})\n")
        math(EXPR count "${count} + 1")
    endforeach()
endforeach()

if(count GREATER 0)
    # Plain on stderr, one line a finding, so that it reads like a compiler error.
    message(NOTICE "${errors}")
    message(FATAL_ERROR "${count} include(s) run upward; the module order is set out in cmake/CheckLayers.cmake")
endif()
