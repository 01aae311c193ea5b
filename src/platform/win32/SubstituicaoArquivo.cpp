#include "platform/win32/SubstituicaoArquivo.h"

#include <aclapi.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <exception>
#include <vector>

#include "platform/ArquivoComum.h"
#include "platform/Caminhos.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"

namespace plataforma::win32 {

static_assert(atributo::kSomenteLeitura == FILE_ATTRIBUTE_READONLY &&
              atributo::kOculto == FILE_ATTRIBUTE_HIDDEN && atributo::kSistema == FILE_ATTRIBUTE_SYSTEM &&
              atributo::kPasta == FILE_ATTRIBUTE_DIRECTORY &&
              atributo::kArquivar == FILE_ATTRIBUTE_ARCHIVE &&
              atributo::kLigacao == FILE_ATTRIBUTE_REPARSE_POINT &&
              atributo::kNaoIndexar == FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);

namespace {

bool TravaBreve(DWORD erro) {
    return erro == ERROR_SHARING_VIOLATION || erro == ERROR_ACCESS_DENIED;
}

DWORD DefinirAtributos(HANDLE arquivo, DWORD atributos) {
    FILE_BASIC_INFO basico{};  // zero times: left as they are
    basico.FileAttributes = atributos;
    return SetFileInformationByHandle(arquivo, FileBasicInfo, &basico, sizeof basico)
               ? ERROR_SUCCESS
               : GetLastError();
}

// Removes a file whatever its attributes, through the handle it was checked with: a link, a
// folder or a second name of another file is left alone, and so is a file that cannot go (its
// attributes then stay as they were). True when it goes.
bool Apagar(const std::wstring& caminho) {
    const DonoArquivo arquivo(CreateFileW(caminho.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!arquivo || !GetFileInformationByHandle(arquivo.get(), &info) ||
        !ArquivoComumDeUmNome(info.dwFileAttributes, info.nNumberOfLinks))
        return false;
    const DWORD atributos = info.dwFileAttributes;
    const bool somenteLeitura = atributos & FILE_ATTRIBUTE_READONLY;
    if (somenteLeitura) {
        const DWORD livres = atributos & ~FILE_ATTRIBUTE_READONLY;
        if (DefinirAtributos(arquivo.get(), livres != 0 ? livres : FILE_ATTRIBUTE_NORMAL)) return false;
    }
    FILE_DISPOSITION_INFO disposicao{};
    disposicao.DeleteFile = TRUE;
    if (SetFileInformationByHandle(arquivo.get(), FileDispositionInfo, &disposicao, sizeof disposicao))
        return true;
    if (somenteLeitura) DefinirAtributos(arquivo.get(), atributos);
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

// Puts the access list of the file `de` on the file open on `para` (with WRITE_DAC), as
// explicit or inherited as it was there: inherited entries are taken again from the folder.
DWORD CopiarAcesso(const std::wstring& de, HANDLE para) {
    PACL acesso = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (const DWORD erro = GetNamedSecurityInfoW(de.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                                 nullptr, nullptr, &acesso, nullptr, &descritor))
        return erro;
    const DonoLocal dono(descritor);
    SECURITY_DESCRIPTOR_CONTROL controle = 0;
    DWORD revisao = 0;
    if (!GetSecurityDescriptorControl(descritor, &controle, &revisao)) return GetLastError();
    const SECURITY_INFORMATION qual =
        DACL_SECURITY_INFORMATION | ((controle & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION);
    return SetSecurityInfo(para, SE_FILE_OBJECT, qual, nullptr, nullptr, acesso, nullptr);
}

// Replaces the whole content of a file that already exists, through its own handle: the
// old content is read first and put back should the writing fail half-way. The system's
// error code; the file is as it was after a failure, unless even putting it back failed.
DWORD ReescreverNoLugar(const std::wstring& caminho, std::string_view bytes) {
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!arquivo) return GetLastError();
    std::string antigo;
    char bloco[64 * 1024];
    for (;;) {
        DWORD lidos = 0;
        if (!ReadFile(arquivo.get(), bloco, sizeof bloco, &lidos, nullptr)) return GetLastError();
        if (lidos == 0) break;
        antigo.append(bloco, lidos);
    }
    const auto substituir = [&](std::string_view conteudo) -> DWORD {
        if (SetFilePointer(arquivo.get(), 0, nullptr, FILE_BEGIN) != 0) return GetLastError();
        if (const DWORD erro = EscreverTudo(arquivo.get(), conteudo)) return erro;
        if (!SetEndOfFile(arquivo.get()) || !FlushFileBuffers(arquivo.get())) return GetLastError();
        return ERROR_SUCCESS;
    };
    const DWORD erro = substituir(bytes);
    if (erro != ERROR_SUCCESS) substituir(antigo);
    return erro;
}

// "<destino>.~<16 hex digits from the system's random generator><fim>"; empty when the
// generator is not available.
std::wstring NomeSorteado(const std::wstring& destino, const wchar_t* fim) {
    std::vector<std::uint8_t> aleatorio;
    try {
        aleatorio = BytesAleatorios(8);
    } catch (const std::exception&) {
        return {};
    }
    return destino + L".~" + DeUtf8(Hex(aleatorio)) + fim;
}

// Whether `nome` is "<alvo>.~<1 to 16 hex digits><fim>", letters in any case.
bool EhSobraDe(const std::wstring& nome, const std::wstring& alvo, const std::wstring& fim) {
    const std::wstring inicio = alvo + L".~";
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

}  // namespace

DWORD RepetirEnquantoTravado(const std::function<DWORD()>& tentar) {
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

DWORD EscreverTudo(HANDLE arquivo, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD escritos = 0;
        if (!WriteFile(arquivo, bytes.data(), pedido, &escritos, nullptr)) return GetLastError();
        if (escritos == 0) return ERROR_WRITE_FAULT;  // no progress and no reason given
        bytes.remove_prefix(escritos);
    }
    return ERROR_SUCCESS;
}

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

std::wstring NomeTemporarioPara(const std::wstring& destino) { return NomeSorteado(destino, L".tmp"); }

std::wstring NomeAfastadoPara(const std::wstring& destino) { return NomeSorteado(destino, L".old"); }

bool EhTemporarioDe(const std::wstring& nome, const std::wstring& alvo) {
    return EhSobraDe(nome, alvo, L".tmp");
}

bool EhAfastadoDe(const std::wstring& nome, const std::wstring& alvo) {
    return EhSobraDe(nome, alvo, L".old");
}

std::size_t RemoverSobras(const std::wstring& arquivo) {
    const std::wstring alvo = NomeDoArquivo(arquivo);
    const std::wstring pasta = PastaDe(arquivo);
    WIN32_FIND_DATAW achado;
    const DonoBusca busca(FindFirstFileW((arquivo + L".~*").c_str(), &achado));
    if (!busca) return 0;
    std::size_t removidas = 0;
    do {
        // One that cannot be removed belongs to a replace still running, is a program still
        // running, or belongs to a user we cannot help: either way it is left alone. A link
        // was never ours; Apagar checks what it opened, whatever the listing said.
        if ((EhTemporarioDe(achado.cFileName, alvo) || EhAfastadoDe(achado.cFileName, alvo)) &&
            Apagar(pasta + achado.cFileName))
            ++removidas;
    } while (FindNextFileW(busca.get(), &achado));
    return removidas;
}

DWORD ColocarAfastando(const std::wstring& destino, const std::function<DWORD()>& colocar,
                       const std::function<std::wstring(const std::wstring&)>& sortear,
                       std::wstring* afastadoComo) {
    std::wstring afastado;
    for (int colisoes = 0;; ++colisoes) {
        afastado = sortear(destino);
        if (afastado.empty()) return ERROR_NOT_SUPPORTED;
        if (MoveFileExW(destino.c_str(), afastado.c_str(), 0)) break;
        const DWORD erro = GetLastError();
        // Someone has that name already: draw another, a few times at most.
        if ((erro != ERROR_ALREADY_EXISTS && erro != ERROR_FILE_EXISTS) || colisoes >= 8) return erro;
    }
    const DWORD erro = colocar();
    if (erro == ERROR_SUCCESS && afastadoComo != nullptr) *afastadoComo = afastado;
    if (erro != ERROR_SUCCESS) {
        // Never over anything: a file that took the name meanwhile is somebody else's newer
        // copy, and the old one then stays aside for a later clean-up.
        RepetirEnquantoTravado([&]() -> DWORD {
            return MoveFileExW(afastado.c_str(), destino.c_str(), 0) ? ERROR_SUCCESS : GetLastError();
        });
    }
    return erro;
}

SubstituicaoDeArquivo::SubstituicaoDeArquivo(const std::wstring& destino,
                                             const PoliticaDeSubstituicao& politica)
    : destino_(CaminhoEstendido(destino)), politica_(politica) {}

SubstituicaoDeArquivo::~SubstituicaoDeArquivo() {
    if (colocado_ || caminho_.empty()) return;
    arquivo_.Fechar();
    if (!marcado_) Apagar(caminho_);
}

DWORD SubstituicaoDeArquivo::Planejar(PlanoDeSubstituicao& plano) const {
    using Recusa = PlanoDeSubstituicao::Recusa;
    EstadoDoDestino estado;
    const DWORD pasta = GetFileAttributesW(PastaDe(destino_).c_str());
    estado.pastaEhLigacao = pasta != INVALID_FILE_ATTRIBUTES && (pasta & FILE_ATTRIBUTE_REPARSE_POINT);
    // The attributes of a link itself, not of what it points to.
    const DWORD atributos = GetFileAttributesW(destino_.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES) {
        const DWORD erro = GetLastError();
        // A missing folder is for the creation to report.
        if (erro != ERROR_FILE_NOT_FOUND && erro != ERROR_PATH_NOT_FOUND) return erro;
    } else {
        estado.existe = true;
        estado.atributos = atributos;
    }
    plano = DecidirSubstituicao(politica_, estado);
    switch (plano.recusa) {
        case Recusa::Nenhuma: return ERROR_SUCCESS;
        case Recusa::Ligacao: return ERROR_CANT_ACCESS_FILE;
        case Recusa::Existe: return ERROR_FILE_EXISTS;
        case Recusa::Pasta:
        case Recusa::SomenteLeitura: return ERROR_ACCESS_DENIED;
    }
    return ERROR_ACCESS_DENIED;
}

DWORD SubstituicaoDeArquivo::Criar() {
    PlanoDeSubstituicao plano;
    if (const DWORD erro = Planejar(plano)) {
        recusada_ = true;
        return erro;
    }
    RemoverSobras(destino_);
    // Read too: a new program's signature is checked through this handle before it is placed.
    const DWORD acesso = GENERIC_READ | GENERIC_WRITE | DELETE | (plano.copiarAcesso ? WRITE_DAC : 0);
    int colisoes = 0;
    const DWORD erro = RepetirEnquantoTravado([&]() -> DWORD {
        for (;;) {
            caminho_ = NomeTemporarioPara(destino_);
            if (caminho_.empty()) return ERROR_NOT_SUPPORTED;
            // Shared with nobody, so another process's clean-up cannot remove it while it is
            // written; a link already there under that name is neither followed nor reused.
            arquivo_ = DonoArquivo(CreateFileW(caminho_.c_str(), acesso, 0, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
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
        return erro;
    }
    // Until it is in place the system removes it with its handle, also when the process is
    // killed half-way; only a power cut can leave it behind, for the next replace to remove.
    marcado_ = MarcarParaApagar(true);
    return ERROR_SUCCESS;
}

DWORD SubstituicaoDeArquivo::Preparar() {
    if (!FlushFileBuffers(arquivo_.get())) return GetLastError();
    // Looked at again: the destination may have changed while the new file was written.
    if (const DWORD erro = Planejar(plano_)) return erro;
    if (plano_.copiarAcesso) {
        if (const DWORD erro = CopiarAcesso(destino_, arquivo_.get())) return erro;
    }
    if (const DWORD erro = DefinirAtributos(arquivo_.get(), plano_.atributosDoNovo)) return erro;
    preparado_ = true;
    return ERROR_SUCCESS;
}

DWORD SubstituicaoDeArquivo::Reter() {
    if (const DWORD erro = Preparar()) return erro;
    BY_HANDLE_FILE_INFORMATION escrito{};
    if (!GetFileInformationByHandle(arquivo_.get(), &escrito)) return GetLastError();
    // A file marked for deletion cannot be opened again. Killed between here and the mark
    // below, the process leaves it for the next replace to remove.
    if (marcado_ && !MarcarParaApagar(false)) return GetLastError();
    marcado_ = false;
    arquivo_.Fechar();
    arquivo_ = DonoArquivo(CreateFileW(caminho_.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!arquivo_) return GetLastError();
    BY_HANDLE_FILE_INFORMATION aberto{};
    if (!GetFileInformationByHandle(arquivo_.get(), &aberto)) return GetLastError();
    // Swapped for another file while no handle held the name: that one is not ours to place,
    // nor to remove.
    if (aberto.dwVolumeSerialNumber != escrito.dwVolumeSerialNumber ||
        aberto.nFileIndexHigh != escrito.nFileIndexHigh || aberto.nFileIndexLow != escrito.nFileIndexLow ||
        !ArquivoComumDeUmNome(aberto.dwFileAttributes, aberto.nNumberOfLinks)) {
        arquivo_.Fechar();
        caminho_.clear();
        return ERROR_FILE_INVALID;
    }
    marcado_ = MarcarParaApagar(true);
    return ERROR_SUCCESS;
}

DonoArquivo SubstituicaoDeArquivo::Levar() { return colocado_ ? std::move(arquivo_) : DonoArquivo{}; }

DWORD SubstituicaoDeArquivo::Colocar() {
    if (!preparado_) {
        if (const DWORD erro = Preparar()) return erro;
    }
    const PlanoDeSubstituicao& plano = plano_;
    if (marcado_ && !MarcarParaApagar(false)) return GetLastError();
    marcado_ = false;

    DWORD restaurar = INVALID_FILE_ATTRIBUTES;
    if (plano.liberarNoAnterior != 0) {
        const DWORD atuais = GetFileAttributesW(destino_.c_str());
        if (atuais != INVALID_FILE_ATTRIBUTES &&
            SetFileAttributesW(destino_.c_str(), atuais & ~plano.liberarNoAnterior))
            restaurar = atuais;
    }
    const auto renomear = [&] { return Renomear(arquivo_.get(), destino_, politica_.substituir); };
    const DWORD erro = RepetirEnquantoTravado([&] {
        const DWORD travado = renomear();
        // A running program may be renamed though not replaced: it goes aside at once rather
        // than after a second of waiting, and so does one a scanner holds for a moment.
        if (!plano.afastarEmUso || !TravaBreve(travado)) return travado;
        const DWORD afastando = ColocarAfastando(destino_, renomear, NomeAfastadoPara, &afastado_);
        // Gone meanwhile (set aside by another launcher): the plain rename is tried again.
        return afastando == ERROR_FILE_NOT_FOUND ? travado : afastando;
    });
    if (erro == ERROR_SUCCESS) {
        colocado_ = true;
        return erro;
    }
    if (restaurar != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(destino_.c_str(), restaurar);
    marcado_ = MarcarParaApagar(true);
    return erro;
}

bool SubstituicaoDeArquivo::MarcarParaApagar(bool apagar) {
    FILE_DISPOSITION_INFO disposicao{};
    disposicao.DeleteFile = apagar;
    return SetFileInformationByHandle(arquivo_.get(), FileDispositionInfo, &disposicao,
                                      sizeof disposicao) != FALSE;
}

DWORD SubstituirArquivo(const std::wstring& destino, const PoliticaDeSubstituicao& politica,
                        std::string_view bytes) {
    SubstituicaoDeArquivo substituicao(destino, politica);
    if (const DWORD erro = substituicao.Criar()) {
        // The folder takes no new file (a user allowed to change the file only).
        if (substituicao.recusada_ || !politica.reescreverNoLugar ||
            GetFileAttributesW(substituicao.destino_.c_str()) == INVALID_FILE_ATTRIBUTES)
            return erro;
        return ReescreverNoLugar(substituicao.destino_, bytes) == ERROR_SUCCESS ? ERROR_SUCCESS : erro;
    }
    if (const DWORD erro = EscreverTudo(substituicao.get(), bytes)) return erro;
    return substituicao.Colocar();
}

}  // namespace plataforma::win32
