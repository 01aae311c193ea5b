/*
 * Starts the launcher for a test, looks up its windows and sends it keys and clicks. The
 * configuration must be written through inst before Abrir, which starts the process and waits for
 * its window. Controles lists the windows anew at each call, and the text and control lookups
 * filter that list.
 */
#include "apoio/LancadorNaTela.h"

#include <stdexcept>
#include <thread>

namespace e2e {

void LancadorNaTela::TearDown() {
    // zarpar is null when the test never reached Abrir.
    if (zarpar && zarpar->Rodando()) zarpar->Matar();
}

Janela LancadorNaTela::Abrir(const std::vector<std::string>& argumentos) {
    zarpar = inst.Iniciar(argumentos);
    auto janela = EsperarJanela(Filtro(false));
    if (!janela) throw std::runtime_error("the launcher window did not appear");
    // The window shows up before its second refresh, which this fixed pause allows for.
    std::this_thread::sleep_for(milliseconds(1200));
    return *janela;
}

FiltroJanelas LancadorNaTela::FiltroVisivel(const std::string& titulo, const std::string& classe,
                                            bool filhas) {
    FiltroJanelas filtro;
    filtro.titulo = titulo;
    filtro.classe = classe;
    filtro.soVisiveis = true;
    filtro.filhas = filhas;
    return filtro;
}

std::vector<Janela> LancadorNaTela::Controles() { return ListarJanelas(Filtro(true)); }

std::vector<std::string> LancadorNaTela::TextosVisiveis(const std::string& classe) {
    std::vector<std::string> textos;
    for (const Janela& j : Controles())
        if (j.pai != "0" && j.classe == classe && j.visivel) textos.push_back(j.texto);
    return textos;
}

std::optional<Janela> LancadorNaTela::Controle(const std::string& classe,
                                               const std::string& texto) {
    for (const Janela& j : Controles())
        if (j.pai != "0" && j.classe == classe && j.texto == texto && j.visivel) return j;
    return std::nullopt;
}

void LancadorNaTela::PressionarNaJanela(const Janela& janela, const std::string& tecla) {
    auto x = JanelaX(janela);
    // A failed ASSERT leaves only this function: no key is sent, but the calling test continues.
    ASSERT_TRUE(x) << "no X window for " << janela.texto;
    Tecla(*x, tecla);
}

void LancadorNaTela::ClicarNo(const Janela& janela, int vezes) {
    // Edges at 100 and 180 give a click at 140.
    Clicar((janela.esquerda + janela.direita) / 2, (janela.topo + janela.base) / 2, vezes);
}

}  // namespace e2e
