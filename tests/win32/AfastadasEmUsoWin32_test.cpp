// Which copies set aside are still in use, with a real program running from one of them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CaminhosDeTeste.h"
#include "PastaDeTeste.h"

namespace {

using plataforma::win32::DonoHandle;

// Runs a real program under a set-aside name, next to three files that must not be reported, and
// asks for the copies in use twice: while it runs and after it has ended.
class AfastadasEmUsoWin32 : public PastaDeTeste {};

TEST_F(AfastadasEmUsoWin32, SoAsCopiasPostasDeLadoQueRodamEstaoEmUso) {
    const std::wstring modulo = pasta_ + L"Olvar.exe";
    const std::wstring rodando = modulo + L".~00000000000000A1.old";
    ASSERT_TRUE(CopyFileW(ZARPAR_MODULO_DEMO, rodando.c_str(), FALSE));
    // Each decoy misses one condition: A2 is not running, B1 ends in .tmp, C1 belongs to another
    // module.
    Escrever(modulo + L".~00000000000000A2.old", "ninguem roda");
    Escrever(modulo + L".~00000000000000B1.tmp", "meia copia");
    Escrever(pasta_ + L"Fidrix.exe.~00000000000000C1.old", "outro modulo");

    // The child inherits this environment, so the variable is set before CreateProcessW and
    // cleared right after.
    SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", L"60000");
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    // CreateProcessW may write to its command line, hence a mutable string.
    std::wstring linha = L"\"" + rodando + L"\"";
    const bool iniciou =
        CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio, &processo);
    SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", nullptr);
    ASSERT_TRUE(iniciou);
    const DonoHandle donoProcesso(processo.hProcess), donoLinha(processo.hThread);
    // Waits up to 200 x 25 ms = 5 s for the program's file.
    for (int i = 0; i < 200 && Ler(rodando + L".linha.txt").empty(); ++i) Sleep(25);

    EXPECT_EQ(sistema_.AfastadasEmUso(modulo), std::vector<std::wstring>{L"Olvar.exe.~00000000000000A1.old"});
    EXPECT_EQ(Ler(modulo + L".~00000000000000A2.old"), "ninguem roda") << "looked at, not changed";

    // TerminateProcess returns before the process is gone, so the wait must precede the second
    // query.
    TerminateProcess(processo.hProcess, 0);
    WaitForSingleObject(processo.hProcess, 5000);
    EXPECT_EQ(sistema_.AfastadasEmUso(modulo), std::vector<std::wstring>{});
}

}  // namespace
