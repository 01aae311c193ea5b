// Which copies of a program set aside are still in use (a running program, a file another
// process holds): what a clean-up cannot remove yet.
#include <windows.h>

#include "platform/Caminhos.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SistemaWin32.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

std::vector<std::wstring> ArquivosWin32::AfastadasEmUso(const std::wstring& arquivo) {
    const std::wstring alvo = NomeDoArquivo(arquivo);
    const std::wstring pasta = PastaDe(CaminhoEstendido(arquivo));
    std::vector<std::wstring> emUso;
    WIN32_FIND_DATAW achado;
    const DonoBusca busca(FindFirstFileW((CaminhoEstendido(arquivo) + L".~*").c_str(), &achado));
    if (!busca) return emUso;
    do {
        if (!EhAfastadoDe(achado.cFileName, alvo)) continue;
        // A running program, or a file another process holds without sharing writes, refuses
        // to be opened for writing: that is what keeps a clean-up from removing it. The open
        // writes nothing, follows no link and is closed at once.
        const DonoArquivo aberto(CreateFileW((pasta + achado.cFileName).c_str(), FILE_WRITE_DATA,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!aberto && GetLastError() == ERROR_SHARING_VIOLATION) emUso.push_back(achado.cFileName);
    } while (FindNextFileW(busca.get(), &achado));
    return emUso;
}

}  // namespace plataforma::win32
