// The refresh of one module: its local copy made the server's version, judged by the copies'
// file times and sizes (MesmaVersao). It starts nothing and needs no window.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "atualizacao/AcessoAoServidor.h"
#include "atualizacao/EditoresConfiaveis.h"
#include "atualizacao/EsperaPelaTrava.h"
#include "platform/Arquivos.h"
#include "platform/Tempo.h"
#include "platform/Travas.h"

enum class EstadoDoModulo {
    EmDia,        // the local copy already was the server's version
    Atualizado,   // the server's copy was copied over or to the local copy
    SemServidor,  // there is no server copy: nothing was copied
    Inalcancavel, // the server folder did not answer in time or cannot be reached: nothing was copied
    FalhaNaCopia, // the copy failed; the local copy, if any, is as it was
};

// One program's copy as it went: the module's, or the companion's before it.
struct CopiaDoPrograma {
    std::wstring programa;  // a file name
    // The local copy before and after; none when there was none or it could not be read.
    std::optional<plataforma::DadosDoArquivo> antes{}, depois{};
    std::uint64_t bytes = 0;  // what this launcher copied: none when another launcher did
    std::chrono::milliseconds duracao{};  // from asking for the lock to the copy in place
    bool esperou = false;     // it waited for another launcher's copy
    std::wstring postaDeLado{};  // where the running local copy was set aside
    plataforma::Falha falha{};   // why it failed; none when the server's version is in place
    bool abandonada = false;     // it failed because the server stopped answering midway
    // With the publisher check on: the new copy's verdict when it was refused (then it was not
    // placed), and the file placed when it passed, held as it was checked.
    std::optional<Julgamento> recusa{};
    std::shared_ptr<plataforma::ProgramaRetido> retido{};
};

struct ResultadoDoModulo {
    EstadoDoModulo estado = EstadoDoModulo::EmDia;
    // Why the copy failed; with SemServidor, why the server folder itself could not be
    // read (none: it answered, and only the copy is missing); with Inalcancavel, the network
    // failure or the deadline (see ServidorInalcancavel.h).
    plataforma::Falha falha;
    bool origemMudou = false;   // the copy failed because the server copy changed meanwhile
    bool localAusente = false;  // there was no local copy before
    // Programs beside which files set aside or left behind were removed, and how many.
    std::vector<std::pair<std::wstring, std::size_t>> sobrasRemovidas{};
    // The copies made or waited for, the companion's first.
    std::vector<CopiaDoPrograma> copias{};
};

// How far the copy of a program (its file name) has come, from 0 to total.
using ProgressoDoModulo =
    std::function<void(const std::wstring& programa, std::uint64_t copiados, std::uint64_t total)>;

// What AtualizarModulo brings up to date, and whom it tells on the way.
struct PedidoDeAtualizacao {
    // Folders ending with their own separator.
    std::wstring pastaLocal, pastaServidor;
    std::wstring programa;  // a file name
    ProgressoDoModulo progresso = {};
    PrazosDaTrava prazos = {};
    std::function<void()> enquantoEspera = {};
    // The reads of the server folder wait this long in all; a copy whose server gives nothing
    // for this long is given up.
    std::chrono::milliseconds espera = AcessoAoServidor{}.espera;
    // Called once when a read of the server folder does not answer at once.
    std::function<void()> procurandoServidor = {};
    // When set, a new copy is placed only when its publisher is one of these.
    const EditoresConfiaveis* editores = nullptr;
};

// Makes the local copy of the program in pastaLocal the server's version from pastaServidor.
// A local copy whose time or size cannot be read counts as different; a server copy whose
// time cannot be read is still copied. A program that brings the companion along
// (TrazCompanheiro) has it brought up to date first, its failure ignored. A first copy (no
// local copy yet) that failed because the server copy was replaced meanwhile is made once
// more, from the start: publishing replaces the server copy at any hour. Each program is
// copied under its update lock (see EsperaPelaTrava.h): progresso hears the copy of whoever
// holds it. A local copy that is running is set aside by the copy; what earlier copies set
// aside or left behind is removed first, every time. While another launcher holds the lock,
// enquantoEspera runs at least every kAtenderACada. Every read of the server folder goes
// through one LeitorDoServidor, and all of them together wait at most pedido.espera: a folder
// that does not answer in that time, or whose host cannot be reached, is Inalcancavel; while
// they wait, enquantoEspera runs too. A copy whose server gives nothing for pedido.espera is
// abandoned like a failed one. Only what progresso, enquantoEspera and procurandoServidor
// throw reaches the caller.
ResultadoDoModulo AtualizarModulo(plataforma::Arquivos& arquivos, plataforma::Travas& travas, plataforma::Tempo& tempo,
                                  const PedidoDeAtualizacao& pedido);
