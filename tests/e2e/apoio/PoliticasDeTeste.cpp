/*
 * Writes and removes policy values by running `wine reg` as a child process. Values go into the
 * Zarpar subkey of the machine or user key, while clearing deletes the whole Tessel key above it
 * in both hives. Since the destructor clears too, the object must live as long as the launcher is
 * to see the values.
 */
#include "apoio/PoliticasDeTeste.h"

#include <stdexcept>

#include "apoio/Processo.h"

namespace e2e {

namespace {

const char kMaquina[] = "HKLM\\Software\\Policies\\Tessel";
const char kUsuario[] = "HKCU\\Software\\Policies\\Tessel";

void Gravar(const std::string& raiz, const std::string& nome, const std::string& tipo, const std::string& dado) {
    // /f replaces an existing value without a prompt, so a test may set the same name twice.
    const Resultado r = Executar({"wine", "reg", "add", raiz + "\\Zarpar", "/v", nome, "/t", tipo, "/d", dado, "/f"},
                                 milliseconds(30000));
    if (r.codigo != 0) throw std::runtime_error("wine reg add " + nome + ": " + r.saida + r.erros);
}

}  // namespace

PoliticasDeTeste::PoliticasDeTeste() { Limpar(); }

PoliticasDeTeste::~PoliticasDeTeste() { Limpar(); }

void PoliticasDeTeste::Maquina(const std::string& nome, const std::string& tipo, const std::string& dado) const {
    Gravar(kMaquina, nome, tipo, dado);
}

void PoliticasDeTeste::Usuario(const std::string& nome, const std::string& tipo, const std::string& dado) const {
    Gravar(kUsuario, nome, tipo, dado);
}

// A key that is not there makes reg.exe fail, which is what a clean registry looks like.
void PoliticasDeTeste::Limpar() {
    for (const char* chave : {kMaquina, kUsuario})
        Executar({"wine", "reg", "delete", chave, "/f"}, milliseconds(30000));
}

}  // namespace e2e
