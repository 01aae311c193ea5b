// The system's cryptography through bcrypt.dll, and the password file written and checked
// on the real file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>

#include "CaminhosDeTeste.h"
#include "platform/Cripto.h"
#include "platform/win32/SistemaWin32.h"
#include "senha/ArquivoSenha.h"

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string texto;
    for (const std::uint8_t b : bytes) {
        texto += "0123456789abcdef"[b >> 4];
        texto += "0123456789abcdef"[b & 0x0F];
    }
    return texto;
}

TEST(CriptoWin32, Pbkdf2DaOsValoresPublicados) {
    const std::string_view sal = "salt";
    const std::span<const std::uint8_t> bytesDoSal(reinterpret_cast<const std::uint8_t*>(sal.data()),
                                                   sal.size());
    const struct {
        std::uint32_t iteracoes;
        const char* esperado;
    } casos[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(Hex(plataforma::Pbkdf2Sha256("password", bytesDoSal, caso.iteracoes, 32)),
                  caso.esperado)
            << caso.iteracoes << " iterations";
    }
    EXPECT_THROW(plataforma::Pbkdf2Sha256("password", bytesDoSal, 0, 32), plataforma::ErroES);
}

TEST(CriptoWin32, BytesAleatoriosDoTamanhoPedidoEDiferentesACadaVez) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{1000}}) {
        EXPECT_EQ(plataforma::BytesAleatorios(n).size(), n);
    }
    const auto a = plataforma::BytesAleatorios(16);
    const auto b = plataforma::BytesAleatorios(16);
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::vector<std::uint8_t>(16, 0));
}

// The real file system, with the executable's folder moved to a scratch folder.
class SistemaNaPasta : public plataforma::win32::SistemaWin32 {
public:
    explicit SistemaNaPasta(std::wstring pasta) : pasta_(std::move(pasta)) {}
    std::wstring PastaDoExecutavel() override { return pasta_; }

private:
    std::wstring pasta_;
};

TEST(CriptoWin32, ArquivoDeSenhaGravadoELidoDeVerdade) {
    const std::wstring pasta = std::wstring(ZARPAR_PASTA_TEMPORARIA) + L"\\senha\\";
    CreateDirectoryW(pasta.c_str(), nullptr);
    const std::wstring caminho = pasta + L"Zarpar.senha";
    DeleteFileW(caminho.c_str());
    SistemaNaPasta sistema(pasta);
    const senha::SenhaGuardada guardada(sistema);
    EXPECT_FALSE(guardada.Confere(L"Segredo ação 密码")) << "no file yet";

    for (const std::wstring senha : {L"Segredo ação 密码", L"outra"}) {
        senha::GravarSenha(sistema, senha);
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
    EXPECT_FALSE(guardada.Confere(L"Segredo ação 密码")) << "the file was replaced";
    // Nothing left beside it from the atomic replace.
    EXPECT_EQ(GetFileAttributesW(plataforma::win32::ArquivoTemporarioPara(caminho).c_str()),
              INVALID_FILE_ATTRIBUTES);
}

}  // namespace
