// A throw-away installation of the launcher for one end-to-end test: Zarpar.exe and its
// config.txt in a folder of the build tree, a local and a server folder, and module programs
// made from the stand-in ModuloDemo.exe, which records every command line it is started with.
#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "apoio/Processo.h"

namespace e2e {

// Yesterday at 10:00 UTC: a module time plainly in the past, the same all through a run.
inline const std::time_t kOntem = (std::time(nullptr) / 86400 - 1) * 86400 + 10 * 3600;

namespace fs = std::filesystem;

// Zarpar.exe, ModuloDemo.exe and Inspetor.exe of the Windows build.
fs::path BinWindows();
// Screenshots and other files worth keeping after the run (created on demand).
fs::path PastaArtefatos();
// Throws unless Wine and a display are set up (scripts/test does it).
void ExigirAmbienteWine();

// The path as a program under Wine sees it: "Z:\dir\file" (Wine maps Z: to /).
std::string CaminhoWindows(const fs::path& caminho);
// UTF-8 text in the ANSI code page 1252; throws for characters it cannot represent.
std::string ParaCp1252(std::string_view utf8);

void EscreverArquivo(const fs::path& caminho, std::string_view bytes);
std::string LerArquivo(const fs::path& caminho);
// Last-write time, in whole seconds.
void DefinirHora(const fs::path& caminho, std::time_t quando);
std::time_t Hora(const fs::path& caminho);

class Instalacao {
public:
    // A fresh folder named after the running test (or `nome`), with Zarpar.exe in it and
    // empty local\ and servidor\ folders; no config.txt yet.
    explicit Instalacao(std::string nome = {});

    const fs::path& Pasta() const { return pasta_; }
    fs::path Local() const { return pasta_ / "local"; }
    fs::path Servidor() const { return pasta_ / "servidor"; }
    fs::path Zarpar() const { return pasta_ / "Zarpar.exe"; }
    fs::path Config() const { return pasta_ / "config.txt"; }
    // The folders as config.txt holds them, with the trailing backslash.
    std::string LocalWindows() const { return CaminhoWindows(Local()) + "\\"; }
    std::string ServidorWindows() const { return CaminhoWindows(Servidor()) + "\\"; }

    // config.txt from UTF-8 lines: code page 1252, CR LF after every line.
    void EscreverConfig(const std::vector<std::string>& linhas) const;
    // This installation's two folders, the two switches, then the entry lines.
    void EscreverConfigPadrao(const std::vector<std::string>& entradas = {}, bool remoto = false,
                              bool roteadorRest = false) const;

    // A module program: a copy of ModuloDemo.exe named `nome` in `pasta` with the given
    // last-write time. `marca` is appended after the image (Windows ignores trailing bytes),
    // so copies can be told apart by content.
    fs::path CriarModulo(const fs::path& pasta, const std::string& nome, std::time_t quando,
                         std::string_view marca = {}) const;

    // Command lines recorded by the module at `exe`, one per start (empty if never started).
    static std::vector<std::string> Registros(const fs::path& exe);
    // Waits until the module at `exe` has recorded `quantos` starts; returns what it recorded.
    static std::vector<std::string> EsperarRegistros(const fs::path& exe, std::size_t quantos = 1,
                                                     milliseconds limite = milliseconds(15000));

    // Sets the configuration password with the administration program, copied beside
    // Zarpar.exe as an installation has it, the password given on standard input (a line).
    Resultado DefinirSenha(const std::string& senha) const;
    fs::path ArquivoSenha() const { return pasta_ / "Zarpar.senha"; }

    // Environment of Zarpar.exe and so of the modules it starts. By default the modules
    // record their command line and exit without opening a window.
    Variaveis ambiente{{"ZARPAR_MODULO_SEM_JANELA", "1"}};

    // Starts `wine Zarpar.exe args...` in the installation folder; output in zarpar.saida.txt.
    std::unique_ptr<Processo> Iniciar(const std::vector<std::string>& argumentos = {}) const;
    // Starts and waits for the end; a timeout fails the test (the process is killed) and gives -1.
    int Executar(const std::vector<std::string>& argumentos,
                 milliseconds limite = milliseconds(30000)) const;
    // What Wine and Zarpar.exe wrote to stdout and stderr so far (for failure messages).
    std::string Saida() const;

private:
    fs::path pasta_;
};

}  // namespace e2e
