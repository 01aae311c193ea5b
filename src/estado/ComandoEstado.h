// "Zarpar.exe /estado [/csv]": the status report of this machine, written where whoever asked
// reads it (Sistema::EscreverSaidaPadrao), and an exit code from CodigosDeSaida.h that sums it
// up: 0 every module current, 1 one is not, 2 and 3 no usable config.txt, 4 the local folder
// refused. A mode without a window: it shows and starts nothing.
#pragma once

#include <span>
#include <string>

#include "platform/Sistema.h"

namespace estado {

// The whole first argument that asks for the report, and its option for CSV, compared exactly.
inline constexpr wchar_t kArgumentoEstado[] = L"/estado";
inline constexpr wchar_t kOpcaoCsv[] = L"/csv";

// Runs the report with the arguments that follow "/estado". In CSV a config.txt that gives no
// modules leaves the header row alone and says why on standard error; the text says it
// itself. Any option other than /csv is refused on standard error with kSaidaErroInesperado.
int ExecutarEstado(plataforma::Sistema& sistema, std::span<const std::wstring> opcoes);

}  // namespace estado
