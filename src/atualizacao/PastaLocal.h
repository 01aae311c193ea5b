// The local folder of line 1 of config.txt as it is used. Lines may name environment variables
// (%LOCALAPPDATA%\Tessel\Modulos\), expanded afresh on every use, so that each user of a
// terminal server gets a folder of their own. Such a folder is created when missing, with an
// access list that lets in only that user, the system and the administrators, and refused when
// one of its levels was made by somebody else first, lets others change it or is a link: that
// user could put any program in it. A line without variables is used exactly as typed.
// Whatever the line, every level of the folder is opened without following links, judged as it
// was opened and held until the programs have been copied and started, so that nobody swaps a
// level for a junction between the check and the use.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eventos/Eventos.h"
#include "config/Politicas.h"
#include "platform/Ambiente.h"
#include "platform/DescritoresDeSeguranca.h"

// A folder line (line 1 or 2, or the policy that replaces it) with its variables expanded as
// its origin allows. A machine policy is the administrator's word for every user of the
// machine, and the night run acts on it with the system's rights, so its variables come only
// from what the user cannot set, never from the environment (HKCU\Environment, or whatever
// program starts the launcher): USERNAME from the process's token, USERPROFILE from the profile
// folder the system records, LOCALAPPDATA and APPDATA as that profile's AppData\Local and
// AppData\Roaming, any other from the machine's own environment, taken as stored. One found
// nowhere there stays as typed, which leaves the line incomplete (LinhaIncompleta): the folder
// is refused. Every other line is expanded with the process's environment.
std::wstring ExpandirPasta(plataforma::Ambiente& ambiente, const std::wstring& linha, config::Origem origem);

// Whether the text names an environment variable: '%', a name of one or more characters
// without '%', '\' or '/', then '%'.
bool NomeiaVariavel(std::wstring_view texto);

// Whether the text begins with such a name, as "%LOCALAPPDATA%\Tessel\" does.
bool ComecaComVariavel(std::wstring_view texto);

// Whether a path is full and plain: a drive ("C:\") or a share ("\\servidor\pasta\") followed
// by folder names, none of them empty, "." or "..", and no %NAME% left unexpanded.
bool CaminhoCompleto(std::wstring_view caminho);

// Whether a folder line cannot be used at all: it names a variable and its expansion is not a
// full path (%HOMEPATH%\Tessel\ gives \Users\ana\Tessel\, which each process would resolve
// on its own current drive). A line without variables is a plain prefix, used as typed.
bool LinhaIncompleta(std::wstring_view linha, std::wstring_view expandida);

// A folder level of a local folder, ending with a backslash.
struct NivelDaPasta {
    std::wstring pasta;
    bool propria = false;  // below what the variable itself names, so it has to be the user's own
};

// The levels of the folder that the line names, from the one under the drive or share down,
// when it expands to a full path; none otherwise (nothing to open, create or check). Levels at
// or above a variable that names a whole folder of its own (%LOCALAPPDATA%, the profile) belong
// to the system, and so do all levels of a line without variables; with a variable inside a
// name (C:\Tessel\%USERNAME%\) every level from that name down is the user's own. The line's
// variables are expanded as its origin allows (ExpandirPasta).
std::vector<NivelDaPasta> NiveisDaPasta(plataforma::Ambiente& ambiente, const std::wstring& linha,
                                        config::Origem origem);

// The local folder made ready for a launch or a night run. It holds the folder's levels open
// until it is destroyed: keep it until the programs have been copied and started.
struct PastaLocalPreparada {
    std::wstring pasta;   // the line with its variables expanded
    std::wstring recusa;  // why it must not be used; empty when it may
    bool incompleta = false;  // refused because the line is incomplete (LinhaIncompleta)
    std::vector<std::unique_ptr<plataforma::PastaAberta>> retidas;
    // The event that records a refusal: its own when only the publisher check forbids the folder.
    eventos::IdDoEvento evento = eventos::IdDoEvento::PastaLocalRecusada;
};

// What becomes of a level that the line names with a variable and that is missing.
enum class NiveisQueFaltam {
    Criar,  // a launch or a night run: made with the user's own access list
    Deixar, // the status report: nothing is made, the folder simply is not there yet
};

// Whether the programs started from the folder are held to the trusted publishers.
enum class ArquivosAoLado {
    Livres,         // no publisher check, or nothing is started from the folder (the night run)
    SoDeConfianca,  // the check is on: nobody else may put or change a file beside a module
};

// Expands the local folder's line as its origin allows (ExpandirPasta) and opens its levels one
// by one without following links. When the line names a variable, missing levels are created
// with the user's own access list (unless faltam says to leave them);
// a level that cannot be created stops silently (the copy into it then fails as it would for
// any missing folder), and so does a missing one of a line without variables. A level that has
// to be the user's own is judged by MotivoContraPastaPropria, every other one by
// MotivoContraPassagem; a level that exists and cannot be opened is refused too. With
// SoDeConfianca the last level is judged by MotivoContraPastaPropria as well, and refused for
// that with its own event.
PastaLocalPreparada PrepararPastaLocal(plataforma::Ambiente& ambiente, plataforma::DescritoresDeSeguranca& descritores,
                                       const std::wstring& linha, config::Origem origem,
                                       NiveisQueFaltam faltam = NiveisQueFaltam::Criar,
                                       ArquivosAoLado aoLado = ArquivosAoLado::Livres);
