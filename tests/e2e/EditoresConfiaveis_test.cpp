// The publisher check with the real Zarpar.exe under Wine, the machine's policy listing the test
// root's thumbprint (an office pinning its CA): a signed module starts; an unsigned one, one
// with a changed byte and one signed by another certificate do not, show the message and leave
// the local copy as it was; a failing server copy is not placed and the trusted local copy
// starts; a placed copy that another user tries to change in place is never started changed; a
// local folder that others may write starts nothing. Wine does not judge chain trust (an
// untrusted root passes): that is for Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "apoio/EventosRelatados.h"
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

// Another user spins on opening the local copy for writing and changing a byte that the
// signature covers. Each launch places a fresh copy: what starts is always the copy as it was
// checked (the module records the byte as its image holds it), because the handle that checked
// it renames it into place and holds it, letting nobody write to it, until the start.
TEST_F(EditoresConfiaveis, CopiaColocadaNaoEMudadaEntreAVerificacaoEOInicio) {
    Colocar("assinado.exe", Servidor(), kOntem);
    ASSERT_EQ(LerArquivo(Servidor()).substr(0x4E, 4), "This");
    inst.ambiente["ZARPAR_MODULO_IMAGEM"] = "1";
    const fs::path parar = inst.Pasta() / "parar";
    unsigned remendos = 0;
    for (int vez = 0; vez < 8; ++vez) {
        SCOPED_TRACE("launch " + std::to_string(vez));
        fs::remove(Local());
        fs::remove(parar);
        fs::remove(parar.string() + ".pronto");
        Processo remendador(ComWine(BinWindows() / "Remendador.exe", {CaminhoWindows(Local()), CaminhoWindows(parar)}),
                            inst.Pasta(), {}, inst.Pasta() / "remendador.txt");
        // A Wine process can take several seconds to begin while the machine is busy.
        for (int i = 0; i < 1500 && !fs::exists(parar.string() + ".pronto"); ++i)
            std::this_thread::sleep_for(milliseconds(20));
        ASSERT_TRUE(fs::exists(parar.string() + ".pronto")) << "the patcher did not start";

        // A copy changed before its check is refused, and the refusal's message holds the launch.
        ASSERT_EQ(inst.Executar({CaminhoWindows(Servidor())}, milliseconds(20000)), 0)
            << "refused or stuck: the copy was changed between its placement and its start\n"
            << inst.Saida();
        // Once the module has ended, the patcher gets to the file: it is live.
        const auto iniciado = [&] {
            const fs::path imagens = inst.Local() / "Olvar.exe.imagem.txt";
            return fs::exists(imagens) && LerArquivo(imagens).size() >= (vez + 1u) * 3;
        };
        const auto remendado = [&] {
            const std::string bytes = fs::exists(Local()) ? LerArquivo(Local()) : std::string();
            return bytes.size() > 0x4E && bytes[0x4E] == 't';
        };
        for (int i = 0; i < 500 && !(iniciado() && remendado()); ++i) std::this_thread::sleep_for(milliseconds(20));
        EscreverArquivo(parar, "");
        ASSERT_EQ(remendador.Esperar(milliseconds(30000)), std::optional<int>(0));
        remendos += static_cast<unsigned>(std::stoul(LerArquivo(inst.Pasta() / "remendador.txt")));
    }
    EXPECT_EQ(LerArquivo(inst.Local() / "Olvar.exe.imagem.txt"), "54\n54\n54\n54\n54\n54\n54\n54\n")
        << "a changed copy was started";
    EXPECT_EQ(remendos, 8u) << "the patcher changed every copy once it could, so it was there all along";
}

// A local folder that everybody may write (chmod o+w: Wine reports Everyone with write rights):
// a DLL put there would be loaded by the signed module, so a launch starts and copies nothing,
// says why and reports its own event; /estado says the same; /atualizar, which starts nothing,
// refreshes the folder all the same.
TEST_F(EditoresConfiaveis, PastaLocalQueOutrosMudamNaoIniciaNada) {
    Colocar("assinado.exe", Local(), kOntem);
    Colocar("assinado.exe", Servidor(), kOntem + kUmaHora);
    fs::permissions(inst.Local(), fs::perms::others_write, fs::perm_options::add);
    const std::string recusa = "A pasta local não pode ser usada: " + inst.LocalWindows() +
                               " deixa outros usuários criarem ou apagarem arquivos nela. Com editores "
                               "confiáveis, ninguém mais pode pôr arquivos na pasta dos módulos.";

    inst.ambiente["WINEDEBUG"] = kDepuracaoDosEventos;
    auto processo = inst.Iniciar({CaminhoWindows(Servidor())});
    auto caixa = EsperarCaixaDeMensagem("Zarpar");
    ASSERT_TRUE(caixa) << "no message box\n" << inst.Saida();
    Captura("PastaLocalQueOutrosMudam");
    const std::string texto = recusa + " Nenhum módulo foi iniciado. Entre em contato com o suporte!";
    EXPECT_EQ(caixa->Texto(), texto);
    EXPECT_TRUE(ResponderCaixa(*caixa));
    EXPECT_EQ(processo->Esperar(milliseconds(30000)), std::optional<int>(0)) << inst.Saida();
    EXPECT_EQ(Instalacao::Registros(Local()), std::vector<std::string>{});
    EXPECT_EQ(Hora(Local()), kOntem) << "nothing copied into it";
    const std::vector<EventoRelatado> eventos = EventosRelatados(inst.Saida());
    ASSERT_EQ(eventos.size(), 1u) << inst.Saida();
    EXPECT_EQ(eventos[0].Id(), 3009u);
    ASSERT_EQ(eventos[0].textos.size(), 3u);
    EXPECT_EQ(eventos[0].textos[1], inst.LocalWindows());
    // Wine's trace cuts a long string short.
    const std::string& motivo = eventos[0].textos[2];
    EXPECT_TRUE(texto.starts_with(motivo) && motivo.size() > recusa.find(" deixa outros")) << motivo;
    inst.ambiente.erase("WINEDEBUG");

    const Resultado estado = Executar(ComWine(inst.Zarpar(), {"/estado"}), milliseconds(60000), inst.Pasta(),
                                      inst.ambiente);
    EXPECT_EQ(estado.codigo, 4) << "the local folder refused\n" << estado.saida << estado.erros;
    EXPECT_NE(estado.saida.find(recusa), std::string::npos) << estado.saida;

    const Resultado noite = Executar(ComWine(inst.Zarpar(), {"/atualizar"}), milliseconds(60000), inst.Pasta(),
                                     inst.ambiente);
    EXPECT_EQ(noite.codigo, 0) << noite.saida << noite.erros;
    EXPECT_EQ(Hora(Local()), kOntem + kUmaHora) << "refreshed";
    EXPECT_EQ(Instalacao::Registros(Local()), std::vector<std::string>{}) << "and not started";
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

// A certificate anyone can make names its signer like a formula: in the report's CSV the name
// stays text for a spreadsheet, and the copy, signed by nobody listed, fails the report.
TEST_F(EditoresConfiaveis, AssinanteComoFormulaFicaTextoNoCsv) {
    Colocar("formula.exe", Local(), kOntem);
    Colocar("formula.exe", Servidor(), kOntem);

    const Resultado r =
        Executar(ComWine(inst.Zarpar(), {"/estado", "/csv"}), milliseconds(60000), inst.Pasta(), inst.ambiente);
    ASSERT_FALSE(r.estourouTempo);
    EXPECT_EQ(r.codigo, 1) << r.erros;
    EXPECT_NE(r.saida.find("\r\nOlvar.exe,EmDia,"), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find(",editor não listado,\"'=cmd|' /C calc'!A0\","), std::string::npos) << r.saida;
    EXPECT_EQ(r.saida.find(",=cmd"), std::string::npos) << r.saida;
}

}  // namespace
