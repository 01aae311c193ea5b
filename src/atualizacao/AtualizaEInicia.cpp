#include "atualizacao/AtualizaEInicia.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "atualizacao/AtualizaModulo.h"
#include "atualizacao/Companheiro.h"
#include "atualizacao/EventosDaAtualizacao.h"
#include "atualizacao/MensagensDoLancamento.h"
#include "atualizacao/PreparaAtualizacao.h"

namespace {

using eventos::IdDoEvento;

// What a failed start's event says of arguments that were passed.
constexpr wchar_t kArgumentosOmitidos[] = L"passados ao programa (não registrados)";

// A program's start: which program, whether it was given arguments, and why it failed, if it did.
struct Partida {
    std::wstring programa;  // its path
    bool comArgumentos = false;
    plataforma::Falha falha{};
};

// A start that failed is only written to the event log: the module reports its own troubles.
Partida Iniciar(plataforma::Processos& processos, const std::wstring& programa, const std::wstring& parametros) {
    return {programa, !parametros.empty(), processos.IniciarPrograma(L"\"" + programa + L"\"" + parametros)};
}

// A program about to start, held so that it stays what was checked until it has started.
struct Conferido {
    std::wstring programa;  // a file name
    std::shared_ptr<plataforma::ProgramaRetido> retido{};
    Julgamento julgamento{};
    bool ausente = false;  // there is nothing to start: the start fails as it would without the check
};

// The publisher check of a program before its start. A copy placed by this launch was checked
// through the handle that placed it, which still holds it: it is not hashed again.
Conferido Conferir(plataforma::Processos& processos, const EditoresConfiaveis& editores, const std::wstring& pasta,
                   const std::wstring& programa, std::shared_ptr<plataforma::ProgramaRetido> colocado) {
    Conferido conferido{.programa = programa};
    if (colocado) {
        conferido.retido = std::move(colocado);
        conferido.julgamento.veredito = Veredito::Confiavel;
        return conferido;
    }
    try {
        conferido.retido = processos.ReterPrograma(pasta + programa);
    } catch (const plataforma::ErroES& erro) {
        conferido.julgamento.falha = plataforma::FalhaDoErro(erro);
        conferido.ausente = conferido.julgamento.falha.tipo == plataforma::TipoDeFalha::NaoEncontrado;
        return conferido;
    }
    conferido.julgamento = Julgar(editores, conferido.retido->Verificar());
    return conferido;
}

// The last copy of a program in the refresh is the one in place.
std::shared_ptr<plataforma::ProgramaRetido> Colocado(const ResultadoDoModulo* resultado, const std::wstring& programa) {
    std::shared_ptr<plataforma::ProgramaRetido> retido;
    if (resultado)
        for (const CopiaDoPrograma& copia : resultado->copias)
            if (copia.programa == programa) retido = copia.retido;
    return retido;
}

bool Recusado(const Conferido& conferido) { return !conferido.ausente && !conferido.julgamento.confiavel(); }

// The publisher check of every program to start, in order, up to the first refused, which is
// then the last one.
std::vector<Conferido> ConferirTodos(plataforma::Processos& processos, const EditoresConfiaveis& editores,
                                     const std::wstring& pasta, const std::vector<std::wstring>& programas,
                                     const ResultadoDoModulo* resultado) {
    std::vector<Conferido> conferidos;
    for (const std::wstring& programa : programas) {
        conferidos.push_back(Conferir(processos, editores, pasta, programa, Colocado(resultado, programa)));
        if (Recusado(conferidos.back())) break;
    }
    return conferidos;
}

// Starts each program; one that the check found missing fails as its start would have.
std::vector<Partida> IniciarTodos(plataforma::Processos& processos, const std::wstring& pasta,
                                  const std::vector<std::wstring>& programas, const std::wstring& parametros,
                                  const std::vector<Conferido>& conferidos) {
    std::vector<Partida> partidas;
    for (const std::wstring& programa : programas) {
        const auto ausente = std::ranges::find_if(
            conferidos, [&](const Conferido& c) { return c.programa == programa && c.ausente; });
        partidas.push_back(ausente != conferidos.end()
                               ? Partida{pasta + programa, !parametros.empty(), ausente->julgamento.falha}
                               : Iniciar(processos, pasta + programa, parametros));
    }
    return partidas;
}

void AnotarPartidas(EventosPendentes& eventos, const std::vector<Partida>& partidas) {
    for (const Partida& partida : partidas) {
        // What was passed to the module may be a secret (a password forwarded by a shortcut),
        // and the log is readable by every user and often copied off the machine.
        if (partida.falha)
            eventos.AnotarFalha(IdDoEvento::FalhaAoIniciar,
                                {partida.programa, partida.comArgumentos ? kArgumentosOmitidos : L"nenhum"},
                                partida.falha);
    }
}

// What a launch says when its preparation refuses: its own sentences for config.txt and a
// local line that gives no folder, the reason and "nothing started" for the rest.
std::wstring MensagemDaRecusa(const RecusaDoPreparo& recusa) {
    switch (recusa.motivo) {
        case MotivoDaRecusa::ConfigIlegivel: return std::wstring(kMsgConfigIlegivel) + L"\n\n" + recusa.erro;
        case MotivoDaRecusa::ConfigAusente: return kMsgSemConfig;
        case MotivoDaRecusa::PastaLocalIncompleta: return kMsgLocalInvalido;
        default: return recusa.texto + L" " + kMsgNadaIniciado;
    }
}

// What the refresh found that leaves nothing to start, as the launch says it; none when the
// module (the new copy or the local one as it is) is to start.
std::optional<std::wstring> NadaAIniciar(const ResultadoDoModulo& resultado, const std::wstring& modulo,
                                         const Preparacao& preparada) {
    if (resultado.estado == EstadoDoModulo::SemServidor) return kMsgSemServidor;  // not even the local copy
    if (resultado.estado == EstadoDoModulo::Inalcancavel &&
        !(preparada.acesso.iniciarSemServidor && !resultado.localAusente))
        return MsgServidorNaoRespondeu(preparada.pastaServidor);
    // A refused server copy without a local copy to start instead is said as such.
    if (resultado.estado == EstadoDoModulo::FalhaNaCopia && resultado.localAusente &&
        std::ranges::any_of(resultado.copias,
                            [&](const CopiaDoPrograma& copia) { return copia.programa == modulo && copia.recusa; }))
        return MsgProgramaRecusado(modulo);
    return std::nullopt;
}

// What is said of a failed first copy before the start that still follows, which fails in turn;
// none when the module had a local copy or brings the companion along.
std::optional<std::wstring> AvisoDaPrimeiraCopia(const ResultadoDoModulo& resultado, const std::wstring& modulo,
                                                 const std::wstring& pastaServidor) {
    if (resultado.estado != EstadoDoModulo::FalhaNaCopia || !resultado.localAusente || TrazCompanheiro(modulo))
        return std::nullopt;
    const bool abandonada = !resultado.copias.empty() && resultado.copias.back().abandonada;
    return abandonada ? MsgServidorNaoRespondeu(pastaServidor)
           : resultado.origemMudou ? std::wstring(kMsgServidorMudou)
                                   : std::wstring(kMsgLocalInvalido);
}

// The launch from its preparation to the start. With the publisher check on, every program to
// start is held and checked first; one that fails starts nothing at all. Returns the message
// when nothing is started; the events go to eventos, which the caller writes once the local
// folder is let go.
std::optional<std::wstring> Lancar(const plataforma::Servicos& sistema, AvisosDoLancamento& avisos,
                                   const PedidoDeLancamento& pedido, EventosPendentes& eventos) {
    // Policy values that were ignored are the night run's and the configuration window's to
    // report, never a launch's. Held until the module has been started, so that no level of
    // the local folder is swapped meanwhile.
    const Preparacao preparada = PrepararAtualizacao(sistema, Modo::Lancamento);
    if (const RecusaDoPreparo* recusa = preparada.Recusa()) {
        std::wstring mensagem = MensagemDaRecusa(*recusa);
        AnotarRecusaDoPreparo(eventos, *recusa, mensagem);
        return mensagem;
    }
    const std::wstring& pastaLocal = preparada.local.pasta;
    const std::wstring& modulo = pedido.programa;
    const bool roteadorRest = pedido.roteadorRest.value_or(preparada.ajustes.roteadorRest.valor);

    // What the refresh found decides whether a message is due and whether the local copy
    // starts. A refresh that fails on the way (its progress could not be shown, say) starts the
    // local copy as it is, without a word; the messages are shown outside that guard, so a
    // failing one is not taken for such a failure.
    const PedidoDeAtualizacao atualizacao{
        .pastaLocal = pastaLocal,
        .pastaServidor = preparada.pastaServidor,
        .programa = modulo,
        .progresso = [&avisos](const std::wstring& nome, std::uint64_t copiados,
                               std::uint64_t total) { avisos.Progresso(nome, copiados, total); },
        .enquantoEspera = [&avisos] { avisos.EnquantoEspera(); },
        .espera = preparada.acesso.espera,
        .procurandoServidor = [&avisos] { avisos.ProcurandoServidor(); },
        .editores = preparada.editores ? &*preparada.editores : nullptr};
    std::optional<ResultadoDoModulo> resultado;
    try {
        resultado = AtualizarModulo(sistema.arquivos, sistema.travas, sistema.tempo, atualizacao);
    } catch (const std::exception&) {
    }

    std::optional<std::wstring> parada = resultado ? NadaAIniciar(*resultado, modulo, preparada) : std::nullopt;
    if (!parada && resultado) {
        if (const auto aviso = AvisoDaPrimeiraCopia(*resultado, modulo, preparada.pastaServidor))
            avisos.Mensagem(*aviso);
    }
    const std::vector<std::wstring> programas = ProgramasDoInicio(modulo, roteadorRest);
    // Held until all have started.
    const std::vector<Conferido> conferidos =
        parada || !preparada.editores
            ? std::vector<Conferido>{}
            : ConferirTodos(sistema.processos, *preparada.editores, pastaLocal, programas,
                            resultado ? &*resultado : nullptr);
    const bool recusado = !conferidos.empty() && Recusado(conferidos.back());
    if (parada || recusado) {
        if (resultado)
            AnotarAtualizacao(eventos, sistema.versoes, atualizacao, *resultado,
                              [](const std::wstring&) { return false; });
        if (!recusado) return parada;
        AnotarEditoresInvalidos(eventos, *preparada.editores);
        AnotarRecusa(eventos, pastaLocal + conferidos.back().programa, conferidos.back().julgamento);
        return MsgProgramaRecusado(conferidos.back().programa);
    }

    const std::vector<Partida> partidas =
        IniciarTodos(sistema.processos, pastaLocal, programas, pedido.parametros, conferidos);
    if (resultado) {
        AnotarAtualizacao(eventos, sistema.versoes, atualizacao, *resultado, [&](const std::wstring& programa) {
            for (std::size_t i = 0; i < programas.size(); ++i)
                if (programas[i] == programa) return !partidas[i].falha;
            return false;
        });
    }
    if (resultado && resultado->estado == EstadoDoModulo::Inalcancavel)
        eventos.Anotar(IdDoEvento::IniciadoSemServidor, {modulo, preparada.pastaServidor});
    AnotarPartidas(eventos, partidas);
    return std::nullopt;
}

}  // namespace

void AtualizarEIniciar(const plataforma::Servicos& sistema, AvisosDoLancamento& avisos,
                       const PedidoDeLancamento& pedido) {
    // Written last, when this goes: after the module has been started and the local folder let go.
    EventosPendentes eventos(sistema.eventos);
    const std::optional<std::wstring> nadaIniciado = Lancar(sistema, avisos, pedido, eventos);
    if (!nadaIniciado) return;
    // When nothing is started, the events go to the log before the message, which may stay on
    // the screen for long.
    eventos.Gravar();
    avisos.Mensagem(*nadaIniciado);
}
