// Environment variables (and the account and profile that a machine policy's folders take
// instead of them) and the folders made from them: their creation with the user's own access
// list, and folders opened as they are, links included, to judge and hold them.
#include <windows.h>
#include <aclapi.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SegurancaWin32.h"
#include "platform/win32/SistemaWin32.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

// A folder opened by the name itself, held without delete sharing.
class PastaAbertaWin32 final : public PastaAberta {
public:
    PastaAbertaWin32(DonoArquivo handle, bool reparse, bool podeLerSeguranca)
        : handle_(std::move(handle)), reparse_(reparse), podeLerSeguranca_(podeLerSeguranca) {}

    bool PontoDeReparse() const override { return reparse_; }

    SegurancaDaPasta LerSeguranca() const override {
        if (!podeLerSeguranca_) throw ErroES(MensagemDoSistema(ERROR_ACCESS_DENIED));
        PSECURITY_DESCRIPTOR descritor = nullptr;
        if (const DWORD erro = GetSecurityInfo(handle_.get(), SE_FILE_OBJECT,
                                               OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                               nullptr, nullptr, nullptr, nullptr, &descritor))
            throw ErroES(MensagemDoSistema(erro));
        const DonoLocal liberar(descritor);
        return SegurancaDe(descritor);
    }

private:
    DonoArquivo handle_;
    bool reparse_, podeLerSeguranca_;
};

// Errors that mean there is no such folder to open.
bool Ausente(DWORD erro) {
    return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND || erro == ERROR_INVALID_NAME ||
           erro == ERROR_BAD_NETPATH || erro == ERROR_BAD_NET_NAME || erro == ERROR_INVALID_DRIVE ||
           erro == ERROR_NOT_READY || erro == ERROR_DIRECTORY;
}

}  // namespace

std::wstring SistemaWin32::ExpandirVariaveis(const std::wstring& texto) {
    // Twice at most: the second time with the size the first asked for. A system that asks
    // for more again (beyond the 32K characters it expands) gets the text as typed.
    std::wstring expandido(texto.size() + MAX_PATH, L'\0');
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        const DWORD n = ExpandEnvironmentStringsW(texto.c_str(), expandido.data(),
                                                  static_cast<DWORD>(expandido.size()));
        if (n == 0) break;
        if (n <= expandido.size()) {
            // n counts the terminating NUL. Wine cuts an expansion beyond 32K characters short
            // and still reports the whole size: such a text is no folder either.
            if (expandido.find(L'\0') != n - 1) break;
            expandido.resize(n - 1);
            return expandido;
        }
        expandido.resize(n);
    }
    return texto;
}

std::wstring SistemaWin32::NomeDoUsuario() {
    // The token's account, as the system names it: never USERNAME, which anyone can set.
    wchar_t nome[257];  // a user name has at most 256 characters
    DWORD tamanho = std::size(nome);
    return GetUserNameW(nome, &tamanho) ? nome : L"";
}

std::wstring SistemaWin32::PastaDoPerfil() {
    using Perfil = BOOL(WINAPI*)(HANDLE, LPWSTR, LPDWORD);
    const auto perfil = CarregarFuncao<Perfil>(L"userenv.dll", "GetUserProfileDirectoryW");
    HANDLE token = nullptr;
    if (perfil == nullptr || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const DonoHandle dono(token);
    // A profile lies under the profiles' folder, named after the account: far within MAX_PATH.
    wchar_t pasta[MAX_PATH];
    DWORD tamanho = std::size(pasta);
    return perfil(token, pasta, &tamanho) ? pasta : L"";
}

bool SistemaWin32::PastaExiste(const std::wstring& pasta) {
    const DWORD atributos = GetFileAttributesW(CaminhoEstendido(pasta).c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

bool SistemaWin32::CriarPastaPrivada(const std::wstring& pasta) {
    const std::array<Sid, 3> donos{SidDoUsuario(), SidConhecido(WinLocalSystemSid),
                                   SidConhecido(WinBuiltinAdministratorsSid)};
    DWORD tamanhoDaLista = sizeof(ACL);
    for (const Sid& sid : donos) {
        if (sid.empty()) return false;  // a list without the user would lock them out
        tamanhoDaLista += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(sid.size());
    }
    std::vector<std::uint64_t> memoria(tamanhoDaLista / 8 + 1);  // aligned as an ACL has to be
    auto* lista = reinterpret_cast<PACL>(memoria.data());
    if (!InitializeAcl(lista, tamanhoDaLista, ACL_REVISION)) return false;
    for (const Sid& sid : donos) {
        if (!AddAccessAllowedAceEx(lista, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                                   FILE_ALL_ACCESS, const_cast<BYTE*>(sid.data())))
            return false;
    }
    SECURITY_DESCRIPTOR descritor;
    if (!InitializeSecurityDescriptor(&descritor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descritor, TRUE, lista, FALSE) ||
        !SetSecurityDescriptorControl(&descritor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    SECURITY_ATTRIBUTES atributos{sizeof atributos, &descritor, FALSE};
    return CreateDirectoryW(CaminhoEstendido(pasta).c_str(), &atributos) != FALSE;
}

namespace {

// The name itself, not what a link at its end leads to: a folder (pasta) or a file, else none.
std::unique_ptr<PastaAberta> AbrirSemSeguir(const std::wstring& nome, bool pasta) {
    // Others may read and write in a folder (another launch of the same user holds it too) but
    // not rename or delete it.
    const std::wstring caminho = CaminhoEstendido(nome);
    const auto abrir = [&caminho](DWORD acesso) {
        return DonoArquivo(CreateFileW(caminho.c_str(), acesso, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                       nullptr));
    };
    // Sharing binds others only while the handle has data or delete access, so the folder is
    // opened to list it (or, failing that right, to traverse it): with attributes alone it
    // would be held in name only. Without the right to read its security it is still held;
    // only a judgement that needs the owner or the list then fails.
    DonoArquivo handle;
    DWORD acesso = 0;
    constexpr DWORD kAcessos[] = {READ_CONTROL | FILE_LIST_DIRECTORY, READ_CONTROL | FILE_TRAVERSE, READ_CONTROL,
                                  FILE_LIST_DIRECTORY, FILE_TRAVERSE, 0};
    for (const DWORD tentado : kAcessos) {
        acesso = tentado;
        handle = abrir(acesso | FILE_READ_ATTRIBUTES);
        if (handle || GetLastError() != ERROR_ACCESS_DENIED) break;
    }
    const bool podeLerSeguranca = (acesso & READ_CONTROL) != 0;
    if (!handle) {
        const DWORD erro = GetLastError();
        if (Ausente(erro)) return nullptr;
        throw ErroES(MensagemDoSistema(erro));
    }
    BY_HANDLE_FILE_INFORMATION dados{};
    if (!GetFileInformationByHandle(handle.get(), &dados)) throw ErroES(MensagemDoSistema(GetLastError()));
    const bool reparse = (dados.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A file is no folder, nor a folder a file; a link is judged whatever it says it is.
    if (!reparse && ((dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != pasta) return nullptr;
    return std::make_unique<PastaAbertaWin32>(std::move(handle), reparse, podeLerSeguranca);
}

}  // namespace

std::unique_ptr<PastaAberta> SistemaWin32::AbrirPasta(const std::wstring& pasta) {
    return AbrirSemSeguir(pasta, true);
}

std::unique_ptr<PastaAberta> SistemaWin32::AbrirArquivoSemSeguir(const std::wstring& arquivo) {
    return AbrirSemSeguir(arquivo, false);
}

bool SistemaWin32::ComDireitosDeAdministrador() {
    // Asked of the token in effect: a filtered (not elevated) token holds the group for denying
    // only; the system's own token has it enabled.
    BYTE administradores[SECURITY_MAX_SID_SIZE];
    DWORD tamanho = sizeof administradores;
    BOOL membro = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administradores, &tamanho) &&
           CheckTokenMembership(nullptr, administradores, &membro) && membro;
}

}  // namespace plataforma::win32
