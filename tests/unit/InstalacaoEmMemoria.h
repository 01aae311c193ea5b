// The installation that update-and-launch and the command line are tried on: config.txt in
// C:\Tessel\, the local and server folders, and one module in both.
#pragma once

#include <string>

#include "comum/TextoConfig.h"
#include "platform/headless/SistemaMemoria.h"

namespace instalacao_em_memoria {

using plataforma::DataUtc;
using plataforma::SistemaMemoria;

inline const std::wstring kConfig = L"C:\\Tessel\\config.txt";
inline const std::wstring kLocal = L"C:\\Local\\";
inline const std::wstring kServidor = L"\\\\srv\\mod\\";
inline constexpr DataUtc kAntes{2026, 1, 5, 8, 30, 0};
inline constexpr DataUtc kDepois{2026, 2, 9, 17, 4, 12};

inline const std::wstring kOlvarLocal = kLocal + L"Olvar.exe";
inline const std::wstring kOlvarServidor = kServidor + L"Olvar.exe";
inline const std::wstring kInicioOlvar = L"\"C:\\Local\\Olvar.exe\"";
inline const std::wstring kInicioPonte = L"\"C:\\Local\\QuimboPonte.exe\"";

inline std::string Config(bool roteadorRest) {
    return texto_config::Cabecalho("FALSE", roteadorRest ? "TRUE" : "FALSE");
}

// The two copies are the same size, so only their times tell them apart.
inline auto Ambos(DataUtc local, DataUtc servidor, const std::wstring& programa = L"Olvar.exe",
                  bool roteadorRest = false) {
    return [=](SistemaMemoria& s) {
        s.Criar(kConfig, Config(roteadorRest));
        s.Criar(kLocal + programa, "versao 1", local);
        s.Criar(kServidor + programa, "versao 2", servidor);
    };
}

}  // namespace instalacao_em_memoria
