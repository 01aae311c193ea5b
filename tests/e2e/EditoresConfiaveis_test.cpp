// The publisher check with the real Zarpar.exe under Wine, the machine's policy listing the test
// root's thumbprint (an office pinning its CA): a signed module starts; an unsigned one, one
// with a changed byte and one signed by another certificate do not, show the message and leave
// the local copy as it was; a failing server copy is not placed and the trusted local copy
// starts. Wine does not judge chain trust (an untrusted root passes): that is for Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

#include "apoio/Instalacao.h"
#include "apoio/Tela.h"

namespace {

using namespace e2e;

const char kRecusa[] =
    "O módulo Olvar.exe não está assinado por um editor confiável. Nenhum programa foi iniciado. "
    "Entre em contato com o suporte!";
const std::time_t kUmaHora = 3600;
const char kChave[] = "HKLM\\Software\\Policies\\Tessel\\Zarpar";

// Signed programs and certificates made anew for this run (tests/win32/programas-assinados.sh).
fs::path Assinados() {
    static const fs::path pasta = [] {
        const fs::path saida = PastaArtefatos().parent_path() / "assinados";
        const Resultado feito = Executar({"bash", std::string(ZARPAR_E2E_FONTE) + "/tests/win32/programas-assinados.sh",
                                          ZARPAR_E2E_FONTE, BinWindows().string(), saida.string()},
                                         milliseconds(60000));
        if (feito.codigo != 0) throw std::runtime_error("programas-assinados.sh failed: " + feito.erros);
        return saida;
    }();
    return pasta;
}

// "raiz" -> its SHA-256 thumbprint.
std::string Sha256De(const std::string& nome) {
    std::ifstream arquivo(Assinados() / "impressoes.txt");
    std::string quem, sha1, sha256;
    while (arquivo >> quem >> sha1 >> sha256)
        if (quem == nome) return sha256;
    return {};
}

class EditoresConfiaveis : public ::testing::Test {
protected:
    Instalacao inst;

    void SetUp() override {
        ExigirAmbienteWine();
        const std::string raiz = Sha256De("raiz");
        ASSERT_EQ(raiz.size(), 64u);
        // Grouped and in lower case, as a certificate dialog may give it, with a bad entry beside.
        std::string espacada;
        for (std::size_t i = 0; i < raiz.size(); i += 2) espacada += (i ? " " : "") + raiz.substr(i, 2);
        for (char& c : espacada) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Politica({"reg", "add", kChave, "/v", "EditoresConfiaveis", "/t", "REG_MULTI_SZ", "/d",
                  "nao e impressao\\0" + espacada, "/f"});
        inst.EscreverConfigPadrao({"Olvar.exe", ""});
    }
    void TearDown() override { Politica({"reg", "delete", kChave, "/v", "EditoresConfiaveis", "/f"}); }

    static void Politica(std::vector<std::string> argumentos) {
        argumentos.insert(argumentos.begin(), "wine");
        const Resultado feito = Executar(argumentos, milliseconds(30000));
        ASSERT_EQ(feito.codigo, 0) << feito.saida << feito.erros;
    }

    fs::path Local() const { return inst.Local() / "Olvar.exe"; }
    fs::path Servidor() const { return inst.Servidor() / "Olvar.exe"; }
    void Colocar(const std::string& programa, const fs::path& destino, std::time_t quando) const {
        fs::copy_file(Assinados() / programa, destino, fs::copy_options::overwrite_existing);
        DefinirHora(destino, quando);
    }
    std::string Linha() const { return "\"" + inst.LocalWindows() + "Olvar.exe\""; }

    // A direct launch that must show the refusal and start nothing.
    void LancarRecusado() {
        auto processo = inst.Iniciar({CaminhoWindows(Servidor())});
        auto caixa = EsperarCaixaDeMensagem("Zarpar");
        ASSERT_TRUE(caixa) << "no message box\n" << inst.Saida();
        Captura(::testing::UnitTest::GetInstance()->current_test_info()->name());
        EXPECT_EQ(caixa->Texto(), kRecusa);
        EXPECT_TRUE(ResponderCaixa(*caixa));
        EXPECT_EQ(processo->Esperar(milliseconds(30000)), std::optional<int>(0)) << inst.Saida();
        EXPECT_EQ(Instalacao::Registros(Local()), std::vector<std::string>{});
    }
};

TEST_F(EditoresConfiaveis, AssinadoPeloEscritorioEColocadoEIniciado) {
    Colocar("assinado.exe", Servidor(), kOntem);
    ASSERT_EQ(inst.Executar({CaminhoWindows(Servidor())}), 0) << inst.Saida();
    EXPECT_EQ(Instalacao::EsperarRegistros(Local()), std::vector<std::string>{Linha()});
    EXPECT_EQ(LerArquivo(Local()), LerArquivo(Servidor()));

    // Changed after it was placed (same time, same size): the next launch refuses it.
    std::string bytes = LerArquivo(Local());
    bytes[4096] = static_cast<char>(~bytes[4096]);
    EscreverArquivo(Local(), bytes);
    DefinirHora(Local(), kOntem);
    fs::remove(inst.Local() / "Olvar.exe.linha.txt");
    LancarRecusado();
    EXPECT_EQ(LerArquivo(Local()), bytes);
}

TEST_F(EditoresConfiaveis, CopiaLocalNaoConfiavelNaoInicia) {
    for (const char* programa : {"sem-assinatura.exe", "alterado.exe", "outro.exe"}) {
        SCOPED_TRACE(programa);
        Colocar(programa, Local(), kOntem);
        Colocar(programa, Servidor(), kOntem);  // up to date: only the check stands in the way
        const std::string antes = LerArquivo(Local());
        LancarRecusado();
        EXPECT_EQ(LerArquivo(Local()), antes);
    }
}

TEST_F(EditoresConfiaveis, CopiaDoServidorNaoConfiavelNaoEColocada) {
    Colocar("assinado.exe", Local(), kOntem);
    Colocar("outro.exe", Servidor(), kOntem + kUmaHora);
    const std::string antes = LerArquivo(Local());

    ASSERT_EQ(inst.Executar({CaminhoWindows(Servidor())}), 0) << inst.Saida();

    EXPECT_EQ(Instalacao::EsperarRegistros(Local()), std::vector<std::string>{Linha()});
    EXPECT_EQ(LerArquivo(Local()), antes) << "the old, trusted copy stays and starts";
    EXPECT_EQ(Hora(Local()), kOntem);
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(inst.Local())) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    EXPECT_EQ(nomes, (std::vector<std::string>{"Olvar.exe", "Olvar.exe.linha.txt"})) << "no temporary file left";
}

// The list as a script that splits a pasted block writes it: an empty string first. reg.exe's
// add drops empty strings, so the value goes in through an import of its data. The check
// stays on and the entry after the blank line counts; a list of blank lines trusts nothing.
TEST_F(EditoresConfiaveis, LinhaEmBrancoNaoDesligaAVerificacao) {
    const auto gravar = [&](const std::vector<std::string>& strings) {
        // REGEDIT4 holds a multi-string's data as ANSI bytes, which the import widens.
        std::string hex;
        const auto byte = [&hex](unsigned char b) {
            static const char kDigitos[] = "0123456789abcdef";
            hex += std::string(hex.empty() ? "" : ",") + kDigitos[b >> 4] + kDigitos[b & 15];
        };
        for (const std::string& texto : strings) {
            for (const char c : texto) byte(static_cast<unsigned char>(c));
            byte(0);
        }
        byte(0);
        const fs::path reg = inst.Pasta() / "editores.reg";
        EscreverArquivo(reg, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE" + std::string(kChave).substr(4) +
                                 "]\r\n\"EditoresConfiaveis\"=hex(7):" + hex + "\r\n");
        Politica({"reg", "import", CaminhoWindows(reg)});
    };
    gravar({"", Sha256De("raiz")});
    Colocar("sem-assinatura.exe", Local(), kOntem);
    Colocar("sem-assinatura.exe", Servidor(), kOntem);
    LancarRecusado();

    Colocar("assinado.exe", Local(), kOntem);
    Colocar("assinado.exe", Servidor(), kOntem);
    ASSERT_EQ(inst.Executar({CaminhoWindows(Servidor())}), 0) << inst.Saida();
    EXPECT_EQ(Instalacao::EsperarRegistros(Local()), std::vector<std::string>{Linha()});

    gravar({"", ""});
    fs::remove(inst.Local() / "Olvar.exe.linha.txt");
    LancarRecusado();
}

}  // namespace
