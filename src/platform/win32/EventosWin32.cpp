// The Application log and programs' version resources.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Texto.h"
#include "platform/win32/CargaTardia.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SegurancaWin32.h"
#include "platform/win32/SistemaWin32.h"

namespace plataforma::win32 {

namespace {

WORD TipoDoEvento(NivelDoEvento nivel) {
    switch (nivel) {
        case NivelDoEvento::Aviso: return EVENTLOG_WARNING_TYPE;
        case NivelDoEvento::Erro: return EVENTLOG_ERROR_TYPE;
        case NivelDoEvento::Informacao: break;
    }
    return EVENTLOG_INFORMATION_TYPE;
}

}  // namespace

void RegistroDeEventosWin32::RegistrarEvento(const RegistroDeEvento& registro) {
    // An event is a courtesy to the administrator: nothing here may stop or delay a launch,
    // so every failure, allocation included, loses the event and nothing else.
    try {
        // Opened per event: a run writes a few at most.
        const DonoFonteDeEventos fonte(RegisterEventSourceW(nullptr, registro.fonte.c_str()));
        if (!fonte) return;

        DWORD sessao = 0;
        const std::wstring textoDaSessao =
            ProcessIdToSessionId(GetCurrentProcessId(), &sessao) ? plataforma::Decimal(sessao) : L"?";
        std::vector<LPCWSTR> textos{textoDaSessao.c_str()};
        for (const std::wstring& insercao : registro.insercoes) textos.push_back(insercao.c_str());
        Sid usuario = SidDoUsuario();

        ReportEventW(fonte.get(), TipoDoEvento(registro.nivel), 0, registro.codigo,
                     usuario.empty() ? nullptr : usuario.data(), static_cast<WORD>(textos.size()),
                     0, textos.data(), nullptr);
    } catch (...) {
    }
}

std::wstring RecursosDeVersaoWin32::VersaoDoArquivo(const std::wstring& caminho) {
    // version.dll: only a refreshed module's event and the status report read versions.
    using Tamanho = DWORD(WINAPI*)(LPCWSTR, LPDWORD);
    using Info = BOOL(WINAPI*)(LPCWSTR, DWORD, DWORD, LPVOID);
    using Consulta = BOOL(WINAPI*)(LPCVOID, LPCWSTR, LPVOID*, PUINT);
    static const auto tamanho = CarregarFuncao<Tamanho>(L"version.dll", "GetFileVersionInfoSizeW");
    static const auto info = CarregarFuncao<Info>(L"version.dll", "GetFileVersionInfoW");
    static const auto consulta = CarregarFuncao<Consulta>(L"version.dll", "VerQueryValueW");
    if (tamanho == nullptr || info == nullptr || consulta == nullptr) return {};
    DWORD ignorado = 0;
    const DWORD bytes = tamanho(caminho.c_str(), &ignorado);
    if (bytes == 0) return {};
    std::vector<unsigned char> bloco(bytes);
    if (!info(caminho.c_str(), 0, bytes, bloco.data())) return {};
    VS_FIXEDFILEINFO* fixa = nullptr;
    UINT tamanhoFixa = 0;
    if (!consulta(bloco.data(), L"\\", reinterpret_cast<void**>(&fixa), &tamanhoFixa) ||
        fixa == nullptr || tamanhoFixa < sizeof(VS_FIXEDFILEINFO))
        return {};
    return plataforma::Decimal(HIWORD(fixa->dwFileVersionMS)) + L"." +
           plataforma::Decimal(LOWORD(fixa->dwFileVersionMS)) + L"." +
           plataforma::Decimal(HIWORD(fixa->dwFileVersionLS)) + L"." +
           plataforma::Decimal(LOWORD(fixa->dwFileVersionLS));
}

}  // namespace plataforma::win32
