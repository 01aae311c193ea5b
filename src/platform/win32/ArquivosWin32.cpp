/*
 * Gives access to files by path: tests of existence, reading, atomic writing, dates and copying.
 * Every read goes through a FonteArquivo, which owns the handle that AbrirParaLer opened with the
 * sharing its caller chose. Replacing, copying and clearing leftovers are handed to functions
 * declared elsewhere. The tests of existence answer false on failure, while opening, reading,
 * writing and reading dates throw the system's error.
 */
#include "platform/win32/ArquivosWin32.h"

#include <windows.h>

#include <algorithm>

#include "platform/Texto.h"
#include "platform/win32/AssinaturaWin32.h"
#include "platform/win32/CopiaModulo.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

// A file opened for reading; the status report also checks its signature through it.
class FonteArquivo : public ArquivoEmExame {
public:
    FonteArquivo(std::wstring caminho, DonoArquivo arquivo)
        : caminho_(std::move(caminho)), arquivo_(std::move(arquivo)) {}

    std::size_t Ler(char* destino, std::size_t n) override {
        // ReadFile takes a 32-bit count, so a request is capped at 1,073,741,824 bytes. A call may
        // therefore return less than was asked; 0 means the end of the file.
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD lidos = 0;
        if (!ReadFile(arquivo_.get(), destino, pedido, &lidos, nullptr)) {
            throw ErroDoSistema("Erro ao ler o arquivo");
        }
        return lidos;
    }

    Assinatura Verificar() override {
        // The check starts at the beginning however far Ler has read. Both share one file
        // position, so a read in progress cannot simply go on afterwards.
        SetFilePointer(arquivo_.get(), 0, nullptr, FILE_BEGIN);
        return VerificarAssinatura(arquivo_.get(), caminho_);
    }

    // Only lends the handle: it still belongs to this object and must not be closed by the caller.
    HANDLE get() const { return arquivo_.get(); }

private:
    std::wstring caminho_;
    DonoArquivo arquivo_;
};

std::unique_ptr<FonteArquivo> AbrirParaLer(const std::wstring& caminho, DWORD partilha, DWORD opcoes) {
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, partilha, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN | opcoes, nullptr));
    if (!arquivo) {
        // The error is saved first, because building the message could make system calls that
        // overwrite it.
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Não foi possível abrir " + ParaUtf8(caminho));
    }
    return std::make_unique<FonteArquivo>(caminho, std::move(arquivo));
}

}  // namespace

// False also for a folder and for a path whose attributes cannot be read.
bool ArquivosWin32::ArquivoExiste(const std::wstring& caminho) {
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY);
}

bool ArquivosWin32::PastaExiste(const std::wstring& pasta) {
    const DWORD atributos = GetFileAttributesW(CaminhoEstendido(pasta).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
    // test a missing folder would seem to exist.
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<FonteBytes> ArquivosWin32::AbrirLeitura(const std::wstring& caminho) {
    // Sharing only reads makes the opening fail while another process has the file open for
    // writing, and keeps writers out as long as the source lives.
    return AbrirParaLer(caminho, FILE_SHARE_READ, 0);
}

std::unique_ptr<ArquivoEmExame> ArquivosWin32::AbrirParaExame(const std::wstring& caminho) {
    // Sharing delete lets a launch rename the copy aside, or over it, while it is read: the
    // handle goes on reading what it opened. Writes are not shared, so what is hashed is whole.
    auto fonte = AbrirParaLer(CaminhoEstendido(caminho), FILE_SHARE_READ | FILE_SHARE_DELETE,
                              FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION info{};
    // The file was opened without following links, so a link shows its own attributes here and is
    // refused. Asking the handle and not the path makes sure the file examined is the one that
    // will be read.
    if (!GetFileInformationByHandle(fonte->get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        throw ErroDoSistema(ERROR_CANT_ACCESS_FILE, "O programa não é um arquivo comum");
    return fonte;
}

void ArquivosWin32::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    // Zero means success; anything else is the system's error code.
    if (const DWORD erro = SubstituirArquivo(caminho, kArquivoDoUsuario, bytes))
        throw ErroDoSistema(erro, "Não foi possível gravar " + ParaUtf8(caminho));
}

DadosDoArquivo ArquivosWin32::LerDados(const std::wstring& caminho) {
    WIN32_FILE_ATTRIBUTE_DATA dados{};
    if (!GetFileAttributesExW(CaminhoEstendido(caminho).c_str(), GetFileExInfoStandard, &dados)) {
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Não foi possível ler a data de " + ParaUtf8(caminho));
    }
    // The system gives each 64-bit value in two halves: a high part of 1 and a low part of 0 make
    // 4,294,967,296. The time counts units of 100 nanoseconds.
    ULARGE_INTEGER escrita, tamanho;
    escrita.HighPart = dados.ftLastWriteTime.dwHighDateTime;
    escrita.LowPart = dados.ftLastWriteTime.dwLowDateTime;
    tamanho.HighPart = dados.nFileSizeHigh;
    tamanho.LowPart = dados.nFileSizeLow;
    return DadosDoArquivo{escrita.QuadPart, tamanho.QuadPart};
}

ResultadoCopia ArquivosWin32::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                            bool sobrescrever, const ProgressoCopia& progresso,
                                            const PacienciaDaCopia& paciencia,
                                            const AceitarAssinatura& aceitar) {
    return CopiarModulo(origem, destino, sobrescrever, progresso, paciencia, aceitar);
}

std::size_t ArquivosWin32::RemoverSobras(const std::wstring& arquivo) {
    // The qualified name is needed: without it the call would find this method and not the
    // function of the same name.
    return win32::RemoverSobras(CaminhoEstendido(arquivo));
}

}  // namespace plataforma::win32
