#include "atualizacao/AtualizaTodos.h"

#include <exception>

#include "atualizacao/AtualizaModulo.h"
#include "atualizacao/ConfiancaDaInstalacao.h"
#include "atualizacao/EventosDaAtualizacao.h"
#include "atualizacao/PreparaAtualizacao.h"
#include "platform/Texto.h"

namespace {

// Follows why nothing was refreshed.
constexpr wchar_t kNadaAtualizado[] = L"Nenhum módulo foi atualizado.";

// One line on standard error, where a scheduler or a script reads what went wrong.
void Relatar(plataforma::SaidasPadrao& saidas, const std::wstring& texto) {
    saidas.EscreverErroPadrao(texto + L"\r\n");
}

// Each policy value passed over, on standard error and in the event log: the night run is
// where an administrator hears of them without anybody at the screen.
void ReportarPoliticasIgnoradas(plataforma::SaidasPadrao& saidas, EventosPendentes& eventos,
                                const std::vector<config::PoliticaIgnorada>& ignoradas) {
    for (const config::PoliticaIgnorada& ignorada : ignoradas) {
        const std::wstring escopo(config::NomeDoEscopo(ignorada.escopo));
        Relatar(saidas, L"Política " + ignorada.nome + L" (" + escopo + L") ignorada: " + ignorada.motivo);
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

int AtualizarTodos(const plataforma::Servicos& sistema) {
    using eventos::IdDoEvento;
    const std::chrono::milliseconds inicio = sistema.tempo.Relogio();
    EventosPendentes eventos(sistema.eventos);
    // With an administrator's rights nothing is taken from what others may change; the folder
    // is held for the whole run.
    InstalacaoJulgada instalacao;
    if (sistema.sessao.ComDireitosDeAdministrador()) {
        instalacao = JulgarInstalacao(sistema.processos, sistema.descritores, true);
        if (!instalacao.recusa.empty()) {
            instalacao.recusa += std::wstring(L" ") + kNadaAtualizado;
            eventos.Anotar(IdDoEvento::InstalacaoInsegura, {instalacao.recusa});
            Relatar(sistema.saidas, instalacao.recusa);
            return kSaidaInstalacaoInsegura;
        }
    }
    // The local folder is held for the whole run, so that no level is swapped between two
    // modules' copies.
    const Preparacao preparada = PrepararAtualizacao(sistema, Modo::Noturno);
    ReportarPoliticasIgnoradas(sistema.saidas, eventos, preparada.ajustes.ignoradas);
    if (const RecusaDoPreparo* recusa = preparada.Recusa()) {
        // A folder that cannot be used is said to stop every module.
        const std::wstring texto =
            preparada.recusaDosAjustes ? recusa->texto : recusa->texto + L" " + kNadaAtualizado;
        AnotarRecusaDoPreparo(eventos, *recusa, texto);
        Relatar(sistema.saidas, texto);
        return CodigoDeSaida(*recusa);
    }
    const std::wstring& pastaLocal = preparada.local.pasta;
    const std::wstring& pastaServidor = preparada.pastaServidor;
    const std::optional<EditoresConfiaveis>& editores = preparada.editores;
    // Mistyped thumbprints are reported here, at night, where an administrator looks.
    if (editores) {
        AnotarEditoresInvalidos(eventos, *editores);
        for (const std::wstring& entrada : editores->invalidas)
            Relatar(sistema.saidas, L"Entrada ignorada da política de editores confiáveis (não é uma impressão "
                                    L"digital SHA-256 nem SHA-1): \"" + entrada + L"\".");
    }

    int saida = kSaidaTudoEmDia;
    std::size_t emDia = 0, atualizados = 0, falhas = 0;
    for (const std::wstring& programa : preparada.programas) {
        std::wstring problema;
        try {
            const PedidoDeAtualizacao pedido{.pastaLocal = pastaLocal, .pastaServidor = pastaServidor,
                                             .programa = programa, .espera = preparada.acesso.espera,
                                             .editores = editores ? &*editores : nullptr};
            const ResultadoDoModulo resultado =
                AtualizarModulo(sistema.arquivos, sistema.travas, sistema.tempo, pedido);
            AnotarAtualizacao(eventos, sistema.versoes, pedido, resultado, [](const std::wstring&) { return false; });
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
        Relatar(sistema.saidas, programa + L": " + problema);
        ++falhas;
        saida = kSaidaModuloFalhou;
    }
    eventos.Anotar(falhas == 0 ? IdDoEvento::ResumoNoturno : IdDoEvento::ResumoNoturnoComFalhas,
                   {plataforma::Decimal(emDia), plataforma::Decimal(atualizados), plataforma::Decimal(falhas),
                    plataforma::Decimal((sistema.tempo.Relogio() - inicio).count())});
    return saida;
}
