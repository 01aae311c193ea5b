// A look's palette as read from its text, and the name of the resource that carries it.
#include "platform/Paleta.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace plataforma {
namespace {

// A complete palette, all twelve names, mixing CRLF and LF, blanks round '=', an empty line and
// both comment marks, '#' and ';'. The last line has no line end, so a test that adds a line must
// put one first.
const std::string kValida =
    "# comentário\r\n\r\nfundo = #242226\r\ntexto=#ECE8E4\nbotao=#4B4650\n"
    "botao.realce=#5D5762\nbotao.pressionado=#38343C\nbotao.borda=#141216\n"
    "botao.brilho=#6E6873\nbotao.texto=#F4F1EC\nfoco=#d6b27c\ncampo=#1A191C\n"
    "campo.texto=#F0ECE8\n; fim\ntexto.desabilitado=#8D8790";

TEST(Paleta, CadaNomeLeSuaCorComBrancosComentariosECRLF) {
    const std::optional<Paleta> p = LerPaleta(kValida);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->fundo, (Cor{0x24, 0x22, 0x26}));
    EXPECT_EQ(p->foco, (Cor{0xD6, 0xB2, 0x7C}));  // lower-case digits too
    EXPECT_EQ(p->textoBotao, (Cor{0xF4, 0xF1, 0xEC}));
    EXPECT_EQ(p->textoDesabilitado, (Cor{0x8D, 0x87, 0x90}));  // last line, no line end
}

TEST(Paleta, LinhaMalFormadaOuNomeDesconhecidoRecusaATodas) {
    for (const char* ruim : {"fundo=#24222", "fundo=#2422260", "fundo=242226", "fundo=#24222G",
                             "cor=#242226", "fundo #242226", "=#242226", "fundo=",
                             "Fundo=#242226"}) {
        SCOPED_TRACE(ruim);
        // kValida alone is accepted, so a refusal here comes from the added line and not from a
        // missing colour.
        EXPECT_FALSE(LerPaleta(kValida + "\n" + ruim).has_value());
    }
}

TEST(Paleta, FaltandoUmaCorNaoHaPaleta) {
    EXPECT_FALSE(LerPaleta("").has_value());
    EXPECT_FALSE(LerPaleta("fundo=#242226\n").has_value());
    // Cuts from the first "foco" up to "campo=", which takes out the foco line alone and leaves
    // eleven colours.
    const std::string semFoco = kValida.substr(0, kValida.find("foco")) +
                                kValida.substr(kValida.find("campo="));
    EXPECT_FALSE(LerPaleta(semFoco).has_value());
}

TEST(Paleta, AEntregueNoProgramaELidaInteira) {
    std::string caminho = __FILE__;
    // Goes from this source file's path to the folder that holds tests, then down to res. The last
    // "tests" is taken, as a folder higher up may have the same word in its name.
    caminho = caminho.substr(0, caminho.rfind("tests")) + "res/SmokeyQuartzKamri.estilo";
    std::ifstream arquivo(caminho);
    ASSERT_TRUE(arquivo) << caminho;
    std::stringstream texto;
    texto << arquivo.rdbuf();
    EXPECT_TRUE(LerPaleta(texto.str()).has_value());
}

TEST(Paleta, NomeDoRecursoEmMaiusculasComSublinhados) {
    EXPECT_EQ(NomeDoRecursoDeEstilo(kEstiloQuartzo), L"SMOKEY_QUARTZ_KAMRI");
    // Letters go to upper case, a blank becomes an underscore and a digit stays.
    EXPECT_EQ(NomeDoRecursoDeEstilo(L"a1 B"), L"A1_B");
    for (const wchar_t* ruim : {L"", L"Quartzo Fumê", L"a-b", L"a\tb"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(ruim).size()));
        EXPECT_FALSE(NomeDoRecursoDeEstilo(ruim).has_value());
    }
}

}  // namespace
}  // namespace plataforma
