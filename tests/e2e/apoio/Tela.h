// The screen as a person would meet it: windows read from outside with Inspetor.exe,
// keys and clicks through xdotool, screenshots with ImageMagick.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apoio/Processo.h"

namespace e2e {

// One window as Inspetor.exe reports it. Rectangle from GetWindowRect, screen coordinates.
struct Janela {
    std::string hwnd, pai;  // hex; pai "0" for top-level windows
    std::string classe, texto;
    bool visivel = false;
    bool habilitado = true;
    int esquerda = 0, topo = 0, direita = 0, base = 0;
    unsigned long pid = 0;

    int Largura() const { return direita - esquerda; }
    int Altura() const { return base - topo; }
};

struct FiltroJanelas {
    std::optional<std::string> titulo;  // exact window text
    std::optional<std::string> classe;  // exact class name, e.g. "#32770" for dialogs
    std::optional<std::string> hwnd;    // that window only (hex, as Janela::hwnd)
    bool soVisiveis = false;
    bool filhas = false;  // each match followed by all its descendants
};

// Top-level windows that match (and their descendants, with filtro.filhas).
std::vector<Janela> ListarJanelas(const FiltroJanelas& filtro);
// The first visible top-level window that matches, once it appears.
std::optional<Janela> EsperarJanela(const FiltroJanelas& filtro,
                                    milliseconds limite = milliseconds(15000));
// True once no visible top-level window matches.
bool EsperarSumir(const FiltroJanelas& filtro, milliseconds limite = milliseconds(15000));
// True when the window answered every WM_NULL sent to it within 1 s, one every 50 ms for
// `duracao`: a window whose thread stops taking messages fails at once.
bool SempreResponde(const Janela& janela, milliseconds duracao);
// Image names of the processes running in the Wine prefix ("Olvar.exe", ...).
std::vector<std::string> Processos();

// A modal message box (a "#32770" dialog) and its controls.
struct CaixaDeMensagem {
    Janela janela;
    std::vector<Janela> controles;
    // The message: the text of its non-empty static control.
    std::string Texto() const;
    // The texts of its buttons, in window order.
    std::vector<std::string> Botoes() const;
};
std::optional<CaixaDeMensagem> EsperarCaixaDeMensagem(const std::string& titulo,
                                                      milliseconds limite = milliseconds(15000));
// Presses a key on the box, as the user would (Return confirms), and waits until it is gone.
bool ResponderCaixa(const CaixaDeMensagem& caixa, const std::string& tecla = "Return");

// X windows (xdotool ids) whose title matches the regular expression; visible ones only.
std::vector<std::string> JanelasX(const std::string& tituloRegex);
// The X window of a Win32 top-level window: same title and same client area position.
std::optional<std::string> JanelaX(const Janela& janela);
// Sends a key (xdotool names: "F1", "Return", "alt+F4") to an X window.
void Tecla(const std::string& janelaX, const std::string& tecla);
// Types text into an X window, key by key, as a person would.
void Digitar(const std::string& janelaX, const std::string& texto);
// Clicks (or double-clicks) at screen coordinates.
void Clicar(int x, int y, int vezes = 1);
// Saves the whole screen as <artefatos>/<nome>.png and returns the path.
std::filesystem::path Captura(const std::string& nome);

}  // namespace e2e
