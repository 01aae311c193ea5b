// The configure action with the real programs under Wine: ZarparSenha.exe sets the password;
// the launcher's prompt (double click, "Configurar") accepts only that password, while a wrong
// one, Esc and "Cancelar" each meet the refusal message; past it, the configuration window
// rewrites config.txt and the launcher shows the result at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "apoio/LancadorNaTela.h"
#include "apoio/PoliticasDeTeste.h"

namespace {

using namespace e2e;

const char kSenha[] = "Quartzo-2026";
const char kRecusa[] = "Você não tem permissão para alterar as configurações da aplicação!";

class Configurar : public LancadorNaTela {
protected:
    static FiltroJanelas FiltroPrompt(bool filhas = false) {
        return FiltroVisivel("Confirme sua Senha", "DialogoDeSenha", filhas);
    }

    // Double click on the launcher, then "Configurar": the prompt, once it is up.
    Janela AbrirPrompt(const Janela& lancador) {
        Clicar(lancador.esquerda + 20, lancador.topo + 120, 2);
        std::optional<Janela> configurar;
        for (int i = 0; i < 30 && !configurar; ++i) {
            std::this_thread::sleep_for(milliseconds(100));
            configurar = Controle("Button", "Configurar");
        }
        if (!configurar) throw std::runtime_error("Configurar did not appear");
        ClicarNo(*configurar);
        auto prompt = EsperarJanela(FiltroPrompt());
        if (!prompt) throw std::runtime_error("the password prompt did not appear");
        return *prompt;
    }

    static FiltroJanelas FiltroConfiguracao(bool filhas = false) {
        return FiltroVisivel("Configuração", "JanelaDeConfiguracao", filhas);
    }

    // A visible control of that window, by class and text, read from outside.
    static std::optional<Janela> Em(const FiltroJanelas& janela, const std::string& classe,
                                    const std::string& texto) {
        FiltroJanelas filtro = janela;
        filtro.filhas = true;
        for (const Janela& j : ListarJanelas(filtro))
            if (j.pai != "0" && j.visivel && j.classe == classe && j.texto == texto) return j;
        return std::nullopt;
    }
    static std::optional<Janela> NoPrompt(const std::string& classe, const std::string& texto) {
        return Em(FiltroPrompt(), classe, texto);
    }

    // Past the prompt with the right password: the configuration window, once it is up.
    std::optional<Janela> AbrirConfiguracao(const Janela& lancador) {
        const Janela prompt = AbrirPrompt(lancador);
        const auto promptX = JanelaX(prompt);
        if (!promptX) return std::nullopt;
        Digitar(*promptX, kSenha);
        Tecla(*promptX, "Return");
        return EsperarJanela(FiltroConfiguracao());
    }
};

TEST_F(Configurar, OProgramaDeAdministracaoGuardaSoUmHash) {
    const Resultado r = inst.DefinirSenha(kSenha);
    ASSERT_EQ(r.codigo, 0) << r.saida << r.erros;
    const std::string arquivo = LerArquivo(inst.ArquivoSenha());
    EXPECT_EQ(arquivo.rfind("pbkdf2-sha256$600000$", 0), 0u) << arquivo;
    EXPECT_EQ(arquivo.find(kSenha), std::string::npos) << "the password must not be in the file";
    EXPECT_EQ((r.saida + r.erros).find(kSenha), std::string::npos) << "nor in the output";

    // Scripted with nothing on standard input and no terminal: refused, nothing changed.
    const Resultado vazia = inst.DefinirSenha("");
    EXPECT_NE(vazia.codigo, 0);
    EXPECT_FALSE(vazia.erros.empty()) << "the refusal must say why";
    EXPECT_EQ(LerArquivo(inst.ArquivoSenha()), arquivo);
}

TEST_F(Configurar, SenhaErradaEscECancelarMostramARecusa) {
    ASSERT_EQ(inst.DefinirSenha(kSenha).codigo, 0);
    inst.EscreverConfigPadrao();
    const Janela lancador = Abrir();

    const std::vector<std::pair<std::string, std::string>> maneiras = {
        {"quartzo-2026", "Return"},  // differs only in letter case
        {kSenha, "Escape"},
        {kSenha, "Cancelar"},
    };
    for (const auto& [digitada, comoFecha] : maneiras) {
        SCOPED_TRACE(comoFecha);
        const Janela prompt = AbrirPrompt(lancador);
        const auto promptX = JanelaX(prompt);
        ASSERT_TRUE(promptX);
        Digitar(*promptX, digitada);
        if (comoFecha == "Return") {
            Captura("prompt_de_senha");
            EXPECT_TRUE(NoPrompt("Static", "Senha:"));
            EXPECT_TRUE(NoPrompt("Button", "Ok"));
        }
        if (comoFecha == "Cancelar") {
            const auto cancelar = NoPrompt("Button", "Cancelar");
            ASSERT_TRUE(cancelar);
            ClicarNo(*cancelar);
        } else {
            Tecla(*promptX, comoFecha);
        }

        const auto caixa = EsperarCaixaDeMensagem("");
        ASSERT_TRUE(caixa) << "no refusal message";
        if (comoFecha == "Return") Captura("recusa_de_senha");
        EXPECT_EQ(caixa->Texto(), kRecusa);
        EXPECT_EQ(caixa->Botoes(), std::vector<std::string>{"OK"});
        EXPECT_TRUE(EsperarSumir(FiltroPrompt(), milliseconds(3000))) << "the prompt is gone";
        EXPECT_TRUE(ResponderCaixa(*caixa));
        EXPECT_FALSE(Controle("Button", "Configurar")) << "Configurar hides again";
        ASSERT_TRUE(zarpar->Rodando());
    }
}

TEST_F(Configurar, ASenhaAbreAJanelaQueGravaOArquivoEOLancadorMostraONovoBotao) {
    ASSERT_EQ(inst.DefinirSenha(kSenha).codigo, 0);
    inst.EscreverConfigPadrao();
    const Janela lancador = Abrir();

    const auto janela = AbrirConfiguracao(lancador);
    ASSERT_TRUE(janela) << "the right password must open the configuration window";
    EXPECT_FALSE(EsperarCaixaDeMensagem("", milliseconds(500))) << "no refusal";
    std::this_thread::sleep_for(milliseconds(500));
    Captura("janela_de_configuracao");
    EXPECT_EQ(janela->Largura(), 445);
    EXPECT_EQ(janela->Altura(), 369);
    // The folders as the file holds them.
    EXPECT_TRUE(Em(FiltroConfiguracao(), "Edit", inst.LocalWindows()));
    EXPECT_TRUE(Em(FiltroConfiguracao(), "Edit", inst.ServidorWindows()));

    const auto olvar = Em(FiltroConfiguracao(), "Button", "Olvar");
    ASSERT_TRUE(olvar);
    ClicarNo(*olvar);
    // edOlvar, below its label, as the window's table places it.
    std::optional<Janela> legenda;
    for (const Janela& j : ListarJanelas(FiltroConfiguracao(true)))
        if (j.classe == "Edit" && j.esquerda == janela->esquerda + 18 &&
            j.topo == janela->topo + 244)
            legenda = j;
    ASSERT_TRUE(legenda) << "no caption field for Olvar";
    ClicarNo(*legenda);
    const auto janelaX = JanelaX(*janela);
    ASSERT_TRUE(janelaX);
    Digitar(*janelaX, "Vendas e Estoque");
    Captura("janela_de_configuracao_preenchida");
    const auto gravar = Em(FiltroConfiguracao(), "Button", "Gravar");
    ASSERT_TRUE(gravar);
    ClicarNo(*gravar);

    ASSERT_TRUE(EsperarSumir(FiltroConfiguracao())) << "Gravar closes the window";
    EXPECT_EQ(LerArquivo(inst.Config()), inst.LocalWindows() + "\r\n" + inst.ServidorWindows() +
                                             "\r\nFALSE\r\nFALSE\r\nOlvar.exe\r\nVendas e Estoque\r\n");
    // At once, without a restart: one button, a window sized for one.
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(TextosVisiveis("Button"), (std::vector<std::string>{"Vendas e Estoque", "Sair"}));
    const auto depois = EsperarJanela(Filtro(false));
    ASSERT_TRUE(depois);
    EXPECT_EQ(depois->Largura(), 130);
    EXPECT_TRUE(zarpar->Rodando());
    Captura("lancador_depois_de_configurar");
}

// A config.txt nobody may write must not trap the user: "Sair" saves as usual and fails; the
// next "Sair" asks whether to leave without saving, and "Sim" leaves the file as it was.
TEST_F(Configurar, ArquivoSomenteLeituraSairSemGravar) {
    ASSERT_EQ(inst.DefinirSenha(kSenha).codigo, 0);
    inst.EscreverConfigPadrao();
    const std::string antes = LerArquivo(inst.Config());
    // Read-only for Windows: the attribute Wine reports when no write bit is set.
    fs::permissions(inst.Config(), fs::perms::all, fs::perm_options::remove);
    fs::permissions(inst.Config(), fs::perms::owner_read, fs::perm_options::add);
    const Janela lancador = Abrir();

    ASSERT_TRUE(AbrirConfiguracao(lancador)) << "the configuration window did not open";
    const auto sair = Em(FiltroConfiguracao(), "Button", "Sair");
    ASSERT_TRUE(sair);
    ClicarNo(*sair);
    const auto erro = EsperarCaixaDeMensagem("Zarpar");
    ASSERT_TRUE(erro) << "the failed save must be reported";
    EXPECT_TRUE(ResponderCaixa(*erro));
    ASSERT_TRUE(EsperarJanela(FiltroConfiguracao())) << "a failed save keeps the window";

    ClicarNo(*sair);
    const auto pergunta = EsperarCaixaDeMensagem("Tessel");
    ASSERT_TRUE(pergunta) << "no question after the second Sair";
    Captura("pergunta_sair_sem_gravar");
    EXPECT_NE(pergunta->Texto().find("Deseja sair sem gravar?"), std::string::npos)
        << pergunta->Texto();
    EXPECT_EQ(pergunta->Botoes(), (std::vector<std::string>{"&Sim", "&Não"}));
    std::optional<Janela> sim;
    for (const Janela& c : pergunta->controles)
        if (c.classe == "Button" && c.texto == "&Sim") sim = c;
    ASSERT_TRUE(sim);
    ClicarNo(*sim);

    EXPECT_TRUE(EsperarSumir(FiltroConfiguracao())) << "Sim closes the window";
    EXPECT_EQ(LerArquivo(inst.Config()), antes);
    // The launcher below takes clicks again: its Sair ends it.
    std::this_thread::sleep_for(milliseconds(500));
    const auto sairDoLancador = Controle("Button", "Sair");
    ASSERT_TRUE(sairDoLancador);
    ClicarNo(*sairDoLancador);
    EXPECT_EQ(zarpar->Esperar(milliseconds(15000)), std::optional<int>(0));
}

// config.txt and its folder made immutable (chattr +i): Wine then refuses every way of saving
// with error 5, as Windows does to a user where only administrators may change the file.
// Undone on every way out of the test, failures included.
class Imutaveis {
public:
    explicit Imutaveis(std::vector<fs::path> caminhos) : caminhos_(std::move(caminhos)) {
        std::vector<std::string> argv{"chattr", "+i"};
        for (const fs::path& c : caminhos_) argv.push_back(c.string());
        const Resultado r = Executar(argv, milliseconds(10000));
        feito_ = r.codigo == 0;
        erro_ = r.erros;
    }
    ~Imutaveis() {
        std::vector<std::string> argv{"chattr", "-i"};
        for (const fs::path& c : caminhos_) argv.push_back(c.string());
        Executar(argv, milliseconds(10000));
    }
    bool Feito() const { return feito_; }
    const std::string& Erro() const { return erro_; }

private:
    std::vector<fs::path> caminhos_;
    bool feito_ = false;
    std::string erro_;
};

// Where only administrators may change config.txt, a user's save says who may save and how,
// keeps the window with everything typed, and leaves the file byte for byte as it was.
TEST_F(Configurar, GravacaoRecusadaPeloWindowsPedeUmAdministradorENadaSePerde) {
    ASSERT_EQ(inst.DefinirSenha(kSenha).codigo, 0);
    inst.EscreverConfigPadrao({"Lumar.exe", ""});
    const std::string antes = LerArquivo(inst.Config());
    const Janela lancador = Abrir();
    const auto janela = AbrirConfiguracao(lancador);
    ASSERT_TRUE(janela) << "the configuration window did not open";

    const auto olvar = Em(FiltroConfiguracao(), "Button", "Olvar");
    ASSERT_TRUE(olvar);
    ClicarNo(*olvar);
    std::optional<Janela> legenda;
    for (const Janela& j : ListarJanelas(FiltroConfiguracao(true)))
        if (j.classe == "Edit" && j.esquerda == janela->esquerda + 18 && j.topo == janela->topo + 244)
            legenda = j;
    ASSERT_TRUE(legenda) << "no caption field for Olvar";
    ClicarNo(*legenda);
    const auto janelaX = JanelaX(*janela);
    ASSERT_TRUE(janelaX);
    Digitar(*janelaX, "Vendas");

    const Imutaveis imutaveis({inst.Config(), inst.Pasta()});
    if (!imutaveis.Feito()) GTEST_SKIP() << "chattr +i is not supported here: " << imutaveis.Erro();
    const auto gravar = Em(FiltroConfiguracao(), "Button", "Gravar");
    ASSERT_TRUE(gravar);
    ClicarNo(*gravar);
    const auto erro = EsperarCaixaDeMensagem("Zarpar");
    ASSERT_TRUE(erro) << "the refused save must be reported";
    Captura("gravacao_recusada");
    EXPECT_EQ(erro->Texto(), "Não foi possível gravar " + CaminhoWindows(inst.Config()) +
                                 ": só um administrador pode alterar as configurações. Abra o Tessel como "
                                 "administrador (botão direito em Zarpar.exe, \"Executar como "
                                 "administrador\") e grave de novo.");
    EXPECT_TRUE(ResponderCaixa(*erro));

    ASSERT_TRUE(EsperarJanela(FiltroConfiguracao())) << "a refused save keeps the window";
    EXPECT_TRUE(Em(FiltroConfiguracao(), "Edit", "Vendas")) << "what was typed stays";
    EXPECT_EQ(LerArquivo(inst.Config()), antes);
}

// Settings a Group Policy holds are shown with the policy's values, greyed and captioned as
// such; a save writes config.txt's own lines for them.
TEST_F(Configurar, CamposDaPoliticaSoLeituraEAGravacaoMantemALinha2) {
    PoliticasDeTeste politicas;
    ASSERT_EQ(inst.DefinirSenha(kSenha).codigo, 0);
    inst.EscreverConfigPadrao({"Olvar.exe", "Vendas"});
    const std::string daPolitica = "\\\\gpo\\tessel\\";
    politicas.Maquina("PastaServidor", "REG_SZ", daPolitica);
    politicas.Usuario("Modulos", "REG_MULTI_SZ", "Fidrix.exe\\0Zelnor.exe=Cadastro");
    politicas.Maquina("ConexaoRemota", "REG_DWORD", "1");
    const Janela lancador = Abrir();

    const auto janela = AbrirConfiguracao(lancador);
    ASSERT_TRUE(janela);
    std::this_thread::sleep_for(milliseconds(500));
    Captura("janela_de_configuracao_com_politicas");
    const auto servidor = Em(FiltroConfiguracao(), "Edit", daPolitica);
    ASSERT_TRUE(servidor) << "the policy's folder is shown";
    EXPECT_FALSE(servidor->habilitado);
    const auto local = Em(FiltroConfiguracao(), "Edit", inst.LocalWindows());
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->habilitado);
    EXPECT_TRUE(Em(FiltroConfiguracao(), "Static", "Pasta Exe Servidor (política de grupo):"));
    const auto fidrix = Em(FiltroConfiguracao(), "Button", "Fidrix");
    ASSERT_TRUE(fidrix);
    EXPECT_FALSE(fidrix->habilitado);
    const auto zelnor = Em(FiltroConfiguracao(), "Edit", "Cadastro");
    ASSERT_TRUE(zelnor) << "the policy's caption is shown";
    EXPECT_FALSE(zelnor->habilitado);
    const auto remota = Em(FiltroConfiguracao(), "Button", "Conexão Remota (política de grupo)");
    ASSERT_TRUE(remota);
    EXPECT_FALSE(remota->habilitado);

    const auto gravar = Em(FiltroConfiguracao(), "Button", "Gravar");
    ASSERT_TRUE(gravar);
    ClicarNo(*gravar);
    ASSERT_TRUE(EsperarSumir(FiltroConfiguracao())) << "Gravar closes the window";
    EXPECT_EQ(LerArquivo(inst.Config()), inst.LocalWindows() + "\r\n" + inst.ServidorWindows() +
                                             "\r\nFALSE\r\nFALSE\r\nOlvar.exe\r\nVendas\r\n");
}

}  // namespace
