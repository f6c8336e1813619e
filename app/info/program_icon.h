// The program's icon for its windows, drawn from the same SVG that is
// installed into the icon theme (packaging/contourplot.svg, built in as a
// resource), at the sizes a window manager asks for.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
