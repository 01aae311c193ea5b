#include "platform/win32/AssinaturaWin32.h"

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <array>

#include "platform/Texto.h"
#include "platform/win32/CargaTardia.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

namespace {

struct FuncoesDeConfianca {
    decltype(&WinVerifyTrust) verificar;
    decltype(&WTHelperProvDataFromStateData) dadosDoEstado;
    decltype(&WTHelperGetProvSignerFromChain) assinante;
    decltype(&CertGetNameStringW) nome;
    decltype(&CryptHashCertificate2) resumir;
    bool completas() const { return verificar && dadosDoEstado && assinante && nome && resumir; }
};

const FuncoesDeConfianca& Confianca() {
    static const FuncoesDeConfianca funcoes{
        CarregarFuncao<decltype(&WinVerifyTrust)>(L"wintrust.dll", "WinVerifyTrust"),
        CarregarFuncao<decltype(&WTHelperProvDataFromStateData)>(L"wintrust.dll",
                                                                 "WTHelperProvDataFromStateData"),
        CarregarFuncao<decltype(&WTHelperGetProvSignerFromChain)>(L"wintrust.dll",
                                                                  "WTHelperGetProvSignerFromChain"),
        CarregarFuncao<decltype(&CertGetNameStringW)>(L"crypt32.dll", "CertGetNameStringW"),
        CarregarFuncao<decltype(&CryptHashCertificate2)>(L"crypt32.dll", "CryptHashCertificate2"),
    };
    return funcoes;
}

// The thumbprint of the encoded certificate: a hash of its bytes computed here, not a cached
// property (which Wine was seen to give wrong).
std::string Impressao(const FuncoesDeConfianca& f, const wchar_t* algoritmo, const CERT_CONTEXT& certificado) {
    std::array<BYTE, 64> resumo{};
    DWORD tamanho = resumo.size();
    if (!f.resumir(algoritmo, 0, nullptr, certificado.pbCertEncoded, certificado.cbCertEncoded, resumo.data(),
                   &tamanho))
        return {};
    std::string hex;
    for (DWORD i = 0; i < tamanho; ++i) hex += Hexadecimal<char>(resumo[i], 2);
    return hex;
}

std::wstring Assunto(const FuncoesDeConfianca& f, const CERT_CONTEXT& certificado) {
    auto* contexto = const_cast<CERT_CONTEXT*>(&certificado);
    const DWORD n = f.nome(contexto, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nullptr, 0);
    if (n <= 1) return {};
    std::wstring nome(n, L'\0');
    f.nome(contexto, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, nome.data(), n);
    nome.resize(n - 1);
    return nome;
}

// The signer's subject and chain, as the verification's state keeps them.
void LerCadeia(const FuncoesDeConfianca& f, HANDLE estado, Assinatura& assinatura) {
    CRYPT_PROVIDER_DATA* dados = estado ? f.dadosDoEstado(estado) : nullptr;
    CRYPT_PROVIDER_SGNR* assinante = dados ? f.assinante(dados, 0, FALSE, 0) : nullptr;
    if (!assinante) return;
    for (DWORD i = 0; i < assinante->csCertChain; ++i) {
        const CERT_CONTEXT* certificado = assinante->pasCertChain[i].pCert;
        if (!certificado) continue;
        if (assinatura.cadeia.empty()) assinatura.assunto = Assunto(f, *certificado);
        assinatura.cadeia.push_back({Impressao(f, BCRYPT_SHA1_ALGORITHM, *certificado),
                                     Impressao(f, BCRYPT_SHA256_ALGORITHM, *certificado)});
    }
}

// One verification of a file, whose state (the signer and its chain) is kept while this
// lives and closed when it goes, whatever was thrown while it was read.
class Verificacao {
public:
    Verificacao(const FuncoesDeConfianca& f, HANDLE arquivo, const std::wstring& caminho) : f_(f) {
        qual_.cbStruct = sizeof qual_;
        qual_.pcwszFilePath = caminho.c_str();
        qual_.hFile = arquivo;
        dados_.cbStruct = sizeof dados_;
        dados_.dwUIChoice = WTD_UI_NONE;
        dados_.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
        dados_.dwUnionChoice = WTD_CHOICE_FILE;
        dados_.pFile = &qual_;
        dados_.dwStateAction = WTD_STATEACTION_VERIFY;
        dados_.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
        codigo_ = f_.verificar(static_cast<HWND>(INVALID_HANDLE_VALUE), &acao_, &dados_);
    }
    Verificacao(const Verificacao&) = delete;
    Verificacao& operator=(const Verificacao&) = delete;
    ~Verificacao() {
        dados_.dwStateAction = WTD_STATEACTION_CLOSE;
        f_.verificar(static_cast<HWND>(INVALID_HANDLE_VALUE), &acao_, &dados_);
    }

    LONG codigo() const { return codigo_; }
    HANDLE estado() const { return dados_.hWVTStateData; }

private:
    const FuncoesDeConfianca& f_;
    GUID acao_ = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_FILE_INFO qual_{};
    WINTRUST_DATA dados_{};
    LONG codigo_ = 0;
};

}  // namespace

Assinatura::Situacao SituacaoDoCodigo(long codigo) {
    using enum Assinatura::Situacao;
    switch (static_cast<HRESULT>(codigo)) {
        case S_OK: return Valida;
        case TRUST_E_NOSIGNATURE:
        case TRUST_E_SUBJECT_FORM_UNKNOWN: return Ausente;
        case TRUST_E_BAD_DIGEST:
        case CRYPT_E_BAD_MSG:
        case CRYPT_E_HASH_VALUE:
        case TRUST_E_CERT_SIGNATURE:
        case CERT_E_MALFORMED: return Danificada;
        case CERT_E_UNTRUSTEDROOT:
        case CERT_E_UNTRUSTEDTESTROOT:
        case CERT_E_CHAINING:
        case CERT_E_EXPIRED:
        case CERT_E_VALIDITYPERIODNESTING:
        case CERT_E_REVOKED:
        case CRYPT_E_REVOKED:
        case CERT_E_WRONG_USAGE:
        case CERT_E_PURPOSE:
        case TRUST_E_EXPLICIT_DISTRUST:
        case TRUST_E_SUBJECT_NOT_TRUSTED:
        case TRUST_E_BASIC_CONSTRAINTS:
        case TRUST_E_FINANCIAL_CRITERIA:
        case CERT_E_REVOCATION_FAILURE:
        case CRYPT_E_REVOCATION_OFFLINE: return CadeiaNaoConfiavel;
        default: return Erro;
    }
}

Assinatura VerificarAssinatura(HANDLE arquivo, const std::wstring& caminho) {
    const FuncoesDeConfianca& f = Confianca();
    Assinatura assinatura;
    if (!f.completas()) {
        assinatura.falha = FalhaDoSistema(ERROR_PROC_NOT_FOUND);
        return assinatura;
    }
    const Verificacao verificacao(f, arquivo, caminho);
    assinatura.situacao = SituacaoDoCodigo(verificacao.codigo());
    if (verificacao.codigo() != 0) assinatura.falha = FalhaDoSistema(static_cast<unsigned long>(verificacao.codigo()));
    // A signature that is there but not trusted still names its signer, for the administrator.
    LerCadeia(f, verificacao.estado(), assinatura);
    return assinatura;
}

namespace {

class ProgramaRetidoWin32 : public ProgramaRetido {
public:
    ProgramaRetidoWin32(std::wstring caminho, DonoArquivo arquivo)
        : caminho_(std::move(caminho)), arquivo_(std::move(arquivo)) {}
    Assinatura Verificar() override { return VerificarAssinatura(arquivo_.get(), caminho_); }

private:
    std::wstring caminho_;
    DonoArquivo arquivo_;
};

}  // namespace

std::unique_ptr<ProgramaRetido> ReterPrograma(const std::wstring& caminho) {
    // Others may read it, and so start it, but neither write it nor rename nor delete it.
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!arquivo) throw ErroDoSistema("Não foi possível abrir o programa");
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(arquivo.get(), &info)) throw ErroDoSistema("Não foi possível ler o programa");
    if (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))
        throw ErroDoSistema(ERROR_CANT_ACCESS_FILE, "O programa não é um arquivo comum");
    return ProgramaRetidoPor(std::move(arquivo), caminho);
}

std::unique_ptr<ProgramaRetido> ProgramaRetidoPor(DonoArquivo arquivo, std::wstring caminho) {
    return std::make_unique<ProgramaRetidoWin32>(std::move(caminho), std::move(arquivo));
}

}  // namespace plataforma::win32
