// Update mornings with the real Zarpar.exe under Wine: a server copy that another workstation
// is reading, odd file times, and the night run "Zarpar.exe /atualizar".
#include <gtest/gtest.h>

#include "apoio/EventosRelatados.h"
#include "apoio/Instalacao.h"

namespace {

using namespace e2e;

const std::time_t kAnteontem = kOntem - 86400;

bool SemTemporarios(const fs::path& pasta) {
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().extension() == ".tmp") return false;
    return true;
}

// Another workstation copying the module: a Windows process that holds the server copy open
// for reading while the launch runs.
TEST(AtualizacaoNoturna, LancamentoEmDiaComOServidorSendoLidoNaoCopiaNada) {
    Instalacao inst;
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "servidor");
    const fs::path local = inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "local000");
    const fs::path leitor = inst.CriarModulo(inst.Pasta(), "Leitor.exe", kOntem);
    Processo outro(ComWine(leitor), inst.Pasta(),
                   {{"ZARPAR_MODULO_SEGURAR", CaminhoWindows(servidor)},
                    {"ZARPAR_MODULO_ESPERA_MS", "20000"}},
                   inst.Pasta() / "leitor.saida.txt");
    ASSERT_EQ(Instalacao::EsperarRegistros(leitor).size(), 1u) << "the reader never opened the file";

    EXPECT_EQ(inst.Executar({CaminhoWindows(servidor)}), 0) << inst.Saida();

    EXPECT_EQ(Instalacao::EsperarRegistros(local).size(), 1u);
    EXPECT_TRUE(LerArquivo(local).ends_with("local000")) << "an up-to-date copy was copied again";
    EXPECT_TRUE(SemTemporarios(inst.Local()));
}

// A module stamped 1970 (build tools that fix times) is copied, and its next version still
// arrives.
TEST(AtualizacaoNoturna, ServidorDe1970ECopiadoEAProximaVersaoChega) {
    Instalacao inst;
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", 0, "1970");
    const fs::path local = inst.CriarModulo(inst.Local(), "Olvar.exe", kAnteontem, "velho");
    const std::string argumento = CaminhoWindows(servidor);

    ASSERT_EQ(inst.Executar({argumento}), 0) << inst.Saida();
    EXPECT_TRUE(LerArquivo(local) == LerArquivo(servidor));
    EXPECT_EQ(Hora(local), 0);

    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "nova");
    ASSERT_EQ(inst.Executar({argumento}), 0) << inst.Saida();
    EXPECT_TRUE(LerArquivo(local).ends_with("nova")) << "the version after the 1970 one never arrived";
    EXPECT_EQ(Hora(local), kOntem);
    EXPECT_EQ(Instalacao::EsperarRegistros(local, 2).size(), 2u);
}

class AtualizarTodos : public ::testing::Test {
protected:
    // Zarpar.exe /atualizar to its end; stdout and stderr apart.
    Resultado Atualizar(const Variaveis& extra = {}) {
        Variaveis ambiente = inst.ambiente;
        for (const auto& [nome, valor] : extra) ambiente[nome] = valor;
        return Executar(ComWine(inst.Zarpar(), {"/atualizar"}), milliseconds(60000), inst.Pasta(),
                        ambiente);
    }

    Instalacao inst;
};

TEST_F(AtualizarTodos, RenovaOsDesatualizadosSemIniciarNemMostrarNada) {
    inst.EscreverConfigPadrao({"Olvar.exe", "", "Fidrix.exe", "", "Quimbo.exe", ""});
    for (const char* nome : {"Olvar.exe", "Fidrix.exe", "Quimbo.exe"})
        inst.CriarModulo(inst.Local(), nome, kAnteontem, "velho");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "novo");
    inst.CriarModulo(inst.Servidor(), "Fidrix.exe", kAnteontem, "velho");
    inst.CriarModulo(inst.Servidor(), "Quimbo.exe", kOntem, "novo");

    // Wine loads its display driver for the first window a program makes.
    const Resultado r = Atualizar({{"WINEDEBUG", "+loaddll"}});

    ASSERT_FALSE(r.estourouTempo);
    EXPECT_EQ(r.codigo, 0) << r.erros;
    for (const char* nome : {"Olvar.exe", "Fidrix.exe", "Quimbo.exe"}) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(LerArquivo(inst.Local() / nome) == LerArquivo(inst.Servidor() / nome));
        EXPECT_EQ(Instalacao::Registros(inst.Local() / nome), std::vector<std::string>{})
            << "nothing may start";
    }
    ASSERT_NE(r.erros.find("Zarpar.exe"), std::string::npos) << "no loader trace to look at";
    EXPECT_EQ(r.erros.find("winex11.drv"), std::string::npos) << "a window was made";
    EXPECT_TRUE(SemTemporarios(inst.Local()));

    // One server copy gone: the others are still brought, and the missing one is named.
    fs::remove(inst.Servidor() / "Fidrix.exe");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem + 60, "mais nova");
    const Resultado falha = Atualizar();
    EXPECT_NE(falha.codigo, 0);
    EXPECT_NE(falha.erros.find("Fidrix.exe: Arquivo não encontrado no servidor"), std::string::npos)
        << falha.erros;
    EXPECT_TRUE(LerArquivo(inst.Local() / "Olvar.exe").ends_with("mais nova"));
    EXPECT_TRUE(LerArquivo(inst.Local() / "Fidrix.exe").ends_with("velho"));
}

TEST_F(AtualizarTodos, EntradasRuinsDaoCodigoEMensagemSemMeiaCopia) {
    inst.CriarModulo(inst.Local(), "Olvar.exe", kAnteontem, "velho");
    const std::string antigo = LerArquivo(inst.Local() / "Olvar.exe");
    const struct {
        const char* situacao;
        std::vector<std::string> config;  // empty: no config.txt at all
        int codigo;
        std::string dito;
    } casos[] = {
        {.situacao = "no config.txt", .config = {}, .codigo = 2,
         .dito = "Arquivo de configuração não encontrado: "},
        {.situacao = "no modules",
         .config = {inst.LocalWindows(), inst.ServidorWindows(), "FALSE", "FALSE"}, .codigo = 3,
         .dito = "Nenhum módulo configurado"},
        // Windows answers an unknown host with 53 or 67, a server that cannot be reached; Wine
        // answers with "path not found", which the launcher cannot tell from a missing folder
        // on a server that answered: here it is the missing copy, a failed module all the same.
        {.situacao = "server host unknown (to Wine: a path not found)",
         .config = {inst.LocalWindows(), "\\\\servidor-que-nao-existe\\mod\\", "FALSE", "FALSE",
                    "Olvar.exe", ""},
         .codigo = 1, .dito = "Olvar.exe: Arquivo não encontrado no servidor"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        fs::remove(inst.Config());
        if (!caso.config.empty()) inst.EscreverConfig(caso.config);
        const Resultado r = Atualizar();
        ASSERT_FALSE(r.estourouTempo);
        EXPECT_EQ(r.codigo, caso.codigo);
        EXPECT_NE(r.erros.find(caso.dito), std::string::npos) << r.erros;
        EXPECT_TRUE(LerArquivo(inst.Local() / "Olvar.exe") == antigo);
        EXPECT_EQ(Instalacao::Registros(inst.Local() / "Olvar.exe"), std::vector<std::string>{});
        EXPECT_TRUE(SemTemporarios(inst.Local()));
    }
}

// Wine's processes run as an administrator, and Wine reports a file that others may write to
// under Unix (o+w) as one that Everyone may modify: the night run then refreshes nothing from
// it, and the status report says why.
TEST_F(AtualizarTodos, InstalacaoQueOutrosAlteramNaoEUsada) {
    inst.EscreverConfigPadrao({"Olvar.exe", ""});
    inst.CriarModulo(inst.Local(), "Olvar.exe", kAnteontem, "velho");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "novo");
    const std::string antigo = LerArquivo(inst.Local() / "Olvar.exe");
    for (const fs::path& item : {inst.Config(), inst.Pasta(), inst.Zarpar()}) {
        SCOPED_TRACE(item.string());
        const fs::perms antes = fs::status(item).permissions();
        fs::permissions(item, fs::perms::others_write, fs::perm_options::add);
        std::string nome = CaminhoWindows(item);
        if (item == inst.Pasta()) nome += "\\";

        const Resultado r = Atualizar({{"WINEDEBUG", kDepuracaoDosEventos}});
        const Resultado relatorio = Executar(ComWine(inst.Zarpar(), {"/estado"}), milliseconds(60000),
                                             inst.Pasta(), inst.ambiente);
        fs::permissions(item, antes);

        ASSERT_FALSE(r.estourouTempo);
        EXPECT_EQ(r.codigo, 6) << r.erros;
        const std::string dito = "Instalação insegura: quem não é administrador pode alterar " + nome + ".";
        const std::string linha = dito + " Nenhum módulo foi atualizado.";
        EXPECT_NE(r.erros.find(linha), std::string::npos) << r.erros;
        EXPECT_TRUE(LerArquivo(inst.Local() / "Olvar.exe") == antigo) << "refreshed from what others may change";
        const std::vector<EventoRelatado> eventos = EventosRelatados(r.erros);
        ASSERT_EQ(eventos.size(), 1u) << r.erros;
        EXPECT_EQ(eventos[0].codigo, 0xC0000BC2u);  // error, 3010
        ASSERT_EQ(eventos[0].textos.size(), 2u);
        EXPECT_EQ(eventos[0].textos[1], linha);

        EXPECT_NE(relatorio.saida.find(dito), std::string::npos) << relatorio.saida;
    }
    // Closed to others again, the same installation is refreshed.
    const Resultado r = Atualizar();
    EXPECT_EQ(r.codigo, 0) << r.erros;
    EXPECT_TRUE(LerArquivo(inst.Local() / "Olvar.exe") == LerArquivo(inst.Servidor() / "Olvar.exe"));
}

}  // namespace
