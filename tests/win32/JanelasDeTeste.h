// What the tests of the real window layer share: the launcher's table with three module
// buttons and a speed button, the children of a real window, and a wait that runs the queue.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "platform/Janelas.h"
#include "telas/JanelaDoLancador.h"

namespace plataforma {

// The speed button that the tests add to the launcher's table.
enum class ControleDeTeste { Rapido };

// The launcher window's own table, under another class name, with three module buttons shown
// and a speed button added beside them.
inline DefFormulario Lancador(const std::wstring& classe) {
    DefFormulario d = DefJanelaDoLancador();
    d.classe = classe;
    for (DefControle& c : d.controles) {
        for (int n = 1; n <= 3; ++n) {
            if (c.id != BotaoDoModulo(n)) continue;
            c.texto = L"Módulo " + std::to_wstring(n);
            c.visivel = true;
        }
    }
    d.controles.push_back({.id = ControleDeTeste::Rapido, .tipo = TipoControle::BotaoRapido,
                           .pai = ControleDoLancador::Painel, .esquerda = 700, .topo = 12,
                           .largura = 41, .altura = 22, .texto = L"..."});
    return d;
}

inline std::wstring TextoDe(HWND janela) {
    wchar_t texto[256] = {};
    GetWindowTextW(janela, texto, 256);
    return texto;
}

inline std::wstring ClasseDe(HWND janela) {
    wchar_t classe[64] = {};
    GetClassNameW(janela, classe, 64);
    return classe;
}

// Every child window of the form, by its window text.
inline std::map<std::wstring, HWND> Filhos(HWND formulario) {
    std::map<std::wstring, HWND> filhos;
    EnumChildWindows(
        formulario,
        [](HWND janela, LPARAM lp) -> BOOL {
            (*reinterpret_cast<std::map<std::wstring, HWND>*>(lp))[TextoDe(janela)] = janela;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&filhos));
    return filhos;
}

// Lets the queued messages run for a while (timers need real time to pass).
inline void Esperar(Aplicacao& app, int ms,
                    const std::function<bool()>& pronto = [] { return false; }) {
    const DWORD fim = GetTickCount() + static_cast<DWORD>(ms);
    while (GetTickCount() < fim && !pronto()) {
        app.ProcessarMensagens();
        Sleep(5);
    }
    app.ProcessarMensagens();
}

}  // namespace plataforma
