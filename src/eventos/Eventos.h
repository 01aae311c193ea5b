// What the launcher records in the Windows Application log (kFonteDosEventos) for the
// administrators of many machines: one fixed ID per kind of event, a level, and a Portuguese
// message with inserted values. Insert %1 of every message is the Windows session the
// launcher runs in, which the backend that writes the event adds; the inserts that the code
// gives (Evento::insercoes) are %2, %3, ... in the order listed beside each ID. Times are
// ISO 8601 UTC ("2026-01-05T08:30:00Z"), sizes and byte counts plain decimal numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/RegistroDeEventos.h"
#include "platform/RegistroDeEventos.h"

namespace eventos {

// The source the launcher's events are filed under, which its installer registers with
// Zarpar.exe's message table.
inline constexpr wchar_t kFonteDosEventos[] = L"Tessel";

enum class IdDoEvento : std::uint16_t {
    // Information: module, local folder, old local time, old local size (both empty when there
    // was no local copy), new time, new size, file version (empty when it has none), bytes
    // this launcher copied, duration in ms, "sim"/"não" whether it waited for another
    // launcher's copy.
    ModuloAtualizado = 1000,
    // Information: module, local file set aside (it still runs from there).
    CopiaPostaDeLado = 1001,
    // Information: module, how many files set aside or left behind were removed.
    SobrasRemovidas = 1002,
    // Information: modules current, refreshed, failed, duration in ms (the night run, all fine).
    ResumoNoturno = 1003,
    // Information: path of config.txt.
    ConfiguracaoGravada = 1004,
    // Warning: module, cause in words, the system's code, what was started instead ("a cópia
    // local anterior" or "nenhum programa").
    FalhaNaCopia = 2000,
    // Warning: modules current, refreshed, failed, duration in ms (the night run, something
    // failed).
    ResumoNoturnoComFalhas = 2001,
    // Warning: none beyond the session. A wrong configuration password; never the password.
    SenhaIncorreta = 2002,
    // Warning: policy value name, scope ("máquina" or "usuário"), why it was ignored (its
    // setting fell back to the next source).
    PoliticaIgnorada = 2003,
    // Warning: module, server folder. The server did not answer and the local copy was
    // started as it is.
    IniciadoSemServidor = 2004,
    // Warning: module, seconds without progress. A copy whose server stopped answering was
    // given up; the earlier local copy, if any, was started.
    CopiaAbandonada = 2005,
    // Warning: an entry of the trusted publishers' policy that is no thumbprint (ignored).
    EditorConfiavelInvalido = 2006,
    // Error: module, server folder.
    ServidorSemCopia = 3000,
    // Error: module, server folder, cause in words, the system's code.
    ServidorInacessivel = 3001,
    // Error: path of config.txt.
    ConfiguracaoAusente = 3002,
    // Error: path of config.txt, cause in words, the system's code.
    ConfiguracaoIlegivel = 3003,
    // Error: local folder, why it was refused (the text the user saw).
    PastaLocalRecusada = 3004,
    // Error: command line, cause in words, the system's code.
    FalhaAoIniciar = 3005,
    // Error: path of config.txt, cause in words, the system's code.
    FalhaAoGravarConfiguracao = 3006,
    // Error: module, server folder, why ("sem resposta em N s" or the system's cause, with its
    // code). The server folder did not answer in time or its host cannot be reached.
    ServidorSemResposta = 3007,
    // Error: file, what failed in words (with the system's code), signer's subject, signer
    // certificate's SHA-256 thumbprint (both empty without a signer).
    ProgramaRecusado = 3008,
    // Error: local folder, why it was refused (the text the user saw). With the publisher
    // check on, others may put or change files in the folder the modules start from.
    PastaLocalAbertaAOutros = 3009,
    // Error: why, naming the folder or file that others may change (the text on standard
    // error). The night run, with an administrator's rights, refreshed nothing.
    InstalacaoInsegura = 3010,
};

using plataforma::NivelDoEvento;

struct Evento {
    IdDoEvento id{};
    std::vector<std::wstring> insercoes;  // %2, %3, ...
};

// One row per event ID: the level and how many inserts the code gives. The message that the
// event log shows (%1 the session, then the inserts) is in res/MensagensDeEventos.mc.
struct DefinicaoDoEvento {
    IdDoEvento id;
    NivelDoEvento nivel;
    std::size_t insercoes;
};

// Every event the launcher writes, in ID order.
std::span<const DefinicaoDoEvento> TabelaDeEventos();

// The row of an ID; nullptr for an ID the table does not have.
const DefinicaoDoEvento* DefinicaoDe(IdDoEvento id);

// The 32-bit identifier that the message compiler gives the message and that the event log
// stores: the severity of the level in the top two bits (informational 1, warning 2, error 3),
// then the ID.
std::uint32_t CodigoDaMensagem(const DefinicaoDoEvento& definicao);

// Writes the event through the log's writer, under its row's level and message code; an ID
// the table does not have writes nothing. Never throws: an event is a courtesy to the
// administrator, and one that cannot be written is lost.
void Registrar(plataforma::RegistroDeEventos& registro, const Evento& evento) noexcept;

}  // namespace eventos
