// The launcher's first command-line argument: a module file to refresh and start at once
// (direct-launch mode), or the parameter string handed to every module started.
#pragma once

#include <string>
#include <string_view>

#include "Umenu.h"

// The file-name part of an argument: the text after its last '\', '/' or ':'.
std::wstring NomeDoArquivo(std::wstring_view argumento);

// Looks at the first argument. When it names an existing file, hides the window, runs
// update-and-launch for that file's name within the configured folders and returns true: the
// process then ends with exit code 0. Otherwise sets parametrosStr and returns false.
bool LancamentoDireto(TFprincipal& principal, plataforma::Sistema& sistema,
                      const std::wstring& primeiroArgumento);
