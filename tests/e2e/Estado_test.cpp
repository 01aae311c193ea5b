// "Zarpar.exe /estado" for real under Wine, its output read from a redirected standard output
// as PowerShell and "| more" read it.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "apoio/Instalacao.h"

namespace {

using namespace e2e;

class Estado : public ::testing::Test {
protected:
    Resultado Relatorio(const std::vector<std::string>& opcoes, const Variaveis& extra = {}) {
        std::vector<std::string> argumentos{"/estado"};
        argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
        Variaveis ambiente = inst.ambiente;
        for (const auto& [nome, valor] : extra) ambiente[nome] = valor;
        return Executar(ComWine(inst.Zarpar(), argumentos), milliseconds(60000), inst.Pasta(), ambiente);
    }

    // The CSV's rows, each split at its commas (the fields of these tests hold none).
    static std::vector<std::vector<std::string>> Linhas(const std::string& csv) {
        std::vector<std::vector<std::string>> linhas;
        std::istringstream entrada(csv);
        for (std::string linha; std::getline(entrada, linha);) {
            EXPECT_TRUE(linha.ends_with('\r')) << linha;
            if (linha.ends_with('\r')) linha.pop_back();
            std::vector<std::string> campos;
            std::istringstream partes(linha);
            for (std::string campo; std::getline(partes, campo, ',');) campos.push_back(campo);
            if (linha.ends_with(',')) campos.emplace_back();
            linhas.push_back(campos);
        }
        return linhas;
    }

    static std::string Sha256(const fs::path& arquivo) {
        const Resultado r = Executar({"sha256sum", arquivo.string()}, milliseconds(10000));
        return r.saida.substr(0, 64);
    }

    Instalacao inst;
};

TEST_F(Estado, TresModulosDaoSeusVereditosESaida1) {
    inst.EscreverConfigPadrao({"Olvar.exe", "", "Fidrix.exe", "", "Lumar.exe", ""});
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem, "mesma");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "mesma");
    inst.CriarModulo(inst.Local(), "Fidrix.exe", kOntem - 86400, "velha");
    inst.CriarModulo(inst.Servidor(), "Fidrix.exe", kOntem, "nova");
    inst.CriarModulo(inst.Local(), "Lumar.exe", kOntem, "so local");
    const std::string olvar = LerArquivo(inst.Local() / "Olvar.exe");
    const std::string fidrix = LerArquivo(inst.Local() / "Fidrix.exe");

    // Wine loads its display driver for the first window a program makes.
    const Resultado texto = Relatorio({}, {{"WINEDEBUG", "+loaddll"}});
    ASSERT_FALSE(texto.estourouTempo);
    EXPECT_EQ(texto.codigo, 1) << texto.erros;
    ASSERT_NE(texto.erros.find("Zarpar.exe"), std::string::npos) << "no loader trace to look at";
    EXPECT_EQ(texto.erros.find("winex11.drv"), std::string::npos) << "a window was made";
    for (const char* esperado :
         {"Tessel - estado desta estação\r\n", "\r\nOlvar.exe: Em dia\r\n",
          "\r\nFidrix.exe: Desatualizado: será atualizado no próximo início\r\n",
          "\r\nLumar.exe: Arquivo não encontrado no servidor\r\n", "Módulos em dia: 1 de 3.\r\n"})
        EXPECT_NE(texto.saida.find(esperado), std::string::npos) << esperado << "\n" << texto.saida;

    const Resultado csv = Relatorio({"/csv"});
    ASSERT_FALSE(csv.estourouTempo);
    EXPECT_EQ(csv.codigo, 1) << csv.erros;
    ASSERT_TRUE(csv.saida.starts_with("Modulo,Situacao,")) << "no byte-order mark, the header first";
    const auto linhas = Linhas(csv.saida);
    ASSERT_EQ(linhas.size(), 4u) << csv.saida;
    const std::vector<std::string>& cabecalho = linhas[0];
    const auto coluna = [&cabecalho](const std::string& nome) {
        return static_cast<std::size_t>(std::find(cabecalho.begin(), cabecalho.end(), nome) - cabecalho.begin());
    };
    const struct {
        const char* modulo;
        const char* situacao;
        bool comServidor;
    } esperados[] = {{"Olvar.exe", "EmDia", true}, {"Fidrix.exe", "Desatualizado", true},
                     {"Lumar.exe", "SemCopiaNoServidor", false}};
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        SCOPED_TRACE(esperados[i].modulo);
        const auto& linha = linhas[i + 1];
        ASSERT_EQ(linha.size(), cabecalho.size());
        EXPECT_EQ(linha[coluna("Modulo")], esperados[i].modulo);
        EXPECT_EQ(linha[coluna("Situacao")], esperados[i].situacao);
        EXPECT_EQ(linha[coluna("LocalSha256")], Sha256(inst.Local() / esperados[i].modulo));
        EXPECT_EQ(linha[coluna("ServidorData")].empty(), !esperados[i].comServidor);
        EXPECT_EQ(linha[coluna("PastaLocal")], inst.LocalWindows());
    }
    EXPECT_EQ(linhas[1][coluna("LocalData")], linhas[1][coluna("ServidorData")]);
    EXPECT_TRUE(linhas[1][coluna("LocalData")].ends_with("T10:00:00Z"));

    // Nothing was copied or made.
    EXPECT_TRUE(LerArquivo(inst.Local() / "Olvar.exe") == olvar);
    EXPECT_TRUE(LerArquivo(inst.Local() / "Fidrix.exe") == fidrix);
    EXPECT_EQ(std::distance(fs::directory_iterator(inst.Local()), fs::directory_iterator()), 3);
}

// Seven current modules of 20 MiB each: every local copy is hashed, within a couple of
// seconds (Wine's start included; the bound is generous for a loaded machine).
TEST_F(Estado, SeteModulosDe20MiBEmPoucosSegundos) {
    const char* nomes[] = {"Tarvo.exe",  "Olvar.exe",  "Lumar.exe", "Fidrix.exe",
                           "Carmex.exe", "Zelnor.exe", "Rotvel.exe"};
    std::vector<std::string> entradas;
    const std::string enchimento(20 << 20, 'x');
    for (const char* nome : nomes) {
        entradas.insert(entradas.end(), {nome, ""});
        inst.CriarModulo(inst.Local(), nome, kOntem, enchimento);
        inst.CriarModulo(inst.Servidor(), nome, kOntem, enchimento);
    }
    inst.EscreverConfigPadrao(entradas);
    Relatorio({"/csv"});  // Wine's first start of a program pays for loading it

    const auto inicio = std::chrono::steady_clock::now();
    const Resultado r = Relatorio({"/csv"});
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();

    EXPECT_EQ(r.codigo, 0) << r.saida << r.erros;
    EXPECT_EQ(Linhas(r.saida).size(), 8u);
    RecordProperty("milissegundos", static_cast<int>(ms));
    std::printf("/estado on 7 modules of 20 MiB: %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 6000);
}

}  // namespace
