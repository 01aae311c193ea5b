// Functions of system DLLs that most runs never call. Loading such a DLL at start-up, with
// everything it pulls in, costs every launch a noticeable share of its start; this loads it
// on first use instead and keeps it for the rest of the process.
#pragma once

#include <windows.h>

namespace plataforma::win32 {

// The function `nome` of `dll`, or nullptr when either cannot be had. The DLL comes from the
// system folder only: the launcher's own folder is often writable by its users, and a DLL
// of the same name planted there must never be loaded.
template <typename Funcao>
Funcao CarregarFuncao(const wchar_t* dll, const char* nome) {
    const HMODULE modulo = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (modulo == nullptr) return nullptr;
    // Through a plain function-pointer type: FARPROC says nothing of the real signature.
    return reinterpret_cast<Funcao>(reinterpret_cast<void (*)()>(GetProcAddress(modulo, nome)));
}

}  // namespace plataforma::win32
