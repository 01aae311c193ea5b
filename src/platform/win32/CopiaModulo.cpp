#include "platform/win32/CopiaModulo.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <exception>
#include <memory>
#include <vector>

#include "platform/Cripto.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

namespace {

// Attributes a server copy may carry that the local program must not: a read-only local copy
// could never be replaced again, a hidden or system one puzzles whoever looks for it.
constexpr DWORD kAtributosQueNaoPassam =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::uint64_t Tamanho(const BY_HANDLE_FILE_INFORMATION& info) {
    return (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

bool TravaBreve(DWORD erro) {
    return erro == ERROR_SHARING_VIOLATION || erro == ERROR_ACCESS_DENIED;
}

// Runs tentar, which returns the system's error code (0 on success), again after short and
// growing pauses while it fails with a brief lock, for about kEsperaPorTravaMs in all.
template <typename Tentativa>
DWORD RepetirEnquantoTravado(Tentativa tentar) {
    const ULONGLONG inicio = GetTickCount64();
    DWORD pausa = 10;
    for (;;) {
        const DWORD erro = tentar();
        if (!TravaBreve(erro)) return erro;
        const ULONGLONG passou = GetTickCount64() - inicio;
        if (passou >= kEsperaPorTravaMs) return erro;
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(pausa, kEsperaPorTravaMs - passou)));
        pausa = std::min<DWORD>(pausa * 2, 200);
    }
}

std::wstring NomeDoArquivo(const std::wstring& caminho) {
    const auto barra = caminho.find_last_of(L"\\/:");
    return barra == std::wstring::npos ? caminho : caminho.substr(barra + 1);
}

// Removes a file whatever its attributes; when it cannot go, its attributes stay as they were.
bool Apagar(const std::wstring& caminho) {
    if (DeleteFileW(caminho.c_str())) return true;
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES || !(atributos & FILE_ATTRIBUTE_READONLY)) return false;
    SetFileAttributesW(caminho.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (DeleteFileW(caminho.c_str())) return true;
    SetFileAttributesW(caminho.c_str(), atributos);
    return false;
}

// Renames the file open on `arquivo` (with DELETE access) to `para`, a full path. The system's
// error code, 0 when done.
DWORD Renomear(HANDLE arquivo, const std::wstring& para, bool substituir) {
    const std::size_t bytesDoNome = para.size() * sizeof(wchar_t);
    // FILE_RENAME_INFO ends in the name; the zeroed bytes past it are its terminating NUL.
    std::vector<std::uint64_t> memoria((sizeof(FILE_RENAME_INFO) + bytesDoNome) / 8 + 1, 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(memoria.data());
    info->ReplaceIfExists = substituir;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(bytesDoNome);
    std::memcpy(info->FileName, para.data(), bytesDoNome);
    if (!SetFileInformationByHandle(arquivo, FileRenameInfo, info,
                                    static_cast<DWORD>(memoria.size() * 8)))
        return GetLastError();
    return ERROR_SUCCESS;
}

// The temporary file of one copy, open for writing and shared with nobody, so another
// launcher's clean-up cannot remove it while it is written. Until it is put in place it is
// marked for deletion, so the system removes it with its handle, also when the process is
// killed half-way; only a power cut can leave it behind, for the next update to remove.
class TemporarioDeCopia {
public:
    TemporarioDeCopia() = default;
    TemporarioDeCopia(const TemporarioDeCopia&) = delete;
    TemporarioDeCopia& operator=(const TemporarioDeCopia&) = delete;
    ~TemporarioDeCopia() {
        if (colocado_ || caminho_.empty()) return;
        arquivo_.Liberar();
        if (!marcado_) Apagar(caminho_);
    }

    // Creates a new file beside destino under a fresh name, waiting out brief locks. False
    // when no file could be created.
    bool Criar(const std::wstring& destino) {
        int colisoes = 0;
        const DWORD erro = RepetirEnquantoTravado([&]() -> DWORD {
            for (;;) {
                caminho_ = NomeTemporarioDeCopia(destino);
                if (caminho_.empty()) return ERROR_NOT_SUPPORTED;
                arquivo_ = DonoArquivo(CreateFileW(caminho_.c_str(), GENERIC_WRITE | DELETE, 0,
                                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                                   nullptr));
                if (arquivo_) return ERROR_SUCCESS;
                const DWORD falha = GetLastError();
                // Someone has that name already: draw another, a few times at most.
                if ((falha != ERROR_FILE_EXISTS && falha != ERROR_ALREADY_EXISTS) || ++colisoes > 8)
                    return falha;
            }
        });
        if (erro != ERROR_SUCCESS) {
            caminho_.clear();  // nothing of ours exists
            return false;
        }
        marcado_ = MarcarParaApagar(true);
        return true;
    }

    HANDLE get() const { return arquivo_.get(); }

    // Puts the file in destino's place, waiting out brief locks. The system's error code, 0
    // when done; on failure the file is marked for deletion again.
    DWORD Colocar(const std::wstring& destino, bool sobrescrever) {
        if (marcado_ && !MarcarParaApagar(false)) return GetLastError();
        marcado_ = false;
        const DWORD erro = RepetirEnquantoTravado(
            [&] { return Renomear(arquivo_.get(), destino, sobrescrever); });
        if (erro == ERROR_SUCCESS) {
            colocado_ = true;
            return erro;
        }
        marcado_ = MarcarParaApagar(true);
        return erro;
    }

private:
    bool MarcarParaApagar(bool apagar) {
        FILE_DISPOSITION_INFO disposicao{};
        disposicao.DeleteFile = apagar;
        return SetFileInformationByHandle(arquivo_.get(), FileDispositionInfo, &disposicao,
                                          sizeof disposicao) != FALSE;
    }

    DonoArquivo arquivo_;
    std::wstring caminho_;
    bool marcado_ = false;
    bool colocado_ = false;
};

// Writes all of n bytes at the file's current position.
bool EscreverTudo(HANDLE arquivo, const char* dados, DWORD n) {
    while (n > 0) {
        DWORD escritos = 0;
        if (!WriteFile(arquivo, dados, n, &escritos, nullptr) || escritos == 0) return false;
        dados += escritos;
        n -= escritos;
    }
    return true;
}

bool MesmaVersao(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return Tamanho(a) == Tamanho(b) && CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

// Clears the attributes that would stop a replace; gives back what to restore, or
// INVALID_FILE_ATTRIBUTES when nothing changed.
DWORD LiberarParaSubstituir(const std::wstring& destino) {
    const DWORD atributos = GetFileAttributesW(destino.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES || !(atributos & kAtributosQueNaoPassam))
        return INVALID_FILE_ATTRIBUTES;
    if (!SetFileAttributesW(destino.c_str(), atributos & ~kAtributosQueNaoPassam))
        return INVALID_FILE_ATTRIBUTES;
    return atributos;
}

}  // namespace

std::wstring CaminhoEstendido(const std::wstring& caminho) {
    constexpr std::size_t kFolga = 32;
    if (caminho.size() + kFolga < MAX_PATH || caminho.starts_with(L"\\\\?\\") ||
        caminho.starts_with(L"\\\\.\\"))
        return caminho;
    const DWORD n = GetFullPathNameW(caminho.c_str(), 0, nullptr, nullptr);
    if (n == 0) return caminho;
    std::wstring completo(n, L'\0');
    const DWORD m = GetFullPathNameW(caminho.c_str(), n, completo.data(), nullptr);
    if (m == 0 || m >= n) return caminho;
    completo.resize(m);
    if (completo.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + completo.substr(2);
    return L"\\\\?\\" + completo;
}

std::wstring NomeTemporarioDeCopia(const std::wstring& destino) {
    std::vector<std::uint8_t> aleatorio;
    try {
        aleatorio = BytesAleatorios(8);
    } catch (const std::exception&) {
        return {};
    }
    static constexpr wchar_t kHex[] = L"0123456789abcdef";
    std::wstring nome = destino + L".~";
    for (const std::uint8_t byte : aleatorio) {
        nome += kHex[byte >> 4];
        nome += kHex[byte & 0x0F];
    }
    return nome + L".tmp";
}

bool EhTemporarioDe(const std::wstring& nome, const std::wstring& modulo) {
    const std::wstring inicio = modulo + L".~", fim = L".tmp";
    if (nome.size() <= inicio.size() + fim.size()) return false;
    const auto igual = [](const wchar_t* a, const wchar_t* b, std::size_t n) {
        return CompareStringOrdinal(a, static_cast<int>(n), b, static_cast<int>(n), TRUE) == CSTR_EQUAL;
    };
    if (!igual(nome.c_str(), inicio.c_str(), inicio.size()) ||
        !igual(nome.c_str() + nome.size() - fim.size(), fim.c_str(), fim.size()))
        return false;
    const auto meio = nome.begin() + static_cast<std::ptrdiff_t>(inicio.size());
    const auto fimDoMeio = nome.end() - static_cast<std::ptrdiff_t>(fim.size());
    return fimDoMeio - meio <= 16 &&
           std::all_of(meio, fimDoMeio, [](wchar_t c) { return std::iswxdigit(c) != 0; });
}

void RemoverTemporariosAbandonados(const std::wstring& destino) {
    const std::wstring modulo = NomeDoArquivo(destino);
    const std::wstring pasta = destino.substr(0, destino.size() - modulo.size());
    WIN32_FIND_DATAW achado;
    const HANDLE busca = FindFirstFileW((destino + L".~*.tmp").c_str(), &achado);
    if (busca == INVALID_HANDLE_VALUE) return;
    do {
        // One that cannot be removed belongs to a copy still running, or to a user we cannot
        // help: either way it is left alone.
        if (!(achado.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            EhTemporarioDe(achado.cFileName, modulo))
            Apagar(pasta + achado.cFileName);
    } while (FindNextFileW(busca, &achado));
    FindClose(busca);
}

bool CopiarModulo(const std::wstring& origemDada, const std::wstring& destinoDado,
                  bool sobrescrever, const ProgressoCopia& progresso) {
    const std::wstring origem = CaminhoEstendido(origemDada);
    const std::wstring destino = CaminhoEstendido(destinoDado);
    const DWORD atributosDoDestino = GetFileAttributesW(destino.c_str());
    if (atributosDoDestino != INVALID_FILE_ATTRIBUTES &&
        (!sobrescrever || (atributosDoDestino & FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    // A folder is no program, and opening one only answers "access denied", which is not a
    // lock worth waiting for.
    const DWORD atributosDaOrigem = GetFileAttributesW(origem.c_str());
    if (atributosDaOrigem == INVALID_FILE_ATTRIBUTES ||
        (atributosDaOrigem & FILE_ATTRIBUTE_DIRECTORY))
        return false;

    // Shared for reading only: nobody rewrites the server copy while it is read.
    DonoArquivo fonte;
    if (RepetirEnquantoTravado([&]() -> DWORD {
            fonte = DonoArquivo(CreateFileW(origem.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
            return fonte ? ERROR_SUCCESS : GetLastError();
        }) != ERROR_SUCCESS)
        return false;
    BY_HANDLE_FILE_INFORMATION antes{};
    if (!GetFileInformationByHandle(fonte.get(), &antes)) return false;
    const std::uint64_t total = Tamanho(antes);

    RemoverTemporariosAbandonados(destino);
    TemporarioDeCopia temporario;
    if (!temporario.Criar(destino)) return false;

    const std::unique_ptr<char[]> bloco(new char[kBlocoDeCopia]);
    std::uint64_t copiados = 0, descarregados = 0;
    if (progresso) progresso(0, total);
    for (;;) {
        DWORD lidos = 0;
        if (!ReadFile(fonte.get(), bloco.get(), static_cast<DWORD>(kBlocoDeCopia), &lidos, nullptr))
            return false;
        if (lidos == 0) break;
        copiados += lidos;
        if (copiados > total) return false;  // it grew: an administrator is replacing it
        if (!EscreverTudo(temporario.get(), bloco.get(), lidos)) return false;
        // The disk works along with the copy, so the progress shown is the work still to do,
        // and the flush before the replace has little left.
        if (copiados - descarregados >= kDescargaACada) {
            if (!FlushFileBuffers(temporario.get())) return false;
            descarregados = copiados;
        }
        if (progresso) progresso(copiados, total);
    }

    // The same version from start to end, all of it, on disk before it takes the old one's place.
    BY_HANDLE_FILE_INFORMATION depois{};
    LARGE_INTEGER escrito{};
    if (copiados != total || !GetFileInformationByHandle(fonte.get(), &depois) ||
        !MesmaVersao(antes, depois) ||
        !SetFileTime(temporario.get(), nullptr, nullptr, &antes.ftLastWriteTime) ||
        !FlushFileBuffers(temporario.get()) || !GetFileSizeEx(temporario.get(), &escrito) ||
        static_cast<std::uint64_t>(escrito.QuadPart) != total)
        return false;
    fonte.Liberar();

    const DWORD restaurar = sobrescrever ? LiberarParaSubstituir(destino) : INVALID_FILE_ATTRIBUTES;
    if (temporario.Colocar(destino, sobrescrever) == ERROR_SUCCESS) return true;
    if (restaurar != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(destino.c_str(), restaurar);
    return false;
}

}  // namespace plataforma::win32
