#include "eventos/Eventos.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "comum/MensagensCompiladas.h"
#include "platform/Texto.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using eventos::DefinicaoDoEvento;
using eventos::IdDoEvento;
using eventos::NivelDoEvento;
using eventos::TabelaDeEventos;

// The inserts a message names (%1, %2, ...), or an explanation of what the message compiler
// or FormatMessage would read otherwise: a '%' that is not an insert, a '!' after an insert
// (a printf format), a line break other than CR LF, a line that is only "." (the compiler's
// end of a message).
std::set<int> InsercoesUsadas(std::wstring_view texto, std::string& problema) {
    if (texto.starts_with(L".\r\n") || texto.find(L"\r\n.\r\n") != std::wstring_view::npos)
        problema = "a line of only '.'";
    std::set<int> usadas;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == L'\n' && (i == 0 || texto[i - 1] != L'\r')) problema = "bare LF";
        if (texto[i] == L'\r' && (i + 1 == texto.size() || texto[i + 1] != L'\n')) problema = "bare CR";
        if (texto[i] != L'%') continue;
        std::size_t fim = i + 1;
        while (fim < texto.size() && std::iswdigit(texto[fim])) ++fim;
        if (fim == i + 1) {
            problema = "'%' that is not an insert";
            continue;
        }
        usadas.insert(std::stoi(std::wstring(texto.substr(i + 1, fim - i - 1))));
        if (fim < texto.size() && texto[fim] == L'!') problema = "'!' after an insert";
        i = fim - 1;
    }
    return usadas;
}

TEST(TabelaDeEventos, IdsEmOrdemNivelDaFaixaEInsercoesDeUmANMaisUm) {
    int anterior = 0;
    for (const DefinicaoDoEvento& d : TabelaDeEventos()) {
        const int id = static_cast<int>(d.id);
        SCOPED_TRACE(id);
        EXPECT_GT(id, anterior) << "IDs unique and in order";
        anterior = id;
        // 1000s information, 2000s warnings, 3000s errors: what an administrator filters on.
        const NivelDoEvento nivel = id < 2000   ? NivelDoEvento::Informacao
                                    : id < 3000 ? NivelDoEvento::Aviso
                                                : NivelDoEvento::Erro;
        EXPECT_TRUE(id >= 1000 && id < 4000);
        EXPECT_EQ(d.nivel, nivel);
    }
    EXPECT_GT(anterior, 0) << "the table is empty";
}

// The message compiler's source has one message per row, in the table's order, with the row's
// severity and one insert per value the code gives, the session's last.
TEST(TabelaDeEventos, CadaLinhaTemSuaMensagemCompilada) {
    std::string caminho = __FILE__;
    caminho = caminho.substr(0, caminho.rfind("tests")) + "res/MensagensDeEventos.mc";
    std::string problema;
    const std::vector<MensagemCompilada> mensagens = LerMensagensCompiladas(std::ifstream(caminho, std::ios::binary), problema);
    EXPECT_EQ(problema, "");
    const auto tabela = TabelaDeEventos();
    ASSERT_EQ(mensagens.size(), tabela.size());
    for (std::size_t i = 0; i < tabela.size(); ++i) {
        const DefinicaoDoEvento& d = tabela[i];
        const MensagemCompilada& m = mensagens[i];
        const std::string id = std::to_string(static_cast<int>(d.id));
        SCOPED_TRACE(id);
        EXPECT_EQ(m.id, id);
        EXPECT_EQ(m.nome, "EVENTO_" + id);
        EXPECT_EQ(m.severidade, d.nivel == NivelDoEvento::Informacao ? "Informacao"
                                : d.nivel == NivelDoEvento::Aviso    ? "Aviso"
                                                                     : "Erro");
        std::string problemaDoTexto;
        const std::set<int> usadas = InsercoesUsadas(m.texto, problemaDoTexto);
        std::set<int> esperadas;
        for (int n = 1; n <= static_cast<int>(d.insercoes) + 1; ++n) esperadas.insert(n);
        EXPECT_EQ(usadas, esperadas);
        EXPECT_EQ(problemaDoTexto, "");
        EXPECT_TRUE(m.texto.ends_with(L"\r\nSessão do Windows: %1"));
    }
}

TEST(TabelaDeEventos, VerificacaoRecusaOQueOCompiladorLeriaDeOutroJeito) {
    const struct {
        const wchar_t* texto;
        std::string problema;
    } casos[] = {
        {L"100% feito %1", "'%' that is not an insert"},
        {L"%2!d! %1", "'!' after an insert"},
        {L"um\ndois %1", "bare LF"},
        {L"um\r\n.\r\ndois %1", "a line of only '.'"},
        {L"%12 e %1", ""},
    };
    for (const auto& caso : casos) {
        std::string problema;
        InsercoesUsadas(caso.texto, problema);
        EXPECT_EQ(problema, caso.problema) << plataforma::ParaUtf8(caso.texto);
    }
}

TEST(TabelaDeEventos, DefinicaoECodigoDaMensagem) {
    for (const DefinicaoDoEvento& d : TabelaDeEventos())
        EXPECT_EQ(eventos::DefinicaoDe(d.id), &d);
    EXPECT_EQ(eventos::DefinicaoDe(static_cast<IdDoEvento>(999)), nullptr);

    // The severity bits that the message compiler sets for each level.
    const struct {
        IdDoEvento id;
        std::uint32_t codigo;
    } casos[] = {
        {IdDoEvento::ModuloAtualizado, 0x400003E8},
        {IdDoEvento::SenhaIncorreta, 0x800007D2},
        {IdDoEvento::FalhaAoGravarConfiguracao, 0xC0000BBE},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(eventos::CodigoDaMensagem(*eventos::DefinicaoDe(caso.id)), caso.codigo);
}

// What the platform's writer is given: the launcher's source, the row's level and message
// code, the inserts as they are; an ID without a row writes nothing, and a writer that
// fails is the caller's loss of one event, never an exception.
TEST(TabelaDeEventos, RegistrarEntregaAoEscritorONivelEOCodigoDaLinha) {
    plataforma::SistemaMemoria sistema;
    eventos::Registrar(sistema, {IdDoEvento::SenhaIncorreta, {}});
    eventos::Registrar(sistema, {IdDoEvento::ConfiguracaoGravada, {L"C:\\Tessel\\config.txt"}});
    eventos::Registrar(sistema, {static_cast<IdDoEvento>(999), {L"x"}});
    ASSERT_EQ(sistema.eventos.size(), 2u);
    const plataforma::RegistroDeEvento& aviso = sistema.eventos[0];
    EXPECT_EQ(aviso.fonte, L"Tessel");
    EXPECT_EQ(aviso.nivel, NivelDoEvento::Aviso);
    EXPECT_EQ(aviso.codigo, 0x800007D2u);
    EXPECT_TRUE(aviso.insercoes.empty());
    const plataforma::RegistroDeEvento& informacao = sistema.eventos[1];
    EXPECT_EQ(informacao.nivel, NivelDoEvento::Informacao);
    EXPECT_EQ(informacao.codigo, 0x400003ECu);
    EXPECT_EQ(informacao.insercoes, std::vector<std::wstring>{L"C:\\Tessel\\config.txt"});

    class EscritorQueFalha : public plataforma::SistemaMemoria {
        void RegistrarEvento(const plataforma::RegistroDeEvento&) override {
            throw std::runtime_error("sem registro");
        }
    } falha;
    EXPECT_NO_THROW(eventos::Registrar(falha, {IdDoEvento::SenhaIncorreta, {}}));
}

}  // namespace
