// ZarparInstalacao.dll: the MSI's two custom actions around the installation folder.
//   VerificarConfigInicial (immediate, after CostFinalize): decides from SERVERFOLDER,
//     LOCALFOLDER and the install folder whether a first config.txt is due; refuses bad folders
//     with a message in the installation log; hands the decision, the folder and CONFIGWRITABLE
//     to the deferred action.
//   PrepararPastaDeInstalacao (deferred, as the system, on every install and upgrade): makes
//     the folder the administrators' (AcessoDaInstalacao.h), writes the first config.txt when
//     one is due (never over an existing file, never through a link), then sets the lists of
//     the files and of a local folder inside it.
// Whatever either throws is logged and fails the installation; nothing reaches msiexec.
#include <windows.h>
#include <aclapi.h>
#include <msi.h>
#include <msiquery.h>
#include <sddl.h>

#include <functional>
#include <string>
#include <string_view>

#include "AcessoDaInstalacao.h"
#include "ConfigInicial.h"
#include "atualizacao/EditoresConfiaveis.h"
#include "atualizacao/PastaLocal.h"
#include "config/Politicas.h"
#include "platform/Guarda.h"
#include "platform/Politica.h"
#include "platform/Substituicao.h"
#include "platform/Texto.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace {

using pacote::DecidirConfigInicial;
using pacote::DecisaoConfigInicial;
using pacote::ListaDeAcesso;
using plataforma::win32::DonoArquivo;
using plataforma::win32::DonoLocal;

std::wstring Propriedade(MSIHANDLE instalacao, const wchar_t* nome) {
    DWORD tamanho = 0;
    wchar_t vazio[1] = L"";
    if (MsiGetPropertyW(instalacao, nome, vazio, &tamanho) != ERROR_MORE_DATA) return {};
    std::wstring valor(static_cast<std::size_t>(tamanho) + 1, L'\0');
    tamanho = static_cast<DWORD>(valor.size());
    if (MsiGetPropertyW(instalacao, nome, valor.data(), &tamanho) != ERROR_SUCCESS) return {};
    valor.resize(tamanho);
    return valor;
}

// A line in the installation log; as an error, also shown to whoever watches the installation.
void Mensagem(MSIHANDLE instalacao, INSTALLMESSAGE tipo, const std::wstring& texto) {
    const MSIHANDLE registro = MsiCreateRecord(1);
    if (!registro) return;
    // Field 0 is a template: brackets and braces in paths would be read as its syntax.
    MsiRecordSetStringW(registro, 0, L"[1]");
    MsiRecordSetStringW(registro, 1, (L"Tessel: " + texto).c_str());
    MsiProcessMessage(instalacao, tipo, registro);
    MsiCloseHandle(registro);
}

std::wstring ComBarra(std::wstring pasta) {
    if (!pasta.empty() && pasta.back() != L'\\') pasta += L'\\';
    return pasta;
}

// Whether something named config.txt is there. Anything but a clear "not found" counts as
// present: an unreadable folder must not lead to a file written over one we could not see.
bool ConfigExiste(const std::wstring& caminho) {
    if (GetFileAttributesW(caminho.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD erro = GetLastError();
    return erro != ERROR_FILE_NOT_FOUND && erro != ERROR_PATH_NOT_FOUND;
}

std::wstring TextoDoErro(DWORD erro) {
    return plataforma::DeUtf8(plataforma::win32::MensagemDoSistema(erro));
}

// Creates the local folder and those above it when missing, so the first launch has where to
// copy the modules. Not part of the package: an uninstall leaves it and the copies in it. A
// folder named through a variable belongs to each user and is made at their first launch.
void CriarPastaLocal(MSIHANDLE instalacao, const std::wstring& pasta) {
    if (pasta.size() < 3 || pasta[1] != L':') return;  // a share is the office's to prepare
    if (NomeiaVariavel(pasta)) return;
    for (std::size_t i = 3; i < pasta.size(); ++i) {
        if (pasta[i] != L'\\' && pasta[i] != L'/') continue;
        const std::wstring parte = pasta.substr(0, i);
        if (!CreateDirectoryW(parte.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            Mensagem(instalacao, INSTALLMESSAGE_INFO,
                     L"não foi possível criar a pasta local " + parte + L": " +
                         TextoDoErro(GetLastError()));
            return;
        }
    }
}

// Ends an action that failed: the reason in the log and before whoever watches, and the code
// that stops the installation. Nothing may escape towards msiexec, not even from here.
UINT Falhar(MSIHANDLE instalacao, std::wstring_view motivo) noexcept {
    try {
        Mensagem(instalacao, INSTALLMESSAGE_ERROR, std::wstring(motivo));
    } catch (...) {
        // Not even the message could be made: the code alone tells msiexec.
    }
    return ERROR_INSTALL_FAILURE;
}

// Runs one custom action; whatever it throws is reported and fails the installation.
UINT Guardar(MSIHANDLE instalacao, const std::function<int()>& acao) noexcept {
    return static_cast<UINT>(
        ExecutarComGuarda(acao, ERROR_INSTALL_FAILURE, [&](const std::wstring& detalhe) {
            Falhar(instalacao,
                   detalhe.empty() ? L"falha inesperada." : L"falha inesperada: " + detalhe);
        }));
}

UINT Verificar(MSIHANDLE instalacao) {
    const std::wstring pasta = ComBarra(Propriedade(instalacao, L"INSTALLFOLDER"));
    const std::wstring caminho = pasta + L"config.txt";
    const DecisaoConfigInicial decisao =
        DecidirConfigInicial(Propriedade(instalacao, L"LOCALFOLDER"),
                             Propriedade(instalacao, L"SERVERFOLDER"), ConfigExiste(caminho));
    // Only this action hands data to the deferred one; nothing given from outside survives.
    // The folders are empty when no config.txt is due.
    std::wstring dados = pasta + L'\t' + (Propriedade(instalacao, L"CONFIGWRITABLE") == L"1" ? L"1" : L"");
    if (decisao.acao == DecisaoConfigInicial::Acao::Gravar)
        dados += L'\t' + decisao.pastaLocal + L'\t' + decisao.pastaServidor;
    MsiSetPropertyW(instalacao, L"PrepararPastaDeInstalacao", dados.c_str());
    if (decisao.acao == DecisaoConfigInicial::Acao::Recusar) return Falhar(instalacao, decisao.mensagem);
    if (decisao.acao == DecisaoConfigInicial::Acao::Nada)
        Mensagem(instalacao, INSTALLMESSAGE_INFO, decisao.mensagem);
    return ERROR_SUCCESS;
}

// Writes the first config.txt with the folders the immediate action decided on.
UINT GravarConfig(MSIHANDLE instalacao, const std::wstring& caminho, const std::wstring& local,
                  const std::wstring& servidor) {
    const DecisaoConfigInicial decisao = DecidirConfigInicial(local, servidor, false);
    if (decisao.acao != DecisaoConfigInicial::Acao::Gravar) return Falhar(instalacao, decisao.mensagem);
    // Created new, never over an existing file and never through a link: this runs as the
    // system, in a folder that ordinary users may have been allowed to change until now.
    switch (const DWORD erro = plataforma::win32::SubstituirArquivo(
                caminho, plataforma::kPrimeiraInstalacao, decisao.bytes)) {
        case ERROR_SUCCESS:
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            Mensagem(instalacao, INSTALLMESSAGE_INFO,
                     L"config.txt apareceu durante a instalação e foi mantido como está.");
            return ERROR_SUCCESS;
        case ERROR_CANT_ACCESS_FILE:
            return Falhar(instalacao, L"a pasta de instalação ou o config.txt é um link para outro "
                                      L"lugar; por segurança, " + caminho + L" não foi gravado.");
        default:
            return Falhar(instalacao, L"não foi possível gravar " + caminho + L": " + TextoDoErro(erro));
    }
    Mensagem(instalacao, INSTALLMESSAGE_INFO, decisao.mensagem);
    CriarPastaLocal(instalacao, decisao.pastaLocal);
    return ERROR_SUCCESS;
}

// The name of what a handle has open, as the volume's path, in capitals for comparing.
std::wstring CaminhoFinal(HANDLE handle) {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(handle, caminho.data(), static_cast<DWORD>(caminho.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return {};
        if (n < caminho.size()) {
            caminho.resize(n);
            CharUpperBuffW(caminho.data(), n);
            return caminho;
        }
        caminho.resize(n);
    }
}

// Opens what is at `lista.caminho` itself, never what a link there leads to, to give it its
// owner and list by the handle that checked it (and to read it, with GENERIC_READ in `extra`).
// Below the installation folder (`pastaFinal`, its CaminhoFinal), what was opened must lie in
// it: no level on the way may have been a junction. ERROR_CANT_ACCESS_FILE for a link, an
// object of the other kind or one elsewhere.
DWORD AbrirParaProteger(const ListaDeAcesso& lista, const std::wstring& pastaFinal, DWORD extra,
                        DonoArquivo& handle) {
    handle = DonoArquivo(CreateFileW(plataforma::win32::CaminhoEstendido(lista.caminho).c_str(),
                                     READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES | extra,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle) return GetLastError();
    BY_HANDLE_FILE_INFORMATION dados{};
    if (!GetFileInformationByHandle(handle.get(), &dados)) return GetLastError();
    const bool pasta = (dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((dados.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || pasta != lista.pasta)
        return ERROR_CANT_ACCESS_FILE;
    if (!pastaFinal.empty()) {
        const std::wstring dentro = pastaFinal.back() == L'\\' ? pastaFinal : pastaFinal + L'\\';
        if (CaminhoFinal(handle.get()).rfind(dentro, 0) != 0) return ERROR_CANT_ACCESS_FILE;
    }
    return ERROR_SUCCESS;
}

// Gives the open object the owner and list of `sddl`; a list without "P" keeps taking what
// the folder above hands down, and Windows hands the new list down to what the object holds.
DWORD DefinirAcesso(HANDLE handle, const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descritor, nullptr))
        return GetLastError();
    const DonoLocal dono(descritor);
    PSID proprietario = nullptr;
    PACL lista = nullptr;
    BOOL presente = FALSE, padrao = FALSE;
    SECURITY_DESCRIPTOR_CONTROL controle = 0;
    DWORD revisao = 0;
    if (!GetSecurityDescriptorOwner(descritor, &proprietario, &padrao) ||
        !GetSecurityDescriptorDacl(descritor, &presente, &lista, &padrao) ||
        !GetSecurityDescriptorControl(descritor, &controle, &revisao))
        return GetLastError();
    const SECURITY_INFORMATION partes =
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
        ((controle & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
    return SetSecurityInfo(handle, SE_FILE_OBJECT, partes, proprietario, nullptr, lista, nullptr);
}

// Sets one list, and says so in the log. A missing object is skipped; `falharSeLigacao` makes
// a link (or a level that leads elsewhere) fail the installation, else it is only logged.
UINT Proteger(MSIHANDLE instalacao, const ListaDeAcesso& lista, const std::wstring& pastaFinal,
              bool falharSeLigacao, DonoArquivo& handle, DWORD extra = 0) {
    switch (const DWORD erro = AbrirParaProteger(lista, pastaFinal, extra, handle)) {
        case ERROR_SUCCESS:
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            handle.Fechar();
            if (lista.pasta) Mensagem(instalacao, INSTALLMESSAGE_INFO, lista.caminho + L" não existe.");
            return ERROR_SUCCESS;
        case ERROR_CANT_ACCESS_FILE: {
            handle.Fechar();
            const std::wstring motivo = lista.caminho + L" é um link ou leva para fora da pasta de "
                                                        L"instalação; por segurança, suas permissões "
                                                        L"não foram definidas.";
            if (falharSeLigacao) return Falhar(instalacao, motivo);
            Mensagem(instalacao, INSTALLMESSAGE_INFO, motivo);
            return ERROR_SUCCESS;
        }
        default:
            return Falhar(instalacao, L"não foi possível abrir " + lista.caminho + L": " + TextoDoErro(erro));
    }
    if (const DWORD erro = DefinirAcesso(handle.get(), lista.sddl))
        return Falhar(instalacao,
                      L"não foi possível definir as permissões de " + lista.caminho + L": " + TextoDoErro(erro));
    Mensagem(instalacao, INSTALLMESSAGE_INFO, L"permissões de " + lista.caminho + L": " + lista.sddl);
    return ERROR_SUCCESS;
}

// Line 1 of the config.txt open on `handle`: the local folder.
std::wstring PastaLocalLida(HANDLE handle) {
    std::string bytes(32 * 1024, '\0');
    DWORD lidos = 0;
    if (!ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &lidos, nullptr)) return {};
    bytes.resize(lidos);
    return pacote::PastaLocalDoConfig(bytes);
}

// Whether the machine's policy lists trusted publishers (the value is there, whatever it holds).
bool PoliticaDeEditores() {
    DWORD tipo = 0;
    return RegGetValueW(HKEY_LOCAL_MACHINE, config::kChaveDePolitica, kPoliticaEditores,
                        RRF_RT_ANY | RRF_SUBKEY_WOW6464KEY, &tipo, nullptr, nullptr) == ERROR_SUCCESS;
}

UINT Preparar(MSIHANDLE instalacao) {
    // The folder, CONFIGWRITABLE, and the folders of a first config.txt when one is due.
    std::vector<std::wstring> campos(1);
    for (const wchar_t c : Propriedade(instalacao, L"CustomActionData")) {
        if (c == L'\t') campos.emplace_back();
        else campos.back() += c;
    }
    if ((campos.size() != 2 && campos.size() != 4) || campos[0].empty())
        return Falhar(instalacao, L"dados da preparação da pasta de instalação incompletos.");
    const std::wstring& pasta = campos[0];
    const std::vector<ListaDeAcesso> listas = pacote::ListasDaInstalacao(pasta, campos[1] == L"1");

    // The folder first: once it is the administrators', nobody else can put anything in it.
    DonoArquivo handlePasta;
    if (const UINT r = Proteger(instalacao, listas[0], {}, true, handlePasta)) return r;
    if (!handlePasta) return Falhar(instalacao, L"a pasta de instalação " + pasta + L" não existe.");
    const std::wstring pastaFinal = CaminhoFinal(handlePasta.get());
    if (pastaFinal.empty())
        return Falhar(instalacao, L"não foi possível ler o caminho de " + pasta + L": " + TextoDoErro(GetLastError()));

    if (campos.size() == 4)
        if (const UINT r = GravarConfig(instalacao, pasta + L"config.txt", campos[2], campos[3])) return r;

    std::wstring pastaLocal;
    for (std::size_t i = 1; i < listas.size(); ++i) {
        const bool config = listas[i].caminho == pasta + L"config.txt";
        DonoArquivo handle;
        if (const UINT r = Proteger(instalacao, listas[i], pastaFinal, true, handle, config ? GENERIC_READ : 0))
            return r;
        // Read once nobody else may change it, by the handle that was checked.
        if (config && handle) pastaLocal = PastaLocalLida(handle.get());
    }

    std::wstring motivo;
    const auto local = pacote::ListaDaPastaLocal(pasta, pastaLocal, PoliticaDeEditores(), motivo);
    if (!local) {
        Mensagem(instalacao, INSTALLMESSAGE_INFO, motivo);
        return ERROR_SUCCESS;
    }
    DonoArquivo handleLocal;
    return Proteger(instalacao, *local, pastaFinal, false, handleLocal);
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall VerificarConfigInicial(MSIHANDLE instalacao) {
    return Guardar(instalacao, [&] { return static_cast<int>(Verificar(instalacao)); });
}

extern "C" __declspec(dllexport) UINT __stdcall PrepararPastaDeInstalacao(MSIHANDLE instalacao) {
    return Guardar(instalacao, [&] { return static_cast<int>(Preparar(instalacao)); });
}
