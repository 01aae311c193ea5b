// The local folder of line 1 of config.txt as it is used. Lines may name environment variables
// (%LOCALAPPDATA%\Tessel\Modulos\), expanded afresh on every use, so that each user of a
// terminal server gets a folder of their own. Such a folder is created when missing, with an
// access list that lets in only that user, the system and the administrators, and refused when
// one of its levels was made by somebody else first: that user could put any program in it.
// A line without variables is used exactly as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Sistema.h"

// Whether the text names an environment variable: '%', a name of one or more characters
// without '%', '\' or '/', then '%'.
bool NomeiaVariavel(std::wstring_view texto);

// Whether the text begins with such a name, as "%LOCALAPPDATA%\Tessel\" does.
bool ComecaComVariavel(std::wstring_view texto);

// Whether a path is full and plain: a drive ("C:\") or a share ("\\servidor\pasta\") followed
// by folder names, none of them empty, "." or "..", and no %NAME% left unexpanded.
bool CaminhoCompleto(std::wstring_view caminho);

// A folder level of a local folder, ending with a backslash.
struct NivelDaPasta {
    std::wstring pasta;
    bool verificarDono = false;  // below what the variable itself names, so it has to be ours
};

// The levels of the folder that the line names, from the one under the drive or share down,
// when the line names a variable and expands to a full path; none otherwise (nothing to
// create or check). Levels at or above a variable that names a whole folder of its own
// (%LOCALAPPDATA%, the profile) belong to the system and are not checked; with a variable
// inside a name (C:\Tessel\%USERNAME%\) every level from that name down is.
std::vector<NivelDaPasta> NiveisDaPasta(plataforma::Sistema& sistema, const std::wstring& linha);

struct PastaLocalPreparada {
    std::wstring pasta;   // the line with its variables expanded
    std::wstring recusa;  // why it must not be used; empty when it may
};

// Expands the local folder's line and, when it names a variable, creates the missing levels
// with the user's own access list and checks the owner of every level that has to be ours. A
// level that cannot be created stops the creation silently: the copy into it then fails as it
// would for any missing folder. Only the user, the system and the administrators may own the
// levels checked; an owner that cannot be read is a refusal too.
PastaLocalPreparada PrepararPastaLocal(plataforma::Sistema& sistema, const std::wstring& linha);
