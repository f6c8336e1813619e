# Keeps the layers of cmake/check_layers.cmake: checked once at configure, so a
# new tree starts clean, and by the layers_check target, which every library
# waits for, whenever a source of the checked folders changes.
set(LAYERS_ROOT ${PROJECT_SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)

set(layered_folders platform containers triangulation mesh contours render
                    app/plot app/gis app/files app/cli app/info app/window)
set(layered_sources "")
foreach(folder ${layered_folders})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h
                                      ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND layered_sources ${sources})
endforeach()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/layers_checked.stamp
  COMMAND ${CMAKE_COMMAND} -DLAYERS_ROOT=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layers_checked.stamp
  DEPENDS ${layered_sources} ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake
  COMMENT "Checking the includes against the layers"
  VERBATIM)
add_custom_target(layers_check ALL DEPENDS ${PROJECT_BINARY_DIR}/layers_checked.stamp)
