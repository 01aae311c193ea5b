// The events' IDs, levels and insert counts, and what the platform's writer is handed for
// each event. Their texts are in one place only, Zarpar.exe's message table
// (res/MensagensDeEventos.mc), from which Event Viewer reads them; tests hold each message
// there to its row here.
#include "eventos/Eventos.h"

#include <algorithm>
#include <array>

namespace eventos {

namespace {

using enum IdDoEvento;
using enum NivelDoEvento;

// Holds one constant row per event and turns an event that a caller reports into a single record
// for the platform's writer. Registrar finds the row with DefinicaoDe, has CodigoDaMensagem join
// its level and ID into one number, and passes level and number on with the caller's inserts. The
// table is fixed at compile time and is the only state the functions share, so they can be called
// in any order.
constexpr std::array kTabela{
    DefinicaoDoEvento{ModuloAtualizado, Informacao, 10},
    DefinicaoDoEvento{CopiaPostaDeLado, Informacao, 2},
    DefinicaoDoEvento{SobrasRemovidas, Informacao, 2},
    DefinicaoDoEvento{ResumoNoturno, Informacao, 4},
    DefinicaoDoEvento{ConfiguracaoGravada, Informacao, 1},
    DefinicaoDoEvento{FalhaNaCopia, Aviso, 4},
    DefinicaoDoEvento{ResumoNoturnoComFalhas, Aviso, 4},
    DefinicaoDoEvento{SenhaIncorreta, Aviso, 0},
    DefinicaoDoEvento{PoliticaIgnorada, Aviso, 3},
    DefinicaoDoEvento{IniciadoSemServidor, Aviso, 2},
    DefinicaoDoEvento{CopiaAbandonada, Aviso, 2},
    DefinicaoDoEvento{EditorConfiavelInvalido, Aviso, 1},
    DefinicaoDoEvento{ServidorSemCopia, Erro, 2},
    DefinicaoDoEvento{ServidorInacessivel, Erro, 4},
    DefinicaoDoEvento{ConfiguracaoAusente, Erro, 1},
    DefinicaoDoEvento{ConfiguracaoIlegivel, Erro, 3},
    DefinicaoDoEvento{PastaLocalRecusada, Erro, 2},
    DefinicaoDoEvento{FalhaAoIniciar, Erro, 4},
    DefinicaoDoEvento{FalhaAoGravarConfiguracao, Erro, 3},
    DefinicaoDoEvento{ServidorSemResposta, Erro, 3},
    DefinicaoDoEvento{ProgramaRecusado, Erro, 4},
    DefinicaoDoEvento{PastaLocalAbertaAOutros, Erro, 2},
    DefinicaoDoEvento{InstalacaoInsegura, Erro, 1},
};

}  // namespace

std::span<const DefinicaoDoEvento> TabelaDeEventos() { return kTabela; }

const DefinicaoDoEvento* DefinicaoDe(IdDoEvento id) {
    const auto linha = std::ranges::find(kTabela, id, &DefinicaoDoEvento::id);
    // The row lives as long as the program, so a caller may keep the pointer, but must test it for
    // null before use.
    return linha != kTabela.end() ? &*linha : nullptr;
}

std::uint32_t CodigoDaMensagem(const DefinicaoDoEvento& definicao) {
    std::uint32_t severidade = 1;
    if (definicao.nivel == NivelDoEvento::Aviso) severidade = 2;
    if (definicao.nivel == NivelDoEvento::Erro) severidade = 3;
    // The shift binds tighter than the or: ID 3000 (0xBB8) at level Erro gives 0xC0000000 | 0xBB8
    // = 0xC0000BB8. IDs are 16 bits wide, so they cannot reach the severity bits.
    return severidade << 30 | static_cast<std::uint32_t>(definicao.id);
}

void Registrar(plataforma::RegistroDeEventos& registro, const Evento& evento) noexcept {
    // An exception that left a noexcept function would end the process, so whatever the lookup or
    // the writer throws, running out of memory included, stops here.
    try {
        const DefinicaoDoEvento* definicao = DefinicaoDe(evento.id);
        if (definicao == nullptr) return;
        registro.RegistrarEvento(
            {kFonteDosEventos, definicao->nivel, CodigoDaMensagem(*definicao), evento.insercoes});
    } catch (...) {
    }
}

}  // namespace eventos
