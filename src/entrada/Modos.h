// Zarpar.exe's modes, one handler each: the switches' (entrada/Opcoes.h), which are given
// the arguments after their word, and the two that no switch asks for, a direct launch and
// the launcher window. Each returns the exit code.
#pragma once

#include <span>
#include <string>

#include "platform/Servicos.h"
#include "telas/TelaDoLancamentoDireto.h"

// What every mode is handed. The application (window layer and look) comes from
// criarAplicacao, called at most once and only when something is to be shown.
struct ContextoDoModo {
    const plataforma::Servicos& sistema;
    const FabricaAplicacao& criarAplicacao;
};

// "/atualizar": the night run (AtualizarTodos) refreshes every configured module and starts
// nothing; it has no window layer at all. What follows the word is not read.
int RodarAtualizacaoNoturna(const ContextoDoModo& contexto, std::span<const std::wstring> resto);

// "/estado [/csv]": the status report of this machine on standard output, and an exit code
// from CodigosDeSaida.h that sums it up: 0 every module current, 1 one is not, 2 and 3 no
// usable config.txt, 4 the local folder refused. In CSV a config.txt that gives no modules
// leaves the header row alone and says why on standard error; the text says it itself. Any
// option other than /csv is refused on standard error with kSaidaErroInesperado.
int RelatarEstado(const ContextoDoModo& contexto, std::span<const std::wstring> opcoes);

// "/?": the switches, in Portuguese, written like the status report, on standard output.
int MostrarAjuda(const ContextoDoModo& contexto, std::span<const std::wstring> resto);

// An argument that names an existing file: update-and-launch for the file's name within the
// configured folders, with the switches read from config.txt as the window's refresh reads
// them; no window is built unless a message or a long copy's progress is to be shown. Ends
// with 0.
int LancarDireto(const ContextoDoModo& contexto, const std::wstring& arquivo);

// Any other argument, or none: the launcher window, until it is closed, handing the argument
// to every module it starts as the parameter string. Ends with 0.
int AbrirJanelaDoLancador(const ContextoDoModo& contexto, const std::wstring& parametro);
