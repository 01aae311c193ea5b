// "Zarpar.exe /atualizar" against an in-memory system: which modules it refreshes, what it
// says on standard error and the exit code.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/Companheiro.h"
#include "config/Politicas.h"
#include "EventosGravados.h"
#include "comum/TextoConfig.h"
#include "config/ArquivoConfig.h"
#include "entrada/GuardaDeEntrada.h"
#include "entrada/Opcoes.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using plataforma::SistemaMemoria;

const std::wstring kConfig = L"C:\\Tessel\\config.txt";
const std::wstring kLocal = L"C:\\Local\\";
const std::wstring kServidor = L"\\\\srv\\mod\\";
constexpr plataforma::DataUtc kAntes{2026, 1, 5, 8, 30, 0};
constexpr plataforma::DataUtc kDepois{2026, 2, 9, 17, 4, 12};

// config.txt with the REST-router switch and these entry lines after the switches.
std::string Config(bool roteadorRest, const std::string& entradas) {
    return texto_config::Cabecalho("FALSE", roteadorRest ? "TRUE" : "FALSE") + entradas;
}

// A module whose local copy is current (same time) or stale.
void Modulo(SistemaMemoria& s, const std::wstring& programa, bool emDia) {
    s.Criar(kLocal + programa, "versao 1", kAntes);
    s.Criar(kServidor + programa, "versao 2", emDia ? kAntes : kDepois);
}

std::vector<std::wstring> Destinos(const SistemaMemoria& s) {
    std::vector<std::wstring> destinos;
    for (const auto& c : s.copias) destinos.push_back(c.destino);
    return destinos;
}

// The run goes through the command line, which must never bring up the window layer.
int Executar(SistemaMemoria& sistema) {
    const FabricaAplicacao semJanelas = []() -> std::unique_ptr<plataforma::Aplicacao> {
        ADD_FAILURE() << "the refresh shows nothing";
        return nullptr;
    };
    return ExecutarZarpar(std::wstring(L"Zarpar.exe ") + kArgumentoAtualizar, semJanelas, sistema,
                          [](const std::wstring&) { ADD_FAILURE() << "the refresh shows no box"; });
}

TEST(AtualizarTodos, RenovaOsDesatualizadosENaoIniciaNada) {
    SistemaMemoria s;
    s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\nFidrix.exe\r\nFidrix\r\nQuimbo.exe\r\n\r\n"));
    Modulo(s, L"Olvar.exe", false);
    Modulo(s, L"Fidrix.exe", true);
    Modulo(s, L"Quimbo.exe", false);
    s.Criar(kServidor + L"QuimboPonte.exe", "ponte");

    EXPECT_EQ(Executar(s), kSaidaTudoEmDia);

    // Quimbo brings its companion along, as a launch would.
    EXPECT_EQ(Destinos(s), (std::vector<std::wstring>{kLocal + L"Olvar.exe", kLocal + L"QuimboPonte.exe",
                                                       kLocal + L"Quimbo.exe"}));
    EXPECT_EQ(s.Achar(kLocal + L"Olvar.exe")->conteudo, "versao 2");
    EXPECT_TRUE(s.iniciados.empty());
    EXPECT_EQ(s.erroPadrao, L"");

    // A second run finds everything current.
    s.copias.clear();
    EXPECT_EQ(Executar(s), kSaidaTudoEmDia);
    EXPECT_TRUE(s.copias.empty());
}

TEST(AtualizarTodos, ComRoteadorRestOCompanheiroEntraUmaVez) {
    for (const std::string entradas : {"Olvar.exe\r\n\r\n", "Olvar.exe\r\n\r\nQuimbo.exe\r\n\r\n"}) {
        SCOPED_TRACE(entradas);
        SistemaMemoria s;
        s.Criar(kConfig, Config(true, entradas));
        Modulo(s, L"Olvar.exe", true);
        Modulo(s, L"Quimbo.exe", true);
        Modulo(s, L"QuimboPonte.exe", false);

        EXPECT_EQ(Executar(s), kSaidaTudoEmDia);
        EXPECT_EQ(Destinos(s), std::vector<std::wstring>{kLocal + L"QuimboPonte.exe"});
        EXPECT_TRUE(s.iniciados.empty());
    }
}

TEST(AtualizarTodos, ModulosComoAJanelaOsEncontra) {
    // Blank slots are passed over, a line no row knows places nothing, a repeated module is
    // refreshed once, and only nine slots are read.
    std::string entradas = "\r\nOlvar.exe\r\n\r\nDesconhecido.exe\r\nOlvar.exe\r\n\r\nExtraOutro.exe\r\nOutro\r\n";
    for (int i = 0; i < 6; ++i) entradas += "Fidrix.exe\r\n\r\n";
    entradas += "Quimbo.exe\r\n\r\n";  // the tenth slot
    SistemaMemoria s;
    s.Criar(kConfig, Config(false, entradas));
    EXPECT_EQ(ProgramasDaNoite(config::LerAjustes(s, s, s)),
              (std::vector<std::wstring>{L"Olvar.exe", L"Outro.exe", L"Fidrix.exe"}));
}

TEST(AtualizarTodos, FalhasSaoDitasNoErroPadraoESemMeiaCopia) {
    const struct {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        int saida;
        std::vector<std::wstring> ditos;  // texts the standard error must contain
    } casos[] = {
        {.situacao = "one server copy missing: the others are still refreshed",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\nFidrix.exe\r\n\r\n"));
             s.Criar(kLocal + L"Olvar.exe", "versao 1", kAntes);
             Modulo(s, L"Fidrix.exe", false);
         },
         .saida = kSaidaModuloFalhou,
         .ditos = {L"Olvar.exe: Arquivo não encontrado no servidor (\\\\srv\\mod\\Olvar.exe)."}},
        {.situacao =
             "copy refused with the program in use: the system's code is written, the old copy stays",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\n"));
             Modulo(s, L"Olvar.exe", false);
             s.falhasDeCopia[kLocal + L"Olvar.exe"] = {.tipo = plataforma::TipoDeFalha::EmUso, .codigo = 32};
         },
         .saida = kSaidaModuloFalhou,
         .ditos = {L"Olvar.exe: A cópia de \\\\srv\\mod\\Olvar.exe falhou (erro do sistema 32)."}},
        {.situacao = "server folder unreachable: every module fails",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(true, "Olvar.exe\r\n\r\n"));
             s.Criar(kLocal + L"Olvar.exe", "versao 1");
         },
         .saida = kSaidaModuloFalhou,
         .ditos = {L"Olvar.exe: Arquivo não encontrado", L"QuimboPonte.exe: Arquivo não encontrado"}},
        {.situacao = "no config.txt", .arranjo = [](SistemaMemoria&) {}, .saida = kSaidaSemConfig,
         .ditos = {L"Arquivo de configuração não encontrado: C:\\Tessel\\config.txt\r\n"}},
        {.situacao = "config.txt unreadable",
         .arranjo =
             [](SistemaMemoria& s) {
                 s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\n")).falhaAoLerApos = 3;
             },
         .saida = kSaidaSemConfig,
         .ditos = {L"Não foi possível ler o arquivo de configuração (C:\\Tessel\\config.txt): "}},
        {.situacao = "no modules",
         .arranjo = [](SistemaMemoria& s) { s.Criar(kConfig, Config(false, "")); },
         .saida = kSaidaNadaConfigurado,
         .ditos = {L"Nenhum módulo configurado em C:\\Tessel\\config.txt."}},
        {.situacao = "only lines no row knows",
         .arranjo = [](SistemaMemoria& s) { s.Criar(kConfig, Config(false, "olvar.exe\r\n\r\n")); },
         .saida = kSaidaNadaConfigurado, .ditos = {L"Nenhum módulo"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria s;
        caso.arranjo(s);
        EXPECT_EQ(Executar(s), caso.saida);
        for (const std::wstring& dito : caso.ditos)
            EXPECT_NE(s.erroPadrao.find(dito), std::wstring::npos) << testing::PrintToString(s.erroPadrao);
        EXPECT_TRUE(s.erroPadrao.ends_with(L"\r\n"));
        EXPECT_TRUE(s.iniciados.empty());
        if (const auto* olvar = s.Achar(kLocal + L"Olvar.exe")) {
            EXPECT_EQ(olvar->conteudo, "versao 1");
        }
        if (const auto* fidrix = s.Achar(kServidor + L"Fidrix.exe")) {
            EXPECT_EQ(s.Achar(kLocal + L"Fidrix.exe")->conteudo, fidrix->conteudo);
        }
    }
}

// The per-user folder that another user made first: said once, nothing copied.
TEST(AtualizarTodos, PastaLocalDeOutroUsuarioERecusada) {
    SistemaMemoria s;
    s.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}};
    const std::wstring tessel = L"C:\\Users\\ana\\AppData\\Local\\Tessel\\";
    s.CriarPasta(tessel);
    s.segurancas[tessel].dono = plataforma::Quem::Outro;
    s.Criar(kConfig, texto_config::Linhas({"%LOCALAPPDATA%\\Tessel\\", "\\\\srv\\mod\\", "FALSE", "FALSE",
                                           "Olvar.exe", ""}));
    s.Criar(kServidor + L"Olvar.exe", "versao 2", kDepois);

    EXPECT_EQ(Executar(s), kSaidaPastaRecusada);

    EXPECT_TRUE(s.copias.empty());
    EXPECT_EQ(s.erroPadrao, L"A pasta local não pode ser usada: " + tessel +
                                L" pertence a outro usuário, não a você, ao sistema ou aos "
                                L"administradores. Nenhum módulo foi atualizado.\r\n");
}

// Run with an administrator's rights (the night task as SYSTEM), nothing is taken from a
// config.txt that others may rewrite; an ordinary user's own run has nobody to fear but
// himself, and refreshes.
TEST(AtualizarTodos, ComDireitosDeAdministradorNaoUsaInstalacaoQueOutrosAlteram) {
    const std::wstring linha = L"Instalação insegura: quem não é administrador pode alterar C:\\Tessel\\config.txt. "
                               L"Nenhum módulo foi atualizado.";
    for (const bool comDireitos : {true, false}) {
        SCOPED_TRACE(comDireitos);
        SistemaMemoria s;
        s.comDireitosDeAdministrador = comDireitos;
        s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\n"));
        Modulo(s, L"Olvar.exe", false);
        s.segurancas[kConfig].acessos->push_back(
            {plataforma::Quem::Outro, true, false, plataforma::direitos::kGenericoEscrita});

        const int saida = Executar(s);

        if (comDireitos) {
            EXPECT_EQ(saida, kSaidaInstalacaoInsegura);
            EXPECT_EQ(s.erroPadrao, linha + L"\r\n");
            EXPECT_TRUE(s.copias.empty());
            EXPECT_EQ(Gravados(s), (std::vector<EventoGravado>{
                                       {eventos::IdDoEvento::InstalacaoInsegura, {linha}}}));
        } else {
            EXPECT_EQ(saida, kSaidaTudoEmDia) << testing::PrintToString(s.erroPadrao);
            EXPECT_EQ(s.Achar(kLocal + L"Olvar.exe")->conteudo, "versao 2");
        }
    }
}

// Something nobody foresaw escapes the run (here from inside a copy): Zarpar.exe's guard
// ends it with its own code and one line on standard error, shows no window and starts
// nothing.
TEST(AtualizarTodos, ErroInesperadoEUmaLinhaEOCodigoSemJanela) {
    SistemaMemoria s;
    s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\n"));
    Modulo(s, L"Olvar.exe", false);
    s.aoCopiar = [] { throw 42; };
    const std::wstring argumento = kArgumentoAtualizar;
    bool caixa = false;

    EXPECT_EQ(ExecutarZarparComGuarda(ModoSemJanela(argumento), [&] { return Executar(s); }, s,
                                      [&](const std::wstring&) { caixa = true; }),
              kSaidaErroInesperado);

    EXPECT_FALSE(caixa);
    EXPECT_EQ(s.erroPadrao, L"O Zarpar foi encerrado por um erro inesperado.\r\n");
    EXPECT_TRUE(s.iniciados.empty());
    EXPECT_EQ(s.Achar(kLocal + L"Olvar.exe")->conteudo, "versao 1");
}

// Folder lines that name a variable and expand to no full path: said once, nothing made,
// copied or started where the task's current drive would put it.
TEST(AtualizarTodos, LinhaDePastaQueNaoDaCaminhoCompletoNaoEUsada) {
    const struct {
        const char* local;
        const char* servidor;
        int saida;
        std::wstring dito;
    } casos[] = {
        {.local = "%HOMEPATH%\\Tessel\\", .servidor = "\\\\srv\\mod\\",
         .saida = kSaidaPastaRecusada,
         .dito = L"A pasta local não pode ser usada: \\Users\\ana\\Tessel\\ não é um caminho completo. "
                 L"Nenhum módulo foi atualizado.\r\n"},
        {.local = "C:\\Local\\", .servidor = "%HOMEPATH%\\mod\\", .saida = kSaidaModuloFalhou,
         .dito = L"A pasta do servidor (\\Users\\ana\\mod\\) não é um caminho completo. Nenhum "
                 L"módulo foi atualizado.\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.local + std::string(" ") + c.servidor);
        SistemaMemoria s;
        s.variaveis = {{L"HOMEPATH", L"\\Users\\ana"}};
        s.Criar(kConfig, texto_config::Linhas({c.local, c.servidor, "FALSE", "FALSE", "Olvar.exe", ""}));
        s.Criar(kServidor + L"Olvar.exe", "versao 2", kDepois);

        EXPECT_EQ(Executar(s), c.saida);

        EXPECT_EQ(s.erroPadrao, c.dito);
        EXPECT_TRUE(s.copias.empty());
        EXPECT_TRUE(s.pastasPrivadas.empty());
    }
}

// The local folder, and the launcher's own that the run judged, are held from before the
// first copy to after the last.
TEST(AtualizarTodos, PastaLocalRetidaDuranteTodaARenovacao) {
    SistemaMemoria s;
    s.Criar(kConfig, Config(false, "Olvar.exe\r\n\r\nFidrix.exe\r\nFidrix\r\n"));
    Modulo(s, L"Olvar.exe", false);
    Modulo(s, L"Fidrix.exe", false);
    std::vector<std::set<std::wstring>> aoCopiar;
    s.aoCopiar = [&] { aoCopiar.push_back({s.pastasAbertas.begin(), s.pastasAbertas.end()}); };

    EXPECT_EQ(Executar(s), kSaidaTudoEmDia);

    EXPECT_EQ(aoCopiar, std::vector<std::set<std::wstring>>(2, {kLocal, L"C:\\Tessel\\"}));
    EXPECT_TRUE(s.pastasAbertas.empty());
}

}  // namespace
