// Child processes with time limits, for tests that start programs (under Wine, mostly).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using std::chrono::milliseconds;

// What a finished program left: its exit code (-1 when killed) and its output.
struct Resultado {
    int codigo = -1;
    bool estourouTempo = false;
    std::string saida;
    std::string erros;
};

// Environment changes for a child: a value sets the variable, nullopt removes it.
using Variaveis = std::map<std::string, std::optional<std::string>>;

// Runs argv to the end, collecting stdout and stderr; standard input is `entrada` (a pipe
// that then ends), or empty. Past `limite` the whole process group is killed and
// estourouTempo is set.
Resultado Executar(const std::vector<std::string>& argv, milliseconds limite,
                   const std::filesystem::path& pasta = {}, const Variaveis& variaveis = {},
                   const std::string& entrada = {});

// A program running in the background, in its own process group; its output goes to a file.
// The destructor kills the group if it is still running.
class Processo {
public:
    Processo(const std::vector<std::string>& argv, const std::filesystem::path& pasta,
             const Variaveis& variaveis, const std::filesystem::path& arquivoSaida);
    ~Processo();
    Processo(const Processo&) = delete;
    Processo& operator=(const Processo&) = delete;

    // Exit code, or nullopt when it did not end within `limite` (the group is then killed).
    std::optional<int> Esperar(milliseconds limite);
    bool Rodando();
    void Matar();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> codigo_;
};

// `wine <exe> args...`, as argv for the functions above.
std::vector<std::string> ComWine(const std::filesystem::path& exe,
                                 const std::vector<std::string>& argumentos = {});

}  // namespace e2e
