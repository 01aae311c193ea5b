#include "atualizacao/AtualizaEInicia.h"

#include <exception>
#include <optional>

#include "atualizacao/PastaLocal.h"
#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "platform/Texto.h"

namespace {

// Two seconds in the 100-ns steps of file times.
constexpr std::uint64_t kToleranciaDeTempo = 2 * 10'000'000;

void Iniciar(plataforma::Sistema& sistema, const std::wstring& programa,
             const std::wstring& parametros) {
    // Whether it started is not looked at: the module reports its own troubles.
    sistema.IniciarPrograma(L"\"" + programa + L"\"" + parametros);
}

std::optional<plataforma::DadosDoArquivo> Dados(plataforma::Sistema& sistema,
                                                const std::wstring& arquivo) {
    try {
        return sistema.LerDados(arquivo);
    } catch (const plataforma::ErroES&) {
        return std::nullopt;
    }
}

bool EmDia(plataforma::Sistema& sistema, const std::wstring& local, const std::wstring& servidor) {
    const auto dadosLocal = Dados(sistema, local);
    const auto dadosServidor = Dados(sistema, servidor);
    return dadosLocal && dadosServidor && MesmaVersao(*dadosLocal, *dadosServidor);
}

// Copies one program under its update lock. Another launcher may have copied it while this one
// waited, so what is there is looked at again once the lock is held. The first copy of a
// program never overwrites, unless sempreSobrescrever: a file that appeared meanwhile is
// somebody else's.
ResultadoDoModulo CopiarSobTrava(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido,
                                 const std::wstring& nome, bool sempreSobrescrever) {
    const std::wstring local = pedido.pastaLocal + nome;
    const std::wstring servidor = pedido.pastaServidor + nome;
    const ProgressoDoModulo& progresso = pedido.progresso;
    const plataforma::ProgressoCopia avisar = [&progresso, &nome](std::uint64_t copiados,
                                                                   std::uint64_t total) {
        if (progresso) progresso(nome, copiados, total);
    };
    const auto dadosServidor = Dados(sistema, servidor);
    const auto trava = EsperarATrava(
        sistema, local + kSufixoDaTrava,
        {dadosServidor ? std::optional(dadosServidor->tamanho) : std::nullopt, avisar, pedido.enquantoEspera},
        pedido.prazos);

    ResultadoDoModulo resultado;
    resultado.localAusente = !sistema.ArquivoExiste(local);
    if (!resultado.localAusente && EmDia(sistema, local, servidor)) return resultado;
    const plataforma::ResultadoCopia copia =
        sistema.CopiarArquivo(servidor, local, sempreSobrescrever || !resultado.localAusente,
                              AnotandoNaTrava(sistema, trava.get(), avisar, pedido.prazos));
    resultado.estado = copia ? EstadoDoModulo::Atualizado : EstadoDoModulo::FalhaNaCopia;
    resultado.falha = copia.falha;
    resultado.origemMudou = copia.origemMudou;
    return resultado;
}

}  // namespace

bool MesmaVersao(const plataforma::DadosDoArquivo& local, const plataforma::DadosDoArquivo& servidor) {
    const std::uint64_t distancia = local.escrita > servidor.escrita ? local.escrita - servidor.escrita
                                                                     : servidor.escrita - local.escrita;
    return local.tamanho == servidor.tamanho && distancia < kToleranciaDeTempo;
}

namespace {

// The whole refresh, once.
ResultadoDoModulo AtualizarUmaVez(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido) {
    const std::wstring& pastaLocal = pedido.pastaLocal;
    const std::wstring& programa = pedido.programa;
    // Plain concatenation: the folder lines carry their own trailing backslash.
    const std::wstring programaLocal = pastaLocal + programa;
    const std::wstring programaServidor = pedido.pastaServidor + programa;
    const bool ehQuimbo = programa == config::kProgramaQuimbo;
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    // Old copies set aside by earlier updates go as soon as nobody runs them.
    sistema.RemoverSobras(programaLocal);
    if (ehQuimbo) sistema.RemoverSobras(pastaLocal + companheiro);
    if (!sistema.ArquivoExiste(programaServidor)) {
        ResultadoDoModulo resultado;
        resultado.estado = EstadoDoModulo::SemServidor;
        resultado.localAusente = !sistema.ArquivoExiste(programaLocal);
        return resultado;
    }
    // Any difference counts: an older server copy replaces a newer local one too.
    if (sistema.ArquivoExiste(programaLocal) && EmDia(sistema, programaLocal, programaServidor))
        return {};

    if (ehQuimbo) CopiarSobTrava(sistema, pedido, companheiro, true);
    return CopiarSobTrava(sistema, pedido, programa, ehQuimbo);
}

}  // namespace

ResultadoDoModulo AtualizarModulo(plataforma::Sistema& sistema, const PedidoDeAtualizacao& pedido) {
    ResultadoDoModulo resultado = AtualizarUmaVez(sistema, pedido);
    // A new version published while the first copy read the old one: with no local copy to
    // start, fetch the new one now (a replaced local copy waits for the next launch). Between
    // the publisher's two renames there may be no server copy at all, which is said as such.
    if (resultado.origemMudou && resultado.localAusente) resultado = AtualizarUmaVez(sistema, pedido);
    return resultado;
}

void AtualizarEIniciar(plataforma::Sistema& sistema, AvisosDoLancamento& avisos,
                       const std::wstring& abrir, const std::wstring& parametros,
                       bool roteadorRest) {
    if (!sistema.ArquivoExiste(config::CaminhoConfig(sistema))) {
        avisos.Mensagem(kMsgSemConfig);
        return;
    }

    std::wstring linhaLocal, linhaServidor;
    try {
        config::LeitorLinhas config = config::AbrirConfig(sistema);
        linhaLocal = config.LerLinha();
        linhaServidor = config.LerLinha();
    } catch (const std::exception& erro) {
        // Without the folders there is no path worth guessing: start nothing and say why.
        avisos.Mensagem(std::wstring(kMsgConfigIlegivel) + L"\n\n" + plataforma::MensagemDe(erro));
        return;
    }
    const std::wstring pastaServidor = sistema.ExpandirVariaveis(linhaServidor);
    if (LinhaIncompleta(linhaServidor, pastaServidor)) {
        avisos.Mensagem(MsgServidorIncompleto(pastaServidor));
        return;
    }
    // Held until the module has been started, so that no level is swapped meanwhile.
    const PastaLocalPreparada local = PrepararPastaLocal(sistema, linhaLocal);
    if (local.incompleta) {
        avisos.Mensagem(kMsgLocalInvalido);
        return;
    }
    if (!local.recusa.empty()) {
        avisos.Mensagem(local.recusa + L" " + kMsgNadaIniciado);
        return;
    }
    const std::wstring& pastaLocal = local.pasta;

    // What the refresh found decides whether a message is due and whether the local copy
    // starts. A refresh that fails on the way (its progress could not be shown, say) starts the
    // local copy as it is, without a word; the messages are shown outside that guard, so a
    // failing one is not taken for such a failure.
    std::optional<ResultadoDoModulo> resultado;
    try {
        resultado = AtualizarModulo(
            sistema, {.pastaLocal = pastaLocal,
                      .pastaServidor = pastaServidor,
                      .programa = abrir,
                      .progresso = [&avisos](const std::wstring& nome, std::uint64_t copiados,
                                             std::uint64_t total) { avisos.Progresso(nome, copiados, total); },
                      .enquantoEspera = [&avisos] { avisos.EnquantoEspera(); }});
    } catch (const std::exception&) {
    }
    if (resultado && resultado->estado == EstadoDoModulo::SemServidor) {
        avisos.Mensagem(kMsgSemServidor);  // nothing is started, not even the local copy
        return;
    }
    if (resultado && resultado->estado == EstadoDoModulo::FalhaNaCopia && resultado->localAusente &&
        abrir != config::kProgramaQuimbo)
        avisos.Mensagem(resultado->origemMudou ? kMsgServidorMudou : kMsgLocalInvalido);

    Iniciar(sistema, pastaLocal + abrir, parametros);
    if (roteadorRest) Iniciar(sistema, pastaLocal + std::wstring(config::kCompanheiroQuimbo), parametros);
}
