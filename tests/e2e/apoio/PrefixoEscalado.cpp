#include "apoio/PrefixoEscalado.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "apoio/Instalacao.h"

namespace e2e {

namespace {

// Runs a shell script with no pipe left open for Wine's background processes to hold.
void Shell(const std::string& script, const Variaveis& variaveis) {
    const Resultado r = Executar({"sh", "-c", script + " </dev/null >/dev/null 2>&1"},
                                 milliseconds(120000), {}, variaveis);
    if (r.codigo != 0) throw std::runtime_error("failed (" + std::to_string(r.codigo) + "): " + script);
}

}  // namespace

PrefixoEscalado::PrefixoEscalado(int dpi) {
    ExigirAmbienteWine();
    original_ = std::getenv("WINEPREFIX");
    copia_ = original_ + "-dpi" + std::to_string(dpi);
    // The shared prefix's server may be saving its registry (a file replaced by a rename) while
    // the copy is made: a copy that meets a file that went away is made again.
    Shell(R"(set -e
        copiar() {
            rm -rf "$COPIA.tmp"
            cp -al "$ORIGINAL" "$COPIA.tmp" &&
                for f in "$ORIGINAL"/*.reg; do cp --remove-destination "$f" "$COPIA.tmp/" || return 1; done
        }
        if [ ! -f "$COPIA/system.reg" ]; then
            for tentativa in 1 2 3 4 5; do
                copiar && break
                [ "$tentativa" -lt 5 ] || exit 1
                sleep 1
            done
            mv "$COPIA.tmp" "$COPIA"
        fi
        export WINEPREFIX="$COPIA"
        wineserver -k || true
        wineserver -w
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DPI" /f
        wineserver -k
        wineserver -w
        wineserver -p)",
          {{"ORIGINAL", original_}, {"COPIA", copia_}, {"DPI", std::to_string(dpi)}});
    setenv("WINEPREFIX", copia_.c_str(), 1);
    // The desktop is held from here, so that no test's program starts it with its pipes.
    const auto aviso = PastaArtefatos() / ("segurador-dpi" + std::to_string(dpi) + ".txt");
    fs::remove(aviso);
    segurador_ = std::make_unique<Processo>(ComWine(BinWindows() / "Inspetor.exe", {"segurar"}),
                                            fs::path{}, Variaveis{}, aviso);
    for (int i = 0; i < 300 && !(fs::exists(aviso) &&
                                 LerArquivo(aviso).find("segurando") != std::string::npos);
         ++i)
        std::this_thread::sleep_for(milliseconds(100));
}

PrefixoEscalado::~PrefixoEscalado() {
    try {
        Shell("wineserver -k; wineserver -w", {{"WINEPREFIX", copia_}});
    } catch (const std::exception&) {
        // A server that is gone already is what was wanted.
    }
    segurador_.reset();
    setenv("WINEPREFIX", original_.c_str(), 1);
}

}  // namespace e2e
