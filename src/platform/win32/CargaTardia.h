// Functions of system DLLs that most runs never call. Loading such a DLL at start-up, with
// everything it pulls in, costs every launch a noticeable share of its start; this loads it
// on first use instead and keeps it for the rest of the process.
#pragma once

#include <windows.h>

namespace plataforma::win32 {

// The function `nome` of `dll`, or nullptr when either cannot be had.
template <typename Funcao>
Funcao CarregarFuncao(const wchar_t* dll, const char* nome) {
    const HMODULE modulo = LoadLibraryW(dll);
    if (modulo == nullptr) return nullptr;
    // Through a plain function-pointer type: FARPROC says nothing of the real signature.
    return reinterpret_cast<Funcao>(reinterpret_cast<void (*)()>(GetProcAddress(modulo, nome)));
}

}  // namespace plataforma::win32
