# The build keeps the modules in one direction: tarvex_layer_check runs
# cmake/CheckLayers.cmake whenever a production source changes, and every
# module library waits for it, so an upward include fails
# `cmake --build` with the file, the line and the include.
file(GLOB_RECURSE tarvex_layer_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/files/*.h ${PROJECT_SOURCE_DIR}/files/*.cpp
    ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
    ${PROJECT_SOURCE_DIR}/scene/*.h ${PROJECT_SOURCE_DIR}/scene/*.cpp
    ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp
    ${PROJECT_SOURCE_DIR}/replay/*.h ${PROJECT_SOURCE_DIR}/replay/*.cpp
    ${PROJECT_SOURCE_DIR}/online/*.h ${PROJECT_SOURCE_DIR}/online/*.cpp
    ${PROJECT_SOURCE_DIR}/start/*.h ${PROJECT_SOURCE_DIR}/start/*.cpp
    ${PROJECT_SOURCE_DIR}/board/*.h ${PROJECT_SOURCE_DIR}/board/*.cpp
    ${PROJECT_SOURCE_DIR}/contract/*.h)
set(tarvex_layer_stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
add_custom_command(OUTPUT ${tarvex_layer_stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${tarvex_layer_stamp}
    DEPENDS ${tarvex_layer_sources} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that includes run downward only (cmake/CheckLayers.cmake)"
    VERBATIM)
add_custom_target(tarvex_layer_check DEPENDS ${tarvex_layer_stamp})

# Declares a module library: it is built only after the layer check passed.
function(tarvex_module target)
    add_dependencies(${target} tarvex_layer_check)
endfunction()
