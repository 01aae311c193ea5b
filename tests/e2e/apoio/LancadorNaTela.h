// A test fixture: Zarpar.exe running in a fresh installation, read and driven from outside
// like a person would, through its real windows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apoio/Instalacao.h"
#include "apoio/Tela.h"

namespace e2e {

// Seven modules of the catalogue with fixed captions, in the order the tests configure them,
// and the captions their buttons show.
inline const char* const kModulos[] = {"Olvar.exe",  "Fidrix.exe", "Sendaria.exe", "Hevrin.exe",
                                       "Carmex.exe", "Lumar.exe",  "Rotvel.exe"};
inline const char* const kLegendas[] = {"Olvar",  "Fidrix", "Sendária", "Hévrin",
                                        "Carmex", "Lumar",  "Rotvel"};

class LancadorNaTela : public ::testing::Test {
protected:
    Instalacao inst;
    std::unique_ptr<Processo> zarpar;

    void TearDown() override;

    // Starts the launcher and waits until its window is up and its second refresh has run.
    Janela Abrir(const std::vector<std::string>& argumentos = {});

    // A visible top-level window of that title and class, with its controls if asked.
    static FiltroJanelas FiltroVisivel(const std::string& titulo, const std::string& classe,
                                       bool filhas);
    // The launcher window ("Tessel", class JanelaDoLancador).
    static FiltroJanelas Filtro(bool filhas) { return FiltroVisivel("Tessel", "JanelaDoLancador", filhas); }
    // The window itself (first) and its controls.
    std::vector<Janela> Controles();
    // Texts of the visible controls of that class ("Button", "Static"), in window order.
    std::vector<std::string> TextosVisiveis(const std::string& classe);
    // The visible control of that class and text, if any.
    std::optional<Janela> Controle(const std::string& classe, const std::string& texto);

    // A key sent to a top-level window.
    static void PressionarNaJanela(const Janela& janela, const std::string& tecla);
    // A click (or double click) in the middle of a window or control.
    static void ClicarNo(const Janela& janela, int vezes = 1);
};

}  // namespace e2e
