#include "platform/win32/ProcessosWin32.h"

#include <windows.h>

#include "platform/win32/AssinaturaWin32.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

std::wstring ProcessosWin32::PastaDoExecutavel() {
    const std::wstring caminho = CaminhoDoExecutavel();
    return caminho.substr(0, caminho.find_last_of(L"\\/") + 1);
}

std::wstring ProcessosWin32::CaminhoDoExecutavel() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n == 0) throw ErroDoSistema("Caminho do programa indisponível");
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    return caminho;
}

Falha ProcessosWin32::IniciarPrograma(const std::wstring& linhaDeComando) {
    std::wstring linha = linhaDeComando;  // CreateProcessW may write into it
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESHOWWINDOW;
    inicio.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                        &processo)) {
        const DWORD erro = GetLastError();
        return FalhaDoSistema(erro == ERROR_SUCCESS ? ERROR_GEN_FAILURE : erro);
    }
    const DonoHandle processoIniciado(processo.hProcess), linhaPrincipal(processo.hThread);
    return {};
}

std::unique_ptr<ProgramaRetido> ProcessosWin32::ReterPrograma(const std::wstring& caminho) {
    return win32::ReterPrograma(CaminhoEstendido(caminho));
}

void ProcessosWin32::CalarAvisosDoSistema() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

}  // namespace plataforma::win32
