// ZarparSenha.exe's decisions: where the password comes from (console twice, or one line of
// standard input), what is refused, where it is written, and the exit codes.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <stdexcept>

#include "platform/Texto.h"
#include "platform/headless/SistemaMemoria.h"
#include "senha/ArquivoSenha.h"
#include "senha/DefinirSenha.h"

namespace {

using plataforma::SistemaMemoria;

// Where the password goes when no folder is given. The refusal tests look for this file's absence.
const std::wstring kArquivo = L"C:\\Tessel\\Zarpar.senha";

// A console whose typed lines and standard input the test sets up.
class TerminalFalso : public senha::TerminalSenha {
public:
    bool interativa = false;
    // A nullopt in the queue is a console that gives nothing. An exhausted queue answers the same
    // way, so one question too many ends the run instead of blocking it.
    std::deque<std::optional<std::wstring>> digitadas;  // answers to LerSemEco, in order
    std::string entrada;                                // standard input's bytes
    bool entradaSemFim = false;                         // a writer that never stops
    std::vector<std::wstring> perguntas;
    // Serves both as the read position in entrada and as the evidence of whether, and how far,
    // standard input was read.
    std::size_t bytesLidos = 0;
    std::wstring saida, erro;

    bool EntradaInterativa() override { return interativa; }
    std::optional<std::wstring> LerSemEco(const std::wstring& pergunta) override {
        // Recorded before the answer is looked up, so a question that gets no answer is counted
        // too.
        perguntas.push_back(pergunta);
        if (digitadas.empty()) return std::nullopt;
        auto linha = digitadas.front();
        digitadas.pop_front();
        return linha;
    }
    // Returns 0 once entrada is used up, which is the end of input. With entradaSemFim that never
    // happens, and the caller has to stop by itself.
    std::size_t LerEntrada(char* destino, std::size_t n) override {
        // Three bytes at a time, as a pipe may hand them out.
        n = std::min<std::size_t>(n, 3);
        if (entradaSemFim) {
            std::memset(destino, 'x', n);
        } else {
            // The inner min keeps the unsigned subtraction from wrapping. "Segredo\n" has 8 bytes
            // and comes out as 3, 3, 2 and then 0. The small pieces also split characters: UTF-16
            // LE "ação" starts with FF FE 61, and the second half of the "a" arrives in the next
            // read.
            n = std::min(n, entrada.size() - std::min(entrada.size(), bytesLidos));
            std::memcpy(destino, entrada.data() + bytesLidos, n);
        }
        bytesLidos += n;
        return n;
    }
    void Escrever(const std::wstring& texto) override { saida += texto; }
    void EscreverErro(const std::wstring& texto) override { erro += texto; }
};

// Marks the terminal as interactive and leaves entrada empty; the answers are handed out in the
// order given.
TerminalFalso Console(std::vector<std::optional<std::wstring>> linhas) {
    TerminalFalso terminal;
    terminal.interativa = true;
    terminal.digitadas.assign(linhas.begin(), linhas.end());
    return terminal;
}

// Leaves interativa false, which sends the program to standard input. No answers are queued, and
// the tests check that none is asked for.
TerminalFalso Entrada(std::string bytes) {
    TerminalFalso terminal;
    terminal.entrada = std::move(bytes);
    return terminal;
}

// The text as UTF-16 bytes with their byte order mark, in either byte order.
std::string Utf16(std::u16string_view texto, bool primeiroAlto) {
    std::string bytes = primeiroAlto ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t c : texto) {
        const char alto = static_cast<char>(c >> 8), baixo = static_cast<char>(c & 0xFF);
        // The braces build a string of exactly two bytes, so a zero byte is kept. For "ç" (U+00E7)
        // the pair is 00 E7 high byte first and E7 00 low byte first.
        bytes += primeiroAlto ? std::string{alto, baixo} : std::string{baixo, alto};
    }
    return bytes;
}

// Googletest builds a new fixture for each test, so tests share no files. Within a test the rows
// share sistema, which is why the loops clear arquivos themselves.
class DefinirSenhaTeste : public ::testing::Test {
protected:
    // The default folder has to exist, because the program reports a missing folder as a failure
    // and writes nothing.
    void SetUp() override { sistema.CriarPasta(L"C:\\Tessel\\"); }
    int Executar(TerminalFalso& terminal, std::vector<std::wstring> argumentos = {}) {
        return senha::ExecutarZarparSenha(argumentos, sistema, sistema, terminal);
    }
    // Builds a new SenhaGuardada on every call, so the answer comes from what the run stored in
    // the system and not from an object that saw the typed text.
    bool Confere(const std::wstring& digitada) {
        return senha::SenhaGuardada(sistema, sistema).Confere(digitada);
    }

    SistemaMemoria sistema;
};

TEST_F(DefinirSenhaTeste, NoConsolePedeDuasVezesEGravaSoSeForemIguais) {
    const std::wstring longa(255, L'k');
    const struct {
        const char* nome;
        // Most refused rows queue a second answer that should stay unused. If the program asked
        // again it would get that answer, and the count of questions would give it away.
        std::vector<std::optional<std::wstring>> digitadas;
        int codigo;
        std::size_t perguntas;
    } casos[] = {
        {.nome = "the two match", .digitadas = {L"Segredo", L"Segredo"}, .codigo = 0,
         .perguntas = 2},
        {.nome = "255 characters", .digitadas = {longa, longa}, .codigo = 0, .perguntas = 2},
        {.nome = "the two differ", .digitadas = {L"Segredo", L"segredo"}, .codigo = 1,
         .perguntas = 2},
        {.nome = "empty: not asked again", .digitadas = {L"", L""}, .codigo = 1, .perguntas = 1},
        {.nome = "256 characters: not asked again", .digitadas = {longa + L"k", longa + L"k"},
         .codigo = 1, .perguntas = 1},
        {.nome = "console gives nothing", .digitadas = {std::nullopt}, .codigo = 1, .perguntas = 1},
        {.nome = "console gives out at the second", .digitadas = {L"Segredo", std::nullopt},
         .codigo = 1, .perguntas = 2},
        {.nome = "Tab typed: not asked again", .digitadas = {L"Seg\tredo", L"Seg\tredo"},
         .codigo = 1, .perguntas = 1},
        {.nome = "Ctrl+Z typed: not asked again", .digitadas = {L"Segredo\x1A", L"Segredo\x1A"},
         .codigo = 1, .perguntas = 1},
    };
    for (const auto& caso : casos) {
        // A file left by an accepted row would make the next refused row look as if it had written
        // one.
        sistema.arquivos.clear();
        TerminalFalso terminal = Console(caso.digitadas);
        // The row whose first answer is nullopt has no text to look for; it falls back to the
        // empty string, which the last check skips.
        const std::wstring senha = caso.digitadas.front().value_or(L"");
        EXPECT_EQ(Executar(terminal), caso.codigo) << caso.nome;
        // Stops the test here on a wrong count, because the lines below index perguntas and would
        // read past its end.
        ASSERT_EQ(terminal.perguntas.size(), caso.perguntas) << caso.nome;
        EXPECT_EQ(terminal.perguntas[0], L"Nova senha: ");
        if (caso.perguntas > 1) {
            EXPECT_EQ(terminal.perguntas[1], L"Repita a nova senha: ");
        }
        EXPECT_EQ(terminal.bytesLidos, 0u) << caso.nome << ": standard input is left alone";
        if (caso.codigo == 0) {
            EXPECT_TRUE(Confere(senha)) << caso.nome;
            EXPECT_NE(terminal.saida.find(kArquivo), std::wstring::npos) << caso.nome;
            EXPECT_EQ(terminal.erro, L"") << caso.nome;
        } else {
            EXPECT_FALSE(sistema.Achar(kArquivo)) << caso.nome;
            EXPECT_NE(terminal.erro, L"") << caso.nome;
        }
        // The password must not show up in either output. An empty text is left out because find
        // reports it at position 0 of any string, which would look like a leak.
        if (!senha.empty()) {
            EXPECT_EQ((terminal.saida + terminal.erro).find(senha), std::wstring::npos) << caso.nome;
        }
    }
}

// The rows fix the order of decisions: a byte order mark picks the encoding, unmarked bytes are
// taken as UTF-8, and bytes such as E7 E3 that are not valid UTF-8 go through the ANSI code page.
// In UTF-16 the line end has to be sought in whole units: U+010A is stored as 0A 01 and U+0A0D as
// 0D 0A in LE, and neither ends the line. An odd last byte is damage only when it belongs to the
// first line.
TEST_F(DefinirSenhaTeste, SemConsoleLeUmaLinhaDaEntrada) {
    const std::wstring kControle = L"caracteres de controle";
    const std::wstring kUtf16Danificado = L"não é UTF-16 válido";
    const struct {
        const char* nome;
        std::string entrada;
        std::optional<std::wstring> gravada;  // nullopt: refused
        std::wstring motivo = L"";            // part of the refusal's message
    } casos[] = {
        {.nome = "CR LF removed", .entrada = "Segredo\r\n", .gravada = L"Segredo"},
        {.nome = "LF removed", .entrada = "Segredo\n", .gravada = L"Segredo"},
        {.nome = "no line end", .entrada = "Segredo", .gravada = L"Segredo"},
        {.nome = "only the first line", .entrada = "Segredo\r\noutra linha\r\n",
         .gravada = L"Segredo"},
        {.nome = "blanks kept", .entrada = " a b \n", .gravada = L" a b "},
        {.nome = "UTF-8", .entrada = "a\xC3\xA7\xC3\xA3o\n", .gravada = L"ação"},
        {.nome = "UTF-8 with a byte order mark", .entrada = "\xEF\xBB\xBF" "a\xC3\xA7\xC3\xA3o\n",
         .gravada = L"ação"},
        {.nome = "ANSI code page when not UTF-8", .entrada = "a\xE7\xE3o\r\n", .gravada = L"ação"},
        {.nome = "outside the ANSI code page", .entrada = "\xE5\xAF\x86\xE7\xA0\x81\n",
         .gravada = L"密码"},
        {.nome = "255 characters", .entrada = std::string(255, 'k') + "\n",
         .gravada = std::wstring(255, L'k')},
        {.nome = "256 characters", .entrada = std::string(256, 'k') + "\n",
         .gravada = std::nullopt},
        {.nome = "empty input", .entrada = "", .gravada = std::nullopt},
        {.nome = "an empty line", .entrada = "\r\n", .gravada = std::nullopt},
        {.nome = "an empty first line", .entrada = "\nSegredo\n", .gravada = std::nullopt},
        // What Windows PowerShell 5 writes to a file: UTF-16 LE with its mark, CR LF.
        {.nome = "UTF-16 LE", .entrada = Utf16(u"ação\r\noutra linha\r\n", false),
         .gravada = L"ação"},
        {.nome = "UTF-16 BE", .entrada = Utf16(u"ação\r\noutra linha\r\n", true),
         .gravada = L"ação"},
        {.nome = "UTF-16 without a line end", .entrada = Utf16(u"ação", false), .gravada = L"ação"},
        {.nome = "UTF-16 with a 0x0A byte inside a character",
         .entrada = Utf16(u"\u010A\u0A0D!\r\n", false), .gravada = L"\u010A\u0A0D!"},
        {.nome = "UTF-16 beyond U+FFFF", .entrada = Utf16(u"a\U0001F511\r\n", true),
         .gravada = L"a\U0001F511"},
        {.nome = "UTF-16 with an odd byte count", .entrada = Utf16(u"Segredo", false) + "o",
         .gravada = std::nullopt, .motivo = kUtf16Danificado},
        {.nome = "UTF-16 with an odd byte after the first line",
         .entrada = Utf16(u"Segredo\r\n", false) + "o", .gravada = L"Segredo"},
        {.nome = "UTF-16 with an unpaired surrogate",
         .entrada = Utf16(std::u16string{u'a', 0xD83D, u'\r'}, false), .gravada = std::nullopt,
         .motivo = kUtf16Danificado},
        {.nome = "UTF-16 without its mark: NULs", .entrada = Utf16(u"Segredo\r\n", false).substr(2),
         .gravada = std::nullopt, .motivo = kControle},
        {.nome = "Tab", .entrada = "Seg\tredo\n", .gravada = std::nullopt, .motivo = kControle},
        {.nome = "Ctrl+Z", .entrada = "Segredo\x1A\r\n", .gravada = std::nullopt,
         .motivo = kControle},
        {.nome = "DEL", .entrada = "Seg\x7Fredo\n", .gravada = std::nullopt, .motivo = kControle},
        {.nome = "a lone CR inside", .entrada = "Seg\rredo\n", .gravada = std::nullopt,
         .motivo = kControle},
        {.nome = "Ctrl+Z in UTF-16", .entrada = Utf16(u"Segredo\x1A\r\n", false),
         .gravada = std::nullopt, .motivo = kControle},
    };
    for (const auto& caso : casos) {
        sistema.arquivos.clear();
        TerminalFalso terminal = Entrada(caso.entrada);
        EXPECT_EQ(Executar(terminal), caso.gravada ? 0 : 1) << caso.nome;
        EXPECT_TRUE(terminal.perguntas.empty()) << caso.nome << ": nothing asked";
        if (caso.gravada) {
            EXPECT_TRUE(Confere(*caso.gravada)) << caso.nome;
            // Cutting the line at LF alone would store "Segredo" with a CR at its end, a password
            // nobody can type. The input is searched by bytes, so the UTF-16 rows that hold a CR
            // are covered too.
            if (caso.entrada.find('\r') != std::string::npos) {
                EXPECT_FALSE(Confere(*caso.gravada + L"\r")) << caso.nome;
            }
        } else {
            EXPECT_FALSE(sistema.Achar(kArquivo)) << caso.nome;
            EXPECT_NE(terminal.erro.find(L"Nenhuma senha foi gravada"), std::wstring::npos)
                << caso.nome;
            EXPECT_NE(terminal.erro.find(caso.motivo), std::wstring::npos)
                << caso.nome << ": " << plataforma::ParaUtf8(terminal.erro);
        }
    }
}

// The writer sends "x" without a line end or an end of input, so a reader that waits for either
// would hang here. Reading has to stop by kMaiorEntrada, and what was read is then refused as
// longer than 255 characters.
TEST_F(DefinirSenhaTeste, EntradaSemFimELidaAteUmLimite) {
    TerminalFalso terminal;
    terminal.entradaSemFim = true;
    EXPECT_EQ(Executar(terminal), 1);
    EXPECT_LE(terminal.bytesLidos, senha::kMaiorEntrada);
    EXPECT_NE(terminal.erro.find(L"no máximo 255"), std::wstring::npos) << terminal.erro;
    EXPECT_FALSE(sistema.Achar(kArquivo));
}

TEST_F(DefinirSenhaTeste, PastaDaLinhaDeComando) {
    sistema.CriarPasta(L"D:\\Outra\\");
    // With or without the final backslash, the folder must lead to the same file path.
    for (const std::wstring pasta : {L"D:\\Outra", L"D:\\Outra\\"}) {
        sistema.arquivos.clear();
        TerminalFalso terminal = Entrada("Segredo\n");
        EXPECT_EQ(Executar(terminal, {pasta}), 0) << pasta;
        EXPECT_TRUE(sistema.Achar(L"D:\\Outra\\Zarpar.senha")) << pasta;
        // The folder given replaces the default one; the password is not written in both.
        EXPECT_FALSE(sistema.Achar(kArquivo)) << pasta;
        EXPECT_NE(terminal.saida.find(L"D:\\Outra\\Zarpar.senha"), std::wstring::npos);
    }

    // A folder that does not exist: the system's message and a failure code.
    TerminalFalso terminal = Entrada("Segredo\n");
    EXPECT_EQ(Executar(terminal, {L"E:\\Nao\\Existe"}), 1);
    EXPECT_NE(terminal.erro.find(
                  L"A senha não foi gravada: O sistema não pode encontrar o caminho especificado."),
              std::wstring::npos)
        << terminal.erro;
    // The success message names the file, so it may appear only after the write has worked.
    EXPECT_EQ(terminal.saida, L"");
}

TEST_F(DefinirSenhaTeste, AjudaEArgumentosInvalidos) {
    const struct {
        std::vector<std::wstring> argumentos;
        // 0 is help that was asked for and 2 is a wrong command line, which keeps it apart from
        // the 1 of a refused password or a failed write.
        int codigo;
    } casos[] = {
        {{L"/?"}, 0},
        {{L"--ajuda"}, 0},
        {{L"--senha=Segredo"}, 2},
        {{L"-p"}, 2},
        {{L"/?x"}, 2},
        {{L""}, 2},
        {{L"C:\\Tessel", L"Segredo"}, 2},
    };
    // Standard input holds a valid password in every row, so a run that went on past a bad
    // argument would read it and write a file. The last row passes a second argument after a good
    // folder, which is refused as well: the command line is no place for a password.
    for (const auto& caso : casos) {
        TerminalFalso terminal = Entrada("Segredo\n");
        // Needs at least one argument in each row, since front on an empty vector is undefined.
        const std::wstring descricao = caso.argumentos.front();
        EXPECT_EQ(Executar(terminal, caso.argumentos), caso.codigo) << descricao;
        // Help that was asked for goes to standard output, while the same usage text after a wrong
        // argument goes to standard error.
        const std::wstring& texto = caso.codigo == 0 ? terminal.saida : terminal.erro;
        EXPECT_NE(texto.find(L"Uso: ZarparSenha.exe [pasta]"), std::wstring::npos) << descricao;
        EXPECT_EQ(terminal.bytesLidos, 0u) << descricao;
        EXPECT_TRUE(sistema.arquivos.empty()) << descricao;
    }
}

// Whatever escapes the program ends in a message and a code of its own, never in an
// exception out of the entry; not even when writing the message fails.
TEST(ZarparSenhaGuarda, NadaEscapaDaEntrada) {
    const struct {
        const char* nome;
        // The lambdas that only throw spell out "-> int": without it their return type would be
        // void, and they would not convert to this function type.
        std::function<int()> programa;
        int codigo;
        // Compared whole. The bytes C3 B3 in the thrown text come out as "ó", so the guard reads
        // an exception's text as UTF-8.
        std::wstring mensagem;
    } casos[] = {
        {.nome = "an exit code passes through", .programa = [] { return 2; }, .codigo = 2,
         .mensagem = L""},
        {.nome = "a standard exception",
         .programa = []() -> int { throw std::runtime_error("A mem\xC3\xB3ria acabou."); },
         .codigo = 3, .mensagem = L"Erro inesperado: A memória acabou.\n"},
        {.nome = "anything else", .programa = []() -> int { throw 42; }, .codigo = 3,
         .mensagem = L"Erro inesperado, de causa desconhecida.\n"},
    };
    for (const auto& caso : casos) {
        TerminalFalso terminal;
        EXPECT_EQ(senha::ExecutarComGuarda(terminal, caso.programa), caso.codigo) << caso.nome;
        EXPECT_EQ(terminal.erro, caso.mensagem) << caso.nome;
    }

    // Its EscreverErro throws while the guard is already dealing with the 42, so the guard has to
    // catch this second exception as well and still return 3.
    class TerminalQueNaoEscreve : public TerminalFalso {
    public:
        void EscreverErro(const std::wstring&) override { throw std::bad_alloc(); }
    } mudo;
    EXPECT_EQ(senha::ExecutarComGuarda(mudo, []() -> int { throw 42; }), 3);
}

}  // namespace
