/*
 * Builds one Preparacao step by step: settings, server line, program list, publishers, then the
 * local folder. Each step that fails leaves a RecusaDoPreparo in one of three slots instead of
 * throwing, and the mode decides whether the later steps still run. The caller asks Recusa() for
 * the first refusal, then turns it into an exit code with CodigoDeSaida and an event with
 * AnotarRecusaDoPreparo. The order matters: the folder is opened according to the publishers read
 * before it, and its levels stay held inside the returned object.
 */
#include "atualizacao/PreparaAtualizacao.h"

#include <exception>

#include "atualizacao/CodigosDeSaida.h"
#include "atualizacao/Companheiro.h"
#include "config/ArquivoConfig.h"
#include "platform/Texto.h"

namespace {

using enum MotivoDaRecusa;

// The settings of config.txt and the policies, or why they cannot be used.
std::optional<RecusaDoPreparo> LerAjustes(const plataforma::Servicos& sistema, Preparacao& preparada) {
    // Group Policy first, then config.txt: what the policies said stays when the file fails.
    const std::wstring& caminho = preparada.caminhoConfig;
    try {
        preparada.ajustes = config::LerPoliticas(sistema.politicas);
        config::CompletarComConfig(sistema.arquivos, sistema.processos, preparada.ajustes);
    } catch (const std::exception& erro) {
        const std::wstring mensagem = plataforma::MensagemDe(erro);
        return RecusaDoPreparo{.motivo = ConfigIlegivel,
                               .texto = L"Não foi possível ler o arquivo de configuração (" + caminho +
                                        L"): " + mensagem,
                               .onde = caminho,
                               .erro = mensagem,
                               .falha = plataforma::FalhaDoErro(erro)};
    }
    // A missing file arrives as a flag in the settings, not as an exception, which keeps it apart
    // from a file that fails while being read.
    if (preparada.ajustes.arquivoAusente)
        return RecusaDoPreparo{.motivo = ConfigAusente,
                               .texto = L"Arquivo de configuração não encontrado: " + caminho,
                               .onde = caminho};
    return std::nullopt;
}

// The local folder opened and held, or why it must not be used.
std::optional<RecusaDoPreparo> AbrirPastaLocal(plataforma::Ambiente& ambiente,
                                               plataforma::DescritoresDeSeguranca& descritores, Modo modo,
                                               Preparacao& preparada) {
    const config::Definido<std::wstring>& linha = preparada.ajustes.pastaLocal;
    // The loader takes a DLL from beside the programs it starts: with the publisher check on,
    // nobody else may put one there. The night run starts nothing.
    const ArquivosAoLado aoLado =
        preparada.editores && modo != Modo::Noturno ? ArquivosAoLado::SoDeConfianca : ArquivosAoLado::Livres;
    // Stored even when refused: PrepararAtualizacao takes the expanded path from it, and the
    // levels already opened stay held as long as preparada lives.
    preparada.local = PrepararPastaLocal(ambiente, descritores, linha.valor, linha.origem,
                                         modo == Modo::Relatorio ? NiveisQueFaltam::Deixar : NiveisQueFaltam::Criar,
                                         aoLado);
    const PastaLocalPreparada& local = preparada.local;
    if (local.recusa.empty()) return std::nullopt;
    return RecusaDoPreparo{.motivo = local.incompleta ? PastaLocalIncompleta : PastaLocalRecusada,
                           .texto = local.recusa,
                           .onde = local.pasta,
                           .evento = local.evento};
}

}  // namespace

int CodigoDeSaida(const RecusaDoPreparo& recusa) {
    switch (recusa.motivo) {
        case ConfigIlegivel:
        case ConfigAusente: return kSaidaSemConfig;
        case NenhumModulo: return kSaidaNadaConfigurado;
        case ServidorIncompleto: return kSaidaModuloFalhou;
        case PastaLocalIncompleta:
        case PastaLocalRecusada: return kSaidaPastaRecusada;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new reason gets no code.
    return kSaidaErroInesperado;
}

// dito goes only into the local folder's events, after the path. The unreadable file's event takes
// the system's failure instead, and the missing file's event the path alone.
void AnotarRecusaDoPreparo(EventosPendentes& eventos, const RecusaDoPreparo& recusa, const std::wstring& dito) {
    using eventos::IdDoEvento;
    switch (recusa.motivo) {
        case ConfigIlegivel:
            eventos.AnotarFalha(IdDoEvento::ConfiguracaoIlegivel, {recusa.onde}, recusa.falha);
            return;
        case ConfigAusente: eventos.Anotar(IdDoEvento::ConfiguracaoAusente, {recusa.onde}); return;
        case PastaLocalIncompleta:
        case PastaLocalRecusada: eventos.Anotar(recusa.evento, {recusa.onde, dito}); return;
        case NenhumModulo:
        case ServidorIncompleto: return;  // said on the screen or on standard error alone
    }
}

Preparacao::Preparacao() = default;
// Declaring the destructor suppresses the implicit move, so the move is declared too. With it
// there is no copy and no assignment: the held levels have one owner at a time.
Preparacao::Preparacao(Preparacao&&) noexcept = default;
Preparacao::~Preparacao() = default;

// In a report the server's and the folder's refusals can both be set; the server's is then
// returned. The pointer leads into this object, so it must not outlive it or be kept across a
// move.
const RecusaDoPreparo* Preparacao::Recusa() const {
    for (const std::optional<RecusaDoPreparo>* recusa : {&recusaDosAjustes, &recusaDoServidor, &recusaDaPasta})
        if (*recusa) return &**recusa;
    return nullptr;
}

Preparacao PrepararAtualizacao(const plataforma::Servicos& sistema, Modo modo) {
    Preparacao preparada;
    preparada.caminhoConfig = config::CaminhoConfig(sistema.processos);
    preparada.recusaDosAjustes = LerAjustes(sistema, preparada);
    // Everything below depends on the settings, so no mode goes on without them, not even the
    // report.
    if (preparada.recusaDosAjustes) return preparada;
    const config::AjustesEfetivos& ajustes = preparada.ajustes;
    preparada.acesso = AcessoDosAjustes(ajustes);
    preparada.pastaServidor =
        ExpandirPasta(sistema.ambiente, ajustes.pastaServidor.valor, ajustes.pastaServidor.origem);
    if (modo != Modo::Lancamento) {
        preparada.programas = ProgramasDaNoite(ajustes);
        if (preparada.programas.empty()) {
            // This return comes before the folder is opened, which is where the path is otherwise
            // expanded. Expanding it here still gives the caller a path to show, and creates
            // nothing.
            preparada.pastaLocal = ExpandirPasta(sistema.ambiente, ajustes.pastaLocal.valor, ajustes.pastaLocal.origem);
            preparada.recusaDosAjustes = RecusaDoPreparo{
                .motivo = NenhumModulo, .texto = L"Nenhum módulo configurado em " + preparada.caminhoConfig + L".",
                .onde = preparada.caminhoConfig};
            return preparada;
        }
    }
    if (LinhaIncompleta(ajustes.pastaServidor.valor, preparada.pastaServidor)) {
        preparada.recusaDoServidor = RecusaDoPreparo{
            .motivo = ServidorIncompleto,
            .texto = L"A pasta do servidor (" + preparada.pastaServidor + L") não é um caminho completo.",
            .onde = preparada.pastaServidor};
        // A launch or night run ends here with no local folder created or opened. The report goes
        // on to judge the folder as well.
        if (modo != Modo::Relatorio) return preparada;
    }
    // Must come before AbrirPastaLocal, which looks at editores to choose how strictly the last
    // level is judged; left empty, it would mean no publisher check.
    preparada.editores = LerEditoresConfiaveis(sistema.politicas);
    preparada.recusaDaPasta = AbrirPastaLocal(sistema.ambiente, sistema.descritores, modo, preparada);
    // Taken from the opened folder rather than expanded again, so the path in use is the very one
    // whose levels were judged and are held.
    preparada.pastaLocal = preparada.local.pasta;
    return preparada;
}
