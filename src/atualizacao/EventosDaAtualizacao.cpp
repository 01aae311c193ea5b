#include "atualizacao/EventosDaAtualizacao.h"

#include <chrono>
#include <cwchar>
#include <iterator>

using plataforma::IdDoEvento;

std::wstring DataIso(std::uint64_t escrita) {
    using namespace std::chrono;
    // File times count from 1601-01-01, 134774 days before the system clock's 1970.
    constexpr std::int64_t kSegundosAte1970 = 11'644'473'600;
    const sys_seconds quando{seconds(static_cast<std::int64_t>(escrita / 10'000'000) - kSegundosAte1970)};
    const sys_days dia = floor<days>(quando);
    const year_month_day data{dia};
    const hh_mm_ss hora{quando - dia};
    wchar_t texto[32];
    std::swprintf(texto, std::size(texto), L"%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(data.year()),
                  static_cast<unsigned>(data.month()), static_cast<unsigned>(data.day()),
                  static_cast<int>(hora.hours().count()), static_cast<int>(hora.minutes().count()),
                  static_cast<int>(hora.seconds().count()));
    return texto;
}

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
    std::vector<plataforma::Evento> eventos;
    eventos.swap(eventos_);
    for (const plataforma::Evento& evento : eventos) {
        try {
            sistema_.RegistrarEvento(evento);
        } catch (...) {
            // The log is for administrators; the launch goes on without it.
        }
    }
}

namespace {

// An old or new copy's time and size; both empty when there was none.
void AnotarDados(std::vector<std::wstring>& insercoes, const std::optional<plataforma::DadosDoArquivo>& dados) {
    insercoes.push_back(dados ? DataIso(dados->escrita) : L"");
    insercoes.push_back(dados ? std::to_wstring(dados->tamanho) : L"");
}

}  // namespace

void AnotarAtualizacao(EventosPendentes& eventos, plataforma::Sistema& sistema,
                       const PedidoDeAtualizacao& pedido, const ResultadoDoModulo& resultado,
                       const std::function<bool(const std::wstring& programa)>& iniciado) {
    for (const auto& [programa, removidas] : resultado.sobrasRemovidas)
        eventos.Anotar(IdDoEvento::SobrasRemovidas, {programa, std::to_wstring(removidas)});
    if (resultado.estado == EstadoDoModulo::SemServidor) {
        if (resultado.falha)
            eventos.AnotarFalha(IdDoEvento::ServidorInacessivel, {pedido.programa, pedido.pastaServidor},
                                resultado.falha);
        else
            eventos.Anotar(IdDoEvento::ServidorSemCopia, {pedido.programa, pedido.pastaServidor});
    }
    for (const CopiaDoPrograma& copia : resultado.copias) {
        if (!copia.postaDeLado.empty())
            eventos.Anotar(IdDoEvento::CopiaPostaDeLado, {copia.programa, copia.postaDeLado});
        if (copia.falha) {
            std::vector<std::wstring> insercoes{copia.programa, plataforma::CausaEmPalavras(copia.falha),
                                                plataforma::CodigoEmTexto(copia.falha),
                                                iniciado(copia.programa) ? L"a cópia local anterior" : L"nenhum programa"};
            eventos.Anotar(IdDoEvento::FalhaNaCopia, std::move(insercoes));
            continue;
        }
        std::vector<std::wstring> insercoes{copia.programa, pedido.pastaLocal};
        AnotarDados(insercoes, copia.antes);
        AnotarDados(insercoes, copia.depois);
        insercoes.push_back(sistema.VersaoDoArquivo(pedido.pastaLocal + copia.programa));
        insercoes.push_back(std::to_wstring(copia.bytes));
        insercoes.push_back(std::to_wstring(copia.duracao.count()));
        insercoes.push_back(copia.esperou ? L"sim" : L"não");
        eventos.Anotar(IdDoEvento::ModuloAtualizado, std::move(insercoes));
    }
}
