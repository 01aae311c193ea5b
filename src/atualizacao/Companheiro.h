// The companion program, the one rule for it in every mode: "Quimbo.exe" is brought up to date
// with its companion (QuimboPonte.exe), and with the REST router on the companion is kept
// current and started beside whichever module is launched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/Politicas.h"

// Whether a refresh of this program (a file name) brings the companion along, first.
bool TrazCompanheiro(std::wstring_view programa);

// The programs a launch of modulo starts, in order: the module, then the companion when the
// REST router is on.
std::vector<std::wstring> ProgramasDoInicio(const std::wstring& modulo, bool roteadorRest);

// The programs the night run refreshes one by one: each module entry once, in order, then the
// companion when the REST router is on.
std::vector<std::wstring> ProgramasDaNoite(const config::AjustesEfetivos& ajustes);

// Those programs and, after them, the companion when a refresh of one of them brings it along:
// every program the night run keeps current.
std::vector<std::wstring> ProgramasMantidos(const config::AjustesEfetivos& ajustes);
