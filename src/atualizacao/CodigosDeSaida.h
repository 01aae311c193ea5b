// Exit codes of Zarpar.exe. In a mode without a window (the night refresh, the status report,
// where "refreshed" reads "current") the code is all that a scheduler or a script sees, so
// every such mode answers from this one table; each failure is also one line on standard
// error or in the report. The windowed modes end with 0, or with
// kSaidaErroInesperado when an error that nothing handled ended them.
#pragma once

inline constexpr int kSaidaTudoEmDia = 0;        // every module is current or was refreshed
// A module could not be refreshed (server copy missing or unreachable, the copy failed,
// refused by a check); the others were.
inline constexpr int kSaidaModuloFalhou = 1;
inline constexpr int kSaidaSemConfig = 2;        // config.txt is missing or cannot be read
inline constexpr int kSaidaNadaConfigurado = 3;  // config.txt names no module at all
inline constexpr int kSaidaPastaRecusada = 4;    // the local folder was refused: nothing refreshed
inline constexpr int kSaidaErroInesperado = 5;   // an error that nothing else handled
// Run with an administrator's rights, it found the launcher's folder, config.txt or program
// changeable by others: nothing was refreshed. The status report ends with kSaidaModuloFalhou
// for the same finding.
inline constexpr int kSaidaInstalacaoInsegura = 6;
