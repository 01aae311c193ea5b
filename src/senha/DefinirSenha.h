// ZarparSenha.exe: sets or changes the configuration password of an installation. What it
// decides lives here; its entry file only talks to the console.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Sistema.h"

namespace senha {

// The console as the administration program uses it.
class TerminalSenha {
public:
    virtual ~TerminalSenha() = default;
    // True when standard input is a console a person types at (not a pipe or a file).
    virtual bool EntradaInterativa() = 0;
    // Shows the question and reads one line from the console without echoing it, line end
    // removed; nullopt when nothing could be read (end of input, a read error).
    virtual std::optional<std::wstring> LerSemEco(const std::wstring& pergunta) = 0;
    // Reads up to n bytes of standard input as they come; returns 0 only at its end.
    // Throws plataforma::ErroES.
    virtual std::size_t LerEntrada(char* destino, std::size_t n) = 0;
    // Writes a message to standard output, or to standard error.
    virtual void Escrever(const std::wstring& texto) = 0;
    virtual void EscreverErro(const std::wstring& texto) = 0;
};

// The prompt's edit field takes at most this many UTF-16 code units.
inline constexpr std::size_t kMaiorSenha = 255;
// Standard input is never read beyond this many bytes.
inline constexpr std::size_t kMaiorEntrada = 4096;

enum class Saida : int { Ok = 0, Recusada = 1, Uso = 2 };

// The first line of standard input: read up to its LF or kMaiorEntrada bytes, CR and LF
// removed from its end, a UTF-8 byte order mark skipped; decoded as UTF-8, or in the ANSI
// code page when it is not valid UTF-8. Throws plataforma::ErroES.
std::wstring LerLinhaDaEntrada(TerminalSenha& terminal);

// Why a password cannot be used, or nullopt when it can.
std::optional<std::wstring> ProblemaDaSenha(const std::wstring& senha);

// The whole program: `argumentos` without the program's name. Returns the exit code.
int ExecutarZarparSenha(const std::vector<std::wstring>& argumentos, plataforma::Sistema& sistema,
                        TerminalSenha& terminal);

}  // namespace senha
