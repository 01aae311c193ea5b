// What the status report asks of the real system: SHA-256 through bcrypt.dll, a local copy
// read without standing in a launch's way, its text on a redirected standard output, and
// which copies set aside still run.
#include <gtest/gtest.h>
#include <windows.h>

#include "PastaDeTeste.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"

namespace {

using plataforma::win32::DonoArquivo;
using plataforma::win32::DonoHandle;

class EstadoWin32 : public PastaDeTeste {};

TEST_F(EstadoWin32, Sha256DeArquivosConhecidos) {
    const struct {
        std::string conteudo;
        const char* sha256;
    } casos[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // Over several of the reader's 1 MiB blocks, the last one short.
        {std::string(2'500'000, 'a'), "38a637965059125eeb67f54c30e7f48a61859a467a800ba09740ba48a924f2b9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.conteudo.size());
        Escrever(pasta_ + L"modulo.exe", c.conteudo);
        const auto fonte = sistema_.AbrirLeitura(pasta_ + L"modulo.exe");
        EXPECT_EQ(plataforma::Hex(plataforma::Sha256(*fonte)), c.sha256);
    }
}

// A launch in the second the report reads a local copy sets that copy aside and places the
// new one; the report meanwhile hashes and checks the copy it opened, which nobody can write.
TEST_F(EstadoWin32, CopiaEmExameAindaPodeSerPostaDeLado) {
    const std::wstring assinado = std::wstring(ZARPAR_PROGRAMAS_ASSINADOS) + L"\\assinado.exe";
    const std::wstring modulo = pasta_ + L"Olvar.exe";
    ASSERT_TRUE(CopyFileW(assinado.c_str(), modulo.c_str(), FALSE));
    Escrever(pasta_ + L"nova.exe", "versao nova, sem assinatura");
    const auto exame = sistema_.AbrirParaExame(modulo);

    const plataforma::ResultadoCopia copia = sistema_.CopiarArquivo(pasta_ + L"nova.exe", modulo, true);
    ASSERT_TRUE(copia) << copia.falha.codigo;
    EXPECT_EQ(Ler(modulo), "versao nova, sem assinatura");
    ASSERT_FALSE(copia.postaDeLado.empty());
    const DonoArquivo escrita(CreateFileW(copia.postaDeLado.c_str(), FILE_WRITE_DATA,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(escrita) << "the copy being read cannot be written";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    EXPECT_EQ(plataforma::Hex(plataforma::Sha256(*exame)),
              plataforma::Hex(plataforma::Sha256(*sistema_.AbrirLeitura(assinado))));
    const plataforma::Assinatura assinatura = exame->Verificar();
    EXPECT_EQ(assinatura.situacao, plataforma::Assinatura::Situacao::Valida) << assinatura.falha.codigo;
    EXPECT_EQ(assinatura.assunto, L"Escritorio de Teste assinatura");
}

// Standard output given as a pipe, as PowerShell and "| more" give it: UTF-8 bytes, no mark.
TEST_F(EstadoWin32, SaidaRedirecionadaRecebeUtf8) {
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

// The tests run in a session of their own machine, not in a network logon.
TEST_F(EstadoWin32, SessaoLocalNaoEDeRede) { EXPECT_FALSE(sistema_.SessaoDeRede()); }

TEST_F(EstadoWin32, SoAsCopiasPostasDeLadoQueRodamEstaoEmUso) {
    const std::wstring modulo = pasta_ + L"Olvar.exe";
    const std::wstring rodando = modulo + L".~00000000000000A1.old";
    ASSERT_TRUE(CopyFileW(ZARPAR_MODULO_DEMO, rodando.c_str(), FALSE));
    Escrever(modulo + L".~00000000000000A2.old", "ninguem roda");
    Escrever(modulo + L".~00000000000000B1.tmp", "meia copia");
    Escrever(pasta_ + L"Fidrix.exe.~00000000000000C1.old", "outro modulo");

    SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", L"60000");
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    std::wstring linha = L"\"" + rodando + L"\"";
    const bool iniciou =
        CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio, &processo);
    SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", nullptr);
    ASSERT_TRUE(iniciou);
    const DonoHandle donoProcesso(processo.hProcess), donoLinha(processo.hThread);
    for (int i = 0; i < 200 && Ler(rodando + L".linha.txt").empty(); ++i) Sleep(25);

    EXPECT_EQ(sistema_.AfastadasEmUso(modulo), std::vector<std::wstring>{L"Olvar.exe.~00000000000000A1.old"});
    EXPECT_EQ(Ler(modulo + L".~00000000000000A2.old"), "ninguem roda") << "looked at, not changed";

    TerminateProcess(processo.hProcess, 0);
    WaitForSingleObject(processo.hProcess, 5000);
    EXPECT_EQ(sistema_.AfastadasEmUso(modulo), std::vector<std::wstring>{});
}

}  // namespace
