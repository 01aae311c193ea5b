// The first config.txt of an MSI installation, decided from SERVERFOLDER and LOCALFOLDER:
// normalised folders, refusals with a reason, and the file's exact bytes. Natively the ANSI
// code page is 1252, as on the offices' workstations.
#include <gtest/gtest.h>

#include <string>

#include "ConfigInicial.h"

namespace {

using pacote::DecidirConfigInicial;
using Acao = pacote::DecisaoConfigInicial::Acao;

// Surrounding blanks go and the result ends in one backslash, replacing a final forward slash
// while inner ones stay. Empty or blank input must stay empty: a lone backslash would mean the
// root of the current drive.
TEST(ConfigInicial, PastaNormalizada) {
    const struct {
        std::wstring entrada, esperada;
    } casos[] = {
        {L"C:\\Tessel\\Modulos\\", L"C:\\Tessel\\Modulos\\"},
        {L"C:\\Tessel\\Modulos", L"C:\\Tessel\\Modulos\\"},
        {L"\\\\servidor\\tessel", L"\\\\servidor\\tessel\\"},
        {L"  \\\\servidor\\tessel\\ \t", L"\\\\servidor\\tessel\\"},
        {L"C:/Tessel/Modulos/", L"C:/Tessel/Modulos\\"},
        {L"C:\\", L"C:\\"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(pacote::NormalizarPasta(c.entrada), c.esperada)
            << "input [" << std::string(c.entrada.begin(), c.entrada.end()) << "]";
    }
}

TEST(ConfigInicial, AsDuasPastasDaoOArquivoExato) {
    const auto d = DecidirConfigInicial(L"C:\\Tessel\\Modulos", L"\\\\servidor\\tessel\\", false);
    ASSERT_EQ(d.acao, Acao::Gravar);
    // The order is part of the format: local folder, server folder, then two FALSE lines, each
    // ended by CR LF, the last one included.
    EXPECT_EQ(d.bytes, "C:\\Tessel\\Modulos\\\r\n\\\\servidor\\tessel\\\r\nFALSE\r\nFALSE\r\n");
    EXPECT_EQ(d.pastaLocal, L"C:\\Tessel\\Modulos\\");
    EXPECT_EQ(d.pastaServidor, L"\\\\servidor\\tessel\\");
}

// Each user's folder: the variable goes into config.txt as typed, for every launch to expand.
TEST(ConfigInicial, PastaQueComecaComVariavelVaiComoDigitada) {
    const auto d = DecidirConfigInicial(L"%LOCALAPPDATA%\\Tessel\\Modulos", L"\\\\servidor\\tessel\\", false);
    // The folder has no drive or server in front, yet a leading variable is accepted as a full
    // path. The refusal cases below show that a variable further in is not enough.
    ASSERT_EQ(d.acao, Acao::Gravar) << std::string(d.mensagem.begin(), d.mensagem.end());
    EXPECT_EQ(d.bytes, "%LOCALAPPDATA%\\Tessel\\Modulos\\\r\n\\\\servidor\\tessel\\\r\nFALSE\r\nFALSE\r\n");
    EXPECT_EQ(d.pastaLocal, L"%LOCALAPPDATA%\\Tessel\\Modulos\\");
}

TEST(ConfigInicial, AcentosVaoNaPaginaAnsi) {
    const auto d = DecidirConfigInicial(L"C:\\Produção\\", L"\\\\servidor\\módulos\\", false);
    ASSERT_EQ(d.acao, Acao::Gravar);
    // Each accented letter is one byte in code page 1252. The literal is split after \xF3 because
    // the d of "dulos" is a hex digit and would be read as part of the escape.
    EXPECT_EQ(d.bytes, "C:\\Produ\xE7\xE3o\\\r\n\\\\servidor\\m\xF3" "dulos\\\r\nFALSE\r\nFALSE\r\n");
}

// An existing file wins over whatever the folders hold: valid, both empty, unusable, or only one
// given. None of these may turn into a refusal.
TEST(ConfigInicial, ConfigExistenteNuncaETocado) {
    for (const auto& [local, servidor] :
         {std::pair{L"C:\\Tessel\\Modulos\\", L"\\\\servidor\\tessel\\"}, {L"", L""},
          {L"relativa", L"\\\\servidor\\☃\\"}, {L"", L"\\\\servidor\\tessel\\"}}) {
        const auto d = DecidirConfigInicial(local, servidor, true);
        EXPECT_EQ(d.acao, Acao::Nada);
        EXPECT_TRUE(d.bytes.empty());
    }
}

// Blanks count as no folder. With both missing the answer is Nada, whereas a single missing folder
// is refused in the next test.
TEST(ConfigInicial, SemNenhumaPastaNaoHaArquivoNemErro) {
    const auto d = DecidirConfigInicial(L"", L"  ", false);
    EXPECT_EQ(d.acao, Acao::Nada);
    EXPECT_TRUE(d.bytes.empty());
}

// C:Modulos is refused because it depends on the drive's current folder, %% because it names no
// variable, and \servidor because one backslash does not start a server path. The line break case
// matters most for the file: the folder would spill over and put TRUE on a line of its own,
// shifting the lines after it.
TEST(ConfigInicial, PastasRuinsSaoRecusadasComMotivo) {
    const struct {
        std::wstring local, servidor;
        std::wstring trechoDaMensagem;
    } casos[] = {
        {L"C:\\Tessel\\Modulos\\", L"", L"SERVERFOLDER não foi informada"},
        {L"", L"\\\\servidor\\tessel\\", L"LOCALFOLDER não foi informada"},
        {L"C:\\Tessel\\Modulos\\", L"\\\\servidor\\tessel☃\\", L"SERVERFOLDER"},
        {L"C:\\Модули\\", L"\\\\servidor\\tessel\\", L"página de código ANSI"},
        {L"Modulos\\", L"\\\\servidor\\tessel\\", L"não é um caminho completo"},
        {L"C:Modulos\\", L"\\\\servidor\\tessel\\", L"não é um caminho completo"},
        {L"Modulos\\%USERNAME%\\", L"\\\\servidor\\tessel\\", L"não é um caminho completo"},
        {L"%%\\Modulos\\", L"\\\\servidor\\tessel\\", L"não é um caminho completo"},
        {L"C:\\Tessel\\Modulos\\", L"\\servidor\\tessel\\", L"não é um caminho completo"},
        {L"C:\\Tessel\r\nTRUE\\", L"\\\\servidor\\tessel\\", L"caractere que um nome de pasta"},
        {L"C:\\Tessel\\Modulos\\", L"\\\\servidor\\tes|sel\\", L"caractere que um nome de pasta"},
    };
    for (const auto& c : casos) {
        const auto d = DecidirConfigInicial(c.local, c.servidor, false);
        const std::string caso(c.local.begin(), c.local.end());
        EXPECT_EQ(d.acao, Acao::Recusar) << caso;
        EXPECT_TRUE(d.bytes.empty()) << caso;
        // Only a fragment is compared, so the rest of the message can be reworded, but the
        // property name or the reason must remain in it.
        EXPECT_NE(d.mensagem.find(c.trechoDaMensagem), std::wstring::npos) << caso;
    }
}

}  // namespace
