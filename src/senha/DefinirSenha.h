// ZarparSenha.exe: sets or changes the configuration password of an installation. What it
// decides lives here; its entry file only talks to the console.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Arquivos.h"
#include "platform/Processos.h"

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

// Falha: something escaped the program (ExecutarComGuarda).
enum class Saida : int { Ok = 0, Recusada = 1, Uso = 2, Falha = 3 };

// The first line of standard input, read up to its line end or kMaiorEntrada bytes and
// decoded as senha/EntradaPadrao.h tells; nullopt when its UTF-16 is not well-formed.
// Throws plataforma::ErroES.
std::optional<std::wstring> LerLinhaDaEntrada(TerminalSenha& terminal);

// Why a password cannot be used, or nullopt when it can: empty, longer than the prompt
// takes, or holding a control character the prompt cannot take (below U+0020, U+007F).
std::optional<std::wstring> ProblemaDaSenha(const std::wstring& senha);

// The whole program: `argumentos` without the program's name. Returns the exit code.
int ExecutarZarparSenha(const std::vector<std::wstring>& argumentos, plataforma::Arquivos& arquivos,
                        plataforma::Processos& processos, TerminalSenha& terminal);

// The program's entry guard: runs `programa` and returns its exit code; whatever escapes it
// is reported on standard error and ends in Saida::Falha.
int ExecutarComGuarda(TerminalSenha& terminal, const std::function<int()>& programa) noexcept;

}  // namespace senha
