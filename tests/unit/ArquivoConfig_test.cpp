// config.txt: the line reader's rules, both readings of a switch line, and the writer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "config/ArquivoConfig.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using plataforma::SistemaMemoria;

// Hands out at most `passo` bytes per read, so lines and CR LF pairs straddle the reader's
// buffer in every possible way.
class FonteEmPassos : public plataforma::FonteBytes {
public:
    // A `passo` of at least the text's length leaves only the caller's `n` as the limit on each
    // read.
    FonteEmPassos(std::string bytes, std::size_t passo) : bytes_(std::move(bytes)), passo_(passo) {}
    std::size_t Ler(char* destino, std::size_t n) override {
        // Three limits apply: the caller's room, the step and what is left. Once nothing is left
        // the result is 0, which is how the reader learns of the end.
        const std::size_t quantos = std::min({n, passo_, bytes_.size() - posicao_});
        std::memcpy(destino, bytes_.data() + posicao_, quantos);
        posicao_ += quantos;
        return quantos;
    }

private:
    std::string bytes_;
    std::size_t passo_;
    // Grows only by what was copied, so it never passes `bytes_.size()` and the unsigned
    // subtraction in `Ler` cannot wrap.
    std::size_t posicao_ = 0;
};

// Asks for a fixed number of lines, because the reader has no end signal here: past the end it
// goes on giving empty lines. That is why the expected lists close with extra "" entries.
std::vector<std::string> Linhas(const std::string& bytes, std::size_t quantas, std::size_t passo) {
    config::LeitorLinhas leitor(std::make_unique<FonteEmPassos>(bytes, passo));
    std::vector<std::string> linhas;
    for (std::size_t i = 0; i < quantas; ++i) linhas.push_back(leitor.LerLinhaBytes());
    return linhas;
}

struct CasoLeitura {
    const char* nome;
    std::string bytes;
    std::vector<std::string> esperadas;
};

TEST(LeitorLinhas, SegueAsRegrasDoArquivo) {
    // The literals are split after \x1A because a following "c" or "a" is a hex digit and would
    // join the escape. The NUL case passes its length, 5 (a, NUL, b, CR, LF), since a plain
    // literal would stop at the NUL.
    const std::vector<CasoLeitura> casos = {
        {"CR LF ends lines", "a\r\nb\r\n", {"a", "b", "", ""}},
        {"LF alone ends a line", "a\nb", {"a", "b", ""}},
        {"CR alone is dropped", "a\rb\r\nc\r", {"ab", "c", ""}},
        {"Ctrl-Z ends the data", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b", "", ""}},
        {"Ctrl-Z at the start", "\x1A" "a\r\n", {"", ""}},
        {"empty file", "", {"", "", ""}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x", ""}},
        {"NUL bytes are data", std::string("a\0b\r\n", 5), {std::string("a\0b", 3), ""}},
        {"no trailing newline", "TRUE", {"TRUE", ""}},
    };
    for (const CasoLeitura& caso : casos) {
        // Step 1 parts every CR from its LF. Step 2 cuts "a\r\nb\r\n" into "a\r", "\nb" and
        // "\r\n", so one pair is split and the other whole. The last step exceeds every case's
        // length.
        for (const std::size_t passo : {std::size_t{1}, std::size_t{2}, std::size_t{1} << 20}) {
            EXPECT_EQ(Linhas(caso.bytes, caso.esperadas.size(), passo), caso.esperadas)
                << caso.nome << ", reading " << passo << " bytes at a time";
        }
    }
}

TEST(LeitorLinhas, LeLinhasEnormesInteiras) {
    // At 3 MiB plus 17 bytes, the line needs at least four reads of 1 MiB, so it must be gathered
    // across reads without being cut.
    const std::string enorme(3 * 1024 * 1024 + 17, 'x');
    const auto linhas = Linhas(enorme + "\r\nfim\r\n", 3, 1 << 20);
    EXPECT_EQ(linhas[0].size(), enorme.size());
    EXPECT_EQ(linhas[1], "fim");
    EXPECT_EQ(linhas[2], "");
}

TEST(LeitorLinhas, DecodificaAPaginaDeCodigoAnsi) {
    // 0xF3 is one byte for "ó"; the literal breaks after it because the "d" of "dulos" is a hex
    // digit.
    config::LeitorLinhas leitor(std::make_unique<FonteEmPassos>("C:\\M\xF3" "dulos\\\r\n\x80\x81\r\n", 7));
    EXPECT_EQ(leitor.LerLinha(), L"C:\\Módulos\\");
    EXPECT_EQ(leitor.LerLinha(), std::wstring(L"\u20AC\u0081"));  // an undefined byte still reads
}

TEST(LeitorLinhas, LixoBinarioLeSemFalhar) {
    std::string lixo;
    // 7919 is odd, so each run of 256 bytes holds every byte value once. The largest product,
    // 199999 * 7919, still fits an int. At i = 134 the byte is 0x1A, before the first LF at i =
    // 150, so the text counted below comes from the first line and the later calls read past the
    // end of the data.
    for (int i = 0; i < 200000; ++i) lixo.push_back(static_cast<char>((i * 7919) % 256));
    config::LeitorLinhas leitor(std::make_unique<FonteEmPassos>(lixo, 4096));
    std::size_t total = 0;
    for (int i = 0; i < 5000; ++i) total += leitor.LerLinha().size();
    EXPECT_GT(total, 0u);
}

TEST(LeitorLinhas, ErroDeLeituraChegaAoChamador) {
    SistemaMemoria sistema;
    // The first line takes 7 bytes with its CR LF, so a limit of 8 falls inside the second. Both
    // calls sit in one EXPECT_THROW because a reader that fills a buffer may meet the error on
    // either.
    sistema.Criar(L"C:\\Tessel\\config.txt", "C:\\L\\\r\nC:\\S\\\r\n").falhaAoLerApos = 8;
    config::LeitorLinhas leitor = config::AbrirConfig(sistema, sistema);
    EXPECT_THROW({ leitor.LerLinha(); leitor.LerLinha(); }, plataforma::ErroES);
}

// Hands out its pieces one read at a time; an empty piece is a failed read.
class FonteComFalha : public plataforma::FonteBytes {
public:
    explicit FonteComFalha(std::vector<std::string> pedacos) : pedacos_(std::move(pedacos)) {}
    std::size_t Ler(char* destino, std::size_t n) override {
        if (proximo_ == pedacos_.size()) return 0;
        // The index moves on before the throw, so a failed read is used up and the next call gets
        // the following piece instead of failing forever.
        const std::string pedaco = pedacos_[proximo_++];
        if (pedaco.empty()) throw plataforma::ErroES("Erro de leitura no arquivo.");
        const std::size_t quantos = std::min(n, pedaco.size());
        std::memcpy(destino, pedaco.data(), quantos);
        return quantos;
    }

private:
    std::vector<std::string> pedacos_;
    std::size_t proximo_ = 0;
};

TEST(LeitorLinhas, LeituraQueFalhaNaoDeixaRestos) {
    // The first piece holds one whole line and the start of another, "ab". The second call has
    // taken "ab" when its next read fails, and the third must give "cd", not "abcd".
    config::LeitorLinhas leitor(std::make_unique<FonteComFalha>(
        std::vector<std::string>{"C:\\L\\\r\nab", "", "cd\r\n"}));
    EXPECT_EQ(leitor.LerLinhaBytes(), "C:\\L\\");
    EXPECT_THROW(leitor.LerLinhaBytes(), plataforma::ErroES);
    // Read again after the error: only what the file gives now, no bytes of a buffer.
    EXPECT_EQ(leitor.LerLinhaBytes(), "cd");
    EXPECT_EQ(leitor.LerLinhaBytes(), "");
}

TEST(ArquivoConfig, FicaAoLadoDoExecutavel) {
    SistemaMemoria sistema;
    sistema.pastaExecutavel = L"D:\\Apps\\Tessel\\";
    EXPECT_EQ(config::CaminhoConfig(sistema), L"D:\\Apps\\Tessel\\config.txt");
}

// This reading has no third outcome: whatever is not exactly TRUE, even with a stray space or an
// empty line, counts as off.
TEST(Chaves, LancadorSoAceitaTrueExato) {
    for (const wchar_t* linha : {L"TRUE"}) EXPECT_TRUE(config::ChaveLigadaNoLancador(linha));
    for (const wchar_t* linha : {L"True", L"true", L" TRUE", L"TRUE ", L"1", L"", L"FALSE"}) {
        EXPECT_FALSE(config::ChaveLigadaNoLancador(linha)) << "'" << linha << "'";
    }
}

// Three outcomes: on, off, or nullopt for a line that is neither a boolean nor a number. Any
// non-zero number is on, so "-3" is true and "0,0" false. Spaces around the value are ignored, but
// not inside it, as in "- 1".
TEST(Chaves, ConfiguracaoAceitaBooleanosENumerosComoOUsuarioEscreve) {
    // Each line with what it means to a user whose decimal separator is the key.
    const std::map<wchar_t, std::vector<std::pair<const wchar_t*, std::optional<bool>>>> casos = {
        {L',',
         {
             {L"TRUE", true}, {L"true", true}, {L"tRuE", true}, {L"FALSE", false},
             {L"False", false}, {L"1", true}, {L"0", false}, {L"-3", true}, {L"+0", false},
             {L"2,5", true}, {L"0,0", false}, {L",5", true}, {L"7,", true}, {L" 0 ", false},
             {L"0000000000000000000001", true},
             // The other separator is not the user's: not a number.
             {L"2.5", std::nullopt},
             {L"", std::nullopt}, {L"sim", std::nullopt}, {L"yes", std::nullopt},
             {L"TRUE!", std::nullopt}, {L"1x", std::nullopt}, {L",", std::nullopt},
             {L"-", std::nullopt}, {L"1,2,3", std::nullopt}, {L"- 1", std::nullopt},
             {L"0x1", std::nullopt}, {L"0x0", std::nullopt}, {L"1e3", std::nullopt},
             {L"0e0", std::nullopt}, {L"inf", std::nullopt}, {L"nan", std::nullopt},
         }},
        {L'.', {{L"2.5", true}, {L"2,5", std::nullopt}, {L"0.0", false}}},
    };
    for (const auto& [separador, linhas] : casos) {
        for (const auto& [linha, esperado] : linhas) {
            // Compares optionals, so nullopt does not pass for false.
            EXPECT_EQ(config::ChaveLigadaNaConfiguracao(linha, separador), esperado)
                << "'" << testing::PrintToString(std::wstring(linha)) << "' with separator '"
                << static_cast<char>(separador) << "'";
        }
    }
}

// The second entry has an empty second text on purpose: it must still take a line of its own, or
// the pairs after it would shift.
config::Configuracao Exemplo() {
    return config::Configuracao{L"C:\\Módulos\\", L"\\\\servidor\\sistemas\\", true, false,
                                {{L"Olvar.exe", L"Olvar Vendas"}, {L"Lumar.exe", L""}}, {}, {}, {}};
}

TEST(EscritorConfig, GravaAnsiComCrLfSemBom) {
    EXPECT_EQ(config::SerializarConfig(Exemplo()),
              "C:\\M\xF3" "dulos\\\r\n\\\\servidor\\sistemas\\\r\nTRUE\r\nFALSE\r\n"
              "Olvar.exe\r\nOlvar Vendas\r\nLumar.exe\r\n\r\n");
}

TEST(EscritorConfig, CaracteresForaDaPaginaDeCodigoViramSubstituto) {
    config::Configuracao c;
    c.entradas = {{L"Olvar.exe", L"Olvar \u4E2D"}};
    // U+4E2D has no byte in the ANSI code page, so "?" stands in its place and the write goes on.
    EXPECT_NE(config::SerializarConfig(c).find("Olvar ?\r\n"), std::string::npos);
}

TEST(EscritorConfig, OQueSeGravaSeLeDeVolta) {
    SistemaMemoria sistema;
    sistema.CriarPasta(L"C:\\Tessel\\");
    config::GravarConfig(sistema, sistema, Exemplo());
    config::LeitorLinhas leitor = config::AbrirConfig(sistema, sistema);
    // The example fills eight lines: two paths, two switches and two pairs. The eighth is the
    // empty text of Lumar.exe; the ninth, also empty, is read past the end.
    for (const wchar_t* esperada : {L"C:\\Módulos\\", L"\\\\servidor\\sistemas\\", L"TRUE", L"FALSE",
                                    L"Olvar.exe", L"Olvar Vendas", L"Lumar.exe", L"", L""}) {
        EXPECT_EQ(leitor.LerLinha(), esperada);
    }
}

TEST(EscritorConfig, FalhaDeixaOArquivoAnteriorIntacto) {
    // The variable shares its name with the namespace, yet `config::GravarConfig` still resolves,
    // because a name before `::` is looked up only among namespaces and types.
    const std::wstring config = L"C:\\Tessel\\config.txt";
    struct Caso {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjar;
    };
    const std::vector<Caso> casos = {
        {"read-only file", [&](SistemaMemoria& s) { s.Achar(config)->somenteLeitura = true; }},
        {"file held open by another program",
         [&](SistemaMemoria& s) { s.Achar(config)->abertoPorOutro = true; }},
        {"read-only folder and read-only file",
         [&](SistemaMemoria& s) {
             // Both are needed for a failure: with only the folder read-only, the file is
             // rewritten in place, as the next test shows.
             s.pastasSomenteLeitura.insert(L"C:\\Tessel\\");
             s.Achar(config)->somenteLeitura = true;
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        sistema.Criar(config, "antigo\r\n");
        // Must follow `Criar`, since the arrangers dereference what `Achar` finds.
        caso.arranjar(sistema);
        EXPECT_THROW(config::GravarConfig(sistema, sistema, Exemplo()), plataforma::ErroES);
        EXPECT_EQ(sistema.Achar(config)->conteudo, "antigo\r\n");
    }
}

TEST(EscritorConfig, PastaSemGravacaoComArquivoGravavelReescreveNoLugar) {
    SistemaMemoria sistema;
    sistema.Criar(L"C:\\Tessel\\config.txt", "antigo\r\n");
    sistema.pastasSomenteLeitura.insert(L"C:\\Tessel\\");
    config::GravarConfig(sistema, sistema, Exemplo());
    EXPECT_EQ(sistema.Achar(L"C:\\Tessel\\config.txt")->conteudo, config::SerializarConfig(Exemplo()));

    // With no file to rewrite, nothing can be created there.
    sistema.arquivos.clear();
    // Clearing the files leaves the folder's read-only mark in place, so this second write has
    // neither a file to rewrite nor leave to create one.
    EXPECT_THROW(config::GravarConfig(sistema, sistema, Exemplo()), plataforma::ErroES);
    EXPECT_EQ(sistema.Achar(L"C:\\Tessel\\config.txt"), nullptr);
}

}  // namespace
