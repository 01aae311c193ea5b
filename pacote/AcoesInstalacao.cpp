// ZarparInstalacao.dll: the MSI's two custom actions around config.txt.
//   VerificarConfigInicial (immediate, after CostFinalize): decides from SERVERFOLDER,
//     LOCALFOLDER and the install folder whether a first config.txt is due; refuses bad folders
//     with a message in the installation log; hands the decision to the deferred action.
//   GravarConfigInicial (deferred, as the system): writes it, never over an existing file and
//     never through a link.
// Whatever either throws is logged and fails the installation; nothing reaches msiexec.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <functional>
#include <string>
#include <string_view>

#include "ConfigInicial.h"
#include "atualizacao/PastaLocal.h"
#include "platform/Guarda.h"
#include "platform/Substituicao.h"
#include "platform/Texto.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace {

using pacote::DecidirConfigInicial;
using pacote::DecisaoConfigInicial;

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
    std::wstring dados;
    if (decisao.acao == DecisaoConfigInicial::Acao::Gravar)
        dados = caminho + L'\t' + decisao.pastaLocal + L'\t' + decisao.pastaServidor;
    MsiSetPropertyW(instalacao, L"GravarConfigInicial", dados.c_str());
    if (decisao.acao == DecisaoConfigInicial::Acao::Recusar) return Falhar(instalacao, decisao.mensagem);
    if (decisao.acao == DecisaoConfigInicial::Acao::Nada)
        Mensagem(instalacao, INSTALLMESSAGE_INFO, decisao.mensagem);
    return ERROR_SUCCESS;
}

UINT Gravar(MSIHANDLE instalacao) {
    const std::wstring dados = Propriedade(instalacao, L"CustomActionData");
    const std::size_t a = dados.find(L'\t'), b = a == std::wstring::npos ? a : dados.find(L'\t', a + 1);
    if (b == std::wstring::npos)
        return Falhar(instalacao, L"dados da gravação do config.txt incompletos.");
    const std::wstring caminho = dados.substr(0, a);
    const DecisaoConfigInicial decisao =
        DecidirConfigInicial(dados.substr(a + 1, b - a - 1), dados.substr(b + 1), false);
    if (decisao.acao != DecisaoConfigInicial::Acao::Gravar) return Falhar(instalacao, decisao.mensagem);
    // Created new, never over an existing file and never through a link: this runs as the
    // system, in a folder that ordinary users may be allowed to change.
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

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall VerificarConfigInicial(MSIHANDLE instalacao) {
    return Guardar(instalacao, [&] { return static_cast<int>(Verificar(instalacao)); });
}

extern "C" __declspec(dllexport) UINT __stdcall GravarConfigInicial(MSIHANDLE instalacao) {
    return Guardar(instalacao, [&] { return static_cast<int>(Gravar(instalacao)); });
}
