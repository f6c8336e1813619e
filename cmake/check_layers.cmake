# The program's layers, lowest first, and what each folder's sources may
# include: a header of a higher layer (or Qt below render/) fails the check
# with the file and the line. The link lines in each folder's CMakeLists.txt
# follow the same order. Run as a script: cmake -DLAYERS_ROOT=<tree> -P this;
# layers.cmake runs it at configure and again whenever a source changes.
#
# The plain platform hooks are "platform"; its bitmap and canvas, which wrap
# Qt, are "platform_qt"; any <Q...> header is "Qt".

# Run alone with -P, the script starts with no policies set.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)

set(_engine_base platform containers)
set(_layers_allowed_platform platform)
set(_layers_allowed_platform_qt platform Qt platform_qt)
set(_layers_allowed_containers containers)
set(_layers_allowed_triangulation ${_engine_base} triangulation)
set(_layers_allowed_mesh ${_engine_base} mesh)
set(_layers_allowed_contours ${_engine_base} mesh contours)
set(_layers_allowed_render ${_engine_base} triangulation mesh contours platform_qt Qt render)
set(_layers_allowed_app/plot ${_layers_allowed_render} app/plot)
# The GIS plugin is a module of its own over GDAL alone; files/ loads it.
set(_layers_allowed_app/gis app/gis)
set(_layers_allowed_app/files ${_layers_allowed_app/plot} app/gis app/files)
# The command line and the window are siblings over files/: neither uses the other.
set(_layers_allowed_app/cli ${_layers_allowed_app/files} app/cli)
# What the program says about itself (version, About, manual, icon) needs Qt alone.
set(_layers_allowed_app/info Qt app/info)
set(_layers_allowed_app/window ${_layers_allowed_app/files} app/info app/window)

# The layer an include line names, or "" when it names none of ours.
function(_layers_of_include line out)
  set(layer "")
  if(line MATCHES "^#include <Q")
    set(layer Qt)
  elseif(line MATCHES "^#include \"platform/(canvas|bitmap)\\.h\"")
    set(layer platform_qt)
  elseif(line MATCHES "^#include \"(app/[a-z_]+)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#include \"([a-z_]+)/")
    set(layer ${CMAKE_MATCH_1})
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The folder a source belongs to: platform's bitmap and canvas are platform_qt.
function(_layers_of_source source out)
  file(RELATIVE_PATH name ${LAYERS_ROOT} ${source})
  get_filename_component(folder ${name} DIRECTORY)
  if(name MATCHES "^platform/(canvas|bitmap)\\.")
    set(folder platform_qt)
  endif()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

set(_layers_faults "")
foreach(folder platform containers triangulation mesh contours render
               app/plot app/gis app/files app/cli app/info app/window)
  file(GLOB sources ${LAYERS_ROOT}/${folder}/*.h ${LAYERS_ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    _layers_of_source(${source} own)
    file(STRINGS ${source} includes REGEX "^#include ")
    foreach(line ${includes})
      _layers_of_include("${line}" layer)
      if(layer AND NOT layer IN_LIST _layers_allowed_${own})
        file(RELATIVE_PATH name ${LAYERS_ROOT} ${source})
        string(APPEND _layers_faults "\n  ${name}: ${line} (${layer} is not below ${own})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_layers_faults)
  message(FATAL_ERROR "Includes that break the layers:${_layers_faults}")
endif()
