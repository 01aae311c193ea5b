#include "atualizacao/AtualizaTodos.h"

#include <algorithm>
#include <exception>

#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/ConfiancaDaInstalacao.h"
#include "atualizacao/EventosDaAtualizacao.h"
#include "atualizacao/PastaLocal.h"
#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "config/EntradasConfig.h"
#include "config/Politicas.h"
#include "platform/Texto.h"

namespace {

// One line on standard error, where a scheduler or a script reads what went wrong.
void Relatar(plataforma::Sistema& sistema, const std::wstring& texto) {
    sistema.EscreverErroPadrao(texto + L"\r\n");
}

// Each policy value passed over, on standard error and in the event log: the night run is
// where an administrator hears of them without anybody at the screen.
void ReportarPoliticasIgnoradas(plataforma::Sistema& sistema, EventosPendentes& eventos,
                                const std::vector<config::PoliticaIgnorada>& ignoradas) {
    for (const config::PoliticaIgnorada& ignorada : ignoradas) {
        const std::wstring escopo(config::NomeDoEscopo(ignorada.escopo));
        Relatar(sistema, L"Política " + ignorada.nome + L" (" + escopo + L") ignorada: " + ignorada.motivo);
        eventos.Anotar(eventos::IdDoEvento::PoliticaIgnorada, {ignorada.nome, escopo, ignorada.motivo});
    }
}

// The copy the publisher check refused, if any.
const CopiaDoPrograma* Recusa(const ResultadoDoModulo& resultado) {
    for (const CopiaDoPrograma& copia : resultado.copias)
        if (copia.recusa) return &copia;
    return nullptr;
}

}  // namespace

ConfigDaAtualizacao LerConfigDaAtualizacao(plataforma::Sistema& sistema) {
    ConfigDaAtualizacao lida;
    lida.ajustes = config::LerAjustes(sistema);
    lida.linhaLocal = lida.ajustes.pastaLocal.valor;
    lida.linhaServidor = lida.ajustes.pastaServidor.valor;
    for (const config::BotaoModulo& entrada : lida.ajustes.modulos.valor) {
        if (std::ranges::find(lida.programas, entrada.programa) == lida.programas.end())
            lida.programas.push_back(entrada.programa);
    }
    const std::wstring companheiro(config::kCompanheiroQuimbo);
    if (lida.ajustes.roteadorRest.valor && std::ranges::find(lida.programas, companheiro) == lida.programas.end())
        lida.programas.push_back(companheiro);
    return lida;
}

int AtualizarTodos(plataforma::Sistema& sistema) {
    using eventos::IdDoEvento;
    const std::chrono::milliseconds inicio = sistema.Relogio();
    EventosPendentes eventos(sistema);
    // With an administrator's rights nothing is taken from what others may change; the folder
    // is held for the whole run.
    InstalacaoJulgada instalacao;
    if (sistema.ComDireitosDeAdministrador()) {
        instalacao = JulgarInstalacao(sistema, true);
        if (!instalacao.recusa.empty()) {
            instalacao.recusa += L" Nenhum módulo foi atualizado.";
            eventos.Anotar(IdDoEvento::InstalacaoInsegura, {instalacao.recusa});
            Relatar(sistema, instalacao.recusa);
            return kSaidaInstalacaoInsegura;
        }
    }
    const std::wstring caminhoConfig = config::CaminhoConfig(sistema);
    ConfigDaAtualizacao lida;
    try {
        lida = LerConfigDaAtualizacao(sistema);
    } catch (const std::exception& erro) {
        ReportarPoliticasIgnoradas(sistema, eventos, config::LerPoliticas(sistema).ignoradas);
        eventos.AnotarFalha(IdDoEvento::ConfiguracaoIlegivel, {caminhoConfig}, plataforma::FalhaDoErro(erro));
        Relatar(sistema, L"Não foi possível ler o arquivo de configuração (" + caminhoConfig + L"): " +
                             plataforma::MensagemDe(erro));
        return kSaidaSemConfig;
    }
    ReportarPoliticasIgnoradas(sistema, eventos, lida.ajustes.ignoradas);
    if (lida.ajustes.arquivoAusente) {
        eventos.Anotar(IdDoEvento::ConfiguracaoAusente, {caminhoConfig});
        Relatar(sistema, L"Arquivo de configuração não encontrado: " + caminhoConfig);
        return kSaidaSemConfig;
    }
    if (lida.programas.empty()) {
        Relatar(sistema, L"Nenhum módulo configurado em " + caminhoConfig + L".");
        return kSaidaNadaConfigurado;
    }

    const std::wstring pastaServidor = ExpandirPasta(sistema, lida.linhaServidor, lida.ajustes.pastaServidor.origem);
    if (LinhaIncompleta(lida.linhaServidor, pastaServidor)) {
        Relatar(sistema, L"A pasta do servidor (" + pastaServidor +
                             L") não é um caminho completo. Nenhum módulo foi atualizado.");
        return kSaidaModuloFalhou;
    }
    // Held for the whole run, so that no level is swapped between two modules' copies.
    const PastaLocalPreparada local = PrepararPastaLocal(sistema, lida.linhaLocal, lida.ajustes.pastaLocal.origem);
    if (!local.recusa.empty()) {
        const std::wstring texto = local.recusa + L" Nenhum módulo foi atualizado.";
        eventos.Anotar(IdDoEvento::PastaLocalRecusada, {local.pasta, texto});
        Relatar(sistema, texto);
        return kSaidaPastaRecusada;
    }
    const std::wstring& pastaLocal = local.pasta;
    const AcessoAoServidor acesso = LerAcessoAoServidor(sistema);
    // Mistyped thumbprints are reported here, at night, where an administrator looks.
    const std::optional<EditoresConfiaveis> editores = LerEditoresConfiaveis(sistema);
    if (editores) {
        AnotarEditoresInvalidos(eventos, *editores);
        for (const std::wstring& entrada : editores->invalidas)
            Relatar(sistema, L"Entrada ignorada da política de editores confiáveis (não é uma impressão digital "
                             L"SHA-256 nem SHA-1): \"" + entrada + L"\".");
    }

    int saida = kSaidaTudoEmDia;
    std::size_t emDia = 0, atualizados = 0, falhas = 0;
    for (const std::wstring& programa : lida.programas) {
        std::wstring problema;
        try {
            const PedidoDeAtualizacao pedido{.pastaLocal = pastaLocal, .pastaServidor = pastaServidor,
                                             .programa = programa, .espera = acesso.espera,
                                             .editores = editores ? &*editores : nullptr};
            const ResultadoDoModulo resultado = AtualizarModulo(sistema, pedido);
            AnotarAtualizacao(eventos, sistema, pedido, resultado, [](const std::wstring&) { return false; });
            if (resultado.estado == EstadoDoModulo::EmDia) ++emDia;
            if (resultado.estado == EstadoDoModulo::Atualizado) ++atualizados;
            if (resultado.estado == EstadoDoModulo::SemServidor)
                problema = L"Arquivo não encontrado no servidor (" + pastaServidor + programa + L").";
            else if (resultado.estado == EstadoDoModulo::Inalcancavel)
                problema = L"O servidor não respondeu: " + pastaServidor + L" (" +
                           CausaDaFaltaDeResposta(resultado.falha) + L").";
            else if (const auto recusa = Recusa(resultado))
                problema = L"A cópia de " + pastaServidor + recusa->programa +
                           L" não está assinada por um editor confiável (" +
                           VereditoEmPalavras(recusa->recusa->veredito) + L"); não foi colocada.";
            else if (resultado.estado == EstadoDoModulo::FalhaNaCopia)
                problema = L"A cópia de " + pastaServidor + programa + L" falhou (erro do sistema " +
                           plataforma::Decimal(resultado.falha.codigo) + L").";
        } catch (const std::exception& erro) {
            problema = plataforma::MensagemDe(erro);
        }
        if (problema.empty()) continue;
        Relatar(sistema, programa + L": " + problema);
        ++falhas;
        saida = kSaidaModuloFalhou;
    }
    eventos.Anotar(falhas == 0 ? IdDoEvento::ResumoNoturno : IdDoEvento::ResumoNoturnoComFalhas,
                   {plataforma::Decimal(emDia), plataforma::Decimal(atualizados), plataforma::Decimal(falhas),
                    plataforma::Decimal((sistema.Relogio() - inicio).count())});
    return saida;
}
