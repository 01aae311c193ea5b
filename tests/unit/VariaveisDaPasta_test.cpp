// The variables of a folder line by its origin: a machine policy's come only from what the user
// cannot set, never from the environment, which the user sets himself. The in-memory system
// stands for the token, the profile and the machine's environment here; the Win32 tests read
// the real ones.
#include <gtest/gtest.h>

#include "InstalacaoEmMemoria.h"
#include "ValoresDePolitica.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/MensagensDoLancamento.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/CodigosDeSaida.h"
#include "atualizacao/PastaLocal.h"
#include "estado/Estado.h"

namespace {

using namespace instalacao_em_memoria;
using config::Origem;
using valores_de_politica::Lista;
using valores_de_politica::Texto;

class SemAvisos : public AvisosDoLancamento {
public:
    void Mensagem(const std::wstring& texto) override { mensagens.push_back(texto); }
    void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}
    std::vector<std::wstring> mensagens;
};

// A user who pointed his environment elsewhere; the machine's own sources say otherwise.
void Arranjar(SistemaMemoria& s) {
    s.variaveis = {{L"LOCALAPPDATA", L"C:\\Planta"},   {L"APPDATA", L"C:\\Planta"},
                   {L"USERPROFILE", L"C:\\Planta"},    {L"USERNAME", L"outro"},
                   {L"LOGONSERVER", L"\\\\intruso"}, {L"DADOS", L"C:\\Planta"}};
    s.nomeDoUsuario = L"ana";
    s.pastaDoPerfil = L"C:\\Users\\ana";
    s.variaveisDaMaquina = {{L"DADOS", L"D:\\Dados"}, {L"TEMP", L"%SystemRoot%\\TEMP"}};
}

TEST(VariaveisDaPasta, PoliticaDaMaquinaSoUsaOQueOUsuarioNaoMuda) {
    const struct {
        const wchar_t* linha;
        std::wstring daMaquina;  // expanded for a machine policy
    } casos[] = {
        {L"%LOCALAPPDATA%\\Tessel\\Modulos\\", L"C:\\Users\\ana\\AppData\\Local\\Tessel\\Modulos\\"},
        {L"%localappdata%\\Tessel\\", L"C:\\Users\\ana\\AppData\\Local\\Tessel\\"},
        {L"%APPDATA%\\Tessel\\", L"C:\\Users\\ana\\AppData\\Roaming\\Tessel\\"},
        {L"%USERPROFILE%\\Tessel\\", L"C:\\Users\\ana\\Tessel\\"},
        {L"D:\\Tessel\\%USERNAME%\\", L"D:\\Tessel\\ana\\"},
        {L"%DADOS%\\Tessel\\", L"D:\\Dados\\Tessel\\"},  // the machine's environment, not the user's
        // Only in the user's environment: stays as typed, and the line is refused as incomplete.
        {L"%LOGONSERVER%\\tessel\\", L"%LOGONSERVER%\\tessel\\"},
        // The machine's value as stored: what it names in turn is not looked up anywhere.
        {L"%TEMP%\\Tessel\\", L"%SystemRoot%\\TEMP\\Tessel\\"},
        {L"C:\\Tessel\\100%\\", L"C:\\Tessel\\100%\\"},
    };
    SistemaMemoria s;
    Arranjar(s);
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.linha)));
        EXPECT_EQ(ExpandirPasta(s, c.linha, Origem::PoliticaDaMaquina), c.daMaquina);
        for (const Origem outra : {Origem::Arquivo, Origem::PoliticaDoUsuario, Origem::Padrao})
            EXPECT_EQ(ExpandirPasta(s, c.linha, outra), s.ExpandirVariaveis(c.linha)) << "the environment's";
    }
    EXPECT_EQ(ExpandirPasta(s, L"%LOGONSERVER%\\tessel\\", Origem::PoliticaDoUsuario), L"\\\\intruso\\tessel\\");

    // A profile or token that cannot be read gives nothing: the line stays incomplete.
    s.pastaDoPerfil.clear();
    s.nomeDoUsuario.clear();
    for (const wchar_t* linha : {L"%LOCALAPPDATA%\\Tessel\\", L"%USERPROFILE%\\", L"D:\\%USERNAME%\\"})
        EXPECT_EQ(ExpandirPasta(s, linha, Origem::PoliticaDaMaquina), linha);
}

// The same rule in a launch, the night run and the status report, for both folders.
class PastasDaPoliticaDaMaquina : public testing::Test {
protected:
    const std::wstring modulos = L"C:\\Users\\ana\\AppData\\Local\\Tessel\\Modulos\\";
    SistemaMemoria s;

    void SetUp() override {
        Arranjar(s);
        for (const wchar_t* pasta :
             {L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\AppData\\", L"C:\\Users\\ana\\AppData\\Local\\"})
            s.CriarPasta(pasta);
        s.politicasDaMaquina[L"PastaLocal"] = Texto(L"%LOCALAPPDATA%\\Tessel\\Modulos\\");
        s.politicasDaMaquina[L"PastaServidor"] = Texto(kServidor);
        s.politicasDaMaquina[L"Modulos"] = Lista({L"Olvar.exe"});
        s.Criar(kOlvarServidor, "versao 2", kDepois);
    }
};

TEST_F(PastasDaPoliticaDaMaquina, PastaLocalNoPerfilNuncaOndeOAmbienteAponta) {
    SemAvisos avisos;
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_TRUE(avisos.mensagens.empty()) << testing::PrintToString(avisos.mensagens);
    EXPECT_EQ(s.iniciados, std::vector<std::wstring>{L"\"" + modulos + L"Olvar.exe\""});
    EXPECT_TRUE(s.pastasPrivadas.contains(modulos));

    s.arquivos.erase(modulos + L"Olvar.exe");
    EXPECT_EQ(AtualizarTodos(s), kSaidaTudoEmDia) << testing::PrintToString(s.erroPadrao);
    EXPECT_NE(s.Achar(modulos + L"Olvar.exe"), nullptr);
    EXPECT_EQ(estado::LerEstado(s).pastaLocal, modulos);

    for (const auto& [caminho, arquivo] : s.arquivos) EXPECT_FALSE(caminho.starts_with(L"C:\\Planta")) << caminho;
    EXPECT_FALSE(s.PastaExiste(L"C:\\Planta\\"));
}

TEST_F(PastasDaPoliticaDaMaquina, VariavelSoDoUsuarioRecusaAPasta) {
    s.politicasDaMaquina[L"PastaServidor"] = Texto(L"%LOGONSERVER%\\tessel\\");
    SemAvisos avisos;
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_EQ(avisos.mensagens,
              std::vector<std::wstring>{L"A pasta do servidor (%LOGONSERVER%\\tessel\\) não é um caminho completo. "
                                        L"Nenhum módulo foi iniciado. Entre em contato com o suporte!"});
    EXPECT_TRUE(s.iniciados.empty());
    EXPECT_TRUE(s.copias.empty());

    EXPECT_EQ(AtualizarTodos(s), kSaidaModuloFalhou);
    EXPECT_NE(s.erroPadrao.find(L"%LOGONSERVER%\\tessel\\) não é um caminho completo"), std::wstring::npos)
        << testing::PrintToString(s.erroPadrao);
    const estado::EstadoDaMaquina relatorio = estado::LerEstado(s);
    ASSERT_EQ(relatorio.modulos.size(), 1u);
    EXPECT_EQ(relatorio.modulos[0].veredito, estado::Veredito::ServidorInacessivel);

    // The local folder the same way: the launch's own word for an incomplete line.
    s.politicasDaMaquina[L"PastaServidor"] = Texto(kServidor);
    s.politicasDaMaquina[L"PastaLocal"] = Texto(L"%LOGONSERVER%\\Tessel\\");
    avisos.mensagens.clear();
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{kMsgLocalInvalido});
    EXPECT_TRUE(s.iniciados.empty());
    EXPECT_EQ(AtualizarTodos(s), kSaidaPastaRecusada);
    EXPECT_EQ(estado::LerEstado(s).saida, kSaidaPastaRecusada);
}

// A user's policy and config.txt are the user's own settings: the environment holds for them.
TEST_F(PastasDaPoliticaDaMaquina, PoliticaDoUsuarioUsaOAmbiente) {
    s.politicasDaMaquina.erase(L"PastaLocal");
    s.politicasDoUsuario[L"PastaLocal"] = Texto(L"%DADOS%\\Tessel\\");
    s.CriarPasta(L"C:\\Planta\\");
    SemAvisos avisos;
    AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_EQ(s.iniciados, std::vector<std::wstring>{L"\"C:\\Planta\\Tessel\\Olvar.exe\""});
}

}  // namespace
