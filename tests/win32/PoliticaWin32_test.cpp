// Policy values read from the real registry: both scopes, every type the launcher takes, and
// strings kept unexpanded; and the sources of a machine policy's folder variables, which no
// environment of the user's changes.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "atualizacao/PastaLocal.h"
#include "platform/win32/SistemaWin32.h"

namespace plataforma {
namespace {

// A key of the tests' own: the backend reads whichever key it is given.
constexpr wchar_t kChaveDeTeste[] = L"Software\\Policies\\ZarparTeste";

// Each test writes real values under one key in either hive and reads them back through the
// backend. Writing under HKEY_LOCAL_MACHINE needs a process with the rights to do so; without them
// the assertion in Gravar fails.
class PoliticaReal : public ::testing::Test {
protected:
    // Runs even after a fatal assertion, so no value reaches the next test. The results are not
    // checked: a test may have written in one hive only, and then the key is absent from the
    // other.
    void TearDown() override {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kChaveDeTeste);
        RegDeleteTreeW(HKEY_CURRENT_USER, kChaveDeTeste);
    }
    // RegSetKeyValueW creates the key when it is missing, so no test has to make it first. A
    // failed ASSERT returns from this helper only: the failure is recorded and the calling test
    // goes on.
    static void Gravar(HKEY raiz, const wchar_t* nome, DWORD tipo, const void* dados, DWORD bytes) {
        ASSERT_EQ(RegSetKeyValueW(raiz, kChaveDeTeste, nome, tipo, dados, bytes), ERROR_SUCCESS);
    }
    // The size is in bytes and counts the closing null: a text of 2 characters is stored as (2 +
    // 1) * 2 = 6 bytes.
    static void Texto(HKEY raiz, const wchar_t* nome, DWORD tipo, const std::wstring& texto) {
        Gravar(raiz, nome, tipo, texto.c_str(), static_cast<DWORD>((texto.size() + 1) * sizeof(wchar_t)));
    }
    win32::SistemaWin32 sistema;
};

TEST_F(PoliticaReal, LeCadaTipoNosDoisEscoposSemExpandir) {
    // The same name in both hives, with another type and text in each, so a read from the wrong
    // scope shows.
    Texto(HKEY_LOCAL_MACHINE, L"PastaServidor", REG_EXPAND_SZ, L"\\\\srv\\%USERNAME%\\");
    Texto(HKEY_CURRENT_USER, L"PastaServidor", REG_SZ, L"D:\\Usuario\\");
    const DWORD um = 1;
    Gravar(HKEY_LOCAL_MACHINE, L"RoteadorRest", REG_DWORD, &um, sizeof um);
    // The written null after the last string and the one the literal adds make the double null
    // that ends a REG_MULTI_SZ; sizeof counts both.
    const wchar_t lista[] = L"Olvar.exe\0Fidrix.exe=Vendas e Estoque\0";
    Gravar(HKEY_CURRENT_USER, L"Modulos", REG_MULTI_SZ, lista, sizeof lista);
    Gravar(HKEY_LOCAL_MACHINE, L"Binario", REG_BINARY, lista, 4);

    const auto maquina = sistema.LerPolitica(EscopoDePolitica::Maquina, kChaveDeTeste, L"PastaServidor");
    ASSERT_TRUE(maquina);
    EXPECT_EQ(maquina->tipo, ValorDePolitica::Tipo::TextoExpansivel);
    EXPECT_EQ(maquina->texto, L"\\\\srv\\%USERNAME%\\");
    const auto usuario = sistema.LerPolitica(EscopoDePolitica::Usuario, kChaveDeTeste, L"PastaServidor");
    ASSERT_TRUE(usuario);
    EXPECT_EQ(usuario->tipo, ValorDePolitica::Tipo::Texto);
    EXPECT_EQ(usuario->texto, L"D:\\Usuario\\");
    const auto numero = sistema.LerPolitica(EscopoDePolitica::Maquina, kChaveDeTeste, L"RoteadorRest");
    ASSERT_TRUE(numero);
    EXPECT_EQ(numero->tipo, ValorDePolitica::Tipo::Numero);
    EXPECT_EQ(numero->numero, 1u);
    const auto modulos = sistema.LerPolitica(EscopoDePolitica::Usuario, kChaveDeTeste, L"Modulos");
    ASSERT_TRUE(modulos);
    EXPECT_EQ(modulos->tipo, ValorDePolitica::Tipo::Lista);
    EXPECT_EQ(modulos->lista, (std::vector<std::wstring>{L"Olvar.exe", L"Fidrix.exe=Vendas e Estoque"}));
    // A type with no form of its own still gives a value, marked Outro, so it can be told from a
    // name that is not there.
    const auto binario = sistema.LerPolitica(EscopoDePolitica::Maquina, kChaveDeTeste, L"Binario");
    ASSERT_TRUE(binario);
    EXPECT_EQ(binario->tipo, ValorDePolitica::Tipo::Outro);

    // Written in the machine's hive only: the user's scope must come back empty, not fall back to
    // the other.
    EXPECT_FALSE(sistema.LerPolitica(EscopoDePolitica::Usuario, kChaveDeTeste, L"RoteadorRest")) << "machine only";
    EXPECT_FALSE(sistema.LerPolitica(EscopoDePolitica::Maquina, kChaveDeTeste, L"NadaAssim"));
}

// What a script that splits a pasted list writes: an empty string first, another between, and
// the last string without its null. reg.exe drops empty strings, so it is written here.
TEST_F(PoliticaReal, ListaComStringsVaziasLidaInteira) {
    // A reader that took the first empty string for the end of the list would return nothing here.
    const wchar_t comVazias[] = L"\0Olvar.exe\0\0Fidrix.exe\0";
    Gravar(HKEY_LOCAL_MACHINE, L"Modulos", REG_MULTI_SZ, comVazias, sizeof comVazias);
    // An array, not a literal, so no null is added: 4 characters, 8 bytes, ending right after the
    // C. Only the stored size tells the reader where to stop.
    const wchar_t semNulos[] = {L'A', L'B', L'\0', L'C'};
    Gravar(HKEY_LOCAL_MACHINE, L"EditoresConfiaveis", REG_MULTI_SZ, semNulos, sizeof semNulos);

    const auto modulos = sistema.LerPolitica(EscopoDePolitica::Maquina, kChaveDeTeste, L"Modulos");
    ASSERT_TRUE(modulos);
    EXPECT_EQ(modulos->lista, (std::vector<std::wstring>{L"Olvar.exe", L"Fidrix.exe"}));
    const auto editores = sistema.LerPolitica(EscopoDePolitica::Maquina, kChaveDeTeste, L"EditoresConfiaveis");
    ASSERT_TRUE(editores);
    EXPECT_EQ(editores->lista, (std::vector<std::wstring>{L"AB", L"C"}));
}

// The user's environment pointed elsewhere, as HKCU\Environment or a parent process can: a
// machine policy's folder follows the token, the recorded profile and the machine's environment.
class VariaveisDaMaquina : public ::testing::Test {
protected:
    static constexpr wchar_t kAmbiente[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
    // ZARPAR_TESTE_MAQUINA is set both here and in the machine's key, with different values, so
    // the result tells which was read; ZARPAR_TESTE_USUARIO exists in the process alone.
    static constexpr const wchar_t* kDoUsuario[] = {L"USERNAME", L"USERPROFILE", L"LOCALAPPDATA", L"APPDATA",
                                                    L"ZARPAR_TESTE_MAQUINA", L"ZARPAR_TESTE_USUARIO"};

    void SetUp() override {
        // Each old value is saved before it is overwritten, one push for each name, so antes_
        // keeps the order of kDoUsuario.
        for (const wchar_t* nome : kDoUsuario) {
            wchar_t valor[32768];
            const DWORD n = GetEnvironmentVariableW(nome, valor, 32768);
            // A length of 0 counts as not set, and TearDown then removes the variable.
            antes_.push_back(n ? std::optional<std::wstring>(valor) : std::nullopt);
            SetEnvironmentVariableW(nome, L"C:\\Planta");
        }
        // Done after the loop: should this write fail, TearDown still runs and finds antes_
        // complete.
        const std::wstring dados = L"D:\\Dados";
        ASSERT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, kAmbiente, L"ZARPAR_TESTE_MAQUINA", REG_SZ, dados.c_str(),
                                  static_cast<DWORD>((dados.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        // A null pointer deletes the variable, which undoes the planting of one that was not set
        // before.
        for (std::size_t i = 0; i < std::size(kDoUsuario); ++i)
            SetEnvironmentVariableW(kDoUsuario[i], antes_[i] ? antes_[i]->c_str() : nullptr);
        // Deletes the one value, never the key: the machine's own environment lives in it.
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kAmbiente, L"ZARPAR_TESTE_MAQUINA");
    }

    // The origin passed here is what selects the machine's sources; the last check of the test
    // passes Arquivo for contrast.
    std::wstring DaMaquina(const std::wstring& linha) {
        return ExpandirPasta(sistema, linha, config::Origem::PoliticaDaMaquina);
    }

    win32::SistemaWin32 sistema;
    std::vector<std::optional<std::wstring>> antes_;
};

TEST_F(VariaveisDaMaquina, NenhumaVemDoAmbienteDoUsuario) {
    const std::wstring perfil = sistema.PastaDoPerfil();
    // The profile has to be a path on a drive. The expectations below append a backslash to it, so
    // they also need it to come without a closing one.
    ASSERT_EQ(perfil.substr(1, 2), L":\\") << testing::PrintToString(perfil);
    EXPECT_NE(perfil, L"C:\\Planta") << "the profile as recorded, not USERPROFILE";
    const std::wstring usuario = sistema.NomeDoUsuario();
    ASSERT_FALSE(usuario.empty());
    EXPECT_NE(usuario, L"C:\\Planta");

    EXPECT_EQ(DaMaquina(L"%LOCALAPPDATA%\\Tessel\\"), perfil + L"\\AppData\\Local\\Tessel\\");
    EXPECT_EQ(DaMaquina(L"%APPDATA%\\Tessel\\"), perfil + L"\\AppData\\Roaming\\Tessel\\");
    EXPECT_EQ(DaMaquina(L"%USERPROFILE%\\Tessel\\"), perfil + L"\\Tessel\\");
    EXPECT_EQ(DaMaquina(L"D:\\Tessel\\%USERNAME%\\"), L"D:\\Tessel\\" + usuario + L"\\");
    // The process holds C:\Planta under this name, so D:\Dados can only come from the machine's
    // key.
    EXPECT_EQ(DaMaquina(L"%ZARPAR_TESTE_MAQUINA%\\Tessel\\"), L"D:\\Dados\\Tessel\\");
    // Known to the process only, so the name stays as typed instead of taking the planted value.
    EXPECT_EQ(DaMaquina(L"%ZARPAR_TESTE_USUARIO%\\Tessel\\"), L"%ZARPAR_TESTE_USUARIO%\\Tessel\\");
    // The same lines from config.txt follow the environment, as they always have.
    EXPECT_EQ(ExpandirPasta(sistema, L"%LOCALAPPDATA%\\Tessel\\", config::Origem::Arquivo), L"C:\\Planta\\Tessel\\");
}

}  // namespace
}  // namespace plataforma
