// Authenticode through the real system: what WinVerifyTrust says of signed, changed, foreign
// and unsigned programs, the signer chain's thumbprints against openssl's, a held program that
// nobody can change but that still starts, and a new copy checked before it is placed.
//
// Under Wine a signature whose self-signed root is trusted by no store is accepted, where
// Windows says the chain is not trusted: chain trust is only seen on Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "CaminhosDeTeste.h"
#include "PastaDeTeste.h"
#include "platform/win32/AssinaturaWin32.h"

namespace {

using plataforma::Assinatura;
using Situacao = plataforma::Assinatura::Situacao;

const std::wstring kAssinados = std::wstring(ZARPAR_PROGRAMAS_ASSINADOS) + L"\\";

// "raiz" -> its SHA-1 and SHA-256, as openssl printed them.
std::map<std::string, Assinatura::Certificado> Impressoes() {
    std::ifstream arquivo((kAssinados + L"impressoes.txt").c_str());
    std::map<std::string, Assinatura::Certificado> impressoes;
    std::string nome, sha1, sha256;
    while (arquivo >> nome >> sha1 >> sha256) impressoes[nome] = {sha1, sha256};
    return impressoes;
}

bool operator==(const Assinatura::Certificado& a, const Assinatura::Certificado& b) {
    return a.sha1 == b.sha1 && a.sha256 == b.sha256;
}

class AssinaturaWin32 : public PastaDeTeste {
protected:
    Assinatura Verificar(const std::wstring& nome) {
        return sistema_.ReterPrograma(kAssinados + nome)->Verificar();
    }
    plataforma::win32::SistemaWin32 sistema_;
};

TEST_F(AssinaturaWin32, SituacaoECadeiaDeCadaPrograma) {
    const auto impressoes = Impressoes();
    ASSERT_EQ(impressoes.size(), 3u);

    const Assinatura assinado = Verificar(L"assinado.exe");
    EXPECT_EQ(assinado.situacao, Situacao::Valida) << assinado.falha.codigo;
    EXPECT_EQ(assinado.assunto, L"Escritorio de Teste assinatura");
    ASSERT_EQ(assinado.cadeia.size(), 2u);
    EXPECT_TRUE(assinado.cadeia[0] == impressoes.at("assinatura")) << assinado.cadeia[0].sha256;
    EXPECT_TRUE(assinado.cadeia[1] == impressoes.at("raiz")) << assinado.cadeia[1].sha256;

    const Assinatura outro = Verificar(L"outro.exe");
    EXPECT_EQ(outro.situacao, Situacao::Valida) << "Wine accepts an untrusted self-signed root";
    ASSERT_FALSE(outro.cadeia.empty());
    EXPECT_TRUE(outro.cadeia[0] == impressoes.at("outro"));

    const Assinatura alterado = Verificar(L"alterado.exe");
    EXPECT_EQ(alterado.situacao, Situacao::Danificada) << std::hex << alterado.falha.codigo;
    EXPECT_TRUE(alterado.falha);

    const Assinatura sem = Verificar(L"sem-assinatura.exe");
    EXPECT_EQ(sem.situacao, Situacao::Ausente) << std::hex << sem.falha.codigo;
    EXPECT_TRUE(sem.cadeia.empty());
}

TEST_F(AssinaturaWin32, CodigosDoSistema) {
    using plataforma::win32::SituacaoDoCodigo;
    EXPECT_EQ(SituacaoDoCodigo(0), Situacao::Valida);
    EXPECT_EQ(SituacaoDoCodigo(TRUST_E_NOSIGNATURE), Situacao::Ausente);
    EXPECT_EQ(SituacaoDoCodigo(TRUST_E_BAD_DIGEST), Situacao::Danificada);
    EXPECT_EQ(SituacaoDoCodigo(CERT_E_UNTRUSTEDROOT), Situacao::CadeiaNaoConfiavel);
    EXPECT_EQ(SituacaoDoCodigo(CERT_E_EXPIRED), Situacao::CadeiaNaoConfiavel);
    EXPECT_EQ(SituacaoDoCodigo(CRYPT_E_REVOKED), Situacao::CadeiaNaoConfiavel);
    EXPECT_EQ(SituacaoDoCodigo(E_OUTOFMEMORY), Situacao::Erro);
}

// While held, the program can be neither written, renamed nor deleted, and it still starts;
// once let go, it can be renamed.
void RetidoNaoMudaMasInicia(const std::wstring& programa, std::unique_ptr<plataforma::ProgramaRetido> retido,
                            plataforma::Processos& processos) {
    ASSERT_TRUE(retido);
    const std::wstring pasta = programa.substr(0, programa.find_last_of(L'\\') + 1);
    EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileW(programa.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(MoveFileExW(programa.c_str(), (pasta + L"outro.exe").c_str(), 0));
    EXPECT_FALSE(DeleteFileW(programa.c_str()));
    EXPECT_FALSE(CopyFileW((kAssinados + L"outro.exe").c_str(), programa.c_str(), FALSE));

    SetEnvironmentVariableW(L"ZARPAR_MODULO_SEM_JANELA", L"1");
    const plataforma::Falha falha = processos.IniciarPrograma(L"\"" + programa + L"\"");
    SetEnvironmentVariableW(L"ZARPAR_MODULO_SEM_JANELA", nullptr);
    EXPECT_FALSE(falha) << "started while held: " << falha.codigo;
    retido.reset();
    std::string linha;
    for (int i = 0; i < 200 && linha.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::getline(std::ifstream((programa + L".linha.txt").c_str()), linha);
    }
    EXPECT_FALSE(linha.empty()) << "the held program started";
    EXPECT_TRUE(MoveFileExW(programa.c_str(), (pasta + L"solto.exe").c_str(), 0)) << "let go";
}

TEST_F(AssinaturaWin32, ProgramaRetidoNaoMudaMasInicia) {
    const std::wstring programa = pasta_ + L"Olvar.exe";
    ASSERT_TRUE(CopyFileW((kAssinados + L"assinado.exe").c_str(), programa.c_str(), FALSE));
    RetidoNaoMudaMasInicia(programa, sistema_.ReterPrograma(programa), sistema_);
}

TEST_F(AssinaturaWin32, LigacaoNaoERetida) {
    const std::wstring ligacao = pasta_ + L"Olvar.exe";
    if (!CreateSymbolicLinkW(ligacao.c_str(), (kAssinados + L"assinado.exe").c_str(), 0))
        GTEST_SKIP() << "no symbolic links here: " << GetLastError();
    EXPECT_THROW(sistema_.ReterPrograma(ligacao), plataforma::ErroES);
}

// The new copy is checked through its temporary file, on the copying thread or the caller's:
// refused, nothing is placed or left.
TEST_F(AssinaturaWin32, CopiaVerificadaAntesDeColocada) {
    const std::wstring local = pasta_ + L"Olvar.exe";
    Escrever(local, "antiga");
    std::optional<Assinatura> vista;
    const auto recusar = [&](const Assinatura& a) {
        vista = a;
        return false;
    };
    const plataforma::ResultadoCopia recusada =
        sistema_.CopiarArquivo(kAssinados + L"sem-assinatura.exe", local, true, {},
                               {.parada = std::chrono::seconds(10)}, recusar);  // on a thread of its own
    EXPECT_TRUE(recusada.recusada);
    EXPECT_TRUE(recusada.falha);
    ASSERT_TRUE(vista);
    EXPECT_EQ(vista->situacao, Situacao::Ausente);
    EXPECT_EQ(Ler(local), "antiga");
    WIN32_FIND_DATAW achado;
    const HANDLE busca = FindFirstFileW((local + L".~*").c_str(), &achado);
    EXPECT_EQ(busca, INVALID_HANDLE_VALUE) << "a temporary file was left";
    if (busca != INVALID_HANDLE_VALUE) FindClose(busca);

    plataforma::ResultadoCopia aceita = sistema_.CopiarArquivo(
        kAssinados + L"alterado.exe", local, true, {}, {}, [&](const Assinatura& a) {
            vista = a;
            return true;
        });
    EXPECT_FALSE(aceita.falha);
    EXPECT_EQ(vista->situacao, Situacao::Danificada) << "hashed through the temporary file's handle";
    EXPECT_FALSE(sistema_.CopiarArquivo(kAssinados + L"assinado.exe", pasta_ + L"Lumar.exe", true).retido)
        << "nothing is checked or held when nobody asks";
    // Held by the handle that checked it and renamed it, from the check through the start.
    RetidoNaoMudaMasInicia(local, std::move(aceita.retido), sistema_);
}

}  // namespace
