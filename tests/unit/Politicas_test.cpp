// The effective settings: Group Policy (machine, then user) over config.txt, each setting on
// its own; values of the wrong type or out of range; the module list of a policy; and how the
// night run, a launch and the status report use them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "ValoresDePolitica.h"
#include "EventosGravados.h"
#include "InstalacaoEmMemoria.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/CodigosDeSaida.h"
#include "config/Politicas.h"
#include "estado/Estado.h"
#include "estado/FormatosDoEstado.h"

namespace {

using namespace instalacao_em_memoria;
using config::Origem;
using plataforma::EscopoDePolitica;
using plataforma::ValorDePolitica;
using namespace valores_de_politica;


// config.txt with the tests' folders, remote connection on and one module.
void ComArquivo(SistemaMemoria& s) {
    // The argument order matches the file's layout: each module is its program name followed by
    // its caption.
    s.Criar(kConfig, texto_config::Cabecalho("TRUE", "FALSE") + texto_config::Linhas({"Olvar.exe", "Do arquivo"}));
}

// Both folders and the modules by the machine's policy.
void EssenciaisDaMaquina(SistemaMemoria& s) {
    // These three settings are the ones config.txt is otherwise required for. Leave out Modulos,
    // for instance, and LerAjustes reports an absent file as missing.
    s.politicasDaMaquina[L"PastaLocal"] = Texto(kLocal);
    s.politicasDaMaquina[L"PastaServidor"] = Texto(kServidor);
    s.politicasDaMaquina[L"Modulos"] = Lista({L"Olvar.exe"});
}

// Each case gets a fresh system with the same config.txt, lays its policies over it and checks the
// value and origin of a string, a switch and a number. Each setting is resolved alone, so one
// reading can mix machine, user, file and default.
TEST(Politicas, MaquinaAntesDoUsuarioAntesDoArquivoCadaAjusteSozinho) {
    // The wait is expected as 15 from Padrao even though config.txt exists, so the file's own
    // source never shows up in that column.
    struct Caso {
        const char* situacao;
        std::function<void(SistemaMemoria&)> politicas;
        std::wstring servidor;
        Origem origemServidor;
        bool remota;
        Origem origemRemota;
        std::uint32_t espera;
        Origem origemEspera;
        std::size_t ignoradas;
    };
    const Caso casos[] = {
        {"no policy: config.txt and the defaults", [](SistemaMemoria&) {}, kServidor, Origem::Arquivo, true,
         Origem::Arquivo, 15, Origem::Padrao, 0},
        {"the user's policy over the file, for that setting only",
         [](SistemaMemoria& s) { s.politicasDoUsuario[L"PastaServidor"] = Texto(L"\\\\usr\\x\\"); },
         L"\\\\usr\\x\\", Origem::PoliticaDoUsuario, true, Origem::Arquivo, 15, Origem::Padrao, 0},
        {"the machine's over the user's",
         [](SistemaMemoria& s) {
             // The overridden user value is valid, and the case still expects zero ignored values:
             // losing to the machine is not a refusal.
             s.politicasDoUsuario[L"PastaServidor"] = Texto(L"\\\\usr\\x\\");
             // The expandable string type is accepted for a folder just like the plain one.
             s.politicasDaMaquina[L"PastaServidor"] = Texto(L"\\\\maq\\x\\", Tipo::TextoExpansivel);
             // Zero is a value, not an absence: it turns off the TRUE of config.txt.
             s.politicasDoUsuario[L"ConexaoRemota"] = Numero(0);
             // 300 is the highest wait accepted. With the cases below, where 0 and 301 are refused
             // and 1 is taken, this pins the range at 1 to 300.
             s.politicasDaMaquina[L"EsperaPeloServidor"] = Numero(300);
         },
         L"\\\\maq\\x\\", Origem::PoliticaDaMaquina, false, Origem::PoliticaDoUsuario, 300, Origem::PoliticaDaMaquina, 0},
        {"a machine value of the wrong type falls back to the user's",
         [](SistemaMemoria& s) {
             // A refused machine value does not block the search. It is counted once in ignoradas
             // and the next scope is tried.
             s.politicasDaMaquina[L"PastaServidor"] = Numero(1);
             s.politicasDoUsuario[L"PastaServidor"] = Texto(L"\\\\usr\\x\\");
         },
         L"\\\\usr\\x\\", Origem::PoliticaDoUsuario, true, Origem::Arquivo, 15, Origem::Padrao, 1},
        {"out of range, or a string for a number: back to the file and the default",
         [](SistemaMemoria& s) {
             // A switch takes only 0 or 1. Here 2 from the machine and the text "1" from the user
             // are both refused, so config.txt's TRUE stands. The wait loses 0 and 301 and ends at
             // 15, which gives four ignored values in all.
             s.politicasDaMaquina[L"ConexaoRemota"] = Numero(2);
             s.politicasDaMaquina[L"EsperaPeloServidor"] = Numero(0);
             s.politicasDoUsuario[L"EsperaPeloServidor"] = Numero(301);
             s.politicasDoUsuario[L"ConexaoRemota"] = Texto(L"1");
         },
         kServidor, Origem::Arquivo, true, Origem::Arquivo, 15, Origem::Padrao, 4},
        {"the range's ends are taken", [](SistemaMemoria& s) { s.politicasDoUsuario[L"EsperaPeloServidor"] = Numero(1); },
         kServidor, Origem::Arquivo, true, Origem::Arquivo, 1, Origem::PoliticaDoUsuario, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria s;
        ComArquivo(s);
        caso.politicas(s);
        // The one in-memory system serves as all three arguments, so the file and both policy maps
        // come from the same object.
        const config::AjustesEfetivos a = config::LerAjustes(s, s, s);
        EXPECT_EQ(a.pastaServidor.valor, caso.servidor);
        EXPECT_EQ(a.pastaServidor.origem, caso.origemServidor);
        EXPECT_EQ(a.conexaoRemota.valor, caso.remota);
        EXPECT_EQ(a.conexaoRemota.origem, caso.origemRemota);
        EXPECT_EQ(a.esperaPeloServidor.valor, caso.espera);
        EXPECT_EQ(a.esperaPeloServidor.origem, caso.origemEspera);
        EXPECT_EQ(a.ignoradas.size(), caso.ignoradas);
        // What no policy holds still comes from config.txt.
        EXPECT_EQ(a.pastaLocal.valor, kLocal);
        EXPECT_EQ(a.pastaLocal.origem, Origem::Arquivo);
        EXPECT_EQ(a.modulos.origem, Origem::Arquivo);
        EXPECT_FALSE(a.arquivoAusente);
    }
}

// The user's value is stored first, yet the machine's entry is expected at index 0: the report has
// a fixed order that does not follow the order of writing.
TEST(Politicas, ValorIgnoradoDizNomeEscopoEMotivo) {
    SistemaMemoria s;
    ComArquivo(s);
    s.politicasDoUsuario[L"EsperaPeloServidor"] = Numero(500);
    s.politicasDaMaquina[L"PastaLocal"] = Lista({L"C:\\x\\"});
    const config::AjustesEfetivos a = config::LerAjustes(s, s, s);
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(a.ignoradas.size(), 2u);
    EXPECT_EQ(a.ignoradas[0].nome, L"PastaLocal");
    EXPECT_EQ(a.ignoradas[0].escopo, EscopoDePolitica::Maquina);
    // The reason names the registry type that was found, here a list where a folder needs a
    // string.
    EXPECT_NE(a.ignoradas[0].motivo.find(L"REG_MULTI_SZ"), std::wstring::npos) << testing::PrintToString(a.ignoradas[0].motivo);
    EXPECT_EQ(a.ignoradas[1].nome, L"EsperaPeloServidor");
    EXPECT_EQ(a.ignoradas[1].escopo, EscopoDePolitica::Usuario);
    // For a number out of range, the reason carries the refused number itself.
    EXPECT_NE(a.ignoradas[1].motivo.find(L"500"), std::wstring::npos);
}

// Three blocks: the essentials all come from policy and an absent file is fine; the modules are
// missing and the absence is reported; the file exists but cannot be read, which throws only while
// some setting still depends on it.
TEST(Politicas, ArquivoSoENecessarioParaPastasEModulos) {
    {
        SistemaMemoria s;  // no config.txt
        EssenciaisDaMaquina(s);
        s.politicasDoUsuario[L"RoteadorRest"] = Numero(1);
        const config::AjustesEfetivos a = config::LerAjustes(s, s, s);
        EXPECT_FALSE(a.arquivoAusente);
        EXPECT_TRUE(a.roteadorRest.valor);
        // With no file, a switch that no policy holds quietly takes its default. An absent file is
        // therefore treated differently from an unreadable one, which throws below.
        EXPECT_FALSE(a.conexaoRemota.valor);
        EXPECT_EQ(a.conexaoRemota.origem, Origem::Padrao);
    }
    {
        SistemaMemoria s;
        s.politicasDaMaquina[L"PastaLocal"] = Texto(kLocal);
        s.politicasDaMaquina[L"PastaServidor"] = Texto(kServidor);
        EXPECT_TRUE(config::LerAjustes(s, s, s).arquivoAusente) << "the modules still come from config.txt";
    }
    {
        SistemaMemoria s;
        ComArquivo(s);
        // The file is still there but reading it fails, so this must surface as ErroES and not as
        // arquivoAusente.
        s.Achar(kConfig)->falhaAoLerApos = 0;
        EXPECT_THROW(config::LerAjustes(s, s, s), plataforma::ErroES);
        EssenciaisDaMaquina(s);
        EXPECT_THROW(config::LerAjustes(s, s, s), plataforma::ErroES) << "a switch still comes from the file";
        // The steps build on the same system. Once both switches are held too, the broken file is
        // not opened for its contents. Presence is what counts, so 0 is enough, and settings left
        // unset, such as the wait, do not bring the read back.
        s.politicasDaMaquina[L"ConexaoRemota"] = Numero(0);
        s.politicasDaMaquina[L"RoteadorRest"] = Numero(0);
        EXPECT_NO_THROW(config::LerAjustes(s, s, s)) << "nothing is read of a file nothing needs";
    }
}

TEST(Politicas, ListaDeModulos) {
    using config::BotaoModulo;
    // recusas counts one per refused entry, while empty strings cost nothing. The program in the
    // result may differ from the key in the list: Bemtel.exe yields Tarvo.exe, and ExtraNovo.exe
    // yields Novo.exe. In the ten-entry case Sendaria.exe falls outside the nine slots and is the
    // single refusal.
    const struct {
        const char* situacao;
        std::vector<std::wstring> lista;
        std::vector<BotaoModulo> modulos;
        std::size_t recusas;
    } casos[] = {
        {"key alone: the catalogue's caption", {L"Olvar.exe"}, {{L"Olvar.exe", L"Olvar"}}, 0},
        {"caption after the first '=', spaces trimmed around both",
         {L"  Olvar.exe =  Vendas e Estoque  ", L"Zelnor.exe=a=b"},
         {{L"Olvar.exe", L"Vendas e Estoque"}, {L"Zelnor.exe", L"a=b"}}, 0},
        {"blank caption and fixed caption as in config.txt",
         {L"Olvar.exe=  ", L"Lumar.exe=Outro nome", L"Bemtel.exe=B"},
         {{L"Olvar.exe", L"Olvar"}, {L"Lumar.exe", L"Lumar"}, {L"Tarvo.exe", L"B"}}, 0},
        {"empty strings skipped, an extra program", {L"", L"ExtraNovo.exe=Novo", L""}, {{L"Novo.exe", L"Novo"}}, 0},
        {"not a plain file name, or no module: passed over and reported",
         {L"C:\\x\\Olvar.exe", L"..\\Olvar.exe", L"=Legenda", L"Desconhecido.exe", L"Fidrix.exe"},
         {{L"Fidrix.exe", L"Fidrix"}}, 4},
        {"ten entries: nine slots read, as config.txt's",
         {L"Olvar.exe", L"Fidrix.exe", L"Lumar.exe", L"Carmex.exe", L"Zelnor.exe", L"Rotvel.exe", L"Hevrin.exe",
          L"Quimbo.exe", L"Ervalo.exe", L"Sendaria.exe"},
         {{L"Olvar.exe", L"Olvar"}, {L"Fidrix.exe", L"Fidrix"}, {L"Lumar.exe", L"Lumar"}, {L"Carmex.exe", L"Carmex"},
          {L"Zelnor.exe", L"Zelnor"}, {L"Rotvel.exe", L"Rotvel"}, {L"Hevrin.exe", L"Hévrin"},
          {L"Quimbo.exe", L"Quimbo"}, {L"Ervalo.exe", L"Ervalo"}},
         1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        const config::ModulosDaPolitica lidos = config::LerModulosDaPolitica(caso.lista);
        // The vectors are compared in sequence, so the buttons must keep the order of the list.
        EXPECT_EQ(lidos.modulos, caso.modulos);
        EXPECT_EQ(lidos.recusas.size(), caso.recusas);
    }
}

// A REG_MULTI_SZ's data is read to its end: an empty string anywhere is skipped, never taken
// for the end of the list, and a last string without its null still counts.
TEST(Politicas, ListaDoRegistroLidaAteOFim) {
    using namespace std::literals;
    // The sv suffix matters: it keeps the literal's full length, whereas a view built from a plain
    // pointer would stop at the first null and hide what is being tested.
    const struct {
        std::wstring_view dados;
        std::vector<std::wstring> strings;
    } casos[] = {
        {L"Olvar.exe\0Fidrix.exe\0\0"sv, {L"Olvar.exe", L"Fidrix.exe"}},
        {L"\0Olvar.exe\0Fidrix.exe\0\0"sv, {L"Olvar.exe", L"Fidrix.exe"}},  // pasted after a newline
        {L"Olvar.exe\0\0Fidrix.exe\0\0"sv, {L"Olvar.exe", L"Fidrix.exe"}},  // a blank line between
        {L"\0\0\0"sv, {}},
        {L""sv, {}},
        {L"Olvar.exe\0Fidrix.exe"sv, {L"Olvar.exe", L"Fidrix.exe"}},  // stored without its nulls
        {L" \0"sv, {L" "}},  // a blank that is no empty string is the reader's to judge
    };
    // The view is copied by length into a wstring for the message, so embedded nulls show up in a
    // failure.
    for (const auto& c : casos)
        EXPECT_EQ(plataforma::StringsDaLista(c.dados), c.strings) << testing::PrintToString(std::wstring(c.dados));
}

// A list that leaves no known module counts as a refused value, not as an empty module list, so
// the search moves on to the user's. One bad entry among good ones only loses that entry.
TEST(Politicas, ListaSemModuloConhecidoEIgnoradaInteira) {
    SistemaMemoria s;
    ComArquivo(s);
    s.politicasDaMaquina[L"Modulos"] = Lista({L"Desconhecido.exe"});
    s.politicasDoUsuario[L"Modulos"] = Lista({L"Fidrix.exe", L"C:\\Fidrix.exe"});
    const config::AjustesEfetivos a = config::LerAjustes(s, s, s);
    EXPECT_EQ(a.modulos.origem, Origem::PoliticaDoUsuario);
    EXPECT_EQ(a.modulos.valor, (std::vector<config::BotaoModulo>{{L"Fidrix.exe", L"Fidrix"}}));
    // The unknown entry and the whole machine list, then the user's bad entry.
    ASSERT_EQ(a.ignoradas.size(), 3u);
    EXPECT_EQ(a.ignoradas[2].escopo, EscopoDePolitica::Usuario);
}

// ----- the readers -----

class SemAvisos final : public AvisosDoLancamento {
public:
    // Messages are kept so that a test can assert the launch showed none, and print them if it
    // did.
    void Mensagem(const std::wstring& texto) override { mensagens.push_back(texto); }
    void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}
    std::vector<std::wstring> mensagens;
};

// Runs the launch and then the night run with no config.txt at all; both must take the program
// from the policy's server folder.
TEST(PoliticasNosLeitores, PastaDoServidorDaPoliticaSemConfigTxt) {
    const std::wstring outro = L"\\\\novo\\tessel\\";
    SistemaMemoria s;
    s.CriarPasta(L"C:\\Tessel\\");
    s.CriarPasta(kLocal);
    EssenciaisDaMaquina(s);
    // Must come after EssenciaisDaMaquina, which sets the same key to kServidor.
    s.politicasDaMaquina[L"PastaServidor"] = Texto(outro);
    // The program exists on both servers with different contents, so the local copy's text tells
    // which folder was used.
    s.Criar(outro + L"Olvar.exe", "da politica", kDepois);
    s.Criar(kServidor + L"Olvar.exe", "do arquivo", kAntes);

    SemAvisos avisos;
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_TRUE(avisos.mensagens.empty()) << testing::PrintToString(avisos.mensagens);
    ASSERT_NE(s.Achar(kOlvarLocal), nullptr);
    EXPECT_EQ(s.Achar(kOlvarLocal)->conteudo, "da politica");
    EXPECT_EQ(s.iniciados, std::vector<std::wstring>{kInicioOlvar});

    // Without removing the launch's copy, the content check after the night run would pass even if
    // that run copied nothing.
    s.arquivos.erase(kOlvarLocal);
    EXPECT_EQ(AtualizarTodos(s), kSaidaTudoEmDia) << testing::PrintToString(s.erroPadrao);
    EXPECT_EQ(s.Achar(kOlvarLocal)->conteudo, "da politica");
}

TEST(PoliticasNosLeitores, IgnoradasSaoDitasPelaNoiteNuncaPeloLancamento) {
    SistemaMemoria s;
    Ambos(kAntes, kAntes)(s);
    // Adds Olvar.exe to the module list, with a blank line for its caption.
    s.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n";
    s.politicasDoUsuario[L"EsperaPeloServidor"] = Numero(0);

    SemAvisos avisos;
    // The launch goes first because events and error output gather in the same system; after the
    // night run their emptiness could no longer be checked.
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_TRUE(avisos.mensagens.empty());
    EXPECT_TRUE(s.eventos.empty()) << "a launch reports no ignored value";
    EXPECT_EQ(s.erroPadrao, L"");

    // An ignored value is reported but leaves the exit code at success.
    EXPECT_EQ(AtualizarTodos(s), kSaidaTudoEmDia);
    EXPECT_NE(s.erroPadrao.find(L"EsperaPeloServidor (usuário) ignorada"), std::wstring::npos)
        << testing::PrintToString(s.erroPadrao);
    const std::vector<eventos::Evento> gravados = Eventos(s);
    ASSERT_FALSE(gravados.empty());
    // The ignored policy must be the first event of the run, ahead of whatever else it records.
    EXPECT_EQ(gravados[0].id, eventos::IdDoEvento::PoliticaIgnorada);
    ASSERT_EQ(gravados[0].insercoes.size(), 3u);
    EXPECT_EQ(gravados[0].insercoes[0], L"EsperaPeloServidor");
    EXPECT_EQ(gravados[0].insercoes[1], L"usuário");
}

// One reading of the state feeds both the text and the CSV, so the two formats are checked against
// the same settings.
TEST(PoliticasNosLeitores, EstadoDizDeOndeVemCadaAjuste) {
    SistemaMemoria s;
    Ambos(kAntes, kAntes)(s);
    s.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n";
    s.politicasDaMaquina[L"PastaServidor"] = Texto(kServidor);
    s.politicasDoUsuario[L"IniciarSemServidor"] = Numero(1);
    // 7 is no switch value, so the report must show it twice: the setting at its default, and a
    // separate line for the ignored policy.
    s.politicasDoUsuario[L"DesativarConfiguracao"] = Numero(7);

    const estado::EstadoDaMaquina e = estado::LerEstado(s);
    EXPECT_EQ(e.saida, kSaidaTudoEmDia);
    const std::wstring texto = estado::TextoDoEstado(e);
    // Each fragment is searched for on its own, so their relative order is not checked. The last
    // one stops in mid-sentence and leaves the rest of the wording free.
    for (const wchar_t* linha : {L"  PastaLocal: C:\\Local\\ [config.txt]\r\n",
                                 L"  PastaServidor: \\\\srv\\mod\\ [política de grupo da máquina]\r\n",
                                 L"  IniciarSemServidor: sim [política de grupo do usuário]\r\n",
                                 L"  DesativarConfiguracao: não [padrão]\r\n",
                                 L"  Política ignorada: DesativarConfiguracao (usuário): valor 7 fora"})
        EXPECT_NE(texto.find(linha), std::wstring::npos) << testing::PrintToString(linha) << "\n" << testing::PrintToString(texto);
    const std::wstring csv = estado::CsvDoEstado(e);
    // Origins sit in fixed columns: the second is PastaServidor's and the sixth
    // IniciarSemServidor's. The match runs to the line end, so adding or moving a column there
    // breaks it.
    EXPECT_NE(csv.find(L",1.0.0.0,ConfigTxt,PoliticaDaMaquina,ConfigTxt,ConfigTxt,ConfigTxt,PoliticaDoUsuario,Padrao,Padrao,,,,\r\n"),
              std::wstring::npos)
        << testing::PrintToString(csv);
}

}  // namespace
