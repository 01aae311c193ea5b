#include "platform/win32/DescritoresDeSegurancaWin32.h"

#include <windows.h>
#include <aclapi.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SegurancaWin32.h"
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

bool DescritoresDeSegurancaWin32::CriarPastaPrivada(const std::wstring& pasta) {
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

std::unique_ptr<PastaAberta> DescritoresDeSegurancaWin32::AbrirPasta(const std::wstring& pasta) {
    return AbrirSemSeguir(pasta, true);
}

std::unique_ptr<PastaAberta> DescritoresDeSegurancaWin32::AbrirArquivoSemSeguir(const std::wstring& arquivo) {
    return AbrirSemSeguir(arquivo, false);
}

}  // namespace plataforma::win32
