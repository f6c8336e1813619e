# Run by the build (cmake -P): writes OUTPUT, a C++ file defining
# ProgramVersion(), from the checkout in SOURCE_DIR; the file is rewritten
# only when the version changed, so nothing recompiles otherwise.
include("${CMAKE_CURRENT_LIST_DIR}/describe_version.cmake")
contourplot_describe_version("${SOURCE_DIR}" "${FALLBACK}" CONTOURPLOT_VERSION)
configure_file("${CMAKE_CURRENT_LIST_DIR}/program_version.cpp.in" "${OUTPUT}" @ONLY)
