# Install rules and the Debian package. Included once from the top
# CMakeLists.txt, after every target is defined.
#
#   cmake --install build --prefix /usr      (or DESTDIR=... for staging)
#   cd build && cpack -G DEB
#
# Layout under the prefix:
#   lib/games/tarvex/            the program, its content folders and INSTALLED
#   games/tarvex                 relative symbolic link to the program
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/<id>.png
#   share/man/man6/tarvex.6.gz, share/doc/tarvex/
# and, in a package of its own, the board (further down).
if(NOT TARGET tarvex)
    return()
endif()

# One reverse-DNS identifier for the desktop entry, the icons and the
# AppStream metadata.
set(TARVEX_APP_ID io.github.tarvex.Tarvex)
# The X class of both windows (WINDOW_CLASS in engine/platform/Platform.h).
set(TARVEX_WINDOW_CLASS Tarvex)
set(TARVEX_GAME_DIR lib/games/tarvex)
set(packaging_source ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)

# --version prints the version of project().
target_compile_definitions(tarvex PRIVATE TARVEX_VERSION="${PROJECT_VERSION}")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The game folder. The content comes from assets/, not from build/tarvex/,
# whose Data/ may hold the settings and highscores of test runs.
install(TARGETS tarvex RUNTIME DESTINATION ${TARVEX_GAME_DIR} COMPONENT tarvex)
foreach(folder Data Objects Textures Materials Sounds Start)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/${folder}
        DESTINATION ${TARVEX_GAME_DIR} FILE_PERMISSIONS ${data_permissions} COMPONENT tarvex)
endforeach()

# The marker that makes the installed copy keep its saves per user
# (engine/SaveLocation.h). Only `cmake --install` (and cpack) put it beside
# the program; build/tarvex/ never has it.
file(WRITE ${packaging_build}/INSTALLED
    "This copy of Tarvex was installed by cmake --install. It keeps its settings and\n"
    "highscores in $XDG_DATA_HOME/tarvex/Data/ (~/.local/share/tarvex/Data/).\n")
install(FILES ${packaging_build}/INSTALLED DESTINATION ${TARVEX_GAME_DIR} PERMISSIONS ${data_permissions}
    COMPONENT tarvex)

# <prefix>/games/tarvex -> ../lib/games/tarvex/tarvex. The program finds its
# folder through the resolved link.
file(CREATE_LINK ../${TARVEX_GAME_DIR}/tarvex ${packaging_build}/tarvex SYMBOLIC)
install(FILES ${packaging_build}/tarvex DESTINATION games COMPONENT tarvex)

# Desktop entry, AppStream metadata, icons.
configure_file(${packaging_source}/tarvex.desktop.in ${packaging_build}/${TARVEX_APP_ID}.desktop @ONLY)
configure_file(${packaging_source}/metainfo.xml.in ${packaging_build}/${TARVEX_APP_ID}.metainfo.xml @ONLY)
install(FILES ${packaging_build}/${TARVEX_APP_ID}.desktop DESTINATION share/applications COMPONENT tarvex)
install(FILES ${packaging_build}/${TARVEX_APP_ID}.metainfo.xml DESTINATION share/metainfo COMPONENT tarvex)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/assets/Icons/Icon${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${TARVEX_APP_ID}.png COMPONENT tarvex)
endforeach()

# Manual page and changelog, compressed as Debian wants them.
find_program(TARVEX_GZIP gzip REQUIRED)
configure_file(${packaging_source}/tarvex.6.in ${packaging_build}/tarvex.6 @ONLY)
add_custom_command(OUTPUT ${packaging_build}/tarvex.6.gz
    COMMAND ${TARVEX_GZIP} -9 -n -c ${packaging_build}/tarvex.6 > ${packaging_build}/tarvex.6.gz
    DEPENDS ${packaging_build}/tarvex.6 VERBATIM)
add_custom_command(OUTPUT ${packaging_build}/changelog.gz
    COMMAND ${TARVEX_GZIP} -9 -n -c ${packaging_source}/changelog > ${packaging_build}/changelog.gz
    DEPENDS ${packaging_source}/changelog VERBATIM)
add_custom_target(tarvex_packaging_files ALL
    DEPENDS ${packaging_build}/tarvex.6.gz ${packaging_build}/changelog.gz)
install(FILES ${packaging_build}/tarvex.6.gz DESTINATION share/man/man6 COMPONENT tarvex)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_source}/copyright
    ${packaging_build}/changelog.gz
    DESTINATION share/doc/tarvex COMPONENT tarvex)

# The world table's service, a package of its own beside the game, whose
# --verify it runs:
#   bin/tarvex-board, lib/systemd/system/tarvex-board.service,
#   share/man/man8/tarvex-board.8.gz, share/doc/tarvex-board/
if(TARGET tarvex-board)
    install(TARGETS tarvex-board RUNTIME DESTINATION bin COMPONENT tarvex-board)
    configure_file(${packaging_source}/tarvex-board.8.in ${packaging_build}/tarvex-board.8 @ONLY)
    add_custom_command(OUTPUT ${packaging_build}/tarvex-board.8.gz
        COMMAND ${TARVEX_GZIP} -9 -n -c ${packaging_build}/tarvex-board.8 > ${packaging_build}/tarvex-board.8.gz
        DEPENDS ${packaging_build}/tarvex-board.8 VERBATIM)
    add_custom_target(tarvex_board_packaging_files ALL DEPENDS ${packaging_build}/tarvex-board.8.gz)
    # The unit names the program where this install puts it; cpack installs
    # under its own prefix, so the path is only known at install time.
    install(CODE "set(board_program \"\${CMAKE_INSTALL_PREFIX}/bin/tarvex-board\")
        configure_file(\"${packaging_source}/tarvex-board.service.in\"
            \"${packaging_build}/tarvex-board.service\" @ONLY)" COMPONENT tarvex-board)
    install(FILES ${packaging_build}/tarvex-board.service DESTINATION lib/systemd/system
        PERMISSIONS ${data_permissions} COMPONENT tarvex-board)
    install(FILES ${packaging_build}/tarvex-board.8.gz DESTINATION share/man/man8 COMPONENT tarvex-board)
    install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz
        DESTINATION share/doc/tarvex-board COMPONENT tarvex-board)
endif()

# The Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarvex developers")
set(CPACK_PACKAGE_CONTACT "The Tarvex developers <tarvex@users.noreply.github.com>")
# Each package's description: its summary line, then its long text, kept as
# plain text: quoted pieces joined as a CMake list would lose every ";" in
# the text, which is the list separator. (CPack would put one summary,
# CPACK_PACKAGE_DESCRIPTION_SUMMARY, before every package's text, so that
# is left unset.)
function(tarvex_package_description component summary text_file)
    file(READ ${packaging_source}/${text_file} text)
    string(STRIP "${text}" text)
    set(CPACK_DEBIAN_${component}_DESCRIPTION "${summary}\n${text}" PARENT_SCOPE)
endfunction()
tarvex_package_description(TARVEX "first-person shooter against a bot" description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# One package a component: tarvex, and tarvex-board when the board is built.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_TARVEX_PACKAGE_NAME tarvex)
set(CPACK_COMPONENTS_ALL tarvex)
if(TARGET tarvex-board)
    list(APPEND CPACK_COMPONENTS_ALL tarvex-board)
    set(CPACK_DEBIAN_TARVEX-BOARD_PACKAGE_NAME tarvex-board)
    set(CPACK_DEBIAN_TARVEX-BOARD_PACKAGE_SECTION net)
    set(CPACK_DEBIAN_TARVEX-BOARD_PACKAGE_DEPENDS "tarvex (= ${PROJECT_VERSION})")
    tarvex_package_description(TARVEX-BOARD "world table service for Tarvex rounds" board-description.txt)
endif()
include(CPack)

# Tests of what is installed and packaged (ctest labels e2e and package).
if(TARGET tarvex_screen_probe)
    add_test(NAME package_checks
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/package_checks.sh ${PROJECT_BINARY_DIR})
    set_tests_properties(package_checks PROPERTIES LABELS package TIMEOUT 300)
    if(TARGET tarvex-board)
        add_test(NAME board_package
            COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/board_package.sh ${PROJECT_BINARY_DIR})
        # It installs into this machine: nothing else runs beside it.
        set_tests_properties(board_package PROPERTIES LABELS package TIMEOUT 300 SKIP_RETURN_CODE 77
            RUN_SERIAL TRUE)
    endif()
    add_test(NAME e2e_installed_copy
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/e2e/installed_copy.sh
            ${PROJECT_BINARY_DIR} $<TARGET_FILE:tarvex_screen_probe> ${PROJECT_BINARY_DIR}/tests/e2e/screens)
    set_tests_properties(e2e_installed_copy PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 180)
endif()
