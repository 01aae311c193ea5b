// The entry slots of config.txt as each window reads them: which lines become buttons in the
// launcher window, and what the configuration window takes from the file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comum/TextoConfig.h"
#include "config/ArquivoConfig.h"
#include "config/EntradasConfig.h"
#include "platform/headless/SistemaMemoria.h"

namespace config {
// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in BotaoModulo's
// own namespace, not in the anonymous one below. PrintToString puts quotes round each text, which
// lets a failed comparison show the blanks that some captions keep at their ends.
void PrintTo(const BotaoModulo& b, std::ostream* os) {
    *os << testing::PrintToString(b.legenda) << " starts " << testing::PrintToString(b.programa);
}
}  // namespace config

namespace {

using config::BotaoModulo;
using plataforma::SistemaMemoria;
using texto_config::Cabecalho;
using texto_config::Linhas;

const std::wstring kConfig = L"C:\\Tessel\\config.txt";

// Both reading calls work on the same leitor: the entries start where LerChavesDoLancador stops,
// so leaving that call out would offer the header's lines to the entry slots. A new SistemaMemoria
// for each call keeps one case's file from reaching the next.
std::vector<BotaoModulo> BotoesDoLancador(const std::string& entradas) {
    SistemaMemoria sistema;
    sistema.Criar(kConfig, Cabecalho() + entradas);
    config::LeitorLinhas leitor = config::AbrirConfig(sistema, sistema);
    config::LerChavesDoLancador(leitor);
    return config::LerEntradasDoLancador(leitor);
}

struct CasoLancador {
    const char* situacao;
    std::string entradas;  // the lines after the header
    std::vector<BotaoModulo> botoes;
};

TEST(EntradasDoLancador, CadaEntradaReconhecidaDaUmBotao) {
    // Sixteen lines but eight slots: a recognised key takes the line after it as its caption
    // without using another slot. One more entry added to this text therefore lands in the ninth
    // and last slot.
    const std::string oitoModulos = Linhas({"Tarvo.exe", "", "Olvar.exe", "", "Lumar.exe", "", "Fidrix.exe", "",
                                            "Sendaria.exe", "", "Carmex.exe", "", "Zelnor.exe", "",
                                            "Rotvel.exe", ""});
    const std::vector<BotaoModulo> oitoEntradas = {
        {L"Tarvo.exe", L"Tarvo"},   {L"Olvar.exe", L"Olvar"},       {L"Lumar.exe", L"Lumar"},
        {L"Fidrix.exe", L"Fidrix"}, {L"Sendaria.exe", L"Sendária"}, {L"Carmex.exe", L"Carmex"},
        {L"Zelnor.exe", L"Zelnor"}, {L"Rotvel.exe", L"Rotvel"}};
    std::vector<BotaoModulo> noveEntradas = oitoEntradas;
    noveEntradas.push_back({L"Hevrin.exe", L"Hévrin"});
    // A slot is spent on each key line looked at, known or not. In "blank lines use up slots" the
    // five blank lines take slots 1 to 5, Lumar, Fidrix, Rotvel and Carmex take 6 to 9, and Olvar
    // and Zelnor are not reached. When a caption line is taken as a key, the entry before it loses
    // its button: Olvar.exe followed by Lumar.exe gives Lumar alone, with "consumida" as the
    // caption line that its fixed caption ignores.
    const std::vector<CasoLancador> casos = {
        {"no entries", "", {}},
        {"custom caption", Linhas({"Olvar.exe", "Vendas e Estoque"}), {{L"Olvar.exe", L"Vendas e Estoque"}}},
        {"blank custom caption takes the default", Linhas({"Zelnor.exe", " \t "}), {{L"Zelnor.exe", L"Zelnor"}}},
        {"caption blanks are kept", Linhas({"Olvar.exe", "  Vendas "}), {{L"Olvar.exe", L"  Vendas "}}},
        {"a fixed caption ignores its line", Linhas({"Lumar.exe", "Outro", "Sendaria.exe", ""}),
         {{L"Lumar.exe", L"Lumar"}, {L"Sendaria.exe", L"Sendária"}}},
        {"Bemtel starts Tarvo", Linhas({"Bemtel.exe", ""}), {{L"Tarvo.exe", L"Bemtel"}}},
        {"captions in the ANSI code page", Linhas({"Hevrin.exe", "", "Olvar.exe", "Gest\xE3o"}),
         {{L"Hevrin.exe", L"Hévrin"}, {L"Olvar.exe", L"Gestão"}}},
        {"hand-edited Nixaro and Extra lines",
         Linhas({"Nixaro.exe", "", "ExtraRelatorios.exe", "Relat\xF3rios", "ExtraAvulso.exe", ""}),
         {{L"Nixaro.exe", L"Nixaro"}, {L"Relatorios.exe", L"Relatórios"}, {L"Avulso.exe", L"Nixaro"}}},
        {"an extra program's name is cut after 30 characters",
         Linhas({"Extra123456789012345678901234567890XYZ.exe", "X"}), {{L"123456789012345678901234567890", L"X"}}},
        {"a caption equal to a later key is taken as that key",
         Linhas({"Olvar.exe", "Lumar.exe", "consumida", "Carmex.exe", ""}),
         {{L"Lumar.exe", L"Lumar"}, {L"Carmex.exe", L"Carmex"}}},
        {"a caption equal to an earlier key is only a caption", Linhas({"Zelnor.exe", "Carmex.exe", "Fidrix.exe", ""}),
         {{L"Zelnor.exe", L"Carmex.exe"}, {L"Fidrix.exe", L"Fidrix"}}},
        {"keys differing in case or blanks name nothing",
         Linhas({"olvar.exe", "Olvar.exe ", " Olvar.exe", "Fidrix.exe", ""}), {{L"Fidrix.exe", L"Fidrix"}}},
        {"an unknown key uses its slot, places nothing and reads no caption",
         Linhas({"Desconhecido.exe", "Olvar.exe", "Vendas"}), {{L"Olvar.exe", L"Vendas"}}},
        {"blank lines use up slots",
         Linhas({"", "", "", "", " ", "Lumar.exe", "", "Fidrix.exe", "", "Rotvel.exe", "", "Carmex.exe", "",
                 "Olvar.exe", "", "Zelnor.exe", ""}),
         {{L"Lumar.exe", L"Lumar"}, {L"Fidrix.exe", L"Fidrix"}, {L"Rotvel.exe", L"Rotvel"},
          {L"Carmex.exe", L"Carmex"}}},
        {"eight entries", oitoModulos, oitoEntradas},
        {"nine entries", oitoModulos + Linhas({"Hevrin.exe", ""}), noveEntradas},
        {"a tenth entry lies past the nine slots",
         Linhas({"?", "?", "?", "?", "?", "?", "?", "?", "?", "Olvar.exe", "Vendas"}), {}},
    };
    for (const CasoLancador& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        EXPECT_EQ(BotoesDoLancador(caso.entradas), caso.botoes);
    }
}

TEST(EntradasDoLancador, ErroDeLeituraChegaAoChamador) {
    SistemaMemoria sistema;
    const std::string antes = Cabecalho() + Linhas({"Olvar.exe", "Vendas"});
    // Criar hands back the stored file, so the fault is armed on the file just made. The offset is
    // the length of the header plus the whole Olvar entry, which puts the error in the second
    // entry, when one button could already be built.
    sistema.Criar(kConfig, antes + Linhas({"Lumar.exe", ""})).falhaAoLerApos = antes.size();
    config::LeitorLinhas leitor = config::AbrirConfig(sistema, sistema);
    config::LerChavesDoLancador(leitor);
    // The exception has to get out of this call: a list with Olvar alone would look like a shorter
    // config.txt.
    EXPECT_THROW(config::LerEntradasDoLancador(leitor), plataforma::ErroES);
}

// What the configuration window took, with each match as key and caption line.
struct Lido {
    // An unset folder means that its line was not reached, while L"" means that the reading got
    // that far and found nothing in it.
    std::optional<std::wstring> local{}, servidor{};
    // Unset has two causes here, a line not reached and a line that is no switch, such as "yes";
    // cabecalho tells them apart.
    std::optional<bool> remota{}, rest{};
    bool cabecalho = false;
    std::vector<std::pair<std::wstring, std::wstring>> selecoes{};
    bool operator==(const Lido&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Lido& l) {
        return os << testing::PrintToString(l.local) << " " << testing::PrintToString(l.servidor)
                  << " remota=" << testing::PrintToString(l.remota)
                  << " rest=" << testing::PrintToString(l.rest) << " cabecalho=" << l.cabecalho
                  << " selecoes=" << testing::PrintToString(l.selecoes);
    }
};

Lido LidoPelaConfiguracao(const config::LeituraDaConfiguracao& leitura) {
    Lido lido{.local = leitura.pastaLocal,
              .servidor = leitura.pastaServidor,
              .remota = leitura.conexaoRemota,
              .rest = leitura.roteadorRest,
              .cabecalho = leitura.cabecalhoLido};
    // The caption line goes in as it stood in the file, before a default or fixed caption applies:
    // Lumar keeps "ignorada" here, where the launcher's reading drops such a line.
    for (const config::SelecaoLida& s : leitura.selecoes)
        lido.selecoes.emplace_back(s.modulo->chave, s.linhaLegenda);
    return lido;
}

Lido LerComoAConfiguracao(const std::string& arquivo, std::optional<std::size_t> falhaAoLerApos = {}) {
    SistemaMemoria sistema;
    sistema.Criar(kConfig, arquivo).falhaAoLerApos = falhaAoLerApos;
    config::LeitorLinhas leitor = config::AbrirConfig(sistema, sistema);
    // Filled in place and declared outside the try block, so what LerParaAConfiguracao stored
    // before an error is still there to compare. A returned value would be lost with the
    // exception.
    config::LeituraDaConfiguracao leitura;
    try {
        // The comma is the decimal separator for this reading, which is why "2,5" counts as a
        // number and turns its switch on.
        config::LerParaAConfiguracao(leitor, L',', leitura);
    } catch (const plataforma::ErroES&) {
        // The optional itself is tested, not the offset in it, so a fault at byte 0 still counts
        // as an expected one.
        EXPECT_TRUE(falhaAoLerApos) << "an error where the file reads";
    }
    return LidoPelaConfiguracao(leitura);
}

TEST(EntradasDaConfiguracao, OQueOArquivoDiz) {
    const std::wstring local = L"C:\\Local\\", servidor = L"\\\\srv\\mod\\";
    const std::string onze = Linhas({"Tarvo.exe", "", "Olvar.exe", "", "Lumar.exe", "", "Fidrix.exe", "",
                                     "Sendaria.exe", "", "Carmex.exe", "", "Zelnor.exe", "", "Rotvel.exe", "",
                                     "Hevrin.exe", "", "Quimbo.exe", "", "Ervalo.exe", "E"});
    const std::vector<std::pair<std::wstring, std::wstring>> onzeLidas = {
        {L"Tarvo.exe", L""},  {L"Olvar.exe", L""},  {L"Lumar.exe", L""},    {L"Fidrix.exe", L""},
        {L"Sendaria.exe", L""}, {L"Carmex.exe", L""}, {L"Zelnor.exe", L""}, {L"Rotvel.exe", L""},
        {L"Hevrin.exe", L""}, {L"Quimbo.exe", L""}, {L"Ervalo.exe", L"E"}};
    // Expected when an unknown line comes first: "?" takes slot 1, Tarvo to Quimbo take slots 2 to
    // 11, and Ervalo would need slot 12.
    const std::vector<std::pair<std::wstring, std::wstring>> dezLidas(onzeLidas.begin(), onzeLidas.end() - 1);

    struct Caso {
        const char* situacao;
        std::string arquivo;
        Lido esperado;
    };
    // Unlike the launcher's reading, this one keeps both entries when a caption is also a later
    // key: "Olvar.exe" stays as Tarvo's caption line and is then taken again as a key, with
    // "Vendas" after it. Cases that leave selecoes out expect no selection at all.
    const std::vector<Caso> casos = {
        {"an empty file: empty folders, no switch", "",
         {.local = L"", .servidor = L"", .remota = std::nullopt, .rest = std::nullopt,
          .cabecalho = true}},
        {"switches in any letter case", Cabecalho("true", "False"),
         {.local = local, .servidor = servidor, .remota = true, .rest = false, .cabecalho = true}},
        {"numbers with the user's separator; words are no switch", Cabecalho("2,5", "yes"),
         {.local = local, .servidor = servidor, .remota = true, .rest = std::nullopt,
          .cabecalho = true}},
        {"every caption line is read, fixed ones too",
         Cabecalho() + Linhas({"Lumar.exe", "ignorada", "Olvar.exe", " Vendas ", "Quimbo.exe", "Quimbo \xC1gil"}),
         {.local = local, .servidor = servidor, .remota = false, .rest = false, .cabecalho = true,
          .selecoes = {{L"Lumar.exe", L"ignorada"}, {L"Olvar.exe", L" Vendas "},
                       {L"Quimbo.exe", L"Quimbo Ágil"}}}},
        {"a caption equal to a later key in the chain is taken as that key",
         Cabecalho() + Linhas({"Tarvo.exe", "Olvar.exe", "Vendas"}),
         {.local = local, .servidor = servidor, .remota = false, .rest = false, .cabecalho = true,
          .selecoes = {{L"Tarvo.exe", L"Olvar.exe"}, {L"Olvar.exe", L"Vendas"}}}},
        {"unknown lines, hand-edited entries included, use a slot each and read no caption",
         Cabecalho() + Linhas({"Nixaro.exe", "Legenda", "ExtraX.exe", "olvar.exe", "Fidrix.exe", ""}),
         {.local = local, .servidor = servidor, .remota = false, .rest = false, .cabecalho = true,
          .selecoes = {{L"Fidrix.exe", L""}}}},
        {"eleven entries fill the eleven slots", Cabecalho() + onze,
         {.local = local, .servidor = servidor, .remota = false, .rest = false, .cabecalho = true,
          .selecoes = onzeLidas}},
        {"a line before them pushes the eleventh into a twelfth slot, never read",
         Cabecalho() + Linhas({"?"}) + onze,
         {.local = local, .servidor = servidor, .remota = false, .rest = false, .cabecalho = true,
          .selecoes = dezLidas}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        EXPECT_EQ(LerComoAConfiguracao(caso.arquivo), caso.esperado);
    }
}

TEST(EntradasDaConfiguracao, DepoisDeUmErroFicaOQueFoiLido) {
    const std::string arquivo = Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas", "Lumar.exe", ""});
    // Linhas ends each line, so this size includes the line end. The folder must be the one that
    // Cabecalho() writes first, or the fault would not fall right after that line.
    const std::size_t umaPasta = Linhas({"C:\\Local\\"}).size();
    // The header must be built with the same argument as in arquivo, since another switch text
    // could change its length and move the fault off the boundary between the two entries.
    const std::size_t umaEntrada = (Cabecalho("TRUE") + Linhas({"Olvar.exe", "Vendas"})).size();
    // Not the same as an empty file, which gives empty folders and cabecalho true: an error before
    // the first line leaves each field unset or false.
    EXPECT_EQ(LerComoAConfiguracao(arquivo, 0), Lido{});
    EXPECT_EQ(LerComoAConfiguracao(arquivo, umaPasta), (Lido{.local = L"C:\\Local\\"}));
    EXPECT_EQ(LerComoAConfiguracao(arquivo, umaEntrada),
              (Lido{.local = L"C:\\Local\\", .servidor = L"\\\\srv\\mod\\", .remota = true,
                    .rest = false, .cabecalho = true, .selecoes = {{L"Olvar.exe", L"Vendas"}}}));
}

}  // namespace
