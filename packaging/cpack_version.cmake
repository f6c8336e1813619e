# Read by cpack: the package's version is the checkout's "git describe" when
# the package is made, as a Debian version.
include(${CPACK_CONTOURPLOT_SOURCE_DIR}/cmake/describe_version.cmake)
contourplot_describe_version(${CPACK_CONTOURPLOT_SOURCE_DIR} ${CPACK_CONTOURPLOT_FALLBACK_VERSION}
                             version)
contourplot_debian_version(${version} CPACK_PACKAGE_VERSION)
set(CPACK_DEBIAN_PACKAGE_VERSION ${CPACK_PACKAGE_VERSION})
