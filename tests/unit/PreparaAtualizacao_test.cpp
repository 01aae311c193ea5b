// The one preparation of every mode: each reads every setting once, the three modes refuse
// the same installations, and the status report predicts the night run's exit code.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>

#include "InstalacaoEmMemoria.h"
#include "ValoresDePolitica.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/CodigosDeSaida.h"
#include "atualizacao/PreparaAtualizacao.h"
#include "estado/Estado.h"

namespace {

using namespace instalacao_em_memoria;
using plataforma::EscopoDePolitica;
using valores_de_politica::Numero;
using valores_de_politica::Texto;

// An in-memory system that counts the policy values asked for, by scope and name.
class PoliticasContadas : public SistemaMemoria {
public:
    std::optional<plataforma::ValorDePolitica> LerPolitica(EscopoDePolitica escopo, const std::wstring& chave,
                                                           const std::wstring& nome) override {
        ++leituras[{escopo, nome}];
        return SistemaMemoria::LerPolitica(escopo, chave, nome);
    }
    std::map<std::pair<EscopoDePolitica, std::wstring>, int> leituras;
};

class SoMensagens final : public AvisosDoLancamento {
public:
    void Mensagem(const std::wstring& texto) override { mensagens.push_back(texto); }
    void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}
    std::vector<std::wstring> mensagens;
};

// Every value is read at most once, and the ones that decide something at all.
void LidasUmaVez(const PoliticasContadas& s) {
    for (const auto& [valor, vezes] : s.leituras)
        EXPECT_EQ(vezes, 1) << testing::PrintToString(valor.second) << " read " << vezes << " times";
    for (const wchar_t* nome : {L"EsperaPeloServidor", L"IniciarSemServidor", L"RoteadorRest", L"PastaServidor"})
        EXPECT_EQ(s.leituras.count({EscopoDePolitica::Maquina, nome}), 1u) << testing::PrintToString(nome);
    EXPECT_EQ(s.leituras.count({EscopoDePolitica::Maquina, L"EditoresConfiaveis"}), 1u);
}

TEST(PreparaAtualizacao, CadaModoLeCadaPoliticaUmaVez) {
    const struct {
        const char* modo;
        std::function<void(PoliticasContadas&)> executar;
    } casos[] = {
        {"direct launch",
         [](PoliticasContadas& s) {
             SoMensagens avisos;
             AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe"});
         }},
        {"launch from the window",
         [](PoliticasContadas& s) {
             SoMensagens avisos;
             AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
         }},
        {"night run", [](PoliticasContadas& s) { AtualizarTodos(s); }},
        {"status report", [](PoliticasContadas& s) { estado::LerEstado(s); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        PoliticasContadas s;
        Ambos(kAntes, kDepois)(s);
        s.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n";
        caso.executar(s);
        LidasUmaVez(s);
    }
}

// A direct launch takes the REST router's switch and the server's wait from its own one reading
// of the settings; a launch from the window keeps the switch its buttons were made with.
TEST(PreparaAtualizacao, OLancamentoUsaOQueLeu) {
    for (const bool daJanela : {false, true}) {
        SCOPED_TRACE(daJanela ? "from the window" : "direct");
        PoliticasContadas s;
        Ambos(kAntes, kDepois)(s);
        s.politicasDaMaquina[L"RoteadorRest"] = Numero(1);
        s.politicasDaMaquina[L"EsperaPeloServidor"] = Numero(4);
        s.pastasParadas.insert(kServidor);
        SoMensagens avisos;
        const auto inicio = s.Relogio();
        AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe",
                                      .roteadorRest = daJanela ? std::optional(false) : std::nullopt});
        EXPECT_EQ(s.Relogio() - inicio, std::chrono::seconds(4)) << "the machine's wait";
        s.pastasParadas.clear();
        s.politicasDaMaquina[L"EsperaPeloServidor"] = Numero(15);
        s.iniciados.clear();
        AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe",
                                      .roteadorRest = daJanela ? std::optional(false) : std::nullopt});
        const std::vector<std::wstring> iniciados =
            daJanela ? std::vector<std::wstring>{kInicioOlvar} : std::vector<std::wstring>{kInicioOlvar, kInicioPonte};
        EXPECT_EQ(s.iniciados, iniciados);
    }
}

// The installations that no mode may use: the launch refuses with its own sentence and starts
// nothing, the night run refuses with its code, and the report gives the same code.
TEST(PreparaAtualizacao, OsTresModosRecusamOMesmo) {
    const std::wstring tessel = L"C:\\Users\\ana\\AppData\\Local\\Tessel\\";
    const struct {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        int saida;
        MotivoDaRecusa motivo;
    } casos[] = {
        {"config.txt missing", [](SistemaMemoria& s) { s.arquivos.erase(kConfig); }, kSaidaSemConfig,
         MotivoDaRecusa::ConfigAusente},
        {"config.txt unreadable", [](SistemaMemoria& s) { s.Achar(kConfig)->falhaAoLerApos = 0; }, kSaidaSemConfig,
         MotivoDaRecusa::ConfigIlegivel},
        {"server line incomplete",
         [](SistemaMemoria& s) { s.politicasDaMaquina[L"PastaServidor"] = Texto(L"%NADA%\\tessel\\"); },
         kSaidaModuloFalhou, MotivoDaRecusa::ServidorIncompleto},
        {"local line incomplete",
         [](SistemaMemoria& s) { s.politicasDaMaquina[L"PastaLocal"] = Texto(L"%NADA%\\Tessel\\"); },
         kSaidaPastaRecusada, MotivoDaRecusa::PastaLocalIncompleta},
        {"local folder made by another user",
         [&](SistemaMemoria& s) {
             s.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}};
             // The report makes nothing: every level is there, the last one made by somebody else.
             for (const wchar_t* nivel : {L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\AppData\\",
                                          L"C:\\Users\\ana\\AppData\\Local\\"})
                 s.CriarPasta(nivel);
             s.CriarPasta(tessel);
             s.segurancas[tessel].dono = plataforma::Quem::Outro;
             s.politicasDaMaquina[L"PastaLocal"] = Texto(L"%LOCALAPPDATA%\\Tessel\\");
         },
         kSaidaPastaRecusada, MotivoDaRecusa::PastaLocalRecusada},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        const auto instalacao = [&](SistemaMemoria& s) {
            Ambos(kAntes, kDepois)(s);
            s.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n";
            caso.arranjo(s);
        };
        SistemaMemoria lancamento;
        instalacao(lancamento);
        const Preparacao preparada = PrepararAtualizacao(lancamento, Modo::Lancamento);
        ASSERT_NE(preparada.Recusa(), nullptr);
        EXPECT_EQ(preparada.Recusa()->motivo, caso.motivo);
        SoMensagens avisos;
        AtualizarEIniciar(lancamento, avisos, {.programa = L"Olvar.exe"});
        EXPECT_TRUE(lancamento.iniciados.empty());
        EXPECT_EQ(avisos.mensagens.size(), 1u);

        SistemaMemoria noite;
        instalacao(noite);
        EXPECT_EQ(AtualizarTodos(noite), caso.saida);
        EXPECT_TRUE(noite.copias.empty());
        SistemaMemoria relatorio;
        instalacao(relatorio);
        EXPECT_EQ(estado::LerEstado(relatorio).saida, caso.saida);
    }
}

}  // namespace
