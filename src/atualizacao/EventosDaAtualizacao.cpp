/*
 * Collects events in memory while the work goes on and hands them to the event log together, in
 * the order they were noted. The functions that translate a refusal, the policy's ignored entries
 * or a module's refresh into events only add to that holder; none writes to the log itself. An
 * event's inserts are positional, so each function builds them in a fixed order and fills a
 * missing value with empty text instead of leaving it out.
 */
#include "atualizacao/EventosDaAtualizacao.h"
#include <chrono>

#include "platform/Texto.h"



using eventos::IdDoEvento;

void EventosPendentes::Anotar(IdDoEvento id, std::vector<std::wstring> insercoes) {
    eventos_.push_back({id, std::move(insercoes)});
}

void EventosPendentes::AnotarFalha(IdDoEvento id, std::vector<std::wstring> insercoes,
                                   const plataforma::Falha& falha) {
    insercoes.push_back(plataforma::CausaEmPalavras(falha));
    insercoes.push_back(plataforma::CodigoEmTexto(falha));
    Anotar(id, std::move(insercoes));
}

void EventosPendentes::Gravar() noexcept {
    std::vector<eventos::Evento> anotados;
    // Emptying the member first means that the destructor, which calls this again, finds nothing
    // to write twice.
    anotados.swap(eventos_);
    // The log is for administrators: an event that cannot be written is lost, nothing else.
    for (const eventos::Evento& evento : anotados) eventos::Registrar(registro_, evento);
}

namespace {

// An old or new copy's time and size; both empty when there was none.
void AnotarDados(std::vector<std::wstring>& insercoes, const std::optional<plataforma::DadosDoArquivo>& dados) {
    // Two inserts are added in either case, so that those after them keep their places.
    insercoes.push_back(dados ? plataforma::DataIso(dados->escrita) : L"");
    insercoes.push_back(dados ? plataforma::Decimal(dados->tamanho) : L"");
}

}  // namespace

std::wstring CausaDaFaltaDeResposta(const plataforma::Falha& falha) {
    return falha.texto + L" (código " + plataforma::CodigoEmTexto(falha) + L")";
}

void AnotarRecusa(EventosPendentes& eventos, const std::wstring& arquivo, const Julgamento& julgamento) {
    std::wstring oQue = VereditoEmPalavras(julgamento.veredito);
    if (julgamento.falha) {
        // The system's answer is an HRESULT, which administrators look up in hex.
        oQue += L" (0x" + plataforma::Hexadecimal(julgamento.falha.codigo, 8) + L")";
    }
    // A file without a signer still gives four inserts, the last two empty.
    eventos.Anotar(IdDoEvento::ProgramaRecusado,
                   {arquivo, oQue, julgamento.assunto, plataforma::DeUtf8(julgamento.impressao)});
}

void AnotarEditoresInvalidos(EventosPendentes& eventos, const EditoresConfiaveis& editores) {
    for (const std::wstring& entrada : editores.invalidas) eventos.Anotar(IdDoEvento::EditorConfiavelInvalido, {entrada});
}

void AnotarAtualizacao(EventosPendentes& eventos, plataforma::RecursosDeVersao& versoes,
                       const PedidoDeAtualizacao& pedido, const ResultadoDoModulo& resultado,
                       const std::function<bool(const std::wstring& programa)>& iniciado) {
    // Leftovers come before the copies, and a program's removals make one event that carries their
    // number.
    for (const auto& [programa, removidas] : resultado.sobrasRemovidas)
        eventos.Anotar(IdDoEvento::SobrasRemovidas, {programa, plataforma::Decimal(removidas)});
    if (resultado.estado == EstadoDoModulo::SemServidor) {
        // With a recorded cause the folder was out of reach; without one only the copy was
        // missing, and there is no code to report.
        if (resultado.falha)
            eventos.AnotarFalha(IdDoEvento::ServidorInacessivel, {pedido.programa, pedido.pastaServidor},
                                resultado.falha);
        else
            eventos.Anotar(IdDoEvento::ServidorSemCopia, {pedido.programa, pedido.pastaServidor});
    }
    if (resultado.estado == EstadoDoModulo::Inalcancavel)
        eventos.Anotar(IdDoEvento::ServidorSemResposta,
                       {pedido.programa, pedido.pastaServidor, CausaDaFaltaDeResposta(resultado.falha)});
    for (const CopiaDoPrograma& copia : resultado.copias) {
        if (!copia.postaDeLado.empty())
            eventos.Anotar(IdDoEvento::CopiaPostaDeLado, {copia.programa, copia.postaDeLado});
        // A copy set aside or refused does not end its turn: it still goes on to be reported as
        // abandoned, failed or updated. The folder and the name are joined as they are, so
        // pastaServidor must end in a separator.
        if (copia.recusa) AnotarRecusa(eventos, pedido.pastaServidor + copia.programa, *copia.recusa);
        if (copia.abandonada) {
            // Rounded up, so that a wait of 2500 ms is told as 3 seconds and one below a second
            // never as 0.
            const auto segundos = std::chrono::ceil<std::chrono::seconds>(pedido.espera).count();
            eventos.Anotar(IdDoEvento::CopiaAbandonada, {copia.programa, plataforma::Decimal(segundos)});
            continue;
        }
        if (copia.falha) {
            // The fourth insert says what ran in place of the new copy, so iniciado must already
            // know what was started when this is called.
            std::vector<std::wstring> insercoes{copia.programa, plataforma::CausaEmPalavras(copia.falha),
                                                plataforma::CodigoEmTexto(copia.falha),
                                                iniciado(copia.programa) ? L"a cópia local anterior" : L"nenhum programa"};
            eventos.Anotar(IdDoEvento::FalhaNaCopia, std::move(insercoes));
            continue;
        }
        std::vector<std::wstring> insercoes{copia.programa, pedido.pastaLocal};
        AnotarDados(insercoes, copia.antes);
        AnotarDados(insercoes, copia.depois);
        // Read from the file now in the local folder, so this must run after the copy is in place.
        insercoes.push_back(versoes.VersaoDoArquivo(pedido.pastaLocal + copia.programa));
        insercoes.push_back(plataforma::Decimal(copia.bytes));
        insercoes.push_back(plataforma::Decimal(copia.duracao.count()));
        insercoes.push_back(copia.esperou ? L"sim" : L"não");
        eventos.Anotar(IdDoEvento::ModuloAtualizado, std::move(insercoes));
    }
}
