// What the night run reads of its own installation on the real system: a file's owner and list
// read by the name itself, and the rights the process runs with. Wine makes every list up from
// the Unix mode and keeps none that a program sets, so which lists pass is judged in the native
// tests.
#include <gtest/gtest.h>
#include <windows.h>

#include "PastaDeTeste.h"
#include "platform/Texto.h"
#include "platform/win32/Recursos.h"

namespace {

using plataforma::Quem;

using InstalacaoWin32 = PastaDeTeste;

TEST_F(InstalacaoWin32, ArquivoAbertoSemSeguirDizDonoELista) {
    Escrever(pasta_ + L"config.txt", "x");
    const auto aberto = sistema_.AbrirArquivoSemSeguir(pasta_ + L"config.txt");
    ASSERT_TRUE(aberto);
    EXPECT_FALSE(aberto->PontoDeReparse());
    const plataforma::SegurancaDaPasta seguranca = aberto->LerSeguranca();
    EXPECT_EQ(seguranca.dono, std::optional(Quem::Usuario));
    EXPECT_TRUE(seguranca.acessos);

    // A folder is no file, and nothing is nothing.
    EXPECT_EQ(sistema_.AbrirArquivoSemSeguir(pasta_), nullptr);
    EXPECT_EQ(sistema_.AbrirArquivoSemSeguir(pasta_ + L"nenhum.txt"), nullptr);
    EXPECT_EQ(sistema_.AbrirArquivoSemSeguir(pasta_ + L"nenhuma\\config.txt"), nullptr);
}

TEST_F(InstalacaoWin32, ExecutavelEDireitosDoProcesso) {
    const std::wstring executavel = sistema_.CaminhoDoExecutavel();
    EXPECT_TRUE(executavel.starts_with(sistema_.PastaDoExecutavel())) << plataforma::ParaUtf8(executavel);
    EXPECT_TRUE(sistema_.ArquivoExiste(executavel));

    // Told apart by the token's elevation, which Windows gives SYSTEM and an elevated
    // administrator alike (and Wine every process).
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    const plataforma::win32::DonoHandle dono(token);
    TOKEN_ELEVATION elevacao{};
    DWORD tamanho = 0;
    ASSERT_TRUE(GetTokenInformation(token, TokenElevation, &elevacao, sizeof elevacao, &tamanho));
    EXPECT_EQ(sistema_.ComDireitosDeAdministrador(), elevacao.TokenIsElevated != 0);
}

}  // namespace
