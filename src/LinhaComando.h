// The launcher's first command-line argument: a module file to refresh and start at once
// (direct-launch mode), or the parameter string handed to every module started.
#pragma once

#include <string>
#include <string_view>

#include "platform/Janelas.h"
#include "platform/Sistema.h"

// The file-name part of an argument: the text after its last '\', '/' or ':'.
std::wstring NomeDoArquivo(std::wstring_view argumento);

// Runs the launcher for its first command-line argument and returns the exit code.
// An argument that names an existing file is direct-launch mode: the window is built and
// reads config.txt as always, but is never shown; update-and-launch runs for the file's name
// within the configured folders and the launcher ends with 0. Any other argument becomes the
// parameter string and the window runs until it is closed.
int IniciarLancador(plataforma::Aplicacao& aplicacao, plataforma::Sistema& sistema,
                    const std::wstring& primeiroArgumento);
