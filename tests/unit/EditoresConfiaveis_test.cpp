// The publisher check: the thumbprint list, the verdicts, and where a launch and the night run
// check, against the in-memory system.
#include <gtest/gtest.h>

#include "ValoresDePolitica.h"
#include "EventosGravados.h"
#include "InstalacaoEmMemoria.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/MensagensDoLancamento.h"
#include "atualizacao/AtualizaTodos.h"
#include "atualizacao/CodigosDeSaida.h"
#include "atualizacao/EditoresConfiaveis.h"
#include "comum/TextoConfig.h"
#include "estado/Estado.h"

namespace {

using namespace instalacao_em_memoria;
using plataforma::Assinatura;
using eventos::IdDoEvento;
using plataforma::ValorDePolitica;
using Situacao = plataforma::Assinatura::Situacao;

// A SHA-256 thumbprint has 64 hex digits and a SHA-1 has 40. They are in upper case because that
// is the form InterpretarEditores produces, and the verdict tests put them straight into the list
// without going through it.
const std::string kSha256Ac(64, 'A');
const std::string kSha256Assinante(64, 'B');
const std::string kSha1Assinante(40, 'C');
const std::string kSha1Ac(40, 'D');
const std::string kOutro(64, 'E');

// Signed by "Escritório" under the office's CA.
Assinatura DoEscritorio(Situacao situacao = Situacao::Valida) {
    // The chain runs from the signer to its CA, and each certificate is a pair, SHA-1 then
    // SHA-256. The order counts: Julgar reports the signer's SHA-256. falha is filled in only when
    // the signature is not Valida.
    return {.situacao = situacao,
            .falha = situacao == Situacao::Valida
                         ? plataforma::Falha{}
                         : plataforma::Falha{.tipo = plataforma::TipoDeFalha::Outra, .codigo = 0x800B0109},
            .assunto = L"Escritório",
            .cadeia = {{kSha1Assinante, kSha256Assinante}, {kSha1Ac, kSha256Ac}}};
}

using valores_de_politica::Lista;

TEST(EditoresConfiaveis, ListaDeImpressoes) {
    // 32 pairs in lower case: 64 digits once the spaces are dropped, kept in upper case.
    const std::wstring sha256Espacado =
        L"ab cd ef 01 23 45 67 89 ab cd ef 01 23 45 67 89 ab cd ef 01 23 45 67 89 ab cd ef 01 23 45 67 89";
    const EditoresConfiaveis editores = InterpretarEditores({
        sha256Espacado,
        L"  0123456789abcdefABCDEF0123456789abcdef01  ",  // SHA-1 as a certificate dialog copies it
        L"0123456789abcdef0123456789abcdef0123456",      // 39 digits
        L"0123456789abcdef0123456789abcdef012345678",    // 41 digits
        L"g123456789abcdef0123456789abcdef01234567",     // not hex
        L"０123456789abcdef0123456789abcdef0123456",      // a full-width digit is not one
        L"   ",
    });
    // Seven entries go in, two are kept and five are reported. The set holds the normalised
    // thumbprints, while invalidas keeps each text as it was written and in order, so the last one
    // is still three blanks.
    EXPECT_EQ(editores.impressoes,
              (std::set<std::string>{"ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789",
                                     "0123456789ABCDEFABCDEF0123456789ABCDEF01"}));
    EXPECT_EQ(editores.invalidas.size(), 5u);
    EXPECT_EQ(editores.invalidas.back(), L"   ");
}

TEST(EditoresConfiaveis, SoAPoliticaDaMaquinaLigaAVerificacao) {
    plataforma::SistemaMemoria sistema;
    EXPECT_FALSE(LerEditoresConfiaveis(sistema)) << "no policy: nothing is checked";
    sistema.politicasDoUsuario[L"EditoresConfiaveis"] = Lista({std::wstring(64, L'a')});
    EXPECT_FALSE(LerEditoresConfiaveis(sistema)) << "a user's policy is not the machine's";
    // The value's presence turns the check on: a list with nothing valid in it trusts nothing.
    for (const std::vector<std::wstring>& lista : {std::vector<std::wstring>{}, {L"", L""}, {L"x"}}) {
        // The name is in lower case here and the policy is still found, as registry value names
        // ignore case.
        sistema.politicasDaMaquina[L"editoresconfiaveis"] = Lista(lista);
        const auto editores = LerEditoresConfiaveis(sistema);
        ASSERT_TRUE(editores) << testing::PrintToString(lista);
        EXPECT_TRUE(editores->impressoes.empty()) << testing::PrintToString(lista);
        EXPECT_EQ(editores->invalidas.size(), lista == std::vector<std::wstring>{L"x"} ? 1u : 0u)
            << "empty strings are skipped, not reported";
    }
    sistema.politicasDaMaquina[L"EditoresConfiaveis"] = Lista({L"", std::wstring(64, L'a')});
    auto editores = LerEditoresConfiaveis(sistema);
    ASSERT_TRUE(editores);
    EXPECT_EQ(editores->impressoes, std::set<std::string>{std::string(64, 'A')}) << "a blank line first changes nothing";

    ValorDePolitica texto;
    // The text would be a good thumbprint as an entry of a list. In a value of another type it is
    // reported as invalid, and the result is a check that trusts nobody, not the absence of a
    // check.
    texto.tipo = ValorDePolitica::Tipo::Texto;
    texto.texto = std::wstring(64, L'a');
    sistema.politicasDaMaquina[L"EditoresConfiaveis"] = texto;
    editores = LerEditoresConfiaveis(sistema);
    ASSERT_TRUE(editores) << "a value of the wrong type does not turn the check off";
    EXPECT_TRUE(editores->impressoes.empty());
    EXPECT_EQ(editores->invalidas, std::vector<std::wstring>{std::wstring(64, L'a')});
}

// The rows fix the order of the questions. A list with nothing valid decides first, even for an
// unsigned file. Then comes the state of the signature: a damaged one is refused although its CA
// is listed. Only for a valid one does the chain decide, and there one listed certificate is
// enough, the signer's or the CA's, by either hash.
TEST(EditoresConfiaveis, Vereditos) {
    const struct {
        const char* situacao;
        std::set<std::string> listadas;
        Assinatura assinatura;
        Veredito veredito;
    } casos[] = {
        {"the signer listed by SHA-256", {kSha256Assinante}, DoEscritorio(), Veredito::Confiavel},
        {"the signer listed by SHA-1", {kSha1Assinante}, DoEscritorio(), Veredito::Confiavel},
        {"its CA listed", {kSha256Ac}, DoEscritorio(), Veredito::Confiavel},
        {"its CA listed by SHA-1", {kSha1Ac}, DoEscritorio(), Veredito::Confiavel},
        {"expired, time-stamped while valid: the system accepts it", {kSha256Ac}, DoEscritorio(),
         Veredito::Confiavel},
        {"signed, nobody of the chain listed", {kOutro}, DoEscritorio(), Veredito::EditorNaoListado},
        {"a list with none valid", {}, DoEscritorio(), Veredito::NenhumEditorListado},
        {"unsigned, a list with none valid: the list is what to mend", {}, {.situacao = Situacao::Ausente},
         Veredito::NenhumEditorListado},
        {"unsigned", {kSha256Ac}, {.situacao = Situacao::Ausente}, Veredito::SemAssinatura},
        {"changed after signing", {kSha256Ac}, DoEscritorio(Situacao::Danificada), Veredito::Danificada},
        {"expired without a time stamp, or an untrusted root", {kSha256Ac},
         DoEscritorio(Situacao::CadeiaNaoConfiavel), Veredito::CadeiaNaoConfiavel},
        {"the check could not be made", {kSha256Ac}, DoEscritorio(Situacao::Erro),
         Veredito::FalhaNaVerificacao},
    };
    for (const auto& c : casos) {
        const Julgamento julgamento = Julgar({.impressoes = c.listadas}, c.assinatura);
        EXPECT_EQ(julgamento.veredito, c.veredito) << c.situacao;
        EXPECT_EQ(julgamento.assunto, c.assinatura.assunto) << c.situacao;
    }
    // The list is empty here, so the thumbprint is reported even when the chain has no say in the
    // verdict.
    EXPECT_EQ(Julgar({}, DoEscritorio()).impressao, kSha256Assinante) << "the signer's, for the event";
}

// The launch side: what is placed, what starts, what the user reads.
class AvisosGravados : public AvisosDoLancamento {
public:
    void Mensagem(const std::wstring& texto) override { mensagens.push_back(texto); }
    void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}
    std::vector<std::wstring> mensagens;
};

const std::wstring kPonteLocal = kLocal + L"QuimboPonte.exe";
const std::wstring kPonteServidor = kServidor + L"QuimboPonte.exe";

// googletest builds a new fixture for each test, so files, policies and messages start afresh. The
// check is off until Ligar writes the machine policy, which has to happen before Lancar.
struct Lancamento : testing::Test {
    plataforma::SistemaMemoria sistema;
    AvisosGravados avisos;

    // By default only the CA's SHA-256 is listed, so what DoEscritorio signed is trusted through
    // its chain. Widening character by character is enough because a thumbprint is plain ASCII.
    void Ligar(std::vector<std::wstring> entradas = {std::wstring(kSha256Ac.begin(), kSha256Ac.end())}) {
        sistema.politicasDaMaquina[kPoliticaEditores] = Lista(std::move(entradas));
    }
    void Lancar(bool roteadorRest = false) {
        AtualizarEIniciar(sistema, avisos, {.programa = L"Olvar.exe", .roteadorRest = roteadorRest});
    }
    std::vector<IdDoEvento> Ids() const {
        std::vector<IdDoEvento> ids;
        for (const auto& e : Eventos(sistema)) ids.push_back(e.id);
        return ids;
    }
};

TEST_F(Lancamento, SemPoliticaNadaEVerificado) {
    // Ambos sets up the configuration, a local copy holding "versao 1" and a server copy, with the
    // local date first and the server's second. The server's is newer here, so this covers a
    // launch with an update to place.
    Ambos(kAntes, kDepois)(sistema);  // nothing signed
    Lancar();
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_TRUE(sistema.verificados.empty());
}

TEST_F(Lancamento, CopiaLocalEmDiaAssinadaIniciaComUmaVerificacao) {
    Ligar();
    // Equal dates leave nothing to copy, so the one verification is of the local file under its
    // own name.
    Ambos(kAntes, kAntes)(sistema);
    sistema.Assinar(kOlvarLocal, DoEscritorio());
    Lancar();
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_EQ(sistema.verificados, std::vector<std::wstring>{kOlvarLocal});
    EXPECT_TRUE(avisos.mensagens.empty());
}

// The new copy is checked once, as the temporary file, and held from there to its start.
TEST_F(Lancamento, CopiaNovaVerificadaComoTemporariaERetidaAteOInicio) {
    Ligar();
    Ambos(kAntes, kDepois)(sistema);
    // Only the server's copy is signed. The signature goes along with the copied file, which is
    // how the temporary one can pass.
    sistema.Assinar(kOlvarServidor, DoEscritorio());
    // Empty until the start hook runs, so the comparison below also fails if nothing was started.
    std::optional<unsigned> retidoAoIniciar;
    sistema.aoIniciar = [&](const std::wstring&) { retidoAoIniciar = sistema.Achar(kOlvarLocal)->retido; };
    Lancar();
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 2");
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    // A single entry: the check is made under the temporary name, before the file takes its final
    // one, and is not repeated. The hold is what lets that one check still count at the start.
    EXPECT_EQ(sistema.verificados, std::vector<std::wstring>{kOlvarLocal + L".~tmp"});
    EXPECT_EQ(retidoAoIniciar, std::optional<unsigned>(1u)) << "held while it started";
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->retido, 0u) << "let go once started";
}

// Each refused local copy: nothing starts, one message names the module, an event says why.
TEST_F(Lancamento, CopiaLocalRecusadaNaoInicia) {
    const struct {
        const char* situacao;
        std::function<void(plataforma::SistemaMemoria&)> assinar;
        std::wstring oQue;
    } casos[] = {
        {"unsigned", [](auto&) {}, L"sem assinatura"},
        {"changed after it was placed",
         [](auto& s) {
             // Signed while it holds "versao 2" and altered afterwards, so the signature no longer
             // fits the content. In the opposite order the signature would be valid.
             s.Assinar(kOlvarLocal, DoEscritorio());
             s.Achar(kOlvarLocal)->conteudo = "versao X";
         },
         L"assinatura danificada"},
        {"another publisher's",
         [](auto& s) {
             // This certificate has the SHA-1 of the office's CA but another SHA-256. The policy
             // lists only the SHA-256, so the shared SHA-1 counts for nothing.
             s.Assinar(kOlvarLocal, {.situacao = Situacao::Valida, .assunto = L"Outro", .cadeia = {{kSha1Ac, kOutro}}});
         },
         L"editor não listado"},
    };
    for (const auto& c : casos) {
        plataforma::SistemaMemoria s;
        s.politicasDaMaquina[kPoliticaEditores] = Lista({std::wstring(kSha256Ac.begin(), kSha256Ac.end())});
        Ambos(kAntes, kAntes)(s);
        // Written again with the old date, so the server's copy is not newer, and unsigned, so
        // that c.assinar alone decides what the check finds.
        s.Criar(kOlvarLocal, "versao 2", kAntes);
        c.assinar(s);
        AvisosGravados avisos;
        AtualizarEIniciar(s, avisos, {.programa = L"Olvar.exe", .roteadorRest = true});
        EXPECT_TRUE(s.iniciados.empty()) << c.situacao << ": not even the companion starts";
        EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{MsgProgramaRecusado(L"Olvar.exe")}) << c.situacao;
        const std::vector<eventos::Evento> gravados = Eventos(s);
        ASSERT_EQ(gravados.size(), 1u) << c.situacao;
        EXPECT_EQ(gravados[0].id, IdDoEvento::ProgramaRecusado);
        EXPECT_EQ(gravados[0].insercoes[0], kOlvarLocal);
        EXPECT_TRUE(gravados[0].insercoes[1].starts_with(c.oQue)) << c.situacao;
    }
}

TEST_F(Lancamento, CopiaDoServidorRecusadaNaoEColocadaEALocalInicia) {
    Ligar();
    Ambos(kAntes, kDepois)(sistema);
    // The local copy is signed by the office and the server's by somebody else, both validly. A
    // refused update must not cost the user the program: the local copy starts, no message is
    // shown, and only the events tell of the refusal.
    sistema.Assinar(kOlvarLocal, DoEscritorio());
    sistema.Assinar(kOlvarServidor, {.situacao = Situacao::Valida, .assunto = L"Intruso", .cadeia = {{kSha1Ac, kOutro}}});
    Lancar();
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 1") << "the refused copy was not placed";
    // The configuration and the two copies of the module; a temporary file left over would make
    // four.
    EXPECT_EQ(sistema.arquivos.size(), 3u) << "nothing left behind";
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_TRUE(avisos.mensagens.empty());
    const auto gravados = Gravados(sistema);
    ASSERT_FALSE(gravados.empty());
    EXPECT_EQ(gravados[0].first, IdDoEvento::ProgramaRecusado);
    // The insertions are the path, the verdict in words, the signer's subject and its SHA-256. The
    // path is the server's, where the refused file came from, and not that of a temporary copy.
    EXPECT_EQ(gravados[0].second,
              (std::vector<std::wstring>{kOlvarServidor, L"editor não listado", L"Intruso", std::wstring(kOutro.begin(), kOutro.end())}));
    EXPECT_EQ(Ids(), (std::vector<IdDoEvento>{IdDoEvento::ProgramaRecusado, IdDoEvento::FalhaNaCopia}));
}

TEST_F(Lancamento, PrimeiraCopiaRecusadaNadaInicia) {
    Ligar();
    sistema.Criar(kConfig, Config(false));
    // The local folder exists but holds no module. With no earlier copy to fall back on, the
    // refusal that the previous test kept to the events now has to reach the user.
    sistema.CriarPasta(kLocal);
    sistema.Criar(kOlvarServidor, "novo");  // unsigned
    Lancar();
    EXPECT_FALSE(sistema.Achar(kOlvarLocal));
    EXPECT_TRUE(sistema.iniciados.empty());
    EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{MsgProgramaRecusado(L"Olvar.exe")});
}

TEST_F(Lancamento, CompanheiroRecusadoNadaInicia) {
    Ligar();
    Ambos(kAntes, kAntes, L"Olvar.exe", true)(sistema);
    sistema.Assinar(kOlvarLocal, DoEscritorio());
    // Olvar.exe is signed and would pass, yet it does not start either: both programs must be
    // accepted before one of them is started. The message names the one that was refused.
    sistema.Criar(kPonteLocal, "ponte");  // unsigned
    Lancar(true);
    EXPECT_TRUE(sistema.iniciados.empty());
    EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{MsgProgramaRecusado(L"QuimboPonte.exe")});
}

TEST_F(Lancamento, ListaSemEntradaValidaRecusaTudoEDizPorQue) {
    Ligar({L"não é impressão"});
    Ambos(kAntes, kAntes)(sistema);
    sistema.Assinar(kOlvarLocal, DoEscritorio());
    Lancar();
    EXPECT_TRUE(sistema.iniciados.empty());
    // The unusable entry is reported before the module is judged. The module is validly signed, so
    // the verdict speaks of the list.
    EXPECT_EQ(Ids(), (std::vector<IdDoEvento>{IdDoEvento::EditorConfiavelInvalido, IdDoEvento::ProgramaRecusado}));
    EXPECT_EQ(Eventos(sistema).back().insercoes[1], VereditoEmPalavras(Veredito::NenhumEditorListado));
}

// A list pasted with a blank line first, or made of blank lines only: the check stays on.
TEST_F(Lancamento, ListaDeLinhasEmBrancoNaoDesligaAVerificacao) {
    Ligar({L"", L""});
    Ambos(kAntes, kAntes)(sistema);  // an unsigned local copy
    Lancar();
    EXPECT_TRUE(sistema.iniciados.empty());
    EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{MsgProgramaRecusado(L"Olvar.exe")});
    // Only the refusal is recorded: an empty string, unlike other text that is no thumbprint,
    // brings no EditorConfiavelInvalido event.
    ASSERT_EQ(Gravados(sistema).size(), 1u);
    EXPECT_EQ(Gravados(sistema)[0].first, IdDoEvento::ProgramaRecusado);
    EXPECT_EQ(Gravados(sistema)[0].second[1], VereditoEmPalavras(Veredito::NenhumEditorListado))
        << "the event says the policy is what to mend";
}

// Another process tries to put its own program in place right after the check: the held file
// cannot be replaced, so what starts is what was checked.
TEST_F(Lancamento, ArquivoTrocadoEntreAVerificacaoEOInicioNaoEIniciado) {
    Ligar();
    Ambos(kAntes, kAntes)(sistema);
    sistema.Assinar(kOlvarLocal, DoEscritorio());
    sistema.Criar(L"C:\\Temp\\plantado.exe", "plantado");
    // Starts as true so that the test also fails if the hook is never called.
    bool trocou = true;
    sistema.aoVerificar = [&](const std::wstring& caminho) {
        // The file must already be held when this hook runs. If the hold were taken only after the
        // check, there would be a gap in which this copy could succeed and another program be
        // started.
        trocou = !!sistema.CopiarArquivo(L"C:\\Temp\\plantado.exe", caminho, true);
    };
    Lancar();
    EXPECT_FALSE(trocou);
    EXPECT_EQ(sistema.iniciados, std::vector<std::wstring>{kInicioOlvar});
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 1");
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->retido, 0u) << "let go once started";
}

// A shared local folder where every user may write (Users: Modify): with the check on, a launch
// starts and copies nothing there, whatever the signatures, and says why; the status report
// finds it refused; the night run, which starts nothing, still refreshes it.
TEST(PastaDosModulosComEditores, AbertaAOutrosRecusadaNoLancamentoENoEstadoRenovadaANoite) {
    // Sets up the same machine for three runs, each on its own system so that no run sees what
    // another left. Both copies are signed by a listed publisher, so a refusal can only come from
    // the access given on the folder.
    const auto instalar = [](plataforma::SistemaMemoria& s) {
        s.politicasDaMaquina[kPoliticaEditores] = Lista({std::wstring(kSha256Ac.begin(), kSha256Ac.end())});
        Ambos(kAntes, kDepois)(s);
        // Adds the module to the list in the configuration, as a pair of lines with the second one
        // empty. The status report has to find this one module and the night run has to refresh
        // it.
        s.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n";
        s.Assinar(kOlvarLocal, DoEscritorio());
        s.Assinar(kOlvarServidor, DoEscritorio());
        s.segurancas[kLocal].acessos->push_back(
            {.quem = plataforma::Quem::Outro, .direitos = plataforma::direitos::kTudoDeArquivo, .paraArquivos = true});
    };
    const std::wstring recusa =
        L"A pasta local não pode ser usada: " + kLocal + L" deixa outros usuários criarem ou apagarem arquivos nela. "
        L"Com editores confiáveis, ninguém mais pode pôr arquivos na pasta dos módulos.";

    plataforma::SistemaMemoria lancamento;
    instalar(lancamento);
    AvisosGravados avisos;
    AtualizarEIniciar(lancamento, avisos, {.programa = L"Olvar.exe", .roteadorRest = false});
    EXPECT_TRUE(lancamento.iniciados.empty());
    EXPECT_TRUE(lancamento.copias.empty());
    EXPECT_EQ(lancamento.Achar(kOlvarLocal)->conteudo, "versao 1");
    const std::wstring texto = recusa + L" " + kMsgNadaIniciado;
    EXPECT_EQ(avisos.mensagens, std::vector<std::wstring>{texto});
    EXPECT_EQ(Gravados(lancamento), (std::vector<EventoGravado>{{IdDoEvento::PastaLocalAbertaAOutros, {kLocal, texto}}}));

    plataforma::SistemaMemoria relatorio;
    instalar(relatorio);
    const estado::EstadoDaMaquina e = estado::LerEstado(relatorio);
    ASSERT_EQ(e.modulos.size(), 1u);
    EXPECT_EQ(e.modulos[0].veredito, estado::Veredito::PastaRecusada);
    EXPECT_EQ(e.modulos[0].detalhe, recusa);
    EXPECT_EQ(e.saida, kSaidaPastaRecusada);

    plataforma::SistemaMemoria noite;
    instalar(noite);
    // The newer copy passes the publisher check, so it is placed and the exit code is the one for
    // success, in spite of the open folder.
    EXPECT_EQ(AtualizarTodos(noite), kSaidaTudoEmDia) << testing::PrintToString(noite.erroPadrao);
    EXPECT_EQ(noite.Achar(kOlvarLocal)->conteudo, "versao 2");
}

TEST(AtualizacaoNoturnaComEditores, CopiaRecusadaNaoEColocadaESaidaUm) {
    plataforma::SistemaMemoria sistema;
    sistema.politicasDaMaquina[kPoliticaEditores] =
        Lista({std::wstring(kSha256Ac.begin(), kSha256Ac.end()), L"errada"});
    Ambos(kAntes, kDepois)(sistema);
    // Replaces the configuration Ambos wrote, so as to list two modules. The server's Olvar.exe
    // stays unsigned and its Lumar.exe gets signed, so the run has to go on past the refusal and
    // still report it in the exit code.
    sistema.Criar(kConfig, texto_config::Cabecalho("FALSE", "FALSE") + "Olvar.exe\r\nOlvar\r\nLumar.exe\r\nLumar\r\n");
    sistema.Criar(kLocal + L"Lumar.exe", "t1", kAntes);
    sistema.Criar(kServidor + L"Lumar.exe", "t2", kDepois);
    sistema.Assinar(kServidor + L"Lumar.exe", DoEscritorio());

    EXPECT_EQ(AtualizarTodos(sistema), kSaidaModuloFalhou);
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 1");
    EXPECT_EQ(sistema.Achar(kLocal + L"Lumar.exe")->conteudo, "t2");
    EXPECT_NE(sistema.erroPadrao.find(L"Olvar.exe: A cópia de \\\\srv\\mod\\Olvar.exe não está assinada"),
              std::wstring::npos)
        << testing::PrintToString(sistema.erroPadrao);
    EXPECT_NE(sistema.erroPadrao.find(L"\"errada\""), std::wstring::npos);
    // The unusable entry is reported ahead of the modules. It does not spoil the valid one beside
    // it: Lumar.exe is still placed on the strength of the CA's thumbprint.
    EXPECT_EQ(Gravados(sistema).front(), (EventoGravado{IdDoEvento::EditorConfiavelInvalido, {L"errada"}}));
}

TEST(AtualizacaoNoturnaComEditores, ListaSemImpressaoValidaNadaColocaEDizPorQue) {
    plataforma::SistemaMemoria sistema;
    sistema.politicasDaMaquina[kPoliticaEditores] = Lista({L""});
    Ambos(kAntes, kDepois)(sistema);
    sistema.Criar(kConfig, texto_config::Cabecalho("FALSE", "FALSE") + "Olvar.exe\r\nOlvar\r\n");
    // Signed by the office and still refused: the policy is present, so the check is on, but its
    // one empty string leaves nobody to trust.
    sistema.Assinar(kOlvarServidor, DoEscritorio());

    EXPECT_EQ(AtualizarTodos(sistema), kSaidaModuloFalhou);
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 1");
    EXPECT_NE(sistema.erroPadrao.find(VereditoEmPalavras(Veredito::NenhumEditorListado)), std::wstring::npos)
        << testing::PrintToString(sistema.erroPadrao);
    ASSERT_FALSE(Gravados(sistema).empty());
    // The refusal comes first because the empty entry brings no event of its own, unlike "errada"
    // in the previous test.
    EXPECT_EQ(Gravados(sistema).front().first, IdDoEvento::ProgramaRecusado);
    EXPECT_EQ(Gravados(sistema).front().second[1], VereditoEmPalavras(Veredito::NenhumEditorListado));
}

}  // namespace
