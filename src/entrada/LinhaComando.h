// The launcher's first command-line argument: a module file to refresh and start at once
// (direct-launch mode), or the parameter string handed to every module started.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sistema.h"
#include "telas/TelaDoLancamentoDireto.h"

// The first argument of a whole command line (the program's own name comes first and is
// passed over): blanks separate arguments, double quotes group blanks and are removed, and a
// backslash is an ordinary character, so "D:\Dados\" gives D:\Dados\.
std::wstring PrimeiroArgumento(std::wstring_view linhaDeComando);

// Every argument after the program's own name, by the same rule.
std::vector<std::wstring> Argumentos(std::wstring_view linhaDeComando);

// "Zarpar.exe /?": the switches, in Portuguese, written like the status report.
inline constexpr wchar_t kArgumentoAjuda[] = L"/?";
std::wstring TextoDeAjuda();

// Whether the first argument asks for a mode that runs without any window (the night refresh,
// the status report, the list of switches).
// Such a mode may run with nobody at the screen: nothing in it may wait for a click, and it
// answers with the exit codes of CodigosDeSaida.h.
bool ModoSemJanela(const std::wstring& primeiroArgumento);

// Runs the launcher for its first command-line argument and returns the exit code.
// Exactly "/atualizar" refreshes every configured module and starts nothing (AtualizarTodos);
// "/estado" and "/?" are ExecutarZarpar's, which sees the arguments after them.
// An argument that names an existing file is direct-launch mode: the switches are read from
// config.txt as the window's refresh reads them, update-and-launch runs for the file's name
// within the configured folders, and the launcher ends with 0; no window is built unless a
// message or a long copy's progress is to be shown. Any other argument becomes the
// parameter string and the window runs until it is closed. The application (window layer and
// look) comes from criarAplicacao, called at most once and only when needed.
int IniciarLancador(const FabricaAplicacao& criarAplicacao, plataforma::Sistema& sistema,
                    const std::wstring& primeiroArgumento);

// The whole of Zarpar.exe for the process's command line ("/estado [/csv]", "/?" or what
// IniciarLancador takes), inside its entry guard
// (ExecutarZarparComGuarda): a mode without a window first keeps the system's own prompts
// away, and what escapes it is a line on standard error; a windowed mode's error goes to
// mostrarErro, a message box. Returns the exit code.
int ExecutarZarpar(std::wstring_view linhaDeComando, const FabricaAplicacao& criarAplicacao,
                   plataforma::Sistema& sistema,
                   const std::function<void(const std::wstring& aviso)>& mostrarErro);
