// Policy values read from the real registry: both scopes, every type the launcher takes, and
// strings kept unexpanded.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/SistemaWin32.h"

namespace plataforma {
namespace {

// Works on the real HKLM and HKCU hives, so the account running the tests needs write access to
// HKLM.
class PoliticaReal : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so no value leaks into the next one; each
    // delete takes the whole policy key with it.
    void TearDown() override {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, kChaveDePolitica);
        RegDeleteTreeW(HKEY_CURRENT_USER, kChaveDePolitica);
    }
    // RegSetKeyValueW creates the key if it is missing. A failed ASSERT here returns from this
    // helper only, and the test body carries on.
    static void Gravar(HKEY raiz, const wchar_t* nome, DWORD tipo, const void* dados, DWORD bytes) {
        ASSERT_EQ(RegSetKeyValueW(raiz, kChaveDePolitica, nome, tipo, dados, bytes), ERROR_SUCCESS);
    }
    static void Texto(HKEY raiz, const wchar_t* nome, DWORD tipo, const std::wstring& texto) {
        Gravar(raiz, nome, tipo, texto.c_str(), static_cast<DWORD>((texto.size() + 1) * sizeof(wchar_t)));
    }
    win32::SistemaWin32 sistema;
};

TEST_F(PoliticaReal, LeCadaTipoNosDoisEscoposSemExpandir) {
    // The same name goes into both hives with different types and texts, so a read from the wrong
    // scope shows.
    Texto(HKEY_LOCAL_MACHINE, L"PastaServidor", REG_EXPAND_SZ, L"\\\\srv\\%USERNAME%\\");
    Texto(HKEY_CURRENT_USER, L"PastaServidor", REG_SZ, L"D:\\Usuario\\");
    const DWORD um = 1;
    Gravar(HKEY_LOCAL_MACHINE, L"RoteadorRest", REG_DWORD, &um, sizeof um);
    // The written \0 plus the literal's own terminator form the double null that ends a
    // REG_MULTI_SZ; sizeof counts both.
    const wchar_t lista[] = L"Olvar.exe\0Fidrix.exe=Vendas e Estoque\0";
    Gravar(HKEY_CURRENT_USER, L"Modulos", REG_MULTI_SZ, lista, sizeof lista);
    Gravar(HKEY_LOCAL_MACHINE, L"Binario", REG_BINARY, lista, 4);

    const auto maquina = sistema.LerPolitica(EscopoDePolitica::Maquina, L"PastaServidor");
    ASSERT_TRUE(maquina);
    EXPECT_EQ(maquina->tipo, ValorDePolitica::Tipo::TextoExpansivel);
    EXPECT_EQ(maquina->texto, L"\\\\srv\\%USERNAME%\\");
    const auto usuario = sistema.LerPolitica(EscopoDePolitica::Usuario, L"PastaServidor");
    ASSERT_TRUE(usuario);
    EXPECT_EQ(usuario->tipo, ValorDePolitica::Tipo::Texto);
    EXPECT_EQ(usuario->texto, L"D:\\Usuario\\");
    const auto numero = sistema.LerPolitica(EscopoDePolitica::Maquina, L"RoteadorRest");
    ASSERT_TRUE(numero);
    EXPECT_EQ(numero->tipo, ValorDePolitica::Tipo::Numero);
    EXPECT_EQ(numero->numero, 1u);
    const auto modulos = sistema.LerPolitica(EscopoDePolitica::Usuario, L"Modulos");
    ASSERT_TRUE(modulos);
    EXPECT_EQ(modulos->tipo, ValorDePolitica::Tipo::Lista);
    EXPECT_EQ(modulos->lista, (std::vector<std::wstring>{L"Olvar.exe", L"Fidrix.exe=Vendas e Estoque"}));
    const auto binario = sistema.LerPolitica(EscopoDePolitica::Maquina, L"Binario");
    ASSERT_TRUE(binario);
    // An unsupported type still yields a value, unlike a missing name.
    EXPECT_EQ(binario->tipo, ValorDePolitica::Tipo::Outro);

    // A value in one scope must not answer for the other.
    EXPECT_FALSE(sistema.LerPolitica(EscopoDePolitica::Usuario, L"RoteadorRest")) << "machine only";
    EXPECT_FALSE(sistema.LerPolitica(EscopoDePolitica::Maquina, L"NadaAssim"));
}

}  // namespace
}  // namespace plataforma
