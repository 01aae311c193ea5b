// The event log's side of a launch and of the night run: a holder that keeps their events
// until the work is done, and the events of what one module's refresh did.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "atualizacao/AtualizaModulo.h"
#include "eventos/Eventos.h"
#include "platform/RecursosDeVersao.h"
#include "platform/RegistroDeEventos.h"


// Events kept while a launch or a night run works, then written in the order they came: a
// launch writes them once its module has been started, so that it never waits for the event
// log. What is still kept is written when the holder goes, on an error's way out too; a write
// that fails changes nothing.
class EventosPendentes {
public:
    explicit EventosPendentes(plataforma::RegistroDeEventos& registro) : registro_(registro) {}
    EventosPendentes(const EventosPendentes&) = delete;
    EventosPendentes& operator=(const EventosPendentes&) = delete;
    ~EventosPendentes() { Gravar(); }

    void Anotar(eventos::IdDoEvento id, std::vector<std::wstring> insercoes = {});
    // A failure's event: the given inserts, then the cause in words and the system's code.
    void AnotarFalha(eventos::IdDoEvento id, std::vector<std::wstring> insercoes,
                     const plataforma::Falha& falha);
    // Writes what is kept, now.
    void Gravar() noexcept;

private:
    plataforma::RegistroDeEventos& registro_;
    std::vector<eventos::Evento> eventos_;
};

// Why a server folder was unreachable, in one line: the system's text (or "sem resposta em
// N s" for the deadline) and its code.
std::wstring CausaDaFaltaDeResposta(const plataforma::Falha& falha);

// A program refused by the publisher check: the file, what failed, its signer.
void AnotarRecusa(EventosPendentes& eventos, const std::wstring& arquivo, const Julgamento& julgamento);

// Each entry of the trusted publishers' policy that was ignored.
void AnotarEditoresInvalidos(EventosPendentes& eventos, const EditoresConfiaveis& editores);

// What the refresh that pedido asked for did, as events, in the order it happened: files set
// aside or left behind that were removed, the server copy missing or the server folder out of
// reach, copies set aside, programs refreshed (the new copy's file version read now) and copies
// that failed. iniciado tells whether a program (a file name) was started afterwards: after a
// failed copy that is the previous local copy.
void AnotarAtualizacao(EventosPendentes& eventos, plataforma::RecursosDeVersao& versoes,
                       const PedidoDeAtualizacao& pedido, const ResultadoDoModulo& resultado,
                       const std::function<bool(const std::wstring& programa)>& iniciado);
