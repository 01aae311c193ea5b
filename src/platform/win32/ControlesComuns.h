// The common-controls library (comctl32), loaded when the first window is made. Importing it
// would load it into every process, and with it the theming and the display driver: a direct
// launch that shows nothing would pay for all of them.
#pragma once

#include <windows.h>
// after windows.h
#include <commctrl.h>

namespace plataforma::win32 {

struct ControlesComuns {
    decltype(&InitCommonControlsEx) iniciar;
};

// The library's functions, loaded on first use. Throws ErroES when it cannot be loaded.
const ControlesComuns& Comctl32();

}  // namespace plataforma::win32
