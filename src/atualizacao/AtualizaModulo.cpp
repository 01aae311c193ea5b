#include "atualizacao/AtualizaModulo.h"

#include "atualizacao/Companheiro.h"
#include "atualizacao/LeitorDoServidor.h"
#include "atualizacao/MesmaVersao.h"
#include "config/Catalogo.h"
#include "platform/ServidorInalcancavel.h"

namespace {

// What a refresh works with: the files, the update locks and the clock.
struct Meios {
    plataforma::Arquivos& arquivos;
    plataforma::Travas& travas;
    plataforma::Tempo& tempo;
};

std::optional<plataforma::DadosDoArquivo> Dados(plataforma::Arquivos& arquivos, const std::wstring& arquivo) {
    try {
        return arquivos.LerDados(arquivo);
    } catch (const plataforma::ErroES&) {
        return std::nullopt;
    }
}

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
ResultadoDoModulo CopiarSobTrava(const Meios& meios, const PedidoDeAtualizacao& pedido, LeitorDoServidor& leitor,
                                 const std::wstring& nome, bool sempreSobrescrever) {
    const std::wstring local = pedido.pastaLocal + nome;
    const std::wstring servidor = pedido.pastaServidor + nome;
    const ProgressoDoModulo& progresso = pedido.progresso;
    const plataforma::ProgressoCopia avisar = [&progresso, &nome](std::uint64_t copiados,
                                                                   std::uint64_t total) {
        if (progresso) progresso(nome, copiados, total);
    };
    const std::chrono::milliseconds inicio = meios.tempo.Relogio();
    CopiaDoPrograma copia{.programa = nome, .antes = Dados(meios.arquivos, local)};
    const auto antes = leitor.LerCopia(pedido.pastaServidor, servidor);
    if (!antes) return SemResposta(pedido);
    const auto& dadosServidor = antes->dados;
    const TravaEsperada trava = EsperarATrava(
        meios.travas, meios.tempo, local + kSufixoDaTrava,
        {dadosServidor ? std::optional(dadosServidor->tamanho) : std::nullopt, avisar, pedido.enquantoEspera},
        pedido.prazos);
    copia.esperou = trava.esperou;

    ResultadoDoModulo resultado;
    resultado.localAusente = !meios.arquivos.ArquivoExiste(local);
    // Looked at again: another launcher may have copied it while this one waited.
    const auto agora = trava.esperou ? leitor.LerCopia(pedido.pastaServidor, servidor) : antes;
    if (!agora) return SemResposta(pedido);
    const bool copiar = resultado.localAusente || !EmDia(Dados(meios.arquivos, local), *agora);
    if (!copiar && !copia.esperou) return resultado;
    if (copiar) {
        // The decision owns its list: a copy given up may still ask it from its own thread.
        plataforma::AceitarAssinatura aceitar;
        if (pedido.editores) {
            aceitar = [editores = *pedido.editores](const plataforma::Assinatura& assinatura) {
                return Julgar(editores, assinatura).confiavel();
            };
        }
        plataforma::ResultadoCopia feita = meios.arquivos.CopiarArquivo(
            servidor, local, sempreSobrescrever || !resultado.localAusente,
            AnotandoNaTrava(meios.tempo, trava.trava.get(), avisar, pedido.prazos),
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
        copia.depois = Dados(meios.arquivos, local);
        if (copiar && copia.depois) copia.bytes = copia.depois->tamanho;
    }
    copia.duracao = meios.tempo.Relogio() - inicio;
    resultado.copias.push_back(std::move(copia));
    return resultado;
}

// The whole refresh, once.
ResultadoDoModulo AtualizarUmaVez(const Meios& meios, const PedidoDeAtualizacao& pedido, LeitorDoServidor& leitor) {
    const std::wstring& pastaLocal = pedido.pastaLocal;
    const std::wstring& programa = pedido.programa;
    // Plain concatenation: the folder lines carry their own trailing backslash.
    const std::wstring programaLocal = pastaLocal + programa;
    const std::wstring programaServidor = pedido.pastaServidor + programa;
    const bool comCompanheiro = TrazCompanheiro(programa);
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    // Old copies set aside by earlier updates go as soon as nobody runs them.
    std::vector<std::pair<std::wstring, std::size_t>> sobras;
    const auto removerSobras = [&](const std::wstring& nome) {
        if (const std::size_t removidas = meios.arquivos.RemoverSobras(pastaLocal + nome))
            sobras.emplace_back(nome, removidas);
    };
    removerSobras(programa);
    if (comCompanheiro) removerSobras(companheiro);
    ResultadoDoModulo resultado;
    const auto servidor = leitor.LerCopia(pedido.pastaServidor, programaServidor);
    if (!servidor) {
        resultado = SemResposta(pedido);
        resultado.localAusente = !meios.arquivos.ArquivoExiste(programaLocal);
    } else if (!servidor->existe) {
        resultado.falha = servidor->porQue;
        resultado.estado = plataforma::Inalcancavel(resultado.falha) ? EstadoDoModulo::Inalcancavel
                                                                     : EstadoDoModulo::SemServidor;
        resultado.localAusente = !meios.arquivos.ArquivoExiste(programaLocal);
    } else if (!meios.arquivos.ArquivoExiste(programaLocal) ||
               !EmDia(Dados(meios.arquivos, programaLocal), *servidor)) {
        // Any difference counts: an older server copy replaces a newer local one too.
        std::vector<CopiaDoPrograma> doCompanheiro;
        if (comCompanheiro) doCompanheiro = CopiarSobTrava(meios, pedido, leitor, companheiro, true).copias;
        resultado = CopiarSobTrava(meios, pedido, leitor, programa, comCompanheiro);
        resultado.copias.insert(resultado.copias.begin(), doCompanheiro.begin(), doCompanheiro.end());
    }
    resultado.sobrasRemovidas = std::move(sobras);
    return resultado;
}

}  // namespace

ResultadoDoModulo AtualizarModulo(plataforma::Arquivos& arquivos, plataforma::Travas& travas, plataforma::Tempo& tempo,
                                  const PedidoDeAtualizacao& pedido) {
    const Meios meios{arquivos, travas, tempo};
    LeitorDoServidor leitor(arquivos, tempo, pedido.espera, pedido.procurandoServidor, pedido.enquantoEspera);
    ResultadoDoModulo resultado = AtualizarUmaVez(meios, pedido, leitor);
    // A new version published while the first copy read the old one: with no local copy to
    // start, fetch the new one now (a replaced local copy waits for the next launch). Between
    // the publisher's two renames there may be no server copy at all, which is said as such.
    if (resultado.origemMudou && resultado.localAusente) {
        ResultadoDoModulo novo = AtualizarUmaVez(meios, pedido, leitor);
        novo.sobrasRemovidas.insert(novo.sobrasRemovidas.begin(), resultado.sobrasRemovidas.begin(),
                                    resultado.sobrasRemovidas.end());
        resultado = std::move(novo);
    }
    return resultado;
}
