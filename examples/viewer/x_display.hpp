// Whether the program's windows will be on an X display, where a user can see and use them.
#pragma once

// False when LUMIVANE_BACKEND asks for off-screen windows or $DISPLAY does not open: the choice
// the platform makes at start-up.
bool XDisplayOpens();
