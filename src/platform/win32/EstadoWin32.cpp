// What the status report asks of Windows: where its text goes, whether the session can reach
// another machine, and which copies set aside are still in use.
#include <windows.h>

#include <algorithm>

#include "platform/Caminhos.h"
#include "platform/Texto.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SegurancaWin32.h"
#include "platform/win32/SistemaWin32.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

void EscreverNoConsole(HANDLE console, std::wstring_view texto) {
    while (!texto.empty()) {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 16384));
        DWORD escritos = 0;
        if (!WriteConsoleW(console, texto.data(), pedido, &escritos, nullptr) || escritos == 0) return;
        texto.remove_prefix(escritos);
    }
}

// The console of the process that started this one (cmd, PowerShell), once per process. A
// windowed program gets no standard handles from a console it was started at, so its screen
// buffer is opened by name.
HANDLE ConsoleDoPai() {
    static const DonoArquivo console = [] {
        if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)  // denied: one already
            return DonoArquivo();
        return DonoArquivo(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
    }();
    return console.get();
}

}  // namespace

void SaidasPadraoWin32::EscreverSaidaPadrao(std::wstring_view texto) {
    const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD modo = 0;
    if (saida != nullptr && saida != INVALID_HANDLE_VALUE) {
        if (GetConsoleMode(saida, &modo)) {
            EscreverNoConsole(saida, texto);
            return;
        }
        // A file, a pipe (PowerShell, "| more", a remote session) or NUL: the bytes as they are.
        if (GetFileType(saida) != FILE_TYPE_UNKNOWN) {
            EscreverTudo(saida, ParaUtf8(texto));  // what cannot be written is lost: nowhere else to say it
            return;
        }
    }
    if (const HANDLE console = ConsoleDoPai(); console != INVALID_HANDLE_VALUE) EscreverNoConsole(console, texto);
}

bool SessaoWin32::SessaoDeRede() {
    // The token of a network logon (a remote shell, a service's client) holds the NETWORK group.
    Sid rede = SidConhecido(WinNetworkSid);
    BOOL membro = FALSE;
    return !rede.empty() && CheckTokenMembership(nullptr, rede.data(), &membro) && membro;
}

std::vector<std::wstring> ArquivosWin32::AfastadasEmUso(const std::wstring& arquivo) {
    const std::wstring alvo = NomeDoArquivo(arquivo);
    const std::wstring pasta = PastaDe(CaminhoEstendido(arquivo));
    std::vector<std::wstring> emUso;
    WIN32_FIND_DATAW achado;
    const HANDLE busca = FindFirstFileW((CaminhoEstendido(arquivo) + L".~*").c_str(), &achado);
    if (busca == INVALID_HANDLE_VALUE) return emUso;
    do {
        if (!EhAfastadoDe(achado.cFileName, alvo)) continue;
        // A running program, or a file another process holds without sharing writes, refuses
        // to be opened for writing: that is what keeps a clean-up from removing it. The open
        // writes nothing, follows no link and is closed at once.
        const DonoArquivo aberto(CreateFileW((pasta + achado.cFileName).c_str(), FILE_WRITE_DATA,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!aberto && GetLastError() == ERROR_SHARING_VIOLATION) emUso.push_back(achado.cFileName);
    } while (FindNextFileW(busca, &achado));
    FindClose(busca);
    return emUso;
}

}  // namespace plataforma::win32
