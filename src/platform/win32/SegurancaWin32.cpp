#include "platform/win32/SegurancaWin32.h"

#include <array>

#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

// The portable rights carry the values Windows gives them.
static_assert(direitos::kAdicionarArquivo == FILE_ADD_FILE && direitos::kAdicionarPasta == FILE_ADD_SUBDIRECTORY &&
              direitos::kApagarFilhos == FILE_DELETE_CHILD && direitos::kApagar == DELETE &&
              direitos::kMudarAcessos == WRITE_DAC && direitos::kMudarDono == WRITE_OWNER);
static_assert(direitos::kLeituraDeArquivo == FILE_GENERIC_READ && direitos::kEscritaDeArquivo == FILE_GENERIC_WRITE &&
              direitos::kExecucaoDeArquivo == FILE_GENERIC_EXECUTE && direitos::kTudoDeArquivo == FILE_ALL_ACCESS);
static_assert(direitos::kGenericoLeitura == GENERIC_READ && direitos::kGenericoEscrita == GENERIC_WRITE &&
              direitos::kGenericoExecucao == GENERIC_EXECUTE && direitos::kGenericoTudo == GENERIC_ALL);

Sid SidConhecido(WELL_KNOWN_SID_TYPE tipo) {
    Sid sid(SECURITY_MAX_SID_SIZE);
    DWORD tamanho = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(tipo, nullptr, sid.data(), &tamanho)) return {};
    sid.resize(tamanho);
    return sid;
}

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

namespace {

class Contas {
public:
    Quem De(PSID sid) const {
        if (Igual(usuario_, sid)) return Quem::Usuario;
        if (Igual(sistema_, sid)) return Quem::Sistema;
        if (Igual(administradores_, sid)) return Quem::Administradores;
        return Quem::Outro;
    }

private:
    static bool Igual(const Sid& sid, PSID outro) {
        return !sid.empty() && IsValidSid(outro) && EqualSid(const_cast<BYTE*>(sid.data()), outro);
    }
    Sid usuario_ = SidDoUsuario();
    Sid sistema_ = SidConhecido(WinLocalSystemSid);
    Sid administradores_ = SidConhecido(WinBuiltinAdministratorsSid);
};

}  // namespace

SegurancaDaPasta SegurancaDe(PSECURITY_DESCRIPTOR descritor) {
    const Contas contas;
    SegurancaDaPasta seguranca;
    PSID dono = nullptr;
    BOOL padrao = FALSE;
    if (!GetSecurityDescriptorOwner(descritor, &dono, &padrao)) dono = nullptr;
    seguranca.dono = dono ? std::optional(contas.De(dono)) : std::nullopt;

    BOOL presente = FALSE;
    PACL lista = nullptr;
    if (!GetSecurityDescriptorDacl(descritor, &presente, &lista, &padrao) || !presente || !lista) {
        seguranca.acessos = std::nullopt;
        return seguranca;
    }
    std::vector<EntradaDeAcesso> entradas;
    for (DWORD i = 0; i < lista->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(lista, i, &ace)) continue;
        const auto* cabecalho = static_cast<const ACE_HEADER*>(ace);
        EntradaDeAcesso entrada;
        entrada.soParaHeranca = (cabecalho->AceFlags & INHERIT_ONLY_ACE) != 0;
        switch (cabecalho->AceType) {
        case ACCESS_ALLOWED_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_ACE_TYPE: {
            // Both lay out the mask and the account the same way.
            auto* permitida = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            entrada.quem = contas.De(&permitida->SidStart);
            entrada.direitos = permitida->Mask;
            break;
        }
        case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
        case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
        case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE:
            entrada.direitos = static_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask;
            break;
        case ACCESS_DENIED_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_ACE_TYPE: {
            auto* negada = static_cast<ACCESS_DENIED_ACE*>(ace);
            entrada.quem = contas.De(&negada->SidStart);
            entrada.permite = false;
            entrada.direitos = negada->Mask;
            break;
        }
        case ACCESS_DENIED_OBJECT_ACE_TYPE:
        case ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE:
            entrada.permite = false;
            entrada.direitos = static_cast<ACCESS_DENIED_ACE*>(ace)->Mask;
            break;
        default:
            continue;  // audit, label and attribute entries grant nothing
        }
        entradas.push_back(entrada);
    }
    seguranca.acessos = std::move(entradas);
    return seguranca;
}

}  // namespace plataforma::win32
