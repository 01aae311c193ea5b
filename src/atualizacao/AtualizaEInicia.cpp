#include "atualizacao/AtualizaEInicia.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>

#include "atualizacao/EventosDaAtualizacao.h"
#include "atualizacao/PastaLocal.h"
#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "config/Politicas.h"
#include "platform/ServidorInalcancavel.h"
#include "platform/Texto.h"

namespace {

// Two seconds in the 100-ns steps of file times.
constexpr std::uint64_t kToleranciaDeTempo = 2 * 10'000'000;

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
Partida Iniciar(plataforma::Sistema& sistema, const std::wstring& programa, const std::wstring& parametros) {
    return {programa, !parametros.empty(), sistema.IniciarPrograma(L"\"" + programa + L"\"" + parametros)};
}

std::optional<plataforma::DadosDoArquivo> Dados(plataforma::Sistema& sistema,
                                                const std::wstring& arquivo) {
    try {
        return sistema.LerDados(arquivo);
    } catch (const plataforma::ErroES&) {
        return std::nullopt;
    }
}

// Why the server copy is not there: none when the server folder answers and only the copy is
// missing; otherwise what the system met on the way to it (the share is gone, the server does
// not answer, the folder is not there or not ours to read).
plataforma::Falha PorQueOServidorNaoResponde(plataforma::Sistema& sistema, const std::wstring& pasta,
                                            const std::wstring& programa) {
    try {
        sistema.LerDados(programa);
        return {};  // there after all: a folder of that name, or just published
    } catch (const plataforma::ErroES& erro) {
        const plataforma::Falha falha = plataforma::FalhaDoErro(erro);
        if (falha.tipo == plataforma::TipoDeFalha::NaoEncontrado && sistema.PastaExiste(pasta)) return {};
        return falha;
    }
}

// A program about to start, held so that it stays what was checked until it has started.
struct Conferido {
    std::shared_ptr<plataforma::ProgramaRetido> retido;
    Julgamento julgamento;
    bool ausente = false;  // there is nothing to start: the start fails as it would without the check
};

// The publisher check of a program before its start. A copy placed by this launch was checked
// through the handle that placed it, which still holds it: it is not hashed again.
Conferido Conferir(plataforma::Sistema& sistema, const EditoresConfiaveis& editores, const std::wstring& caminho,
                   std::shared_ptr<plataforma::ProgramaRetido> colocado) {
    Conferido conferido;
    if (colocado) {
        conferido.retido = std::move(colocado);
        conferido.julgamento.veredito = Veredito::Confiavel;
        return conferido;
    }
    try {
        conferido.retido = sistema.ReterPrograma(caminho);
    } catch (const plataforma::ErroES& erro) {
        conferido.julgamento.falha = plataforma::FalhaDoErro(erro);
        conferido.ausente = conferido.julgamento.falha.tipo == plataforma::TipoDeFalha::NaoEncontrado;
        return conferido;
    }
    conferido.julgamento = Julgar(editores, conferido.retido->Verificar());
    return conferido;
}

// What one look at a server copy found.
struct LeituraDoServidor {
    bool existe = false;                             // a file is there
    std::optional<plataforma::DadosDoArquivo> dados;  // none when its time and size cannot be read
    plataforma::Falha porQue{};                      // when it is not there: see PorQueOServidorNaoResponde
};

// Every read of the server folder in one refresh, each on a reading thread (ComPrazo), and
// all together waiting at most pedido.espera: a server that stopped answering holds nobody.
class LeitorDoServidor {
public:
    LeitorDoServidor(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido)
        : sistema_(sistema), pedido_(pedido), prazo_(sistema, pedido.espera) {}

    // Null when the folder gave no answer in the time left.
    std::optional<LeituraDoServidor> Ler(const std::wstring& pasta, const std::wstring& caminho) {
        // Shared with the reading thread, which may outlive this call; the system object lives
        // as long as the process.
        auto lido = std::make_shared<LeituraDoServidor>();
        plataforma::Sistema& sistema = sistema_;
        const auto ler = [&sistema, pasta, caminho, lido] {
            if (!sistema.ArquivoExiste(caminho)) {
                lido->porQue = PorQueOServidorNaoResponde(sistema, pasta, caminho);
                return;
            }
            lido->existe = true;
            try {
                lido->dados = sistema.LerDados(caminho);
            } catch (const plataforma::ErroES&) {
            }
        };
        const auto esperando = [this] {
            if (!procurou_ && pedido_.procurandoServidor) pedido_.procurandoServidor();
            procurou_ = true;
            if (pedido_.enquantoEspera) pedido_.enquantoEspera();
        };
        if (!prazo_.Ler(ler, esperando)) return std::nullopt;
        return *lido;
    }

private:
    plataforma::Sistema& sistema_;
    const PedidoDeAtualizacao& pedido_;
    PrazoDoServidor prazo_;
    bool procurou_ = false;
};

bool EmDia(const std::optional<plataforma::DadosDoArquivo>& local, const LeituraDoServidor& servidor) {
    return local && servidor.dados && MesmaVersao(*local, *servidor.dados);
}

// A server that gave no answer in time.
ResultadoDoModulo SemResposta(const PedidoDeAtualizacao& pedido) {
    return {.estado = EstadoDoModulo::Inalcancavel, .falha = plataforma::FalhaDoPrazo(pedido.espera)};
}

// Copies one program under its update lock. Another launcher may have copied it while this one
// waited, so what is there is looked at again once the lock is held: found current after a
// wait, it counts as refreshed, by the other. The first copy of a program never overwrites,
// unless sempreSobrescrever: a file that appeared meanwhile is somebody else's.
ResultadoDoModulo CopiarSobTrava(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido,
                                 LeitorDoServidor& leitor, const std::wstring& nome, bool sempreSobrescrever) {
    const std::wstring local = pedido.pastaLocal + nome;
    const std::wstring servidor = pedido.pastaServidor + nome;
    const ProgressoDoModulo& progresso = pedido.progresso;
    const plataforma::ProgressoCopia avisar = [&progresso, &nome](std::uint64_t copiados,
                                                                   std::uint64_t total) {
        if (progresso) progresso(nome, copiados, total);
    };
    const std::chrono::milliseconds inicio = sistema.Relogio();
    CopiaDoPrograma copia{.programa = nome, .antes = Dados(sistema, local)};
    const auto antes = leitor.Ler(pedido.pastaServidor, servidor);
    if (!antes) return SemResposta(pedido);
    const auto& dadosServidor = antes->dados;
    const TravaEsperada trava = EsperarATrava(
        sistema, local + kSufixoDaTrava,
        {dadosServidor ? std::optional(dadosServidor->tamanho) : std::nullopt, avisar, pedido.enquantoEspera},
        pedido.prazos);
    copia.esperou = trava.esperou;

    ResultadoDoModulo resultado;
    resultado.localAusente = !sistema.ArquivoExiste(local);
    // Looked at again: another launcher may have copied it while this one waited.
    const auto agora = trava.esperou ? leitor.Ler(pedido.pastaServidor, servidor) : antes;
    if (!agora) return SemResposta(pedido);
    const bool copiar = resultado.localAusente || !EmDia(Dados(sistema, local), *agora);
    if (!copiar && !copia.esperou) return resultado;
    if (copiar) {
        // The decision owns its list: a copy given up may still ask it from its own thread.
        plataforma::AceitarAssinatura aceitar;
        if (pedido.editores) {
            aceitar = [editores = *pedido.editores](const plataforma::Assinatura& assinatura) {
                return Julgar(editores, assinatura).confiavel();
            };
        }
        plataforma::ResultadoCopia feita = sistema.CopiarArquivo(
            servidor, local, sempreSobrescrever || !resultado.localAusente,
            AnotandoNaTrava(sistema, trava.trava.get(), avisar, pedido.prazos),
            {.parada = pedido.espera, .enquantoEspera = pedido.enquantoEspera}, aceitar);
        resultado.falha = copia.falha = feita.falha;
        resultado.origemMudou = feita.origemMudou;
        copia.postaDeLado = feita.postaDeLado;
        copia.abandonada = feita.abandonada;
        if (feita.recusada && feita.assinatura) copia.recusa = Julgar(*pedido.editores, *feita.assinatura);
        copia.retido = std::move(feita.retido);
    }
    resultado.estado = copia.falha ? EstadoDoModulo::FalhaNaCopia : EstadoDoModulo::Atualizado;
    if (!copia.falha) {
        copia.depois = Dados(sistema, local);
        if (copiar && copia.depois) copia.bytes = copia.depois->tamanho;
    }
    copia.duracao = sistema.Relogio() - inicio;
    resultado.copias.push_back(std::move(copia));
    return resultado;
}

}  // namespace

bool PrazoDoServidor::Ler(std::function<void()> leitura, const std::function<void()>& enquantoEspera) {
    const std::chrono::milliseconds inicio = sistema_.Relogio();
    const bool respondeu = sistema_.ComPrazo(std::move(leitura), restante_, enquantoEspera);
    restante_ = std::max(std::chrono::milliseconds::zero(), restante_ - (sistema_.Relogio() - inicio));
    return respondeu;
}

bool MesmaVersao(const plataforma::DadosDoArquivo& local, const plataforma::DadosDoArquivo& servidor) {
    const std::uint64_t distancia = local.escrita > servidor.escrita ? local.escrita - servidor.escrita
                                                                     : servidor.escrita - local.escrita;
    return local.tamanho == servidor.tamanho && distancia < kToleranciaDeTempo;
}

namespace {

// The whole refresh, once.
ResultadoDoModulo AtualizarUmaVez(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido,
                                  LeitorDoServidor& leitor) {
    const std::wstring& pastaLocal = pedido.pastaLocal;
    const std::wstring& programa = pedido.programa;
    // Plain concatenation: the folder lines carry their own trailing backslash.
    const std::wstring programaLocal = pastaLocal + programa;
    const std::wstring programaServidor = pedido.pastaServidor + programa;
    const bool ehQuimbo = programa == config::kProgramaQuimbo;
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    // Old copies set aside by earlier updates go as soon as nobody runs them.
    std::vector<std::pair<std::wstring, std::size_t>> sobras;
    const auto removerSobras = [&](const std::wstring& nome) {
        if (const std::size_t removidas = sistema.RemoverSobras(pastaLocal + nome))
            sobras.emplace_back(nome, removidas);
    };
    removerSobras(programa);
    if (ehQuimbo) removerSobras(companheiro);
    ResultadoDoModulo resultado;
    const auto servidor = leitor.Ler(pedido.pastaServidor, programaServidor);
    if (!servidor) {
        resultado = SemResposta(pedido);
        resultado.localAusente = !sistema.ArquivoExiste(programaLocal);
    } else if (!servidor->existe) {
        resultado.falha = servidor->porQue;
        resultado.estado = plataforma::Inalcancavel(resultado.falha) ? EstadoDoModulo::Inalcancavel
                                                                     : EstadoDoModulo::SemServidor;
        resultado.localAusente = !sistema.ArquivoExiste(programaLocal);
    } else if (!sistema.ArquivoExiste(programaLocal) || !EmDia(Dados(sistema, programaLocal), *servidor)) {
        // Any difference counts: an older server copy replaces a newer local one too.
        std::vector<CopiaDoPrograma> doCompanheiro;
        if (ehQuimbo) doCompanheiro = CopiarSobTrava(sistema, pedido, leitor, companheiro, true).copias;
        resultado = CopiarSobTrava(sistema, pedido, leitor, programa, ehQuimbo);
        resultado.copias.insert(resultado.copias.begin(), doCompanheiro.begin(), doCompanheiro.end());
    }
    resultado.sobrasRemovidas = std::move(sobras);
    return resultado;
}

}  // namespace

ResultadoDoModulo AtualizarModulo(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido) {
    LeitorDoServidor leitor(sistema, pedido);
    ResultadoDoModulo resultado = AtualizarUmaVez(sistema, pedido, leitor);
    // A new version published while the first copy read the old one: with no local copy to
    // start, fetch the new one now (a replaced local copy waits for the next launch). Between
    // the publisher's two renames there may be no server copy at all, which is said as such.
    if (resultado.origemMudou && resultado.localAusente) {
        ResultadoDoModulo novo = AtualizarUmaVez(sistema, pedido, leitor);
        novo.sobrasRemovidas.insert(novo.sobrasRemovidas.begin(), resultado.sobrasRemovidas.begin(),
                                    resultado.sobrasRemovidas.end());
        resultado = std::move(novo);
    }
    return resultado;
}

void AtualizarEIniciar(plataforma::Sistema& sistema, AvisosDoLancamento& avisos,
                       const std::wstring& abrir, const std::wstring& parametros,
                       bool roteadorRest, const AcessoAoServidor& acesso) {
    // Declared first, so written last: after the module has been started and the local
    // folder let go.
    EventosPendentes eventos(sistema);
    // When nothing is to be started, the events go to the log before the message, which may
    // stay on the screen for long.
    const auto semIniciar = [&](const std::wstring& texto) {
        eventos.Gravar();
        avisos.Mensagem(texto);
    };
    const std::wstring caminhoConfig = config::CaminhoConfig(sistema);
    // Group Policy first, then config.txt; policy values that were ignored are the night run's
    // and the configuration window's to report, never a launch's.
    config::AjustesEfetivos ajustes;
    try {
        ajustes = config::LerAjustes(sistema);
    } catch (const std::exception& erro) {
        // Without the folders there is no path worth guessing: start nothing and say why.
        eventos.AnotarFalha(IdDoEvento::ConfiguracaoIlegivel, {caminhoConfig}, plataforma::FalhaDoErro(erro));
        semIniciar(std::wstring(kMsgConfigIlegivel) + L"\n\n" + plataforma::MensagemDe(erro));
        return;
    }
    if (ajustes.arquivoAusente) {
        eventos.Anotar(IdDoEvento::ConfiguracaoAusente, {caminhoConfig});
        semIniciar(kMsgSemConfig);
        return;
    }
    const std::wstring& linhaLocal = ajustes.pastaLocal.valor;
    const std::wstring& linhaServidor = ajustes.pastaServidor.valor;
    const std::wstring pastaServidor = ExpandirPasta(sistema, linhaServidor, ajustes.pastaServidor.origem);
    if (LinhaIncompleta(linhaServidor, pastaServidor)) {
        semIniciar(MsgServidorIncompleto(pastaServidor));
        return;
    }
    const std::optional<EditoresConfiaveis> editores = LerEditoresConfiaveis(sistema);
    // Held until the module has been started, so that no level is swapped meanwhile.
    const PastaLocalPreparada local =
        PrepararPastaLocal(sistema, linhaLocal, ajustes.pastaLocal.origem, NiveisQueFaltam::Criar,
                           editores ? ArquivosAoLado::SoDeConfianca : ArquivosAoLado::Livres);
    if (local.incompleta || !local.recusa.empty()) {
        const std::wstring texto = local.incompleta ? std::wstring(kMsgLocalInvalido)
                                                    : local.recusa + L" " + kMsgNadaIniciado;
        eventos.Anotar(local.evento, {local.pasta, texto});
        semIniciar(texto);
        return;
    }
    const std::wstring& pastaLocal = local.pasta;

    // What the refresh found decides whether a message is due and whether the local copy
    // starts. A refresh that fails on the way (its progress could not be shown, say) starts the
    // local copy as it is, without a word; the messages are shown outside that guard, so a
    // failing one is not taken for such a failure.
    const PedidoDeAtualizacao pedido{
        .pastaLocal = pastaLocal,
        .pastaServidor = pastaServidor,
        .programa = abrir,
        .progresso = [&avisos](const std::wstring& nome, std::uint64_t copiados,
                               std::uint64_t total) { avisos.Progresso(nome, copiados, total); },
        .enquantoEspera = [&avisos] { avisos.EnquantoEspera(); },
        .espera = acesso.espera,
        .procurandoServidor = [&avisos] { avisos.ProcurandoServidor(); },
        .editores = editores ? &*editores : nullptr};
    std::optional<ResultadoDoModulo> resultado;
    try {
        resultado = AtualizarModulo(sistema, pedido);
    } catch (const std::exception&) {
    }
    const auto anotarAtualizacao = [&](const std::function<bool(const std::wstring&)>& iniciado) {
        if (resultado) AnotarAtualizacao(eventos, sistema, pedido, *resultado, iniciado);
    };
    if (resultado && resultado->estado == EstadoDoModulo::SemServidor) {
        anotarAtualizacao([](const std::wstring&) { return false; });
        semIniciar(kMsgSemServidor);  // nothing is started, not even the local copy
        return;
    }
    const bool semServidor = resultado && resultado->estado == EstadoDoModulo::Inalcancavel;
    if (semServidor && !(acesso.iniciarSemServidor && !resultado->localAusente)) {
        anotarAtualizacao([](const std::wstring&) { return false; });
        semIniciar(MsgServidorNaoRespondeu(pastaServidor));
        return;
    }
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    // A refused server copy without a local copy to start instead is said as such.
    if (resultado && resultado->estado == EstadoDoModulo::FalhaNaCopia && resultado->localAusente &&
        std::ranges::any_of(resultado->copias, [&](const CopiaDoPrograma& copia) {
            return copia.programa == abrir && copia.recusa;
        })) {
        anotarAtualizacao([](const std::wstring&) { return false; });
        semIniciar(MsgProgramaRecusado(abrir));
        return;
    }
    if (resultado && resultado->estado == EstadoDoModulo::FalhaNaCopia && resultado->localAusente &&
        abrir != config::kProgramaQuimbo) {
        const bool abandonada = !resultado->copias.empty() && resultado->copias.back().abandonada;
        avisos.Mensagem(abandonada              ? MsgServidorNaoRespondeu(pastaServidor)
                        : resultado->origemMudou ? kMsgServidorMudou
                                                 : kMsgLocalInvalido);
    }

    // With the publisher check on, every program to start is held (conferidos, until both have
    // started) and checked first; one that fails starts nothing at all.
    std::vector<std::wstring> programas{abrir};
    if (roteadorRest) programas.push_back(companheiro);
    std::vector<Conferido> conferidos;
    std::vector<std::pair<std::wstring, plataforma::Falha>> ausentes;
    if (editores) {
        // The last copy of a program is the one in place.
        const auto colocado = [&](const std::wstring& programa) {
            std::shared_ptr<plataforma::ProgramaRetido> retido;
            if (resultado)
                for (const CopiaDoPrograma& copia : resultado->copias)
                    if (copia.programa == programa) retido = copia.retido;
            return retido;
        };
        for (const std::wstring& programa : programas) {
            Conferido conferido = Conferir(sistema, *editores, pastaLocal + programa, colocado(programa));
            if (conferido.ausente) {
                ausentes.emplace_back(programa, conferido.julgamento.falha);
                continue;
            }
            if (!conferido.julgamento.confiavel()) {
                anotarAtualizacao([](const std::wstring&) { return false; });
                AnotarEditoresInvalidos(eventos, *editores);
                AnotarRecusa(eventos, pastaLocal + programa, conferido.julgamento);
                semIniciar(MsgProgramaRecusado(programa));
                return;
            }
            conferidos.push_back(std::move(conferido));
        }
    }
    const auto iniciar = [&](const std::wstring& programa) {
        for (const auto& [ausente, falha] : ausentes)
            if (ausente == programa) return Partida{pastaLocal + programa, !parametros.empty(), falha};
        return Iniciar(sistema, pastaLocal + programa, parametros);
    };
    const Partida modulo = iniciar(abrir);
    const Partida ponte = roteadorRest ? iniciar(companheiro) : Partida{};
    anotarAtualizacao([&](const std::wstring& programa) {
        return programa == abrir ? !modulo.falha : roteadorRest && programa == companheiro && !ponte.falha;
    });
    if (semServidor) eventos.Anotar(IdDoEvento::IniciadoSemServidor, {abrir, pastaServidor});
    for (const Partida& partida : {modulo, ponte}) {
        // What was passed to the module may be a secret (a password forwarded by a shortcut),
        // and the log is readable by every user and often copied off the machine.
        if (partida.falha)
            eventos.AnotarFalha(IdDoEvento::FalhaAoIniciar,
                                {partida.programa, partida.comArgumentos ? kArgumentosOmitidos : L"nenhum"},
                                partida.falha);
    }
}
