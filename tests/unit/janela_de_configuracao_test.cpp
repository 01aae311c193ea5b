// The configuration window on the headless backend: its table, loading config.txt, saving it,
// the folder pickers, and what bad files, bad input and failing saves do to it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "comum/TextoConfig.h"
#include "config/Catalogo.h"
#include "platform/headless/JanelasMemoria.h"
#include "platform/headless/SistemaMemoria.h"
#include "telas/JanelaDeConfiguracao.h"

namespace {

using plataforma::AplicacaoMemoria;
using plataforma::FormularioMemoria;
using plataforma::Icone;
using plataforma::SistemaMemoria;

// Ends in a backslash, as the folder fields do; kConfig is this folder plus the file name.
const std::wstring kPasta = L"C:\\Tessel\\";
const std::wstring kConfig = L"C:\\Tessel\\config.txt";
// Five fields serve seven modules: Tarvo and Bemtel share legendaTarvo, Hevrin and Ervalo share
// legendaHevrin. The other modules have fixed captions and no field.
const wchar_t* const kCampos[] = {L"legendaTarvo", L"legendaHevrin", L"legendaOlvar", L"legendaZelnor", L"legendaQuimbo"};

using texto_config::Cabecalho;
using texto_config::Linhas;

// What the window shows: folders, switches, the checked boxes and the filled caption fields.
struct Estado {
    std::wstring local, servidor;
    // The third and fourth lines of config.txt, in this order.
    bool remota = false, rest = false;
    // A set, so the order in which the form lists its controls does not matter to a comparison.
    std::set<std::wstring> marcados;
    std::map<std::wstring, std::wstring> legendas;
    bool operator==(const Estado&) const = default;
    // GoogleTest prints a failed comparison through this. The wide strings go through
    // PrintToString because a narrow stream has no output for std::wstring.
    friend std::ostream& operator<<(std::ostream& os, const Estado& e) {
        os << testing::PrintToString(e.local) << " " << testing::PrintToString(e.servidor)
           << " remota=" << e.remota << " rest=" << e.rest << " marcados={";
        for (const auto& m : e.marcados) os << testing::PrintToString(m) << " ";
        os << "} legendas={";
        for (const auto& [campo, texto] : e.legendas)
            os << testing::PrintToString(campo) << "=" << testing::PrintToString(texto) << " ";
        return os << "}";
    }
};

// The launcher's folder with config.txt (or none), and the window over it.
struct Configuracao {
    // With no value the folder exists but config.txt does not, which is how a first start looks.
    explicit Configuracao(std::optional<std::string> config) {
        sistema.CriarPasta(kPasta);
        if (config) sistema.Criar(kConfig, *config);
        janela = std::make_unique<JanelaDeConfiguracao>(aplicacao, sistema, nullptr);
    }

    // The reference cast throws std::bad_cast if the window was not built on the headless backend,
    // so a wrong set-up shows at once.
    FormularioMemoria& Form() { return dynamic_cast<FormularioMemoria&>(janela->Janela()); }
    plataforma::ControleMemoria& operator[](const std::wstring& nome) { return Form()[nome]; }

    // Shows the window modally while the user does what `usuario` says; returns whether the
    // window was still open when the user was done.
    bool Abrir(const std::function<void(Configuracao&)>& usuario = {}) {
        bool aberta = false;
        // The hook has to be registered before MostrarModal, which runs it while the window is
        // modal. Whether the window is still open is read inside the hook, because once
        // MostrarModal has returned the modal run is over in either case.
        aplicacao.AoMostrarModal([&](FormularioMemoria& f) {
            if (usuario) usuario(*this);
            aberta = f.EmExecucaoModal();
        });
        janela->MostrarModal();
        return aberta;
    }

    // Reads the controls and not the file, and also works after the modal run has ended, since the
    // window object lives on in janela.
    Estado Mostrado() {
        Estado e{(*this)[L"pastaLocal"].Texto(), (*this)[L"pastaServidor"].Texto(),
                 (*this)[L"conexaoRemota"].Marcado(), (*this)[L"roteadorRest"].Marcado(), {}, {}};
        for (const auto& c : Form().Controles()) {
            // Collects every ticked box and radio button by name, "nenhum" included. Those placed
            // directly on "fundo" are left out, which keeps the two switches, already held in
            // remota and rest, from being listed twice.
            const auto tipo = c->Definicao().tipo;
            if ((tipo == plataforma::TipoControle::Marcacao || tipo == plataforma::TipoControle::Radio) &&
                c->Marcado() && c->Definicao().pai != L"fundo")
                e.marcados.insert(c->Definicao().nome);
        }
        // An empty field gets no entry, so expected states list only the fields with text. Blanks
        // count as text: " Zel " is kept whole.
        for (const wchar_t* campo : kCampos)
            if (!(*this)[campo].Texto().empty()) e.legendas[campo] = (*this)[campo].Texto();
        return e;
    }

    // The raw bytes as saved, so accents appear as single bytes. "(none)" stands for a file that
    // does not exist, which differs from an empty one.
    std::string Arquivo() { return sistema.Achar(kConfig) ? sistema.Achar(kConfig)->conteudo : "(none)"; }

    // janela comes last so that it is destroyed first, while the system and the application it was
    // built over still exist.
    SistemaMemoria sistema;
    AplicacaoMemoria aplicacao;
    std::unique_ptr<JanelaDeConfiguracao> janela;
};

// ----- the window -----

TEST(JanelaDeConfiguracaoTabela, JanelaSemMolduraCentralizadaComUmSeletorPorModuloSelecionavel) {
    Configuracao c(std::nullopt);
    const auto& def = c.Form().Definicao();
    EXPECT_EQ(def.classe, L"JanelaDeConfiguracao");
    EXPECT_EQ(def.titulo, L"Configuração");
    EXPECT_EQ(def.borda, plataforma::Borda::Nenhuma);
    EXPECT_FALSE(def.botoesTitulo);
    // Centred on 1024 by 768 in whole numbers: left is 579 / 2 = 289 and top is 399 / 2 = 199.
    EXPECT_EQ(c.Form().Limites(), (plataforma::Retangulo{(1024 - 445) / 2, (768 - 369) / 2, 445, 369}));
    EXPECT_FALSE(c.Form().Visivel()) << "created hidden; MostrarModal shows it";

    // Every selector and caption field that the catalogue names is a control of its kind here.
    for (const config::ModuloDoCatalogo& modulo : config::Catalogo()) {
        // Modules without a selector are known to the catalogue but have no control in this
        // window, so there is nothing to look up.
        if (modulo.seletor.empty()) continue;
        SCOPED_TRACE(testing::PrintToString(std::wstring(modulo.chave)));
        const auto seletor = c[std::wstring(modulo.seletor)].Definicao().tipo;
        EXPECT_TRUE(seletor == plataforma::TipoControle::Marcacao || seletor == plataforma::TipoControle::Radio);
        // An empty campoLegenda means the module's caption is fixed.
        if (!modulo.campoLegenda.empty()) {
            EXPECT_EQ(c[std::wstring(modulo.campoLegenda)].Definicao().tipo, plataforma::TipoControle::Edicao);
        }
    }
    // Tarvo, Bemtel and Nenhum are one group; Quimbo and Ervalo are check boxes despite their names.
    for (const wchar_t* radio : {L"tarvo", L"bemtel", L"nenhum"}) {
        EXPECT_EQ(c[radio].Definicao().tipo, plataforma::TipoControle::Radio) << radio;
        // Radio buttons exclude one another within their container, so the common parent is what
        // makes Tarvo, Bemtel and Nenhum alternatives.
        EXPECT_EQ(c[radio].Definicao().pai, L"tarvoOuBemtel") << radio;
    }
    EXPECT_EQ(c[L"quimbo"].Definicao().tipo, plataforma::TipoControle::Marcacao);
    EXPECT_EQ(c[L"ervalo"].Definicao().tipo, plataforma::TipoControle::Marcacao);
}

// Controls that share a container never cover one another, and each stays inside its
// container: a caption grown to fit its text must not run into its neighbour.
TEST(JanelaDeConfiguracaoTabela, NenhumControleCobreOutroNemSaiDoSeuGrupo) {
    Configuracao c(std::nullopt);
    const auto& controles = c.Form().Controles();
    for (std::size_t i = 0; i < controles.size(); ++i) {
        const auto& a = controles[i];
        const plataforma::Retangulo ra = a->Limites();
        const std::wstring& pai = a->Definicao().pai;
        // A control with a parent has coordinates that start at the parent's corner, so it is held
        // against 0 and the parent's width and height, not against the parent's own position.
        // Controls without a parent are compared only with each other.
        if (!pai.empty()) {
            const plataforma::Retangulo rp = c[pai].Limites();
            EXPECT_GE(ra.esquerda, 0) << testing::PrintToString(a->Definicao().nome);
            EXPECT_GE(ra.topo, 0) << testing::PrintToString(a->Definicao().nome);
            EXPECT_LE(ra.esquerda + ra.largura, rp.largura) << testing::PrintToString(a->Definicao().nome);
            EXPECT_LE(ra.topo + ra.altura, rp.altura) << testing::PrintToString(a->Definicao().nome);
        }
        // Starting at i + 1 takes each pair once and never compares a control with itself.
        for (std::size_t j = i + 1; j < controles.size(); ++j) {
            const auto& b = controles[j];
            // Positions in different containers have different origins, so comparing them would
            // mean nothing.
            if (a->Definicao().pai != b->Definicao().pai) continue;
            const plataforma::Retangulo rb = b->Limites();
            // Being wholly left, right, above or below is enough. Touching edges count as
            // separate: a control at 0 with width 10 and one at 10 do not overlap.
            const bool separados = ra.esquerda + ra.largura <= rb.esquerda ||
                                   rb.esquerda + rb.largura <= ra.esquerda ||
                                   ra.topo + ra.altura <= rb.topo || rb.topo + rb.altura <= ra.topo;
            EXPECT_TRUE(separados) << testing::PrintToString(a->Definicao().nome) << " and "
                                   << testing::PrintToString(b->Definicao().nome);
        }
    }
}

// ----- load -----

struct CasoCarga {
    // config is the file's content, with no value for no file; esperado is everything the window
    // must then show.
    const char* situacao;
    std::optional<std::string> config;
    Estado esperado;
};

// A key takes the next line as its caption, and the pair uses one slot; an unknown line uses a
// slot by itself. In the last case "?" takes the first of eleven slots and Tarvo to Quimbo the
// other ten, so Ervalo is not reached. A caption is still tested against the keys later in the
// chain: with "Tarvo.exe", "Olvar.exe", "Vendas", the middle line fills Tarvo's field and also
// selects Olvar, which takes "Vendas".
TEST(JanelaDeConfiguracaoCarga, CamposSaemDoArquivo) {
    const std::wstring kLocal = L"C:\\Local\\", kServidor = L"\\\\srv\\mod\\";
    // A file that lists neither Tarvo nor Bemtel selects "nenhum", while no file at all selects
    // nothing. A switch is on for "true" in any letter case or for a number other than zero: "2,5"
    // is on, but "2.5" is no number here and leaves it off. Where two modules share a field, the
    // caption read last replaces the first.
    const std::vector<CasoCarga> casos = {
        {"no config.txt: empty, not even Nenhum selected", std::nullopt, {}},
        {"only the folders", Linhas({"C:\\Local\\", "\\\\srv\\mod\\"}),
         {kLocal, kServidor, false, false, {L"nenhum"}, {}}},
        {"switches in any letter case", Cabecalho("true", "False"),
         {kLocal, kServidor, true, false, {L"nenhum"}, {}}},
        {"switches as numbers", Cabecalho("1", "0"), {kLocal, kServidor, true, false, {L"nenhum"}, {}}},
        {"the user's decimal separator; words are no switch", Cabecalho("2,5", "yes"),
         {kLocal, kServidor, true, false, {L"nenhum"}, {}}},
        {"hexadecimal and the other separator are no number", Cabecalho("0x1", "2.5"),
         {kLocal, kServidor, false, false, {L"nenhum"}, {}}},
        {"captions go to their fields, fixed ones are dropped",
         Cabecalho() + Linhas({"Tarvo.exe", "Tarvo Loja", "Lumar.exe", "ignorada", "Olvar.exe", "Vendas",
                               "Zelnor.exe", " Zel ", "Quimbo.exe", "Quimbo \xC1gil"}),
         {kLocal, kServidor, false, false, {L"tarvo", L"lumar", L"olvar", L"zelnor", L"quimbo"},
          {{L"legendaTarvo", L"Tarvo Loja"}, {L"legendaOlvar", L"Vendas"}, {L"legendaZelnor", L" Zel "},
           {L"legendaQuimbo", L"Quimbo Ágil"}}}},
        {"Tarvo and Bemtel both listed: the one read last", Cabecalho() + Linhas({"Tarvo.exe", "T", "Bemtel.exe", "B"}),
         {kLocal, kServidor, false, false, {L"bemtel"}, {{L"legendaTarvo", L"B"}}}},
        {"Bemtel and Tarvo: the one read last", Cabecalho() + Linhas({"Bemtel.exe", "B", "Tarvo.exe", "T"}),
         {kLocal, kServidor, false, false, {L"tarvo"}, {{L"legendaTarvo", L"T"}}}},
        {"Hevrin and Ervalo share a field", Cabecalho() + Linhas({"Hevrin.exe", "H", "Ervalo.exe", "E"}),
         {kLocal, kServidor, false, false, {L"nenhum", L"hevrin", L"ervalo"}, {{L"legendaHevrin", L"E"}}}},
        {"unknown lines use a slot each and shift the entries",
         Cabecalho() + Linhas({"Nixaro.exe", "Legenda", "Olvar.exe", "Vendas", "ExtraX.exe", "Fidrix.exe", ""}),
         {kLocal, kServidor, false, false, {L"nenhum", L"olvar", L"fidrix"}, {{L"legendaOlvar", L"Vendas"}}}},
        {"a caption equal to a later key in the chain is taken as that key",
         Cabecalho() + Linhas({"Tarvo.exe", "Olvar.exe", "Vendas"}),
         {kLocal, kServidor, false, false, {L"tarvo", L"olvar"},
          {{L"legendaTarvo", L"Olvar.exe"}, {L"legendaOlvar", L"Vendas"}}}},
        {"keys differing in case or blanks name nothing", Cabecalho() + Linhas({"olvar.exe", "", " Lumar.exe", ""}),
         {kLocal, kServidor, false, false, {L"nenhum"}, {}}},
        {"eleven slots: an entry pushed into a twelfth is not loaded",
         Cabecalho() + Linhas({"?", "Tarvo.exe", "", "Olvar.exe", "", "Lumar.exe", "", "Fidrix.exe", "",
                               "Sendaria.exe", "", "Carmex.exe", "", "Zelnor.exe", "", "Rotvel.exe", "",
                               "Hevrin.exe", "", "Quimbo.exe", "", "Ervalo.exe", "E"}),
         {kLocal, kServidor, false, false,
          {L"tarvo", L"olvar", L"lumar", L"fidrix", L"sendaria", L"carmex", L"zelnor",
           L"rotvel", L"hevrin", L"quimbo"},
          {}}},
    };
    for (const CasoCarga& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(caso.config);
        // Nobody clicks anything, so the window must still be open when the hook ends; the
        // controls keep their content for the comparison that follows.
        EXPECT_TRUE(c.Abrir());
        EXPECT_EQ(c.Mostrado(), caso.esperado);
        // Odd content is not an error: unknown lines and bad switches are passed over without a
        // word to the user.
        EXPECT_TRUE(c.aplicacao.mensagens.empty());
    }
}

TEST(JanelaDeConfiguracaoCarga, ArquivoIlegivelMostraOErroEOQueFoiLido) {
    const std::string conteudo = Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"});
    Configuracao c(conteudo);
    // Set after the window is built and still in time, because config.txt is read when the window
    // is shown. The limit is 11 bytes, the nine of the folder and the line end, so the first line
    // arrives and the second does not.
    c.sistema.Achar(kConfig)->falhaAoLerApos = std::string("C:\\Local\\\r\n").size();
    const bool aberta = c.Abrir([](Configuracao& c) {
        // The hook runs after the load has failed, so these lines see what the user sees: the
        // local folder that was read, and empty or unticked controls for the rest.
        EXPECT_TRUE(c[L"fundo"].Focado());
        EXPECT_EQ(c[L"pastaLocal"].Texto(), L"C:\\Local\\");
        EXPECT_EQ(c[L"pastaServidor"].Texto(), L"");
        EXPECT_FALSE(c[L"olvar"].Marcado());
    });
    EXPECT_TRUE(aberta) << "the window stays open after the error";
    ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
    EXPECT_EQ(c.aplicacao.mensagens[0].icone, Icone::Erro);
    EXPECT_FALSE(c.aplicacao.mensagens[0].texto.empty());
}

TEST(JanelaDeConfiguracaoCarga, LixoBinarioEArquivoEnormeNaoDerrubamAJanela) {
    std::string lixo;
    // A fixed formula gives the same garbage on every run, so a failure can be repeated. It begins
    // with a NUL byte, and the largest product, about 554 million, still fits an int.
    for (int i = 0; i < 70000; ++i) lixo += static_cast<char>((i * 7919 + i / 13) % 256);
    std::string enorme = Cabecalho("TRUE");
    // Each caption carries its pair's number, which later shows how far the reader went.
    for (int i = 0; i < 100000; ++i) enorme += "Olvar.exe\r\nLinha " + std::to_string(i) + "\r\n";
    for (const auto& [situacao, conteudo] : std::vector<std::pair<const char*, std::string>>{
             {"binary garbage", lixo}, {"100,000 lines", enorme}}) {
        SCOPED_TRACE(situacao);
        Configuracao c(conteudo);
        EXPECT_TRUE(c.Abrir([](Configuracao& c) {
            // Both folders are typed anew because the garbage could leave either one empty, and an
            // empty folder would stop the save.
            c[L"pastaLocal"].Texto(L"C:\\Novo\\");
            c[L"pastaServidor"].Texto(L"C:\\Servidor\\");
            c[L"gravar"].Clicar();
        }) == false) << "a save still closes the window";
        // rfind with position 0 looks only at the start, so this checks that the file begins with
        // the two typed folders.
        EXPECT_EQ(c.Arquivo().rfind(Linhas({"C:\\Novo\\", "C:\\Servidor\\"}), 0), 0u) << c.Arquivo();
    }
    // Only the slots are read: the last caption of a 100,000-line file is never reached.
    Configuracao c(enorme);
    c.Abrir();
    // Each pair is one slot and overwrites the field. Counting from 0, the eleventh and last slot
    // holds pair 10.
    EXPECT_EQ(c[L"legendaOlvar"].Texto(), L"Linha 10");
}

// ----- save -----

struct CasoGravacao {
    // One set of changes by the user and the exact bytes that must be saved.
    const char* situacao;
    std::function<void(Configuracao&)> usuario;  // what the user changes before "Gravar"
    std::string esperado;
};

TEST(JanelaDeConfiguracaoGravacao, CadaSeletorGravaSuaChaveELegendaNaOrdemDoCatalogo) {
    // Fills both folders, without which nothing is saved. Its "ó" must come out as the single byte
    // F3; the expected literals are split after \xF3 because the "d" that follows would be read as
    // one more hexadecimal digit.
    const auto pastas = [](Configuracao& c) {
        c[L"pastaLocal"].Texto(L"C:\\Módulos\\");
        c[L"pastaServidor"].Texto(L"\\\\srv\\mod\\");
    };
    const std::vector<CasoGravacao> casos = {
        {"nothing selected", pastas, Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE"})},
        {"switches", [&](Configuracao& c) {
             pastas(c);
             c[L"conexaoRemota"].Clicar();
             c[L"roteadorRest"].Clicar();
         }, Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "TRUE", "TRUE"})},
        {"every selector, clicked in reverse order",
         [&](Configuracao& c) {
             pastas(c);
             // Clicked from last to first, yet the file must list them in catalogue order. Bemtel
             // is missing because selecting it would clear Tarvo, which is in the same radio
             // group.
             for (const wchar_t* s : {L"ervalo", L"quimbo", L"hevrin", L"rotvel", L"zelnor",
                                      L"carmex", L"sendaria", L"fidrix", L"lumar", L"olvar",
                                      L"tarvo"})
                 c[s].Clicar();
             c[L"legendaTarvo"].Texto(L"Loja");
             c[L"legendaOlvar"].Texto(L"Vendas");
             // Two blanks are a caption like any other and reach the file untrimmed.
             c[L"legendaZelnor"].Texto(L"  ");
             // One field, two modules: this text is expected under Hevrin.exe and again under
             // Ervalo.exe.
             c[L"legendaHevrin"].Texto(L"Hévrin e Ervalo");
             c[L"legendaQuimbo"].Texto(L"Quimbo");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Tarvo.exe", "Loja", "Olvar.exe",
                 "Vendas", "Lumar.exe", "", "Fidrix.exe", "", "Sendaria.exe", "", "Carmex.exe", "",
                 "Zelnor.exe", "  ", "Rotvel.exe", "", "Hevrin.exe", "H\xE9vrin e Ervalo", "Quimbo.exe",
                 "Quimbo", "Ervalo.exe", "H\xE9vrin e Ervalo"})},
        {"Bemtel takes the Tarvo caption field",
         [&](Configuracao& c) {
             pastas(c);
             c[L"bemtel"].Clicar();
             // The field is named for Tarvo, but the file must pair its text with the key of the
             // selected radio button, Bemtel.exe.
             c[L"legendaTarvo"].Texto(L"Bem");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Bemtel.exe", "Bem"})},
        {"Ervalo alone still carries edHevrin",
         [&](Configuracao& c) {
             pastas(c);
             c[L"ervalo"].Clicar();
             c[L"legendaHevrin"].Texto(L"Ervalo Web");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Ervalo.exe", "Ervalo Web"})},
        {"a caption field of an unselected module is not written",
         [&](Configuracao& c) {
             pastas(c);
             // Typing a caption does not select its module, so neither the key nor the text may
             // appear in the file.
             c[L"legendaOlvar"].Texto(L"Vendas");
         },
         Linhas({"C:\\M\xF3" "dulos\\", "\\\\srv\\mod\\", "FALSE", "FALSE"})},
        {"folder fields of blanks pass",
         [](Configuracao& c) {
             // The check is for empty text and nothing is trimmed, so a single blank passes and is
             // written as it is.
             c[L"pastaLocal"].Texto(L" ");
             c[L"pastaServidor"].Texto(L"   ");
         },
         Linhas({" ", "   ", "FALSE", "FALSE"})},
    };
    for (const CasoGravacao& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        // Both buttons save and close, so each case runs once with each, on a new window so that
        // nothing carries over.
        for (const wchar_t* botao : {L"gravar", L"sair"}) {  // "Gravar" and "Sair"
            SCOPED_TRACE(testing::PrintToString(std::wstring(botao)));
            // Starting without config.txt shows that a save also creates the file, and that no
            // module is selected beforehand.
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

// Both buttons refuse while either folder is empty, so two clicks give two equal messages. Sair
// does not leave here either.
TEST(JanelaDeConfiguracaoGravacao, PastaVaziaNaoGravaEAJanelaFica) {
    for (const auto& [local, servidor] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"", L"C:\\S\\"}, {L"C:\\L\\", L""}, {L"", L""}}) {
        Configuracao c(Cabecalho());
        const bool aberta = c.Abrir([&](Configuracao& c) {
            c[L"pastaLocal"].Texto(local);
            c[L"pastaServidor"].Texto(servidor);
            c[L"sair"].Clicar();
            c[L"gravar"].Clicar();
        });
        EXPECT_TRUE(aberta);
        EXPECT_EQ(c.Arquivo(), Cabecalho());
        // Compared whole, icon included: this is a plain notice, not the error icon that a failed
        // save shows.
        const AplicacaoMemoria::Mensagem esperada{kMsgInformePastas, L"Tessel", Icone::Nenhum, false};
        EXPECT_EQ(c.aplicacao.mensagens,
                  (std::vector<AplicacaoMemoria::Mensagem>{esperada, esperada}));
    }
}

TEST(JanelaDeConfiguracaoGravacao, EscEEnterNaoFecham) {
    Configuracao c(Cabecalho());
    // The open window is what proves the point. A save of untouched fields would write the same
    // bytes, so the file comparison alone would not notice one.
    EXPECT_TRUE(c.Abrir([](Configuracao& c) {
        c[L"pastaLocal"].Clicar();
        c.Form().PressionarTecla(plataforma::kTeclaEsc);
        c.Form().PressionarTecla(plataforma::kTeclaEnter);
    }));
    EXPECT_EQ(c.Arquivo(), Cabecalho());
}

// Opening and saving a file this window wrote gives the same bytes back.
TEST(JanelaDeConfiguracaoGravacao, IdaEVoltaSemMudancasDevolveOMesmoArquivo) {
    const std::string pastaLonga(10000, 'p');
    // To come back unchanged, a file must already have the writer's form: TRUE and FALSE in
    // capitals, entries in catalogue order, and one caption for Hevrin and Ervalo, here "H",
    // because they share a field. Eleven entries are also as many as the reader has slots for.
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
        EXPECT_FALSE(c.Abrir([](Configuracao& c) { c[L"gravar"].Clicar(); }));
        // Compared with == inside EXPECT_TRUE so that a failure prints two sizes and not folders
        // of 10,000 characters.
        EXPECT_TRUE(c.Arquivo() == arquivo) << "saved " << c.Arquivo().size() << " bytes of "
                                            << arquivo.size();
    }
}

// Variables are for each user to expand at launch: the window shows and saves them as typed.
TEST(JanelaDeConfiguracaoGravacao, VariaveisFicamComoDigitadas) {
    Configuracao c(Linhas({"%LOCALAPPDATA%\\Tessel\\", "\\\\srv\\%SETOR%\\", "FALSE", "FALSE"}));
    // Both variables have values, so an expansion while loading or saving would show in the fields
    // or in the file.
    c.sistema.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}, {L"SETOR", L"mod"}};
    c.Abrir([](Configuracao& c) {
        EXPECT_EQ(c[L"pastaLocal"].Texto(), L"%LOCALAPPDATA%\\Tessel\\");
        EXPECT_EQ(c[L"pastaServidor"].Texto(), L"\\\\srv\\%SETOR%\\");
        c[L"pastaLocal"].Texto(L"%LOCALAPPDATA%\\Tessel\\Modulos\\");
        c[L"gravar"].Clicar();
    });
    EXPECT_EQ(c.Arquivo(), Linhas({"%LOCALAPPDATA%\\Tessel\\Modulos\\", "\\\\srv\\%SETOR%\\", "FALSE", "FALSE"}));
    // Saving only stores the text of the local folder; it does not prepare a folder on disk.
    EXPECT_TRUE(c.sistema.pastasPrivadas.empty());
}

TEST(JanelaDeConfiguracaoGravacao, EntradasDeEdicaoManualSaoDescartadas) {
    // The first four lines after the header are unknown and take one slot each, so Olvar still
    // falls within the eleven. Saving writes only what the controls hold, which drops the unknown
    // lines and turns "true" into "TRUE".
    Configuracao c(Cabecalho("true") +
                   Linhas({"Nixaro.exe", "", "ExtraRel.exe", "Rel", "Olvar.exe", "Vendas", "lixo"}));
    c.Abrir([](Configuracao& c) { c[L"gravar"].Clicar(); });
    EXPECT_EQ(c.Arquivo(), Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"}));
}

TEST(JanelaDeConfiguracaoGravacao, PastaForaDaPaginaAnsiERecusadaComONomeDoCampo) {
    struct Caso {
        std::wstring local, servidor;
        const wchar_t* campo;
    };
    for (const Caso& caso : std::vector<Caso>{{L"C:\\Módulos Ω\\", L"C:\\S\\", L"Pasta Exe Local"},
                                             {L"C:\\L\\", L"\\\\srv\\\u4E2D\u6587\\", L"Pasta Exe Servidor"},
                                             {L"C:\\L\\", L"C:\\\u0100\\", L"Pasta Exe Servidor"}}) {
        SCOPED_TRACE(testing::PrintToString(caso.local + L" " + caso.servidor));
        Configuracao c(Cabecalho());
        EXPECT_TRUE(c.Abrir([&](Configuracao& c) {
            c[L"pastaLocal"].Texto(caso.local);
            c[L"pastaServidor"].Texto(caso.servidor);
            c[L"gravar"].Clicar();
        }));
        EXPECT_EQ(c.Arquivo(), Cabecalho());
        ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
        EXPECT_EQ(c.aplicacao.mensagens[0].titulo, L"Tessel");
        // The message has to name the field at fault, as either of the two may hold the character.
        EXPECT_NE(c.aplicacao.mensagens[0].texto.find(caso.campo), std::wstring::npos)
            << testing::PrintToString(c.aplicacao.mensagens[0].texto);
        EXPECT_EQ(c[L"pastaServidor"].Texto(), caso.servidor) << "what was typed stays";
    }
}

// config.txt changes behind the window's back while it is open.
TEST(JanelaDeConfiguracaoGravacao, ArquivoQueMudaEnquantoAJanelaEstaAberta) {
    // mudar alters the disk after the window has loaded the file; grava says whether the save must
    // still succeed.
    struct Caso {
        const char* situacao;
        std::function<void(SistemaMemoria&)> mudar;
        bool grava;
    };
    // A file that vanished or a read-only folder does not stop the save, as the file can be made
    // anew or written over. A read-only or locked file, or a missing folder, does.
    const std::vector<Caso> casos = {
        {"disappears: written anew", [](SistemaMemoria& s) { s.arquivos.erase(kConfig); }, true},
        {"turns read-only", [](SistemaMemoria& s) { s.Achar(kConfig)->somenteLeitura = true; }, false},
        {"locked by another program", [](SistemaMemoria& s) { s.Achar(kConfig)->abertoPorOutro = true; }, false},
        {"folder turns read-only: rewritten in place",
         [](SistemaMemoria& s) { s.pastasSomenteLeitura.insert(kPasta); }, true},
        {"folder gone", [](SistemaMemoria& s) { s.arquivos.clear(); s.pastas.clear(); }, false},
    };
    const std::string antigo = Cabecalho() + Linhas({"Lumar.exe", ""});
    // Lumar comes from the load, Quimbo and the first switch from the user, so a correct save has
    // to join the two.
    const std::string novo = Cabecalho("TRUE") + Linhas({"Lumar.exe", "", "Quimbo.exe", "Q"});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(antigo);
        const bool aberta = c.Abrir([&](Configuracao& c) {
            c[L"conexaoRemota"].Clicar();
            c[L"quimbo"].Clicar();
            c[L"legendaQuimbo"].Texto(L"Q");
            // Happens after the typing and just before the click, so the window has no chance to
            // reload or to notice the change earlier.
            caso.mudar(c.sistema);
            c[L"gravar"].Clicar();
            // A successful save has already closed the window, so there is nothing left to try
            // again.
            if (caso.grava) return;
            // The error was shown; everything typed is still there for another try.
            EXPECT_TRUE(c[L"quimbo"].Marcado());
            EXPECT_EQ(c[L"legendaQuimbo"].Texto(), L"Q");
        });
        EXPECT_EQ(aberta, !caso.grava);
        if (caso.grava) {
            EXPECT_EQ(c.Arquivo(), novo);
            EXPECT_TRUE(c.aplicacao.mensagens.empty());
        } else {
            // Only the case without a folder has no file left; in the other failures the old
            // content must still be there byte for byte.
            const std::string esperado = c.sistema.Achar(kConfig) ? antigo : "(none)";
            EXPECT_EQ(c.Arquivo(), esperado) << "the old file is intact";
            ASSERT_EQ(c.aplicacao.mensagens.size(), 1u);
            EXPECT_EQ(c.aplicacao.mensagens[0].icone, Icone::Erro);
        }
    }
}

TEST(JanelaDeConfiguracaoGravacao, DepoisDeUmaFalhaUmaNovaTentativaGrava) {
    Configuracao c(Cabecalho());
    // The lock is on before the window is shown, yet a single message is expected in the end: it
    // stops the save but not the load.
    c.sistema.Achar(kConfig)->abertoPorOutro = true;
    EXPECT_FALSE(c.Abrir([](Configuracao& c) {
        c[L"olvar"].Clicar();
        c[L"sair"].Clicar();
        // Inside the lambda a failed ASSERT leaves only the lambda; it keeps the second click from
        // reaching a window that is already closed.
        ASSERT_TRUE(c.Form().EmExecucaoModal());
        c.sistema.Achar(kConfig)->abertoPorOutro = false;
        // After a failure Sair tries to save again before it asks anything, so with the lock gone
        // it saves and closes without a question.
        c[L"sair"].Clicar();
    }));
    EXPECT_EQ(c.Arquivo(), Cabecalho() + Linhas({"Olvar.exe", ""}));
    EXPECT_EQ(c.aplicacao.mensagens.size(), 1u);
}

// A config.txt that cannot be written must not trap the user in the window.
TEST(JanelaDeConfiguracaoGravacao, SairDepoisDeUmaFalhaOfereceSairSemGravar) {
    struct Caso {
        const char* situacao;
        bool somenteLeitura;                      // config.txt cannot be replaced
        std::vector<const wchar_t*> botoes;       // clicked in this order
        std::optional<bool> resposta;             // to the question, if one comes
        bool aberta;
        std::size_t erros, perguntas;
    };
    // The first failed save shows an error. From then on a Sair that fails again asks its question
    // in place of a second error, even when the first failure came from Gravar. Gravar just
    // repeats the error, so two clicks give two. An empty folder never reaches the file, so it
    // does not count as a failure and no question follows.
    const std::vector<Caso> casos = {
        {"Sair fails, Sair again, Sim: leaves", true, {L"sair", L"sair"}, true, false, 1, 1},
        {"Sair fails, Sair again, Nao: stays", true, {L"sair", L"sair"}, false, true, 1, 1},
        {"Gravar fails, Sair, Sim: leaves", true, {L"gravar", L"sair"}, true, false, 1, 1},
        {"Gravar only saves, never asks", true, {L"gravar", L"gravar"}, std::nullopt, true, 2, 0},
        {"an empty folder is no failed save", false, {L"sair", L"sair"}, std::nullopt, true, 0, 0},
    };
    const std::string antigo = Cabecalho() + Linhas({"Lumar.exe", ""});
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Configuracao c(antigo);
        c.sistema.Achar(kConfig)->somenteLeitura = caso.somenteLeitura;
        // The answer must be waiting before the window opens; cases that expect no question give
        // none.
        if (caso.resposta) c.aplicacao.AoPerguntar(*caso.resposta);
        const bool aberta = c.Abrir([&](Configuracao& c) {
            c[L"olvar"].Clicar();
            // In the one case with a writable file, the empty server folder is what holds the save
            // back.
            if (!caso.somenteLeitura) c[L"pastaServidor"].Texto(L"");
            for (const wchar_t* botao : caso.botoes) c[botao].Clicar();
        });
        EXPECT_EQ(aberta, caso.aberta);
        EXPECT_EQ(c.Arquivo(), antigo) << "config.txt stays as it was";
        std::size_t erros = 0;
        // A true comparison adds 1. The notice about empty folders has no icon, so it is not
        // counted.
        for (const auto& m : c.aplicacao.mensagens) erros += m.icone == Icone::Erro;
        EXPECT_EQ(erros, caso.erros);
        ASSERT_EQ(c.aplicacao.perguntas.size(), caso.perguntas);
        if (caso.perguntas == 0) continue;
        const AplicacaoMemoria::Pergunta& p = c.aplicacao.perguntas[0];
        EXPECT_EQ(p.titulo, L"Tessel");
        EXPECT_EQ(p.texto.rfind(L"Não foi possível gravar as configurações", 0), 0u)
            << testing::PrintToString(p.texto);
        // The question repeats the reason given by the first error, so the user need not remember
        // it.
        EXPECT_NE(p.texto.find(c.aplicacao.mensagens[0].texto), std::wstring::npos) << "and why";
        EXPECT_TRUE(p.texto.ends_with(L"Deseja sair sem gravar?"));
    }
}

// ----- folder pickers -----

TEST(JanelaDeConfiguracaoPastas, OSeletorDePastaDeixaAPastaComBarraNoFim) {
    struct Caso {
        const wchar_t* botao;
        const wchar_t* campo;
        // The full path the dialog returns, file name included; no value means the user cancelled.
        std::optional<std::wstring> escolha;
        std::wstring esperado;
    };
    const std::vector<Caso> casos = {
        {L"escolherPastaLocal", L"pastaLocal", L"C:\\Dados\\Módulos\\Escolha a Pasta", L"C:\\Dados\\Módulos\\"},
        {L"escolherPastaServidor", L"pastaServidor", L"\\\\srv\\mod\\Escolha a Pasta", L"\\\\srv\\mod\\"},
        {L"escolherPastaLocal", L"pastaLocal", L"C:\\Escolha a Pasta", L"C:\\"},
        {L"escolherPastaServidor", L"pastaServidor", L"C:\\Dados\\existente.exe", L"C:\\Dados\\"},
        {L"escolherPastaLocal", L"pastaLocal", std::nullopt, L"C:\\Local\\"},  // cancelled: unchanged
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::PrintToString(caso.escolha.value_or(L"(cancelled)")));
        Configuracao c(Cabecalho());
        c.aplicacao.AoEscolherArquivo(caso.escolha);
        EXPECT_TRUE(c.Abrir([&](Configuracao& c) {
            // Both fields start with the same known text, which is what the cancelled case must
            // find again.
            c[L"pastaLocal"].Texto(L"C:\\Local\\");
            c[L"pastaServidor"].Texto(L"C:\\Local\\");
            c[caso.botao].Clicar();
        }));
        EXPECT_EQ(c[caso.campo].Texto(), caso.esperado);
        ASSERT_EQ(c.aplicacao.dialogosAbrir.size(), 1u);
        EXPECT_EQ(c.aplicacao.dialogosAbrir[0].titulo, L"Caminho da Pasta");
        // A file dialog needs a name before it can be accepted; this suggested one lets the user
        // confirm the folder he is in, and is then cut off the result.
        EXPECT_EQ(c.aplicacao.dialogosAbrir[0].nomeInicial, L"Escolha a Pasta");
    }
}

}  // namespace
