// The display scale on Win32: the process's DPI awareness, the DPI of the system and of a
// window, and the frame and system metrics at a DPI. The per-monitor functions exist only on
// newer systems: they are loaded at run time, and where they are missing every window has
// the system's DPI.
#pragma once

#include <windows.h>

#include "platform/Escala.h"

namespace plataforma::win32 {

// Asks for per-monitor DPI awareness (version 2), or else the system's DPI; the manifest
// asks for the same, this covers hosts that ignore it. Called before the first window.
void DeclararConscienciaDeDpi();

// The system's DPI (the primary screen's when the process started).
int DpiDoSistema();
// The DPI of the monitor the window is on; the system's where that cannot be told.
int DpiDaJanela(HWND janela);

// The frame a window of these styles has at dpi.
Moldura MolduraDe(DWORD estilo, DWORD estiloEstendido, int dpi);
// A system metric (SM_*) at dpi.
int MetricaDoSistema(int indice, int dpi);

// The work area of the monitor nearest to r, in pixels.
Retangulo AreaDeTrabalho(const Retangulo& r);

}  // namespace plataforma::win32
