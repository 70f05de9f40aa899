// The start-up programs' one message to the benchmark that started them: a byte on the descriptor
// named by LUMIVANE_FIRST_FRAME_FD, written the moment the first frame has been presented. The
// benchmark times process start to that byte, so nothing the program does afterwards (its exit
// included) counts.
#pragma once

#include <unistd.h>

#include <cstdlib>

inline void SayFirstFrame() {
    if (const char* fd = std::getenv("LUMIVANE_FIRST_FRAME_FD")) {
        const char byte = 'f';
        if (write(std::atoi(fd), &byte, 1) != 1) std::_Exit(3);
    }
}
