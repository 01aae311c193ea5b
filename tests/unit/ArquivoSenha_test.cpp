// The configuration password file: its one-line format, the strict reader, and the check
// that a missing or damaged file never lets anyone in.
#include <gtest/gtest.h>

#include <cstring>

#include "comum/VetoresPbkdf2.h"
#include "platform/Cripto.h"
#include "platform/headless/SistemaMemoria.h"
#include "senha/ArquivoSenha.h"

namespace {

using plataforma::SistemaMemoria;
using senha::RegistroSenha;
using senha::SenhaGuardada;

const std::wstring kPasta = L"C:\\Tessel\\";
const std::wstring kArquivo = L"C:\\Tessel\\Zarpar.senha";

// A file's contents for the password, built with the fewest iterations the reader accepts.
std::string Arquivo(const std::wstring& senha) {
    return senha::SerializarRegistro(senha::CriarRegistro(senha, senha::kIteracoesMinimas));
}

class ArquivoSenhaTeste : public ::testing::Test {
protected:
    void SetUp() override { sistema.CriarPasta(kPasta); }
    bool Confere(const std::wstring& digitada) { return SenhaGuardada(sistema, sistema).Confere(digitada); }

    SistemaMemoria sistema;
};

TEST(Pbkdf2Sha256, DaOsValoresPublicados) {
    ConferirVetoresPbkdf2();
}

TEST(RegistroSenha, TemUmaSoFormaNoArquivo) {
    RegistroSenha registro;
    registro.iteracoes = 600000;
    for (std::size_t i = 0; i < registro.sal.size(); ++i) registro.sal[i] = static_cast<std::uint8_t>(i * 17);
    for (std::size_t i = 0; i < registro.hash.size(); ++i) registro.hash[i] = static_cast<std::uint8_t>(255 - i);
    const std::string linha = senha::SerializarRegistro(registro);
    EXPECT_EQ(linha,
              "pbkdf2-sha256$600000$00112233445566778899aabbccddeeff$"
              "fffefdfcfbfaf9f8f7f6f5f4f3f2f1f0efeeedecebeae9e8e7e6e5e4e3e2e1e0\r\n");
    EXPECT_EQ(senha::InterpretarRegistro(linha), registro);
}

TEST_F(ArquivoSenhaTeste, GravarSenhaGuardaSoOHashEConfereSoASenhaExata) {
    senha::GravarSenha(sistema, sistema, L"Segredo1");
    ASSERT_TRUE(sistema.Achar(kArquivo));
    const std::string primeiro = sistema.Achar(kArquivo)->conteudo;
    const auto registro = senha::InterpretarRegistro(primeiro);
    ASSERT_TRUE(registro) << primeiro;
    EXPECT_EQ(registro->iteracoes, 600000u);
    EXPECT_EQ(primeiro.find("Segredo1"), std::string::npos);

    EXPECT_TRUE(Confere(L"Segredo1"));
    EXPECT_FALSE(Confere(L"segredo1")) << "letter case counts";
    EXPECT_FALSE(Confere(L"Segredo"));
    EXPECT_FALSE(Confere(L"Segredo1 "));
    EXPECT_FALSE(Confere(L""));

    // The same password again: a fresh salt, so a different file.
    senha::GravarSenha(sistema, sistema, L"Segredo1");
    EXPECT_NE(senha::InterpretarRegistro(sistema.Achar(kArquivo)->conteudo)->sal, registro->sal);
    EXPECT_TRUE(Confere(L"Segredo1"));
}

TEST_F(ArquivoSenhaTeste, SenhasLongasEForaDoAsciiVoltamIguais) {
    const std::wstring longa(255, L'x');
    const struct {
        const char* nome;
        std::wstring senha, parecida;
    } casos[] = {
        {"255 characters", longa, std::wstring(254, L'x')},
        {"Portuguese accents", L"ação Çé", L"acao Ce"},
        {"outside the ANSI code page", L"密码\u0416\U0001F511", L"密码\u0416"},
        {"blanks kept", L" a b ", L"a b"},
    };
    for (const auto& caso : casos) {
        sistema.Criar(kArquivo, Arquivo(caso.senha));
        EXPECT_TRUE(Confere(caso.senha)) << caso.nome;
        EXPECT_FALSE(Confere(caso.parecida)) << caso.nome;
    }
}

TEST_F(ArquivoSenhaTeste, ArquivoDanificadoNuncaDaAcesso) {
    const std::string valido = Arquivo(L"segredo");
    const std::string semFim = valido.substr(0, valido.size() - 2);
    std::string maiusculo = valido;
    for (std::size_t i = maiusculo.rfind('$'); i < maiusculo.size(); ++i) {
        maiusculo[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(maiusculo[i])));
    }
    std::string outraContagem = valido;
    outraContagem.replace(outraContagem.find("100000"), 6, "100001");
    const std::string kMarca = "\xEF\xBB\xBF";
    const std::string binario("\x00\xff\xfe\x01pbkdf2-sha256$\x80\x00", 20);

    const struct {
        const char* nome;
        std::string conteudo;
        bool confere;
    } casos[] = {
        {"well-formed", valido, true},
        {"without the final CR LF", semFim, true},
        {"empty", "", false},
        {"truncated in the hash", valido.substr(0, valido.size() - 12), false},
        {"truncated after the salt", valido.substr(0, valido.rfind('$') + 1), false},
        {"LF alone at the end", semFim + "\n", true},
        {"UTF-8 byte order mark", kMarca + valido, true},
        {"byte order mark and LF", kMarca + semFim + "\n", true},
        {"byte order mark alone", kMarca, false},
        {"two byte order marks", kMarca + kMarca + valido, false},
        {"byte order mark after a blank", " " + kMarca + valido, false},
        {"CR alone at the end", semFim + "\r", false},
        {"two LF at the end", semFim + "\n\n", false},
        {"LF CR at the end", semFim + "\n\r", false},
        {"two CR LF at the end", valido + "\r\n", false},
        {"a second line", valido + valido, false},
        {"blank before", " " + valido, false},
        {"upper-case hex", maiusculo, false},
        {"count differs from the hash's", outraContagem, false},
        {"other algorithm", "pbkdf2-sha1" + valido.substr(13), false},
        {"binary garbage", binario, false},
        {"the password itself", "segredo\r\n", false},
        {"a huge file", valido + std::string(1 << 20, 'a'), false},
    };
    for (const auto& caso : casos) {
        sistema.Criar(kArquivo, caso.conteudo);
        EXPECT_EQ(Confere(L"segredo"), caso.confere) << caso.nome;
    }
}

TEST_F(ArquivoSenhaTeste, ContagemAbsurdaERecusadaSemCalcular) {
    const std::string valido = Arquivo(L"segredo");
    const std::string resto = valido.substr(valido.find('$', 14));
    for (const char* contagem :
         {"0", "99999", "10000001", "99999999", "4294967296", "99999999999999999999", "+100000",
          "-100000", "0100000", " 100000", "100000 ", "1e6", "", "0x186a0"}) {
        const std::string conteudo = std::string("pbkdf2-sha256$") + contagem + resto;
        EXPECT_FALSE(senha::InterpretarRegistro(conteudo)) << conteudo;
        sistema.Criar(kArquivo, conteudo);
        EXPECT_FALSE(Confere(L"segredo")) << conteudo;
    }
    // The ends of the accepted range are read as they stand.
    for (const std::uint32_t contagem : {100000u, 10000000u}) {
        const auto registro =
            senha::InterpretarRegistro("pbkdf2-sha256$" + std::to_string(contagem) + resto);
        ASSERT_TRUE(registro) << contagem;
        EXPECT_EQ(registro->iteracoes, contagem);
    }
}

TEST_F(ArquivoSenhaTeste, SemArquivoOuIlegivelNaoDaAcesso) {
    EXPECT_FALSE(Confere(L"segredo")) << "no file";
    EXPECT_FALSE(Confere(L"")) << "no file, empty text";

    sistema.Criar(kArquivo, Arquivo(L"segredo")).falhaAoLerApos = 40;
    EXPECT_FALSE(Confere(L"segredo")) << "read error";
}

// Never ends and counts what was taken from it.
class FonteSemFim : public plataforma::FonteBytes {
public:
    explicit FonteSemFim(std::size_t& lidos) : lidos_(lidos) {}
    std::size_t Ler(char* destino, std::size_t n) override {
        std::memset(destino, '0', n);
        lidos_ += n;
        return n;
    }

private:
    std::size_t& lidos_;
};

class ArquivosSemFim : public plataforma::ArquivosMemoria {
public:
    using ArquivosMemoria::ArquivosMemoria;
    std::unique_ptr<plataforma::FonteBytes> AbrirLeitura(const std::wstring&) override {
        return std::make_unique<FonteSemFim>(lidos);
    }
    std::size_t lidos = 0;
};

TEST(SenhaGuardada, LeSoOComecoDeUmArquivoSemFim) {
    SistemaMemoria sistema;
    ArquivosSemFim arquivos(sistema);
    EXPECT_FALSE(SenhaGuardada(arquivos, sistema).Confere(L"segredo"));
    EXPECT_GT(arquivos.lidos, 0u);
    EXPECT_LE(arquivos.lidos, 4096u);
}

}  // namespace
