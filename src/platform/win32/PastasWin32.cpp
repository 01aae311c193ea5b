// Environment variables and the folders made from them: their creation with the user's own
// access list and who owns them.
#include <windows.h>
#include <aclapi.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SistemaWin32.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace plataforma::win32 {

namespace {

using Sid = std::vector<BYTE>;

Sid SidConhecido(WELL_KNOWN_SID_TYPE tipo) {
    Sid sid(SECURITY_MAX_SID_SIZE);
    DWORD tamanho = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(tipo, nullptr, sid.data(), &tamanho)) return {};
    sid.resize(tamanho);
    return sid;
}

// The user the process runs as; empty when the token cannot be read.
Sid SidDoUsuario() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const DonoHandle dono(token);
    std::array<BYTE, sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE> memoria{};
    DWORD tamanho = 0;
    if (!GetTokenInformation(token, TokenUser, memoria.data(), static_cast<DWORD>(memoria.size()),
                             &tamanho))
        return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(memoria.data())->User.Sid;
    const auto* bytes = static_cast<const BYTE*>(sid);
    return Sid(bytes, bytes + GetLengthSid(sid));
}

bool Igual(const Sid& sid, PSID outro) {
    return !sid.empty() && EqualSid(const_cast<BYTE*>(sid.data()), outro);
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

DonoDaPasta SistemaWin32::LerDonoDaPasta(const std::wstring& pasta) {
    if (!PastaExiste(pasta)) return DonoDaPasta::Ausente;
    PSID dono = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (const DWORD erro = GetNamedSecurityInfoW(CaminhoEstendido(pasta).c_str(), SE_FILE_OBJECT,
                                                 OWNER_SECURITY_INFORMATION, &dono, nullptr, nullptr,
                                                 nullptr, &descritor))
        throw ErroES(MensagemDoSistema(erro));
    const DonoLocal liberar(descritor);
    if (Igual(SidDoUsuario(), dono)) return DonoDaPasta::Usuario;
    if (Igual(SidConhecido(WinLocalSystemSid), dono)) return DonoDaPasta::Sistema;
    if (Igual(SidConhecido(WinBuiltinAdministratorsSid), dono)) return DonoDaPasta::Administradores;
    return DonoDaPasta::Outro;
}

}  // namespace plataforma::win32
