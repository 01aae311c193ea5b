// The system's cryptography through bcrypt.dll, and the password file written and checked
// on the real file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

#include "CaminhosDeTeste.h"
#include "PastaDeTeste.h"
#include "comum/VetoresPbkdf2.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"
#include "platform/win32/ArquivosWin32.h"
#include "platform/win32/ProcessosWin32.h"
#include "senha/ArquivoSenha.h"

namespace {

TEST(CriptoWin32, Pbkdf2DaOsValoresPublicados) {
    ConferirVetoresPbkdf2();
}

TEST(CriptoWin32, BytesAleatoriosDoTamanhoPedidoEDiferentesACadaVez) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{1000}}) {
        EXPECT_EQ(plataforma::BytesAleatorios(n).size(), n);
    }
    const auto a = plataforma::BytesAleatorios(16);
    const auto b = plataforma::BytesAleatorios(16);
    // Two independent 16-byte draws match by chance once in 2^128, so a failure here points to the
    // generator, not to bad luck.
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::vector<std::uint8_t>(16, 0));
}

// The real process, with the executable's folder moved to a scratch folder.
class ProcessoNaPasta : public plataforma::win32::ProcessosWin32 {
public:
    explicit ProcessoNaPasta(std::wstring pasta) : pasta_(std::move(pasta)) {}
    // The value ends in a backslash, because the test joins the file name straight onto it.
    std::wstring PastaDoExecutavel() override { return pasta_; }

private:
    std::wstring pasta_;
};

TEST(CriptoWin32, ArquivoDeSenhaGravadoELidoDeVerdade) {
    const std::wstring pasta = std::wstring(ZARPAR_PASTA_TEMPORARIA) + L"\\senha\\";
    // The result is ignored because the folder may remain from an earlier run, which makes the
    // call fail harmlessly.
    CreateDirectoryW(pasta.c_str(), nullptr);
    const std::wstring caminho = pasta + L"Zarpar.senha";
    // A file left by an earlier run would spoil the "no file yet" check below.
    DeleteFileW(caminho.c_str());
    plataforma::win32::ArquivosWin32 arquivos;
    ProcessoNaPasta processo(pasta);
    // Built once, before the file exists, and kept through both rewrites: each Confere must answer
    // from the file as it is then, not from a record read at construction.
    const senha::SenhaGuardada guardada(arquivos, processo);
    EXPECT_FALSE(guardada.Confere(L"Segredo ação 密码")) << "no file yet";

    for (const std::wstring senha : {L"Segredo ação 密码", L"outra"}) {
        senha::GravarSenha(arquivos, processo, senha);
        // Binary mode keeps the CR, which text mode would drop before the "\r\n" check below. The
        // stream is closed before the next pass so that no open handle stands in the way of
        // replacing the file.
        std::ifstream arquivo(caminho.c_str(), std::ios::binary);
        std::stringstream conteudo;
        conteudo << arquivo.rdbuf();
        arquivo.close();
        const auto registro = senha::InterpretarRegistro(conteudo.str());
        ASSERT_TRUE(registro) << conteudo.str();
        EXPECT_EQ(registro->iteracoes, 600000u);
        EXPECT_TRUE(conteudo.str().ends_with("\r\n"));

        EXPECT_TRUE(guardada.Confere(senha));
        EXPECT_FALSE(guardada.Confere(senha + L"x"));
    }
    // The last pass stored "outra", so the password accepted in the first pass must now be
    // refused.
    EXPECT_FALSE(guardada.Confere(L"Segredo ação 密码")) << "the file was replaced";
    // Nothing left beside it from the atomic replace.
    WIN32_FIND_DATAW achado;
    // INVALID_HANDLE_VALUE is the wanted outcome, since FindFirstFileW returns it when nothing
    // matches the pattern.
    const HANDLE busca = FindFirstFileW((caminho + L".~*.tmp").c_str(), &achado);
    EXPECT_EQ(busca, INVALID_HANDLE_VALUE);
    if (busca != INVALID_HANDLE_VALUE) FindClose(busca);
}

// SHA-256 through bcrypt.dll, of files read from the real file system.
class CriptoNaPasta : public PastaDeTeste {};

TEST_F(CriptoNaPasta, Sha256DeArquivosConhecidos) {
    const struct {
        std::string conteudo;
        const char* sha256;
    } casos[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Over several of the reader's 1 MiB blocks, the last one short.
        {std::string(2'500'000, 'a'), "38a637965059125eeb67f54c30e7f48a61859a467a800ba09740ba48a924f2b9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo.size());
        Escrever(pasta_ + L"modulo.exe", c.conteudo);
        const auto fonte = sistema_.AbrirLeitura(pasta_ + L"modulo.exe");
        // The expected digests are lowercase, so Hex has to write lowercase digits. The long case
        // is 2,500,000 bytes: two full blocks of 1,048,576 and a last one of 402,848.
        EXPECT_EQ(plataforma::Hex(plataforma::Sha256(*fonte)), c.sha256);
    }
}

}  // namespace
