// The program's version, as "git describe" gave it when the program was
// built (see cmake/describe_version.cmake for the fallbacks), and its
// desktop id, the name of its .desktop file and icons.
#pragma once

const char* ProgramVersion();

const char* ProgramId();
