#include "platform/win32/TravaDeAtualizacao.h"

#include <windows.h>

#include <cstdint>

#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

// The record at the start of the file: bytes copied and the whole size.
using Registro = std::uint64_t[2];

// An open that answers "access denied" is tried again this many times, this far apart: a lock
// file whose holder has just let it go stays, marked for deletion, while a waiter still reads
// it, and nothing can open it for that moment.
constexpr int kTentativasNegadas = 10;
constexpr DWORD kPausaNegadaMs = 10;

class TravaWin32 : public TravaDeArquivo {
public:
    explicit TravaWin32(DonoArquivo arquivo) : arquivo_(std::move(arquivo)) {}

    void Anotar(Andamento andamento) override {
        const Registro registro = {andamento.copiados, andamento.total};
        OVERLAPPED noInicio{};
        DWORD escritos = 0;
        WriteFile(arquivo_.get(), registro, sizeof registro, &escritos, &noInicio);
    }

private:
    DonoArquivo arquivo_;
};

// What the holder last recorded; 0 of 0 when there is nothing whole to read.
Andamento LerAndamento(const std::wstring& caminho) {
    const DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Registro registro = {};
    DWORD lidos = 0;
    if (!arquivo || !ReadFile(arquivo.get(), registro, sizeof registro, &lidos, nullptr) ||
        lidos != sizeof registro || registro[0] > registro[1])
        return {};
    return {registro[0], registro[1]};
}

bool EhPasta(const std::wstring& caminho) {
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

TentativaDeTrava TentarTravar(const std::wstring& caminhoDaTrava) {
    const std::wstring caminho = CaminhoEstendido(caminhoDaTrava);
    for (int tentativa = 1;; ++tentativa) {
        DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (arquivo) {
            // A record left by a holder that died with the machine is nobody's progress.
            SetEndOfFile(arquivo.get());
            return {TentativaDeTrava::Situacao::Obtida, std::make_unique<TravaWin32>(std::move(arquivo)),
                    {}};
        }
        const DWORD erro = GetLastError();
        if (erro == ERROR_SHARING_VIOLATION)
            return {TentativaDeTrava::Situacao::Ocupada, nullptr, LerAndamento(caminho)};
        // Anything else is a lock that cannot be used: a folder in its place, a folder without
        // rights to write, a file that others' rights keep from this user.
        if (erro != ERROR_ACCESS_DENIED || tentativa == kTentativasNegadas || EhPasta(caminho))
            return {};
        Sleep(kPausaNegadaMs);
    }
}

}  // namespace plataforma::win32
