// The process's standard output given as a pipe, on the real system.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "PastaDeTeste.h"

namespace {

using plataforma::win32::DonoHandle;

class SaidasPadraoWin32 : public PastaDeTeste {};

// Standard output given as a pipe, as PowerShell and "| more" give it: UTF-8 bytes, no mark.
TEST_F(SaidasPadraoWin32, SaidaRedirecionadaRecebeUtf8) {
    HANDLE leitura = nullptr, escrita = nullptr;
    ASSERT_TRUE(CreatePipe(&leitura, &escrita, nullptr, 1 << 16));
    const DonoHandle donoLeitura(leitura), donoEscrita(escrita);
    const HANDLE anterior = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, escrita);
    sistema_.EscreverSaidaPadrao(L"Olvar.exe,EmDia,Em dia: ação\r\n");
    SetStdHandle(STD_OUTPUT_HANDLE, anterior);

    char bytes[256];
    DWORD lidos = 0;
    ASSERT_TRUE(ReadFile(leitura, bytes, sizeof bytes, &lidos, nullptr));
    EXPECT_EQ(std::string(bytes, lidos), "Olvar.exe,EmDia,Em dia: a\xC3\xA7\xC3\xA3o\r\n");
}

}  // namespace
