// What "Zarpar.exe /estado" finds on this machine: for each module that the night run would
// refresh, its local and server copies and the verdict, then the folders as this session
// expands them and the launcher's own version. Gathering it starts, copies, creates, removes
// and locks nothing: the local folder's levels are only opened and judged, as a launch does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Politicas.h"
#include "platform/Servicos.h"

namespace estado {

// One verdict per module, from the best to the worst news.
enum class Veredito {
    EmDia,                 // the local copy is the server's version
    Desatualizado,         // the next launch or night run copies the server's version
    SemCopiaLocal,         // the next launch or night run makes the first local copy
    SemCopiaNoServidor,    // the server folder is there, the module is not
    ServidorInacessivel,   // the server folder or the module cannot be read
    ServidorForaDaSessao,  // the same in a network logon, which has no credentials for the server
    PastaRecusada,         // the local folder must not be used (see Modulo::detalhe)
};

// What was seen of one copy of a module.
struct Copia {
    bool existe = false;
    std::optional<plataforma::DadosDoArquivo> dados;  // none when its entry cannot be read
    std::wstring versao;                              // its version resource's; may be empty
    std::wstring sha256;                              // the local copy's, in hexadecimal
    std::wstring erro;                                // why something of it could not be read
    // With the publisher check on, the local copy's signer (subject and certificate's SHA-256
    // thumbprint) and what the check says of it; all empty without it.
    std::wstring assinante, impressaoDoAssinante, assinatura;
};

struct Modulo {
    std::wstring programa;
    Copia local, servidor;
    Veredito veredito = Veredito::EmDia;
    std::wstring detalhe;                     // the reason behind a refusal or an unreadable server
    std::vector<std::wstring> afastadasEmUso;  // copies set aside that still run
};

struct EstadoDaMaquina {
    std::wstring versaoDoZarpar, pastaDoZarpar, caminhoConfig;
    std::wstring pastaLocal, pastaServidor;  // the lines with the variables of this session expanded
    config::AjustesEfetivos ajustes;          // every setting, where it came from, policies ignored
    bool sessaoDeRede = false;
    // Why the night run with an administrator's rights would refresh nothing (others may change
    // the launcher's folder, config.txt or program), as it says it; empty when they may not.
    std::wstring instalacaoInsegura;
    // Why there are no modules to report (config.txt missing, unreadable or naming none).
    std::wstring problema;
    std::vector<Modulo> modulos;
    int saida = 0;  // the exit code, from CodigosDeSaida.h
};

// The stable ASCII code of a verdict ("EmDia"), for scripts, and its Portuguese wording.
std::wstring_view CodigoDoVeredito(Veredito veredito);
std::wstring_view DescricaoDoVeredito(Veredito veredito);

// Looks at this machine as the night run would see it, and judges it.
EstadoDaMaquina LerEstado(const plataforma::Servicos& sistema);

}  // namespace estado
