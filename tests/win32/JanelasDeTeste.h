// What the tests of the real window layer share: the launcher's table with three module
// buttons and a speed button, the shipped look's palette, the children of a real window, and a
// wait that runs the queue.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>

#include "platform/Janelas.h"
#include "platform/Paleta.h"
#include "platform/win32/JanelasWin32.h"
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

// The shipped look's palette: the test program carries no style resource of its own.
inline Paleta PaletaDeTeste() {
    return *LerPaleta(
        "fundo=#242226\ntexto=#ECE8E4\nbotao=#4B4650\nbotao.realce=#5D5762\n"
        "botao.pressionado=#38343C\nbotao.borda=#141216\nbotao.brilho=#6E6873\n"
        "botao.texto=#F4F1EC\nfoco=#D6B27C\ncampo=#1A191C\ncampo.texto=#F0ECE8\n"
        "texto.desabilitado=#8D8790\n");
}

// The look of the real backend's application.
inline win32::TemaWin32& TemaDe(Aplicacao& app) {
    return dynamic_cast<win32::AplicacaoWin32&>(app).Tema();
}

// The launcher's own look, as the program puts it on at start-up, with the test palette where
// the resource is missing.
inline void AplicarEstiloDoLancador(Aplicacao& app) {
    app.AplicarEstilo(kEstiloQuartzo);
    if (!TemaDe(app).Definido()) TemaDe(app).Definir(PaletaDeTeste());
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
