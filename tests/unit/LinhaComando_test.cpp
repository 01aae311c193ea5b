// The command line's first argument, by the launcher's own rule.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "entrada/LinhaComando.h"
#include "platform/Caminhos.h"

namespace {

TEST(Caminhos, PastaENomeSeSeparamNoUltimoSeparador) {
    const struct {
        std::wstring caminho, pasta, nome;
    } casos[] = {
        {L"Olvar.exe", L"", L"Olvar.exe"},
        {L"C:\\Outra\\Pasta\\Olvar.exe", L"C:\\Outra\\Pasta\\", L"Olvar.exe"},
        {L"..\\..\\Windows\\Olvar.exe", L"..\\..\\Windows\\", L"Olvar.exe"},
        {L"C:Olvar.exe", L"C:", L"Olvar.exe"},
        {L"sub/dir/Olvar.exe", L"sub/dir/", L"Olvar.exe"},
        {L"\\\\srv\\share\\x/y\\Fidrix.exe", L"\\\\srv\\share\\x/y\\", L"Fidrix.exe"},
        {L"\\\\?\\C:\\Local\\config.txt", L"\\\\?\\C:\\Local\\", L"config.txt"},
        {L"pasta\\", L"pasta\\", L""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.caminho));
        EXPECT_EQ(plataforma::PastaDe(c.caminho), c.pasta);
        EXPECT_EQ(plataforma::NomeDoArquivo(c.caminho), c.nome);
    }
}

TEST(LinhaComando, PrimeiroArgumentoPelaRegraDoLancador) {
    const std::vector<std::pair<std::wstring, std::wstring>> casos = {
        {L"Zarpar.exe", L""},
        {L"\"C:\\Tessel\\Zarpar.exe\"", L""},
        {L"Zarpar.exe -empresa", L"-empresa"},
        {L"\"C:\\Program Files\\Zarpar.exe\" Olvar.exe segundo", L"Olvar.exe"},
        {L"Zarpar.exe \"D:\\Dados\\\"", L"D:\\Dados\\"},  // a backslash escapes nothing
        {L"Zarpar.exe \"duas palavras\" tres", L"duas palavras"},
        {L"Zarpar.exe meio\"com espaco\"fim", L"meiocom espacofim"},
        {L"Zarpar.exe \t  -x", L"-x"},
        {L"Zarpar.exe \"\"", L""},
        {L"Zarpar.exe \"sem fim", L"sem fim"},
        {L"", L""},
    };
    for (const auto& [linha, primeiro] : casos)
        EXPECT_EQ(PrimeiroArgumento(linha), primeiro) << testing::PrintToString(linha);
}

}  // namespace
