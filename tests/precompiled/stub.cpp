// The precompiled headers are made for this empty source (see tests/CMakeLists.txt).
