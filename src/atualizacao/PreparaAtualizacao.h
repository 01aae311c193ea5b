// What every mode does before its first copy or look at the server: the settings read once
// (Group Policy, then config.txt, the trusted publishers), the folders' lines checked and the
// local folder opened and held. A launch, the night run and the status report each take this
// one preparation, so that the report judges as the launch it predicts; each only words, in
// its own output, the refusal it returns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "atualizacao/AcessoAoServidor.h"
#include "atualizacao/EditoresConfiaveis.h"
#include "atualizacao/EventosDaAtualizacao.h"
#include "atualizacao/PastaLocal.h"
#include "config/Politicas.h"
#include "platform/Servicos.h"

// Who prepares, which decides what is checked and how the local folder is opened.
enum class Modo {
    Lancamento,  // one module to start: no module list needed; missing levels are made
    Noturno,     // every module refreshed, nothing started from the folder
    Relatorio,   // nothing made; the folders' refusals are noted and the rest still prepared
};

enum class MotivoDaRecusa {
    ConfigIlegivel,        // config.txt is there and cannot be read
    ConfigAusente,         // config.txt is missing and the settings need it
    NenhumModulo,          // the settings name no module (night run and report)
    ServidorIncompleto,    // the server line names a variable and gives no full path
    PastaLocalIncompleta,  // the same for the local folder's line
    PastaLocalRecusada,    // the local folder must not be used
};

struct RecusaDoPreparo {
    MotivoDaRecusa motivo;
    // The reason in one sentence, as the night run and the report say it (each mode adds what
    // it does about it): "Arquivo de configuração não encontrado: C:\Tessel\config.txt".
    std::wstring texto;
    std::wstring onde;         // config.txt's path, or the local folder as expanded
    std::wstring erro{};       // ConfigIlegivel: what the system said
    plataforma::Falha falha{};  // the same, as a failure
    // A refused local folder's event: its own when only the publisher check forbids it.
    eventos::IdDoEvento evento = eventos::IdDoEvento::PastaLocalRecusada;
};

// Its exit code in a mode without a window (CodigosDeSaida.h).
int CodigoDeSaida(const RecusaDoPreparo& recusa);

// Records the refusal's event, when it has one, with what the mode said of it (dito).
void AnotarRecusaDoPreparo(EventosPendentes& eventos, const RecusaDoPreparo& recusa, const std::wstring& dito);

struct Preparacao {
    Preparacao();
    Preparacao(Preparacao&&) noexcept;
    ~Preparacao();  // lets the local folder go

    // Every setting and where it came from, the policies ignored among them; with
    // ConfigIlegivel, what was read before the failure.
    config::AjustesEfetivos ajustes;
    std::wstring caminhoConfig;
    // The folders' lines with their variables expanded as their origins allow; empty when a
    // refusal stopped the preparation before them.
    std::wstring pastaLocal, pastaServidor;
    // The programs the night run refreshes (ProgramasDaNoite); empty for a launch.
    std::vector<std::wstring> programas;
    AcessoAoServidor acesso;
    std::optional<EditoresConfiaveis> editores;
    // The local folder, its levels held until this preparation goes: keep it until the
    // programs have been copied and started. Not opened when a refusal came first.
    PastaLocalPreparada local;
    // Why the settings cannot be used at all (config.txt, no module), then why the server line
    // and the local folder cannot. A launch and the night run stop at the first that is found;
    // the report notes the folders' and goes on.
    std::optional<RecusaDoPreparo> recusaDosAjustes, recusaDoServidor, recusaDaPasta;

    // The first refusal, or null.
    const RecusaDoPreparo* Recusa() const;
};

// Reads and checks what the mode needs; throws only what the system throws outside config.txt.
Preparacao PrepararAtualizacao(const plataforma::Servicos& sistema, Modo modo);
