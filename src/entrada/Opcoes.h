// Zarpar.exe's switches, in one table: the word that asks for each, whether its mode shows a
// window, and the mode's handler (entrada/Modos.h); and the program as a whole, which runs
// the mode its command line asks for.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "entrada/Modos.h"
#include "telas/TelaDoLancamentoDireto.h"

inline constexpr wchar_t kArgumentoAtualizar[] = L"/atualizar";
inline constexpr wchar_t kArgumentoEstado[] = L"/estado";
inline constexpr wchar_t kArgumentoAjuda[] = L"/?";

struct Opcao {
    std::wstring_view palavra;  // the whole first argument that asks for it
    // A mode without a window may run with nobody at the screen (a scheduled task, as
    // SYSTEM): nothing in it may wait for a click, and it answers with the exit codes of
    // CodigosDeSaida.h.
    bool mostraJanela;
    int (*executar)(const ContextoDoModo& contexto, std::span<const std::wstring> resto);
};

// Every switch, one row each.
std::span<const Opcao> TabelaDeOpcoes();

// The row whose word the first argument is, compared exactly; nullptr when it is none, and
// the argument is then a module file or the modules' parameter string.
const Opcao* OpcaoDe(std::wstring_view primeiroArgumento);

// Whether the first argument asks for a mode that runs without any window.
bool ModoSemJanela(std::wstring_view primeiroArgumento);

// The whole of Zarpar.exe for the process's command line: the switch's mode with the
// arguments after its word; else a first argument that names an existing file is a direct
// launch (LancarDireto), and any other is the launcher window's (AbrirJanelaDoLancador). It
// runs inside its entry guard (ExecutarZarparComGuarda): a mode without a window first keeps
// the system's own prompts away, and what escapes it is a line on standard error; a windowed
// mode's error goes to mostrarErro, a message box. Returns the exit code.
int ExecutarZarpar(std::wstring_view linhaDeComando, const FabricaAplicacao& criarAplicacao,
                   const plataforma::Servicos& sistema,
                   const std::function<void(const std::wstring& aviso)>& mostrarErro);
