// The configuration window on the headless backend: its table, loading config.txt, saving it,
// the folder pickers, and what bad files, bad input and failing saves do to it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ValoresDePolitica.h"
#include "EventosGravados.h"
#include "comum/TextoConfig.h"
#include "config/Catalogo.h"
#include "platform/headless/JanelasMemoria.h"
#include "platform/headless/SistemaMemoria.h"
#include "telas/JanelaDeConfiguracao.h"

namespace {

using enum ControleDaConfiguracao;

using plataforma::AplicacaoMemoria;
using plataforma::FormularioMemoria;
using plataforma::Icone;
using plataforma::SistemaMemoria;

// Every test looks config.txt up at this one path, inside kPasta. The fixture creates the folder
// even when a test starts without the file, so a save has somewhere to write.
const std::wstring kPasta = L"C:\\Tessel\\";
const std::wstring kConfig = L"C:\\Tessel\\config.txt";
// The five caption fields that Mostrado reads. There are fewer fields than modules because Bemtel
// uses LegendaTarvo, Ervalo uses LegendaHevrin, and modules such as Lumar have no caption field.
const ControleDaConfiguracao kCampos[] = {LegendaTarvo, LegendaHevrin, LegendaOlvar, LegendaZelnor,
                                          LegendaQuimbo};

using texto_config::Cabecalho;
using texto_config::Linhas;

// What the window shows: folders, switches, the checked boxes and the filled caption fields.
struct Estado {
    std::wstring local, servidor;
    bool remota = false, rest = false;
    // A set, so the order in which the form lists its controls does not affect a comparison.
    std::set<ControleDaConfiguracao> marcados{};
    // An empty field gets no entry, so a case names just the captions it expects to be filled, and
    // any other filled field makes the comparison fail.
    std::map<ControleDaConfiguracao, std::wstring> legendas{};
    // Compares every member, so a value that a case leaves out is still checked: it must be empty
    // or false.
    bool operator==(const Estado&) const = default;
    // gtest finds this friend by its argument type and prints both states when they differ.
    // Controls appear as the numbers of their enum values, texts in the escaped form of
    // PrintToString.
    friend std::ostream& operator<<(std::ostream& os, const Estado& e) {
        os << testing::PrintToString(e.local) << " " << testing::PrintToString(e.servidor)
           << " remota=" << e.remota << " rest=" << e.rest << " marcados={";
        for (const auto& m : e.marcados) os << static_cast<int>(m) << " ";
        os << "} legendas={";
        for (const auto& [campo, texto] : e.legendas)
            os << static_cast<int>(campo) << "=" << testing::PrintToString(texto) << " ";
        return os << "}";
    }
};

// The launcher's folder with config.txt (or none), and the window over it.
struct Configuracao {
    // With nullopt the folder exists but config.txt does not. The window is built here but reads
    // its settings when it is shown: tests still alter sistema between this constructor and Abrir,
    // for example with a read failure or a policy, and the window takes the change into account.
    explicit Configuracao(std::optional<std::string> config) {
        sistema.CriarPasta(kPasta);
        if (config) sistema.Criar(kConfig, *config);
        janela = std::make_unique<JanelaDeConfiguracao>(aplicacao, sistema, nullptr);
    }

    // The cast is to a reference, so a window that did not come from the headless backend throws
    // std::bad_cast here instead of yielding a null pointer.
    FormularioMemoria& Form() { return dynamic_cast<FormularioMemoria&>(janela->Janela()); }
    plataforma::ControleMemoria& operator[](ControleDaConfiguracao id) { return Form()[id]; }

    // Shows the window modally while the user does what `usuario` says; returns whether the
    // window was still open when the user was done.
    bool Abrir(const std::function<void(Configuracao&)>& usuario = {}) {
        // Stays false if the modal callback never runs, so a test that expects an open window also
        // fails when the window was not shown.
        bool aberta = false;
        // The callback has to be registered before MostrarModal, which runs it while the window is
        // modal. It captures locals by reference, which works because it runs before Abrir
        // returns. The modal state is read after the user's actions, so false means that one of
        // them closed the window.
        aplicacao.AoMostrarModal([&](FormularioMemoria& f) {
            if (usuario) usuario(*this);
            aberta = f.EmExecucaoModal();
        });
        janela->MostrarModal();
        return aberta;
    }

    // Gathers what the controls hold into one value for comparison. It works after Abrir has
    // returned too, because the form and its controls live as long as janela does.
    Estado Mostrado() {
        Estado e{.local = (*this)[PastaLocal].Texto(),
                 .servidor = (*this)[PastaServidor].Texto(),
                 .remota = (*this)[ConexaoRemota].Marcado(),
                 .rest = (*this)[RoteadorRest].Marcado()};
        for (const auto& c : Form().Controles()) {
            // The module selectors are found by walking the controls, not from a fixed list, so a
            // box that gets ticked unexpectedly shows up as well. Controls whose parent is Fundo
            // are skipped: ConexaoRemota and RoteadorRest are reported through remota and rest and
            // must not appear a second time in marcados.
            const auto tipo = c->Definicao().tipo;
            if ((tipo == plataforma::TipoControle::Marcacao || tipo == plataforma::TipoControle::Radio) &&
                c->Marcado() && c->Definicao().pai != Fundo)
                e.marcados.insert(c->Definicao().id.Como<ControleDaConfiguracao>().value());
        }
        for (const ControleDaConfiguracao campo : kCampos)
            if (!(*this)[campo].Texto().empty()) e.legendas[campo] = (*this)[campo].Texto();
        return e;
    }

    // The raw bytes as saved, not decoded text, so tests compare the encoding and line ends too. A
    // missing file gives "(none)", which lets a test expect absence with the same comparison.
    std::string Arquivo() { return sistema.Achar(kConfig) ? sistema.Achar(kConfig)->conteudo : "(none)"; }

    // The window is given references to sistema and aplicacao. Members are destroyed in reverse
    // order, so declaring janela last means it goes away while both still exist. Keep this order.
    SistemaMemoria sistema;
    AplicacaoMemoria aplicacao;
    std::unique_ptr<JanelaDeConfiguracao> janela;
};

// ----- the window -----

TEST(JanelaDeConfiguracaoTabela, JanelaSemMolduraCentralizadaComUmSeletorPorModuloSelecionavel) {
    // No config.txt is needed, and Abrir is not called: the definition and the position are there
    // as soon as the window is built.
    Configuracao c(std::nullopt);
    const auto& def = c.Form().Definicao();
    EXPECT_EQ(def.classe, L"JanelaDeConfiguracao");
    EXPECT_EQ(def.titulo, L"Configuração");
    EXPECT_EQ(def.borda, plataforma::Borda::Nenhuma);
    EXPECT_FALSE(def.botoesTitulo);
    // Centred on a screen of 1024 by 768. Integer division drops the half pixel: (1024 - 445) / 2
    // is 289 and (768 - 369) / 2 is 199.
    EXPECT_EQ(c.Form().Limites(), (plataforma::Retangulo{(1024 - 445) / 2, (768 - 369) / 2, 445, 369}));
    EXPECT_FALSE(c.Form().Visivel()) << "created hidden; MostrarModal shows it";

    // Exactly the rows of the configuration's chain have a selector here, and each selector and
    // caption field is a control of its kind.
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(modulo.chave)));
        const auto campos = CamposNaJanela(modulo);
        // Checked in both directions: a module with a positive ordemNaConfiguracao must have
        // fields here, and one without must have none. A module added to the chain therefore fails
        // this test until CamposNaJanela knows its controls.
        ASSERT_EQ(campos.has_value(), modulo.ordemNaConfiguracao > 0);
        if (!campos) continue;
        const auto seletor = c[campos->seletor].Definicao().tipo;
        EXPECT_TRUE(seletor == plataforma::TipoControle::Marcacao || seletor == plataforma::TipoControle::Radio);
        // The caption field is optional. A module without one, such as Lumar, is saved with an
        // empty caption line.
        if (campos->legenda) {
            EXPECT_EQ(c[*campos->legenda].Definicao().tipo, plataforma::TipoControle::Edicao);
        }
    }
    // Tarvo, Bemtel and Nenhum are one group of radio buttons; Quimbo and Ervalo, beside it, are
    // check boxes.
    for (const ControleDaConfiguracao radio : {Tarvo, Bemtel, Nenhum}) {
        EXPECT_EQ(c[radio].Definicao().tipo, plataforma::TipoControle::Radio) << static_cast<int>(radio);
        EXPECT_TRUE(c[radio].Definicao().pai == TarvoOuBemtel) << static_cast<int>(radio);
    }
    EXPECT_EQ(c[Quimbo].Definicao().tipo, plataforma::TipoControle::Marcacao);
    EXPECT_EQ(c[Ervalo].Definicao().tipo, plataforma::TipoControle::Marcacao);
}

// ----- load -----

struct CasoCarga {
    const char* situacao;
    // The file's bytes in the ANSI page, so an accented letter is one byte, as \xC1 for Á. With
    // nullopt there is no file at all.
    std::optional<std::string> config;
    // Members not named in a case keep their defaults, so the case also states that those switches
    // are off and those fields empty.
    Estado esperado;
};

// The file is read by position: two folder lines, two switch lines, then the modules, each key
// followed by its caption. The cases cover each part and then the ways in which lines stop
// matching that layout.
TEST(JanelaDeConfiguracaoCarga, CamposSaemDoArquivo) {
    // The same folders that Cabecalho writes by default, so every case built on it expects them
    // back.
    const std::wstring kLocal = L"C:\\Local\\", kServidor = L"\\\\srv\\mod\\";
    // A line that is no known key uses up one slot, while a key and its caption use one together.
    // In the last case "?" takes slot 1, Tarvo slot 2 and so on to Quimbo in slot 11, so Ervalo
    // would be the twelfth and is not read. Nenhum is selected when a file was read and named
    // neither Tarvo nor Bemtel; with no file it stays clear. For the switches, "2,5" counts as a
    // nonzero number and so as true, while "2.5", "0x1" and "yes" count as false.
    const std::vector<CasoCarga> casos = {
        {"no config.txt: empty, not even Nenhum selected", std::nullopt, {}},
        {"only the folders", Linhas({"C:\\Local\\", "\\\\srv\\mod\\"}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Nenhum}}},
        {"switches in any letter case", Cabecalho("true", "False"),
         {.local = kLocal, .servidor = kServidor, .remota = true, .marcados = {Nenhum}}},
        {"switches as numbers", Cabecalho("1", "0"),
         {.local = kLocal, .servidor = kServidor, .remota = true, .marcados = {Nenhum}}},
        {"the user's decimal separator; words are no switch", Cabecalho("2,5", "yes"),
         {.local = kLocal, .servidor = kServidor, .remota = true, .marcados = {Nenhum}}},
        {"hexadecimal and the other separator are no number", Cabecalho("0x1", "2.5"),
         {.local = kLocal, .servidor = kServidor, .marcados = {Nenhum}}},
        {"captions go to their fields, fixed ones are dropped",
         Cabecalho() + Linhas({"Tarvo.exe", "Tarvo Loja", "Lumar.exe", "ignorada", "Olvar.exe", "Vendas",
                               "Zelnor.exe", " Zel ", "Quimbo.exe", "Quimbo \xC1gil"}),
         {.local = kLocal,
          .servidor = kServidor,
          .marcados = {Tarvo, Lumar, Olvar, Zelnor, Quimbo},
          .legendas = {{LegendaTarvo, L"Tarvo Loja"}, {LegendaOlvar, L"Vendas"},
                       {LegendaZelnor, L" Zel "}, {LegendaQuimbo, L"Quimbo Ágil"}}}},
        {"Tarvo and Bemtel both listed: the one read last",
         Cabecalho() + Linhas({"Tarvo.exe", "T", "Bemtel.exe", "B"}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Bemtel},
          .legendas = {{LegendaTarvo, L"B"}}}},
        {"Bemtel and Tarvo: the one read last",
         Cabecalho() + Linhas({"Bemtel.exe", "B", "Tarvo.exe", "T"}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Tarvo},
          .legendas = {{LegendaTarvo, L"T"}}}},
        {"Hevrin and Ervalo share a field",
         Cabecalho() + Linhas({"Hevrin.exe", "H", "Ervalo.exe", "E"}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Nenhum, Hevrin, Ervalo},
          .legendas = {{LegendaHevrin, L"E"}}}},
        {"unknown lines use a slot each and shift the entries",
         Cabecalho() + Linhas({"Nixaro.exe", "Legenda", "Olvar.exe", "Vendas", "ExtraX.exe", "Fidrix.exe", ""}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Nenhum, Olvar, Fidrix},
          .legendas = {{LegendaOlvar, L"Vendas"}}}},
        {"a caption equal to a later key in the chain is taken as that key",
         Cabecalho() + Linhas({"Tarvo.exe", "Olvar.exe", "Vendas"}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Tarvo, Olvar},
          .legendas = {{LegendaTarvo, L"Olvar.exe"}, {LegendaOlvar, L"Vendas"}}}},
        {"keys differing in case or blanks name nothing",
         Cabecalho() + Linhas({"olvar.exe", "", " Lumar.exe", ""}),
         {.local = kLocal, .servidor = kServidor, .marcados = {Nenhum}}},
        {"eleven slots: an entry pushed into a twelfth is not loaded",
         Cabecalho() + Linhas({"?", "Tarvo.exe", "", "Olvar.exe", "", "Lumar.exe", "", "Fidrix.exe", "",
                               "Sendaria.exe", "", "Carmex.exe", "", "Zelnor.exe", "", "Rotvel.exe", "",
                               "Hevrin.exe", "", "Quimbo.exe", "", "Ervalo.exe", "E"}),
         {.local = kLocal,
          .servidor = kServidor,
          .marcados = {Tarvo, Olvar, Lumar, Fidrix, Sendaria, Carmex, Zelnor, Rotvel, Hevrin,
                       Quimbo}}},
    };
    for (const CasoCarga& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(caso.config);
        // No user action is passed, so this shows that loading alone leaves the window open,
        // whatever the file holds.
        EXPECT_TRUE(c.Abrir());
        EXPECT_EQ(c.Mostrado(), caso.esperado);
        // Unknown keys, odd switches and surplus entries are passed over in silence. A message is
        // for a file that cannot be read, as the next test shows.
        EXPECT_TRUE(c.aplicacao.mensagens.empty());
    }
}

// A read that breaks off halfway keeps what came before the break and leaves the remaining
// controls at their empty state, with one error message and the window still usable.
TEST(JanelaDeConfiguracaoCarga, ArquivoIlegivelMostraOErroEOQueFoiLido) {
    const std::string conteudo = Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"});
    Configuracao c(conteudo);
    // The limit is the length of the first line with its line end, 9 + 2 = 11 bytes. The first
    // folder can be read whole and the failure comes before any byte of the second. It is set
    // after the window is built, but still before the file is read.
    c.sistema.Achar(kConfig)->falhaAoLerApos = std::string("C:\\Local\\\r\n").size();
    const bool aberta = c.Abrir([](Configuracao& c) {
        EXPECT_TRUE(c[Fundo].Focado());
        // The first folder was read before the failure and is shown. The server folder and the
        // Olvar entry lie beyond it, so they stay empty and clear although the file contains them.
        EXPECT_EQ(c[PastaLocal].Texto(), L"C:\\Local\\");
        EXPECT_EQ(c[PastaServidor].Texto(), L"");
        EXPECT_FALSE(c[Olvar].Marcado());
    });
    EXPECT_TRUE(aberta) << "the window stays open after the error";
    // ASSERT, because the lines below index the first message and an empty list would be read out
    // of bounds.
    ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
    EXPECT_EQ(c.aplicacao.mensagens[0].icone, Icone::Erro);
    EXPECT_FALSE(c.aplicacao.mensagens[0].texto.empty());
}

// Neither content is a file the window would write. The test asks that it opens, accepts new
// folders and saves, not what it makes of the garbage.
TEST(JanelaDeConfiguracaoCarga, LixoBinarioEArquivoEnormeNaoDerrubamAJanela) {
    std::string lixo;
    // A fixed formula in place of random numbers, so each run gets the same bytes: i = 1 gives
    // 7919 % 256 = 239, and i = 13 gives (102947 + 1) % 256 = 36. The largest product, about 554
    // million, still fits in an int.
    for (int i = 0; i < 70000; ++i) lixo += static_cast<char>((i * 7919 + i / 13) % 256);
    std::string enorme = Cabecalho("TRUE");
    for (int i = 0; i < 100000; ++i) enorme += "Olvar.exe\r\nLinha " + std::to_string(i) + "\r\n";
    for (const auto& [situacao, conteudo] : std::vector<std::pair<const char*, std::string>>{
             {"binary garbage", lixo}, {"100,000 lines", enorme}}) {
        SCOPED_TRACE(situacao);
        Configuracao c(conteudo);
        EXPECT_TRUE(c.Abrir([](Configuracao& c) {
            // Both folders are typed anew because the garbage decides what was loaded into them,
            // and an empty folder, or one with letters outside the ANSI page, would stop the save.
            c[PastaLocal].Texto(L"C:\\Novo\\");
            c[PastaServidor].Texto(L"C:\\Servidor\\");
            c[Gravar].Clicar();
        }) == false) << "a save still closes the window";
        // rfind with position 0 tests for a prefix. Just the two folder lines are compared, since
        // what follows depends on what was understood of the bad content.
        EXPECT_EQ(c.Arquivo().rfind(Linhas({"C:\\Novo\\", "C:\\Servidor\\"}), 0), 0u) << c.Arquivo();
    }
    // Only the slots are read: the last caption of a 100,000-line file is never reached.
    Configuracao c(enorme);
    // Each pair takes one slot, so the eleven slots hold "Linha 0" to "Linha 10". Every pair
    // writes to the same caption field, and the last one read stays there.
    c.Abrir();
    EXPECT_EQ(c[LegendaOlvar].Texto(), L"Linha 10");
}

// ----- save -----

struct CasoGravacao {
    const char* situacao;
    std::function<void(Configuracao&)> usuario;  // what the user changes before "Gravar"
    // The whole file, byte for byte, so a surplus line or a wrong order fails as well.
    std::string esperado;
};

// The file is built from the controls: a ticked selector writes its key and then the text of its
// caption field, in the catalogue's order. Each case runs once with Gravar and once with Sair,
// because both save and close.
TEST(JanelaDeConfiguracaoGravacao, CadaSeletorGravaSuaChaveELegendaNaOrdemDoCatalogo) {
    // Both folders have to be filled or the save is refused, so nearly every case calls this
    // first. The ó in the local folder also exercises the encoding on the way out.
    const auto pastas = [](Configuracao& c) {
        c[PastaLocal].Texto(L"C:\\Módulos\\");
        c[PastaServidor].Texto(L"\\\\srv\\mod\\");
    };
    // The ó is saved as the single byte F3. The literal is split after \xF3 because the d of
    // "dulos" is a hexadecimal digit and would otherwise become part of the escape.
    const std::vector<CasoGravacao> casos = {
        {"nothing selected", pastas, Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE"})},
        {"switches", [&](Configuracao& c) {
             pastas(c);
             c[ConexaoRemota].Clicar();
             c[RoteadorRest].Clicar();
         }, Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "TRUE", "TRUE"})},
        {"every selector, clicked in reverse order",
         [&](Configuracao& c) {
             pastas(c);
             // Clicked from last to first, so the expected file can come out right just if the
             // order is taken from the catalogue and not from the clicks. Bemtel is left out
             // because it is in one radio group with Tarvo and would clear it.
             for (const ControleDaConfiguracao s : {Ervalo, Quimbo, Hevrin, Rotvel, Zelnor,
                                                    Carmex, Sendaria, Fidrix, Lumar, Olvar,
                                                    Tarvo})
                 c[s].Clicar();
             c[LegendaTarvo].Texto(L"Loja");
             c[LegendaOlvar].Texto(L"Vendas");
             // Blanks are a caption like any other: they are saved as typed, neither trimmed nor
             // turned into an empty line.
             c[LegendaZelnor].Texto(L"  ");
             // Hevrin and Ervalo are both ticked and share this field, so the same text is
             // expected twice in the file, once under each key.
             c[LegendaHevrin].Texto(L"Hévrin e Ervalo");
             c[LegendaQuimbo].Texto(L"Quimbo");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Tarvo.exe", "Loja", "Olvar.exe",
                 "Vendas", "Lumar.exe", "", "Fidrix.exe", "", "Sendaria.exe", "", "Carmex.exe", "",
                 "Zelnor.exe", "  ", "Rotvel.exe", "", "Hevrin.exe", "H\xE9vrin e Ervalo", "Quimbo.exe",
                 "Quimbo", "Ervalo.exe", "H\xE9vrin e Ervalo"})},
        {"Bemtel takes the Tarvo caption field",
         [&](Configuracao& c) {
             pastas(c);
             c[Bemtel].Clicar();
             c[LegendaTarvo].Texto(L"Bem");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Bemtel.exe", "Bem"})},
        {"Ervalo alone still carries edHevrin",
         [&](Configuracao& c) {
             pastas(c);
             c[Ervalo].Clicar();
             c[LegendaHevrin].Texto(L"Ervalo Web");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Ervalo.exe", "Ervalo Web"})},
        {"a caption field of an unselected module is not written",
         [&](Configuracao& c) {
             pastas(c);
             // Text in the field does not select the module. Olvar stays unticked, so neither its
             // key nor its caption is expected.
             c[LegendaOlvar].Texto(L"Vendas");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE"})},
        {"folder fields of blanks pass",
         [](Configuracao& c) {
             // The check for a missing folder looks for an empty text and does not trim, so one
             // blank is enough to pass and is saved unchanged.
             c[PastaLocal].Texto(L" ");
             c[PastaServidor].Texto(L"   ");
         },
         Linhas({" ", "   ", "FALSE", "FALSE"})},
    };
    for (const CasoGravacao& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        for (const ControleDaConfiguracao botao : {Gravar, Sair}) {
            SCOPED_TRACE(botao == Gravar ? "Gravar" : "Sair");
            // A new fixture for each button, because the first save closes the window and leaves a
            // file behind. Starting without config.txt also shows that a save creates it.
            Configuracao c(std::nullopt);
            const bool aberta = c.Abrir([&](Configuracao& c) {
                caso.usuario(c);
                c[botao].Clicar();
            });
            EXPECT_FALSE(aberta) << "saving closes the window";
            EXPECT_EQ(c.Arquivo(), caso.esperado);
            EXPECT_TRUE(c.aplicacao.mensagens.empty());
        }
    }
}

// One empty folder is enough to refuse the save, whichever of the two it is. The refusal comes
// before anything is written, so the existing file keeps its bytes.
TEST(JanelaDeConfiguracaoGravacao, PastaVaziaNaoGravaEAJanelaFica) {
    for (const auto& [local, servidor] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"", L"C:\\S\\"}, {L"C:\\L\\", L""}, {L"", L""}}) {
        Configuracao c(Cabecalho());
        const bool aberta = c.Abrir([&](Configuracao& c) {
            c[PastaLocal].Texto(local);
            c[PastaServidor].Texto(servidor);
            // Sair comes first and must leave the window open, or the click on Gravar would have
            // no window to act on. Each button gives its own message, which is why the same one is
            // expected twice.
            c[Sair].Clicar();
            c[Gravar].Clicar();
        });
        EXPECT_TRUE(aberta);
        EXPECT_EQ(c.Arquivo(), Cabecalho());
        const AplicacaoMemoria::Mensagem esperada{kMsgInformePastas, L"Tessel", Icone::Nenhum, false};
        EXPECT_EQ(c.aplicacao.mensagens,
                  (std::vector<AplicacaoMemoria::Mensagem>{esperada, esperada}));
    }
}

TEST(JanelaDeConfiguracaoGravacao, EscEEnterNaoFecham) {
    Configuracao c(Cabecalho());
    EXPECT_TRUE(c.Abrir([](Configuracao& c) {
        // The click puts the user in a text field, where these keys would usually be pressed.
        // Neither may close the window or start a save.
        c[PastaLocal].Clicar();
        c.Form().PressionarTecla(plataforma::kTeclaEsc);
        c.Form().PressionarTecla(plataforma::kTeclaEnter);
    }));
    EXPECT_EQ(c.Arquivo(), Cabecalho());
}

// Opening and saving a file this window wrote gives the same bytes back.
TEST(JanelaDeConfiguracaoGravacao, IdaEVoltaSemMudancasDevolveOMesmoArquivo) {
    // Long enough to show a length limit in the fields, in the reading or in the writing, since a
    // cut folder would no longer match the file.
    const std::string pastaLonga(10000, 'p');
    // These files are already in the form the window writes: TRUE and FALSE in capitals, modules
    // in catalogue order, and the same caption H for Hevrin and Ervalo. Different captions there
    // could not survive, because the two share one field. The first case fills exactly the eleven
    // slots.
    const std::vector<std::pair<const char*, std::string>> casos = {
        {"eleven entries, every switch on",
         Linhas({"C:\\M\xF3" "dulos A\xE7\xE3o\\", "\\\\srv\\mod\\", "TRUE", "TRUE", "Bemtel.exe", "Bem",
                 "Olvar.exe", "Vendas", "Lumar.exe", "", "Fidrix.exe", "", "Sendaria.exe", "", "Carmex.exe",
                 "", "Zelnor.exe", "  Zel", "Rotvel.exe", "", "Hevrin.exe", "H", "Quimbo.exe", "Q",
                 "Ervalo.exe", "H"})},
        {"10,000-character folders", Linhas({"C:\\" + pastaLonga + "\\", "\\\\" + pastaLonga + "\\", "FALSE",
                                             "TRUE", "Tarvo.exe", ""})},
        {"only the folders", Linhas({"C:\\L\\", "C:\\S\\", "FALSE", "FALSE"})},
    };
    for (const auto& [situacao, arquivo] : casos) {
        SCOPED_TRACE(situacao);
        Configuracao c(arquivo);
        EXPECT_FALSE(c.Abrir([](Configuracao& c) { c[Gravar].Clicar(); }));
        // Compared inside EXPECT_TRUE so that a failure prints two sizes and not both texts, which
        // run to 20,000 characters in the second case.
        EXPECT_TRUE(c.Arquivo() == arquivo) << "saved " << c.Arquivo().size() << " bytes of "
                                            << arquivo.size();
    }
}

// Variables are for each user to expand at launch: the window shows and saves them as typed.
TEST(JanelaDeConfiguracaoGravacao, VariaveisFicamComoDigitadas) {
    Configuracao c(Linhas({"%LOCALAPPDATA%\\Tessel\\", "\\\\srv\\%SETOR%\\", "FALSE", "FALSE"}));
    // Both variables have values, so an expansion would be visible: %SETOR% would turn into mod in
    // the field or in the file. Without values the test could pass by chance.
    c.sistema.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}, {L"SETOR", L"mod"}};
    c.Abrir([](Configuracao& c) {
        EXPECT_EQ(c[PastaLocal].Texto(), L"%LOCALAPPDATA%\\Tessel\\");
        EXPECT_EQ(c[PastaServidor].Texto(), L"\\\\srv\\%SETOR%\\");
        c[PastaLocal].Texto(L"%LOCALAPPDATA%\\Tessel\\Modulos\\");
        c[Gravar].Clicar();
    });
    EXPECT_EQ(c.Arquivo(), Linhas({"%LOCALAPPDATA%\\Tessel\\Modulos\\", "\\\\srv\\%SETOR%\\", "FALSE", "FALSE"}));
    EXPECT_TRUE(c.sistema.pastasPrivadas.empty());
}

// The save writes what the controls hold and copies no lines from the old file. Nixaro.exe,
// ExtraRel.exe and lixo have no control, so they vanish with the first save, and the switch "true"
// comes back as TRUE.
TEST(JanelaDeConfiguracaoGravacao, EntradasDeEdicaoManualSaoDescartadas) {
    Configuracao c(Cabecalho("true") +
                   Linhas({"Nixaro.exe", "", "ExtraRel.exe", "Rel", "Olvar.exe", "Vendas", "lixo"}));
    c.Abrir([](Configuracao& c) { c[Gravar].Clicar(); });
    EXPECT_EQ(c.Arquivo(), Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"}));
}

// A folder that the ANSI file cannot represent is refused, not saved with other characters in its
// place, since that would name a different folder.
TEST(JanelaDeConfiguracaoGravacao, PastaForaDaPaginaAnsiERecusadaComONomeDoCampo) {
    struct Caso {
        std::wstring local, servidor;
        // The label of the offending field, which the message must contain so the user knows which
        // of the two folders to correct.
        const wchar_t* campo;
    };
    // The first folder has both ó and Ω. The ó can be saved, as the tests above show, so it is the
    // Ω that causes the refusal.
    for (const Caso& caso : std::vector<Caso>{{L"C:\\Módulos Ω\\", L"C:\\S\\", L"Pasta Exe Local"},
                                             {L"C:\\L\\", L"\\\\srv\\\u4E2D\u6587\\", L"Pasta Exe Servidor"},
                                             {L"C:\\L\\", L"C:\\\u0100\\", L"Pasta Exe Servidor"}}) {
        SCOPED_TRACE(testing::PrintToString(caso.local + L" " + caso.servidor));
        Configuracao c(Cabecalho());
        EXPECT_TRUE(c.Abrir([&](Configuracao& c) {
            c[PastaLocal].Texto(caso.local);
            c[PastaServidor].Texto(caso.servidor);
            c[Gravar].Clicar();
        }));
        EXPECT_EQ(c.Arquivo(), Cabecalho());
        ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
        EXPECT_EQ(c.aplicacao.mensagens[0].titulo, L"Tessel");
        EXPECT_NE(c.aplicacao.mensagens[0].texto.find(caso.campo), std::wstring::npos)
            << testing::PrintToString(c.aplicacao.mensagens[0].texto);
        EXPECT_EQ(c[PastaServidor].Texto(), caso.servidor) << "what was typed stays";
    }
}

// config.txt changes behind the window's back while it is open.
TEST(JanelaDeConfiguracaoGravacao, ArquivoQueMudaEnquantoAJanelaEstaAberta) {
    struct Caso {
        const char* situacao;
        std::function<void(SistemaMemoria&)> mudar;
        // Whether the save is expected to succeed in spite of the change. It also decides whether
        // the window closes, which file is expected and whether there is an error message.
        bool grava;
    };
    // What counts is whether config.txt itself can be written. A missing file is created and a
    // read-only folder is no obstacle to an existing file, but a read-only or locked file, or a
    // folder that is gone, makes the save fail.
    const std::vector<Caso> casos = {
        {"disappears: written anew", [](SistemaMemoria& s) { s.arquivos.erase(kConfig); }, true},
        {"turns read-only", [](SistemaMemoria& s) { s.Achar(kConfig)->somenteLeitura = true; }, false},
        {"locked by another program", [](SistemaMemoria& s) { s.Achar(kConfig)->abertoPorOutro = true; }, false},
        {"folder turns read-only: rewritten in place",
         [](SistemaMemoria& s) { s.pastasSomenteLeitura.insert(kPasta); }, true},
        {"folder gone", [](SistemaMemoria& s) { s.arquivos.clear(); s.pastas.clear(); }, false},
    };
    const std::string antigo = Cabecalho() + Linhas({"Lumar.exe", ""});
    const std::string novo = Cabecalho("TRUE") + Linhas({"Lumar.exe", "", "Quimbo.exe", "Q"});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(antigo);
        const bool aberta = c.Abrir([&](Configuracao& c) {
            c[ConexaoRemota].Clicar();
            c[Quimbo].Clicar();
            c[LegendaQuimbo].Texto(L"Q");
            // The change comes after the file was loaded and the controls were edited, just before
            // the click, so the save is the first step to meet it.
            caso.mudar(c.sistema);
            c[Gravar].Clicar();
            // A successful save has closed the window, and the checks below concern a failed one.
            if (caso.grava) return;
            // The error was shown; everything typed is still there for another try.
            EXPECT_TRUE(c[Quimbo].Marcado());
            EXPECT_EQ(c[LegendaQuimbo].Texto(), L"Q");
        });
        EXPECT_EQ(aberta, !caso.grava);
        if (caso.grava) {
            EXPECT_EQ(c.Arquivo(), novo);
            EXPECT_TRUE(c.aplicacao.mensagens.empty());
        } else {
            // With the folder gone there is no file to find and "(none)" is expected. In the other
            // failing cases the file must still hold its old bytes, with no part of the new ones.
            const std::string esperado = c.sistema.Achar(kConfig) ? antigo : "(none)";
            EXPECT_EQ(c.Arquivo(), esperado) << "the old file is intact";
            ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
            EXPECT_EQ(c.aplicacao.mensagens[0].icone, Icone::Erro);
        }
    }
}

TEST(JanelaDeConfiguracaoGravacao, DepoisDeUmaFalhaUmaNovaTentativaGrava) {
    Configuracao c(Cabecalho());
    // Another program holds the file from before the window opens. Loading still works without a
    // message; it is the save that fails, which is why one message in total is expected at the
    // end.
    c.sistema.Achar(kConfig)->abertoPorOutro = true;
    EXPECT_FALSE(c.Abrir([](Configuracao& c) {
        c[Olvar].Clicar();
        c[Sair].Clicar();
        // ASSERT returns from this lambda alone, not from the test. If the window had closed, the
        // remaining clicks are skipped.
        ASSERT_TRUE(c.Form().EmExecucaoModal());
        // With the lock gone, the second Sair tries the save again before anything else. It
        // succeeds, so the window closes without asking whether to leave unsaved.
        c.sistema.Achar(kConfig)->abertoPorOutro = false;
        c[Sair].Clicar();
    }));
    EXPECT_EQ(c.Arquivo(), Cabecalho() + Linhas({"Olvar.exe", ""}));
    EXPECT_EQ(c.aplicacao.mensagens.size(), 1u);
    using enum eventos::IdDoEvento;
    // Both attempts are recorded, in the order they happened: the failure with the path and the
    // reason, then the success with the path.
    EXPECT_EQ(Gravados(c.sistema), (std::vector<EventoGravado>{
                                       {FalhaAoGravarConfiguracao, {kConfig, L"arquivo em uso", L"0"}},
                                       {ConfiguracaoGravada, {kConfig}}}));
}

// Installed, config.txt is the administrators' alone: a save that Windows refuses says who may
// save and how, keeps everything typed and leaves the file as it was; a failure of another
// kind keeps its own words.
TEST(JanelaDeConfiguracaoGravacao, GravacaoNegadaDizQueExigeUmAdministrador) {
    const struct {
        const char* situacao;
        std::function<void(SistemaMemoria&)> impedir;
        bool administrador;  // whether the message sends the user to an administrator
    } casos[] = {
        {"access denied on the file", [](SistemaMemoria& s) { s.Achar(kConfig)->somenteLeitura = true; }, true},
        {"in use", [](SistemaMemoria& s) { s.Achar(kConfig)->abertoPorOutro = true; }, false},
    };
    const std::string antigo = Cabecalho() + Linhas({"Lumar.exe", ""});
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(antigo);
        // The obstacle is there before the window opens, unlike in the test on changes behind its
        // back, so loading must cope with it too.
        caso.impedir(c.sistema);
        EXPECT_TRUE(c.Abrir([](Configuracao& c) {
            c[Olvar].Clicar();
            c[LegendaOlvar].Texto(L"Vendas");
            c[Gravar].Clicar();
            EXPECT_TRUE(c[Olvar].Marcado());
            EXPECT_EQ(c[LegendaOlvar].Texto(), L"Vendas") << "what was typed stays";
        }));
        EXPECT_EQ(c.Arquivo(), antigo);
        ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
        const std::wstring& texto = c.aplicacao.mensagens[0].texto;
        if (caso.administrador) {
            EXPECT_EQ(texto.rfind(L"Não foi possível gravar " + kConfig + L": ", 0), 0u)
                << testing::PrintToString(texto);
        }
        // The search result is compared with the flag, so the advice must be present when access
        // is denied and absent when the file is merely in use, where an administrator would not
        // help.
        EXPECT_EQ(texto.find(L"só um administrador pode alterar as configurações") != std::wstring::npos,
                  caso.administrador)
            << testing::PrintToString(texto);
        EXPECT_EQ(texto.find(L"\"Executar como administrador\"") != std::wstring::npos, caso.administrador);
    }
}

// A config.txt that cannot be written must not trap the user in the window.
TEST(JanelaDeConfiguracaoGravacao, SairDepoisDeUmaFalhaOfereceSairSemGravar) {
    struct Caso {
        const char* situacao;
        bool somenteLeitura;                      // config.txt cannot be replaced
        std::vector<ControleDaConfiguracao> botoes;  // clicked in this order
        std::optional<bool> resposta;             // to the question, if one comes
        bool aberta;
        // Counted apart because a failed save is reported in one of two ways: as an error message,
        // or inside the question whether to leave without saving.
        std::size_t erros, perguntas;
    };
    // Sair asks just when its own save fails and an earlier one had already failed, no matter
    // which button made that first attempt. So Sair twice gives one error and then one question,
    // while Gravar twice gives two errors. A refused empty folder does not count as a failed save,
    // however often Sair is clicked.
    const std::vector<Caso> casos = {
        {.situacao = "Sair fails, Sair again, Sim: leaves", .somenteLeitura = true,
         .botoes = {Sair, Sair}, .resposta = true, .aberta = false, .erros = 1, .perguntas = 1},
        {.situacao = "Sair fails, Sair again, Nao: stays", .somenteLeitura = true,
         .botoes = {Sair, Sair}, .resposta = false, .aberta = true, .erros = 1, .perguntas = 1},
        {.situacao = "Gravar fails, Sair, Sim: leaves", .somenteLeitura = true,
         .botoes = {Gravar, Sair}, .resposta = true, .aberta = false, .erros = 1, .perguntas = 1},
        {.situacao = "Gravar only saves, never asks", .somenteLeitura = true,
         .botoes = {Gravar, Gravar}, .resposta = std::nullopt, .aberta = true, .erros = 2,
         .perguntas = 0},
        {.situacao = "an empty folder is no failed save", .somenteLeitura = false,
         .botoes = {Sair, Sair}, .resposta = std::nullopt, .aberta = true, .erros = 0,
         .perguntas = 0},
    };
    const std::string antigo = Cabecalho() + Linhas({"Lumar.exe", ""});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(antigo);
        c.sistema.Achar(kConfig)->somenteLeitura = caso.somenteLeitura;
        // The answer is prepared before the window opens. Cases without one expect no question,
        // and the count of perguntas below checks that.
        if (caso.resposta) c.aplicacao.AoPerguntar(*caso.resposta);
        const bool aberta = c.Abrir([&](Configuracao& c) {
            c[Olvar].Clicar();
            // Here the file could be written, so the empty folder is the one thing that stops the
            // save.
            if (!caso.somenteLeitura) c[PastaServidor].Texto(L"");
            for (const ControleDaConfiguracao botao : caso.botoes) c[botao].Clicar();
        });
        EXPECT_EQ(aberta, caso.aberta);
        EXPECT_EQ(c.Arquivo(), antigo) << "config.txt stays as it was";
        std::size_t erros = 0;
        // Adds 1 for each message with the error icon. The notice about empty folders has no icon,
        // so that case shows messages and still counts 0 errors.
        for (const auto& m : c.aplicacao.mensagens) erros += m.icone == Icone::Erro;
        EXPECT_EQ(erros, caso.erros);
        ASSERT_EQ(c.aplicacao.perguntas.size(), caso.perguntas);
        if (caso.perguntas == 0) continue;
        const AplicacaoMemoria::Pergunta& p = c.aplicacao.perguntas[0];
        EXPECT_EQ(p.titulo, L"Tessel");
        EXPECT_EQ(p.texto.rfind(L"Não foi possível gravar as configurações", 0), 0u)
            << testing::PrintToString(p.texto);
        // The question repeats the text of the first error, so the user can decide without
        // remembering the earlier message.
        EXPECT_NE(p.texto.find(c.aplicacao.mensagens[0].texto), std::wstring::npos) << "and why";
        EXPECT_TRUE(p.texto.ends_with(L"Deseja sair sem gravar?"));
    }
}

// ----- folder pickers -----

TEST(JanelaDeConfiguracaoPastas, OSeletorDePastaDeixaAPastaComBarraNoFim) {
    struct Caso {
        ControleDaConfiguracao botao;
        ControleDaConfiguracao campo;
        std::optional<std::wstring> escolha;
        std::wstring esperado;
    };
    // The choice comes from a file dialog, and the folder is the part of the path up to and
    // including its last backslash. "C:\Escolha a Pasta" gives "C:\", and picking a real file, as
    // in C:\Dados\existente.exe, gives its folder "C:\Dados\". A cancelled dialog leaves the field
    // alone.
    const std::vector<Caso> casos = {
        {EscolherPastaLocal, PastaLocal, L"C:\\Dados\\Módulos\\Escolha a Pasta", L"C:\\Dados\\Módulos\\"},
        {EscolherPastaServidor, PastaServidor, L"\\\\srv\\mod\\Escolha a Pasta", L"\\\\srv\\mod\\"},
        {EscolherPastaLocal, PastaLocal, L"C:\\Escolha a Pasta", L"C:\\"},
        {EscolherPastaServidor, PastaServidor, L"C:\\Dados\\existente.exe", L"C:\\Dados\\"},
        {EscolherPastaLocal, PastaLocal, std::nullopt, L"C:\\Local\\"},  // cancelled: unchanged
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::PrintToString(caso.escolha.value_or(L"(cancelled)")));
        Configuracao c(Cabecalho());
        c.aplicacao.AoEscolherArquivo(caso.escolha);
        EXPECT_TRUE(c.Abrir([&](Configuracao& c) {
            // Both fields start with a known folder that no chosen path yields, so a changed field
            // can be told from an untouched one, and the cancelled case has something to keep.
            c[PastaLocal].Texto(L"C:\\Local\\");
            c[PastaServidor].Texto(L"C:\\Local\\");
            c[caso.botao].Clicar();
        }));
        EXPECT_EQ(c[caso.campo].Texto(), caso.esperado);
        ASSERT_EQ(c.aplicacao.dialogosAbrir.size(), 1u);
        EXPECT_EQ(c.aplicacao.dialogosAbrir[0].titulo, L"Caminho da Pasta");
        // The dialog starts with a made-up file name already filled in, so the user can confirm a
        // folder without picking a file in it. That name is what gets cut off afterwards.
        EXPECT_EQ(c.aplicacao.dialogosAbrir[0].nomeInicial, L"Escolha a Pasta");
    }
}


// ----- settings that Group Policy holds -----

using namespace valores_de_politica;

TEST(JanelaDeConfiguracaoPoliticas, CampoDaPoliticaSoLeituraComNotaEOResto) {
    Configuracao c(Cabecalho() + Linhas({"Olvar.exe", "Vendas"}));
    // One policy is set for the machine and one for the user, and both hold their setting. The
    // server folder differs from the one in config.txt, so the field shows which of the two was
    // taken.
    c.sistema.politicasDaMaquina[L"PastaServidor"] = Texto(L"\\\\gpo\\tessel\\");
    c.sistema.politicasDoUsuario[L"RoteadorRest"] = Numero(1u);
    c.Abrir([](Configuracao& c) {
        EXPECT_EQ(c[PastaServidor].Texto(), L"\\\\gpo\\tessel\\") << "the value that counts is shown";
        EXPECT_TRUE(c[RoteadorRest].Marcado());
        // The picker button is held together with its field, since it would otherwise be a second
        // way to change the folder.
        for (const ControleDaConfiguracao held : {PastaServidor, EscolherPastaServidor, RoteadorRest})
            EXPECT_FALSE(c[held].Habilitado()) << static_cast<int>(held);
        EXPECT_EQ(c[RotuloPastaServidor].Texto(), L"Pasta Exe Servidor (política de grupo):");
        EXPECT_EQ(c[RoteadorRest].Texto(), L"Roteador REST (política de grupo)");
        // The rest is the window's, as always.
        for (const ControleDaConfiguracao livre : {PastaLocal, EscolherPastaLocal, ConexaoRemota, Olvar, LegendaOlvar})
            EXPECT_TRUE(c[livre].Habilitado()) << static_cast<int>(livre);
        EXPECT_EQ(c[RotuloPastaLocal].Texto(), L"Pasta Exe Local:");
        EXPECT_EQ(c[Sistemas].Texto(), L"Sistemas");
        c[RoteadorRest].Clicar();
        EXPECT_TRUE(c[RoteadorRest].Marcado()) << "a click on a held switch changes nothing";
        c[PastaLocal].Texto(L"C:\\Novo\\");
        c[Gravar].Clicar();
    });
    EXPECT_TRUE(c.aplicacao.mensagens.empty());
    // Line 2 and line 4 are config.txt's own; line 1 is what was typed.
    EXPECT_EQ(c.Arquivo(), Linhas({"C:\\Novo\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Olvar.exe", "Vendas"}));
}

// Each held setting on its own keeps its line: a folder alone too.
TEST(JanelaDeConfiguracaoPoliticas, SoAPastaDaPoliticaTambemGuardaSuaLinha) {
    for (const ControleDaConfiguracao campo : {PastaLocal, PastaServidor}) {
        SCOPED_TRACE(static_cast<int>(campo));
        Configuracao c(Cabecalho("TRUE"));
        // The test runs once for each folder, with the policy on campo and the typing in the other
        // field.
        c.sistema.politicasDoUsuario[campo == PastaLocal ? L"PastaLocal" : L"PastaServidor"] = Texto(L"\\\\gpo\\t\\");
        c.Abrir([&](Configuracao& c) {
            c[campo == PastaLocal ? PastaServidor : PastaLocal].Texto(L"C:\\Outra\\");
            c[Gravar].Clicar();
        });
        EXPECT_EQ(c.Arquivo(), campo == PastaLocal ? Linhas({"C:\\Local\\", "C:\\Outra\\", "TRUE", "FALSE"})
                                                   : Linhas({"C:\\Outra\\", "\\\\srv\\mod\\", "TRUE", "FALSE"}));
    }
}

// When the policy holds the module list, the selectors show the policy's modules while the save
// carries over the file's own module lines untouched, even those an ordinary save would drop.
TEST(JanelaDeConfiguracaoPoliticas, ModulosDaPoliticaMostradosEAsLinhasDoArquivoGravadasComoEram) {
    // Lines the window would rewrite ("true", Nixaro, an unknown key) stay as they were.
    const std::string arquivo =
        Linhas({"C:\\L\\", "C:\\S\\", "true", "FALSE", "Nixaro.exe", "", "Desconhecido", "Olvar.exe", "Vendas"});
    Configuracao c(arquivo);
    // Each item is a key, or a key and a caption joined by an equals sign. Fidrix.exe has none,
    // while Zelnor.exe=Zé fills LegendaZelnor and Bemtel.exe=B fills LegendaTarvo, the field it
    // shares with Tarvo.
    c.sistema.politicasDaMaquina[L"Modulos"] = Lista(std::vector<std::wstring>{L"Fidrix.exe", L"Zelnor.exe=Zé", L"Bemtel.exe=B"});
    c.sistema.politicasDaMaquina[L"ConexaoRemota"] = Numero(0u);
    c.Abrir([](Configuracao& c) {
        // Olvar is in the file but not in the policy, so it is not ticked: the policy's list
        // replaces the file's and is not added to it.
        EXPECT_EQ(c.Mostrado().marcados, (std::set<ControleDaConfiguracao>{Fidrix, Zelnor, Bemtel}));
        EXPECT_EQ(c[LegendaZelnor].Texto(), L"Zé");
        EXPECT_EQ(c[LegendaTarvo].Texto(), L"B");
        EXPECT_EQ(c[LegendaOlvar].Texto(), L"Vendas") << "captions the policy gives none keep config.txt's";
        for (const ControleDaConfiguracao held : {Olvar, Fidrix, Tarvo, Nenhum, LegendaOlvar, LegendaZelnor})
            EXPECT_FALSE(c[held].Habilitado()) << static_cast<int>(held);
        EXPECT_EQ(c[Sistemas].Texto(), L"Sistemas (política de grupo)");
        c[Gravar].Clicar();
    });
    // The third line is still "true", although a switch the window owns would be written as TRUE.
    // The folders are not held, and come out the same because nobody changed them.
    EXPECT_EQ(c.Arquivo(), arquivo);
}

TEST(JanelaDeConfiguracaoPoliticas, SemConfigTxtAsLinhasDaPoliticaSaoGravadasVazias) {
    Configuracao c(std::nullopt);
    c.sistema.politicasDaMaquina[L"PastaLocal"] = Texto(L"C:\\L\\");
    c.sistema.politicasDaMaquina[L"PastaServidor"] = Texto(L"\\\\gpo\\t\\");
    c.sistema.politicasDaMaquina[L"Modulos"] = Lista(std::vector<std::wstring>{L"Olvar.exe"});
    c.Abrir([](Configuracao& c) {
        // A switch that no policy holds, clicked so that the new file has one value that is the
        // user's own.
        c[ConexaoRemota].Clicar();
        c[Gravar].Clicar();
    });
    EXPECT_TRUE(c.aplicacao.mensagens.empty()) << "no folder to type: nothing is missing";
    EXPECT_EQ(c.Arquivo(), Linhas({"", "", "TRUE", "FALSE"}));
}

TEST(JanelaDeConfiguracaoPoliticas, ValoresIgnoradosSaoDitosAoAbrir) {
    Configuracao c(Cabecalho());
    // Two values that are not accepted: a zero for EsperaPeloServidor, and a number for PastaLocal
    // where a text is wanted. One is set for the user and one for the machine, so the message has
    // to tell the two apart.
    c.sistema.politicasDoUsuario[L"EsperaPeloServidor"] = Numero(0u);
    c.sistema.politicasDaMaquina[L"PastaLocal"] = Numero(1u);
    c.Abrir();
    // Both ignored values are gathered into a single warning, with the name and the scope of each.
    ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
    EXPECT_EQ(c.aplicacao.mensagens[0].icone, Icone::Aviso);
    for (const wchar_t* parte : {L"PastaLocal (máquina)", L"EsperaPeloServidor (usuário)"})
        EXPECT_NE(c.aplicacao.mensagens[0].texto.find(parte), std::wstring::npos) << testing::PrintToString(parte);
    EXPECT_TRUE(c[PastaLocal].Habilitado()) << "an ignored value holds nothing";
}

}  // namespace
