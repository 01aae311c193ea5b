#include "senha/DefinirSenha.h"

#include <algorithm>
#include <cstdint>

#include "platform/Guarda.h"
#include "platform/Texto.h"
#include "senha/ArquivoSenha.h"
#include "senha/EntradaPadrao.h"

namespace senha {

namespace {

constexpr wchar_t kUso[] =
    L"Uso: ZarparSenha.exe [pasta]\n"
    L"\n"
    L"Define ou troca a senha da janela de configuração do Tessel instalado na pasta\n"
    L"indicada (sem pasta, a pasta deste programa). A senha é gravada em Zarpar.senha\n"
    L"apenas como hash PBKDF2-HMAC-SHA256 com sal aleatório, nunca em texto claro.\n"
    L"\n"
    L"Num console, a nova senha é pedida duas vezes, sem aparecer na tela. Sem console\n"
    L"(instalação automatizada), é lida da primeira linha da entrada padrão, em UTF-8\n"
    L"ou, com a marca de ordem de bytes (BOM), em UTF-16.\n"
    L"A senha nunca é aceita na linha de comando.\n";

int Codigo(Saida saida) { return static_cast<int>(saida); }

// UTF-16 code units, as the prompt's edit field counts them (where wchar_t is wider than
// 16 bits, a character beyond U+FFFF takes two).
template <typename Caractere>
std::size_t UnidadesUtf16(std::basic_string_view<Caractere> texto) {
    if constexpr (sizeof(Caractere) == 2) {
        return texto.size();
    } else {
        std::size_t n = 0;
        for (const Caractere c : texto) n += static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
        return n;
    }
}

// Returns the exit code so that a caller can report and leave in one statement. The sentence added
// to the reason is true only before the write, so this must not be called after it.
int Recusar(TerminalSenha& terminal, const std::wstring& motivo) {
    terminal.EscreverErro(motivo + L" Nenhuma senha foi gravada.\n");
    return Codigo(Saida::Recusada);
}

// The new password typed twice at the console, or the reason to refuse it.
std::optional<std::wstring> LerDoConsole(TerminalSenha& terminal, std::wstring& senha) {
    const auto primeira = terminal.LerSemEco(L"Nova senha: ");
    if (!primeira) return L"Nenhuma senha foi lida do console.";
    // Checked before the second prompt, so that nobody has to repeat a password that would be
    // refused anyway.
    if (auto problema = ProblemaDaSenha(*primeira)) return problema;
    const auto segunda = terminal.LerSemEco(L"Repita a nova senha: ");
    if (!segunda) return L"Nenhuma senha foi lida do console.";
    if (*segunda != *primeira) return L"As duas senhas digitadas são diferentes.";
    // Set only once both entries agree. The nullopt below means "no reason to refuse", not
    // "nothing read".
    senha = *primeira;
    return std::nullopt;
}

// The guard's report, with the error's own message when there is one. Writing it may fail
// too (the memory ran out): that is not one more error to throw.
}  // namespace

std::optional<std::wstring> LerLinhaDaEntrada(TerminalSenha& terminal) {
    std::string bytes;
    char bloco[512];
    // All the bytes so far are examined again after each read: the byte order mark at their start
    // decides what a line end looks like, and a two-byte LF may be split between two reads.
    while (bytes.size() < kMaiorEntrada && !TemFimDaPrimeiraLinha(bytes)) {
        // The request shrinks near the limit: with 4000 bytes held, at most 96 more are asked for,
        // so the total cannot pass 4096.
        const std::size_t lidos =
            terminal.LerEntrada(bloco, std::min(sizeof bloco, kMaiorEntrada - bytes.size()));
        if (lidos == 0) break;
        bytes.append(bloco, lidos);
    }
    return PrimeiraLinha(bytes);
}

std::optional<std::wstring> ProblemaDaSenha(const std::wstring& senha) {
    if (senha.empty()) return L"A senha não pode ser vazia.";
    if (UnidadesUtf16(std::wstring_view(senha)) > kMaiorSenha) {
        return L"A senha pode ter no máximo " + plataforma::Decimal(kMaiorSenha) + L" caracteres.";
    }
    if (std::ranges::any_of(senha, [](wchar_t c) { return c < 0x20 || c == 0x7F; })) {
        return L"A senha não pode ter caracteres de controle (Tab, Ctrl+Z, quebras de linha e "
               L"outros): eles não podem ser digitados na janela de senha.";
    }
    return std::nullopt;
}

int ExecutarZarparSenha(const std::vector<std::wstring>& argumentos, plataforma::Arquivos& arquivos,
                        plataforma::Processos& processos, TerminalSenha& terminal) {
    if (argumentos.size() == 1 && (argumentos[0] == L"/?" || argumentos[0] == L"--ajuda")) {
        terminal.Escrever(kUso);
        return Codigo(Saida::Ok);
    }
    // Options are refused rather than taken for a folder: a password given as one would
    // otherwise end up in a path, and it must never travel on a command line anyway.
    if (argumentos.size() > 1 || (argumentos.size() == 1 && (argumentos[0].empty() ||
                                                             argumentos[0].starts_with(L"-") ||
                                                             argumentos[0].starts_with(L"/?")))) {
        terminal.EscreverErro(L"Argumentos inválidos.\n\n" + std::wstring(kUso));
        return Codigo(Saida::Uso);
    }

    const std::wstring caminho =
        argumentos.empty() ? CaminhoArquivoSenha(processos) : CaminhoArquivoSenha(argumentos[0]);
    std::wstring senha;
    if (terminal.EntradaInterativa()) {
        if (auto problema = LerDoConsole(terminal, senha)) return Recusar(terminal, *problema);
    } else {
        std::optional<std::wstring> linha;
        try {
            linha = LerLinhaDaEntrada(terminal);
        } catch (const plataforma::ErroES& erro) {
            return Recusar(terminal,
                           L"Não foi possível ler a entrada padrão: " + plataforma::MensagemDe(erro));
        }
        if (!linha) {
            return Recusar(terminal, L"A entrada padrão começa com a marca de UTF-16, mas não é "
                                     L"UTF-16 válido (número ímpar de bytes ou caractere partido).");
        }
        senha = std::move(*linha);
        if (senha.empty()) return Recusar(terminal, L"A entrada padrão não trouxe nenhuma senha.");
        if (auto problema = ProblemaDaSenha(senha)) return Recusar(terminal, *problema);
    }
    try {
        GravarSenhaEm(arquivos, caminho, senha);
    } catch (const plataforma::ErroES& erro) {
        terminal.EscreverErro(L"A senha não foi gravada: " + plataforma::MensagemDe(erro) +
                              L"\n");
        return Codigo(Saida::Recusada);
    }
    terminal.Escrever(L"Senha de configuração gravada em " + caminho + L".\n");
    return Codigo(Saida::Ok);
}

int ExecutarComGuarda(TerminalSenha& terminal, const std::function<int()>& programa) noexcept {
    // The leading :: is needed: inside this namespace the bare name would find this function
    // instead of the global guard. An empty detail means that the error brought no message.
    return ::ExecutarComGuarda(programa, Codigo(Saida::Falha), [&](const std::wstring& detalhe) {
        terminal.EscreverErro(detalhe.empty() ? L"Erro inesperado, de causa desconhecida.\n"
                                              : L"Erro inesperado: " + detalhe + L"\n");
    });
}

}  // namespace senha
