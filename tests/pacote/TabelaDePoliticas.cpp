// Prints the launcher's table of policy values, one tab-separated line per value, for the test
// that checks the shipped ADMX template against it (politicas_admx.py): key, name, form
// (Texto, Numero, Lista), minimum, maximum, default, and "Maquina" or "Ambos".
#include <cstdio>

#include "config/Politicas.h"

int main() {
    for (const config::DefinicaoDePolitica& def : config::TabelaDePoliticas()) {
        const char* forma = def.forma == config::FormaDaPolitica::Texto    ? "Texto"
                            : def.forma == config::FormaDaPolitica::Numero ? "Numero"
                                                                           : "Lista";
        std::printf("%ls\t%.*ls\t%s\t%u\t%u\t%u\t%s\n", config::kChaveDePolitica,
                    static_cast<int>(def.nome.size()), def.nome.data(), forma, def.minimo, def.maximo,
                    def.padrao, def.soDaMaquina ? "Maquina" : "Ambos");
    }
}
