// The copy of a module on the real file system: attributes, temporary files, a running
// program set aside, two copies at once, a server copy that changes while it is read, brief
// and long locks, a patient copy that goes still, a copy placed over one being examined, bad
// paths; and
// the error texts and DLL loading of the Win32 backend.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CaminhosDeTeste.h"
#include "PastaDeTeste.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"
#include "platform/win32/CargaTardia.h"
#include "platform/win32/CopiaModulo.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace {

using plataforma::win32::DonoArquivo;
using plataforma::win32::DonoHandle;
using plataforma::win32::kBlocoDeCopia;
using plataforma::win32::SistemaWin32;
using Relogio = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr DWORD kRHS = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Bytes that differ from block to block, so a block written twice or out of order shows.
std::string Conteudo(std::size_t tamanho, unsigned semente = 1) {
    std::string bytes(tamanho, '\0');
    for (std::size_t i = 0; i < tamanho; ++i)
        bytes[i] = static_cast<char>((i / 4096 * 31 + i * 7 + semente) % 251);
    return bytes;
}

bool MesmaHora(const FILETIME& a, const FILETIME& b) { return CompareFileTime(&a, &b) == 0; }

class CopiaDeModulo : public PastaDeTeste {
protected:
    void SetUp() override {
        PastaDeTeste::SetUp();
        servidor_ = pasta_ + L"servidor.exe";
        local_ = pasta_ + L"Olvar.exe";
    }

    bool Existe(const std::wstring& nome) const {
        return GetFileAttributesW((pasta_ + nome).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Names of this module's files in the folder that `eh` recognises.
    std::vector<std::wstring> Sobras(bool (*eh)(const std::wstring&, const std::wstring&)) const {
        std::vector<std::wstring> nomes;
        WIN32_FIND_DATAW achado;
        const HANDLE busca = FindFirstFileW((local_ + L".~*").c_str(), &achado);
        if (busca == INVALID_HANDLE_VALUE) return nomes;
        do {
            if (eh(achado.cFileName, L"Olvar.exe")) nomes.push_back(achado.cFileName);
        } while (FindNextFileW(busca, &achado));
        FindClose(busca);
        return nomes;
    }
    std::vector<std::wstring> Temporarios() const { return Sobras(plataforma::win32::EhTemporarioDe); }
    std::vector<std::wstring> Afastados() const { return Sobras(plataforma::win32::EhAfastadoDe); }
    static void Remover(const std::wstring& caminho) {
        SetFileAttributesW(caminho.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(caminho.c_str());
    }
    // The stand-in module as the local program, started and left running without a window
    // until the test ends it.
    DonoHandle IniciarLocal() const {
        EXPECT_TRUE(CopyFileW(ZARPAR_MODULO_DEMO, local_.c_str(), FALSE));
        SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", L"60000");
        STARTUPINFOW inicio{};
        inicio.cb = sizeof inicio;
        PROCESS_INFORMATION processo{};
        std::wstring linha = L"\"" + local_ + L"\"";
        const bool iniciou = CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                            nullptr, &inicio, &processo);
        SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", nullptr);
        EXPECT_TRUE(iniciou);
        if (!iniciou) return DonoHandle();
        CloseHandle(processo.hThread);
        // Its command line recorded: the program is loaded and running.
        for (int i = 0; i < 200 && Ler(local_ + L".linha.txt").empty(); ++i) Sleep(25);
        return DonoHandle(processo.hProcess);
    }
    static bool Rodando(const DonoHandle& processo) {
        return WaitForSingleObject(processo.get(), 0) == WAIT_TIMEOUT;
    }
    static void Encerrar(const DonoHandle& processo) {
        TerminateProcess(processo.get(), 0);
        WaitForSingleObject(processo.get(), 5000);
    }

    std::wstring servidor_, local_;
};

// An older launcher's CopyFileW made local copies read-only whenever the server's was.
TEST_F(CopiaDeModulo, AtributosDoServidorNaoChegamACopiaLocal) {
    Escrever(servidor_, "versao nova");
    DefinirData(servidor_, SYSTEMTIME{2024, 6, 0, 1, 10, 0, 0, 0});
    ASSERT_TRUE(SetFileAttributesW(servidor_.c_str(), kRHS));
    for (const bool haCopiaLocal : {true, false}) {
        SCOPED_TRACE(haCopiaLocal ? "over a read-only local copy" : "first copy");
        Remover(local_);
        if (haCopiaLocal) {
            Escrever(local_, "versao antiga, mais longa");
            ASSERT_TRUE(SetFileAttributesW(local_.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        ASSERT_TRUE(sistema_.CopiarArquivo(servidor_, local_, haCopiaLocal));
        EXPECT_EQ(Ler(local_), "versao nova");
        EXPECT_EQ(GetFileAttributesW(local_.c_str()) & kRHS, 0u);
        EXPECT_TRUE(MesmaHora(DataDeEscrita(local_), DataDeEscrita(servidor_)));
        EXPECT_TRUE(SemTemporarios());
    }
    EXPECT_EQ(GetFileAttributesW(servidor_.c_str()) & kRHS, kRHS) << "the server copy is untouched";
    SetFileAttributesW(servidor_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(CopiaDeModulo, TemporariosAbandonadosSaemOsDeUmaCopiaVivaFicam) {
    struct Caso {
        const wchar_t* nome;
        DWORD atributos;
        bool fica;
    };
    constexpr DWORD kNormal = FILE_ATTRIBUTE_NORMAL, kSomenteLeitura = FILE_ATTRIBUTE_READONLY;
    const Caso casos[] = {
        {.nome = L"Olvar.exe.~0123456789abcdef.tmp", .atributos = kNormal, .fica = false},
        // An older launcher's, read-only.
        {.nome = L"Olvar.exe.~1f2c.tmp", .atributos = kSomenteLeitura, .fica = false},
        {.nome = L"OLVAR.EXE.~00FF.TMP", .atributos = kNormal, .fica = false},
        // Held open below.
        {.nome = L"Olvar.exe.~fedcba9876543210.tmp", .atributos = kNormal, .fica = true},
        // Another module's.
        {.nome = L"Lumar.exe.~0123456789abcdef.tmp", .atributos = kNormal, .fica = true},
        // Not a copy's: a word, or 17 digits.
        {.nome = L"Olvar.exe.~notas.tmp", .atributos = kNormal, .fica = true},
        {.nome = L"Olvar.exe.~0123456789abcdef0.tmp", .atributos = kNormal, .fica = true},
        // Set aside.
        {.nome = L"Olvar.exe.~0123456789ABCDEF.old", .atributos = kSomenteLeitura, .fica = false},
        {.nome = L"Lumar.exe.~0123456789abcdef.old", .atributos = kNormal, .fica = true},
        {.nome = L"Olvar.exe.~antigo.old", .atributos = kNormal, .fica = true},
        {.nome = L"Olvar.exe.old", .atributos = kNormal, .fica = true},
    };
    for (const Caso& caso : casos) {
        Escrever(pasta_ + caso.nome, "copia interrompida");
        SetFileAttributesW((pasta_ + caso.nome).c_str(), caso.atributos);
    }
    Escrever(servidor_, "versao nova");
    Escrever(local_, "versao antiga");
    {
        // A copy still running keeps its file open and shares it with nobody.
        const DonoArquivo viva(CreateFileW((pasta_ + L"Olvar.exe.~fedcba9876543210.tmp").c_str(),
                                           GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(viva);
        // This copy's own file must survive another launcher's clean-up in the middle of it.
        bool proprioFicou = false;
        ASSERT_TRUE(sistema_.CopiarArquivo(servidor_, local_, true, [&](auto copiados, auto) {
            if (copiados != 0) return;
            plataforma::win32::RemoverSobras(local_);
            proprioFicou = Temporarios().size() == 2;
        }));
        EXPECT_TRUE(proprioFicou);
        for (const Caso& caso : casos)
            EXPECT_EQ(Existe(caso.nome), caso.fica) << plataforma::ParaUtf8(caso.nome);
    }
    EXPECT_EQ(Ler(local_), "versao nova");
    // Once that copy has ended, the next update takes its file away too.
    ASSERT_TRUE(sistema_.CopiarArquivo(servidor_, local_, true));
    EXPECT_FALSE(Existe(L"Olvar.exe.~fedcba9876543210.tmp"));
}

// The clean-up deletes only what it checked through the handle it deletes with: a leftover's
// name that is a second name of another file (a hard link) stays, and that file keeps its
// read-only attribute. Wine 8 makes hard links but no symbolic links: a symbolic link under a
// leftover's name is shown natively, in tests/unit/trava_atualizacao_test.cpp.
TEST_F(CopiaDeModulo, SobraQueEOutroNomeDeUmArquivoNaoETocada) {
    const std::wstring alheio = pasta_ + L"alheio.txt";
    Escrever(alheio, "dados de outro");
    ASSERT_TRUE(SetFileAttributesW(alheio.c_str(), FILE_ATTRIBUTE_READONLY));
    for (const wchar_t* nome : {L"Olvar.exe.~0123456789ABCDEF.old", L"Olvar.exe.~00FF.tmp"})
        ASSERT_TRUE(CreateHardLinkW((pasta_ + nome).c_str(), alheio.c_str(), nullptr));
    Escrever(pasta_ + L"Olvar.exe.~0AB.old", "afastado");
    ASSERT_TRUE(SetFileAttributesW((pasta_ + L"Olvar.exe.~0AB.old").c_str(), FILE_ATTRIBUTE_READONLY));

    sistema_.RemoverSobras(local_);

    EXPECT_FALSE(Existe(L"Olvar.exe.~0AB.old")) << "a plain leftover goes, read-only or not";
    EXPECT_EQ(Afastados(), std::vector<std::wstring>{L"Olvar.exe.~0123456789ABCDEF.old"});
    EXPECT_EQ(Temporarios(), std::vector<std::wstring>{L"Olvar.exe.~00FF.tmp"});
    EXPECT_EQ(Ler(alheio), "dados de outro");
    EXPECT_EQ(GetFileAttributesW(alheio.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
}

// Someone works in the module while its update arrives: the running program is renamed
// aside, at once, and keeps running; once it has ended, the clean-up removes it.
TEST_F(CopiaDeModulo, ProgramaEmExecucaoVaiParaOLadoESaiQuandoTermina) {
    Escrever(servidor_, "versao nova");
    const DonoHandle rodando = IniciarLocal();
    ASSERT_TRUE(rodando);
    const std::string antigo = Ler(local_);
    // Read-only too: cleared for the replace, as for any local copy.
    ASSERT_TRUE(SetFileAttributesW(local_.c_str(), FILE_ATTRIBUTE_READONLY));

    const auto inicio = Relogio::now();
    EXPECT_TRUE(sistema_.CopiarArquivo(servidor_, local_, true));
    EXPECT_LT(Relogio::now() - inicio, milliseconds(800)) << "the running program was waited for";
    EXPECT_EQ(Ler(local_), "versao nova");
    EXPECT_EQ(GetFileAttributesW(local_.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(Temporarios().empty());
    const std::vector<std::wstring> afastados = Afastados();
    ASSERT_EQ(afastados.size(), 1u);
    EXPECT_EQ(afastados[0].size(), std::wstring(L"Olvar.exe.~0123456789abcdef.old").size());
    EXPECT_TRUE(Ler(pasta_ + afastados[0]) == antigo);
    EXPECT_TRUE(Rodando(rodando));

    sistema_.RemoverSobras(local_);
    EXPECT_EQ(Afastados(), afastados) << "a program still running cannot go";
    Encerrar(rodando);
    sistema_.RemoverSobras(local_);
    EXPECT_TRUE(Afastados().empty());
    EXPECT_EQ(Ler(local_), "versao nova");
}

// A name drawn for the old copy that is already taken is drawn again, never overwritten; and
// when the new copy cannot take the place, the old program gets its name back, still running.
TEST_F(CopiaDeModulo, AfastadoNuncaSobrescreveEVoltaSeANovaCopiaNaoEntra) {
    using plataforma::win32::ColocarAfastando;
    const std::wstring novo = pasta_ + L"novo.exe", ocupado = local_ + L".~00000000000000aa.old";
    Escrever(novo, "versao nova");
    Escrever(ocupado, "de outro lancador");
    const DonoHandle rodando = IniciarLocal();
    ASSERT_TRUE(rodando);
    const std::string antigo = Ler(local_);
    const auto renomear = [](const std::wstring& de, const std::wstring& para) {
        return [de, para]() -> DWORD {
            return MoveFileExW(de.c_str(), para.c_str(), 0) ? ERROR_SUCCESS : GetLastError();
        };
    };

    // A new copy that is not there: the rename into place fails for real.
    const std::wstring falta = pasta_ + L"falta.exe";
    EXPECT_EQ(ColocarAfastando(local_, renomear(falta, local_)), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(Ler(local_) == antigo);
    EXPECT_EQ(Afastados(), std::vector<std::wstring>{L"Olvar.exe.~00000000000000aa.old"});
    EXPECT_TRUE(Rodando(rodando));
    EXPECT_FALSE(DeleteFileW(local_.c_str())) << "the name is the running program's again";

    std::vector<std::wstring> sorteados;
    const auto sortear = [&](const std::wstring& destino) {
        sorteados.push_back(sorteados.empty() ? ocupado : plataforma::win32::NomeAfastadoPara(destino));
        return sorteados.back();
    };
    EXPECT_EQ(ColocarAfastando(local_, renomear(novo, local_), sortear), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_EQ(sorteados.size(), 2u);
    EXPECT_EQ(Ler(ocupado), "de outro lancador");
    EXPECT_TRUE(Ler(sorteados[1]) == antigo);
    EXPECT_EQ(Ler(local_), "versao nova");
    Encerrar(rodando);
}

TEST_F(CopiaDeModulo, DuasCopiasAoMesmoTempoDeixamOModuloInteiro) {
    for (unsigned rodada = 1; rodada <= 3; ++rodada) {
        SCOPED_TRACE("round " + std::to_string(rodada));
        const std::string novo = Conteudo(16 << 20, rodada);
        Escrever(servidor_, novo);
        Escrever(local_, "versao antiga");
        // Both start together. (A system event: std::latch of this toolchain's library can
        // lose its wake-up here and leave a thread waiting for ever.)
        const plataforma::win32::DonoHandle largada(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(largada);
        bool copiou[2] = {false, false};
        const auto copiar = [&](int i) {
            SistemaWin32 sistema;
            WaitForSingleObject(largada.get(), INFINITE);
            copiou[i] = static_cast<bool>(sistema.CopiarArquivo(servidor_, local_, true));
        };
        std::thread a(copiar, 0), b(copiar, 1);
        SetEvent(largada.get());
        a.join();
        b.join();
        EXPECT_TRUE(copiou[0]);
        EXPECT_TRUE(copiou[1]);
        EXPECT_TRUE(Ler(local_) == novo) << "the local module is not the whole server copy";
        EXPECT_TRUE(SemTemporarios());
    }
}

TEST_F(CopiaDeModulo, ServidorQueMudaDuranteACopiaNaoETomado) {
    Escrever(servidor_, Conteudo(8 * kBlocoDeCopia));
    DefinirData(servidor_, SYSTEMTIME{2024, 6, 0, 1, 10, 0, 0, 0});
    Escrever(local_, "versao antiga");
    bool escritaRecusada = false, horaMudou = false;
    const auto administrador = [&](std::uint64_t copiados, std::uint64_t total) {
        if (copiados == 0 || copiados == total || horaMudou) return;
        // Nobody may rewrite the server copy while it is read...
        escritaRecusada = !DonoArquivo(CreateFileW(servidor_.c_str(), GENERIC_WRITE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   OPEN_EXISTING, 0, nullptr));
        // ...but its time can change, as when an administrator's copy lands.
        const DonoArquivo atributos(CreateFileW(servidor_.c_str(), FILE_WRITE_ATTRIBUTES,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME nova;
        const SYSTEMTIME agora{2024, 6, 0, 2, 10, 0, 0, 0};
        horaMudou = atributos && SystemTimeToFileTime(&agora, &nova) &&
                    SetFileTime(atributos.get(), nullptr, nullptr, &nova);
    };
    const plataforma::ResultadoCopia mudou = sistema_.CopiarArquivo(servidor_, local_, true, administrador);
    EXPECT_FALSE(mudou);
    EXPECT_TRUE(mudou.origemMudou);
    ASSERT_TRUE(horaMudou);
    EXPECT_TRUE(escritaRecusada);
    EXPECT_EQ(Ler(local_), "versao antiga");
    EXPECT_TRUE(SemTemporarios());

    // Left alone, the same copy goes through with the new time.
    ASSERT_TRUE(sistema_.CopiarArquivo(servidor_, local_, true));
    EXPECT_TRUE(MesmaHora(DataDeEscrita(local_), DataDeEscrita(servidor_)));
}

// An administrator publishes while workstations copy: the new version is copied in under a
// temporary name, the live server copy is renamed aside and the new one renamed into its
// place. Both renames work while a workstation reads the old copy, and that copy does not
// count.
TEST_F(CopiaDeModulo, VersaoNovaPublicadaDuranteACopiaEntraEACopiaFalha) {
    Escrever(servidor_, Conteudo(8 * kBlocoDeCopia));
    DefinirData(servidor_, SYSTEMTIME{2024, 6, 0, 1, 10, 0, 0, 0});
    Escrever(local_, "versao antiga");
    const std::wstring publicada = pasta_ + L"servidor.exe.publicando";
    const std::wstring anterior = pasta_ + L"servidor.exe.anterior";
    const std::string nova = Conteudo(8 * kBlocoDeCopia, 2);
    bool tentada = false;
    DWORD erroAoRenomear = ERROR_SUCCESS;
    const auto administrador = [&](std::uint64_t copiados, std::uint64_t total) {
        if (copiados == 0 || copiados == total || tentada) return;
        tentada = true;
        Escrever(publicada, nova);
        DefinirData(publicada, SYSTEMTIME{2024, 6, 0, 2, 10, 0, 0, 0});
        // A rename straight over the copy being read is refused (error 5) while it is open.
        if (!MoveFileExW(servidor_.c_str(), anterior.c_str(), 0) ||
            !MoveFileExW(publicada.c_str(), servidor_.c_str(), 0))
            erroAoRenomear = GetLastError();
    };
    const plataforma::ResultadoCopia substituida =
        sistema_.CopiarArquivo(servidor_, local_, true, administrador);
    EXPECT_EQ(substituida.falha.codigo, ERROR_FILE_INVALID);
    EXPECT_TRUE(substituida.origemMudou) << "the launcher tells this from a local failure by it";
    ASSERT_TRUE(tentada);
    EXPECT_EQ(erroAoRenomear, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(Ler(local_) == "versao antiga");
    EXPECT_TRUE(Temporarios().empty());

    // The next copy brings the new version.
    ASSERT_TRUE(sistema_.CopiarArquivo(servidor_, local_, true));
    EXPECT_TRUE(Ler(local_) == nova);
}

TEST_F(CopiaDeModulo, ProgressoVaiDeZeroAoTotalBlocoABloco) {
    struct Caso {
        std::size_t tamanho;
        std::size_t chamadas;  // the start, then one per block
    };
    const Caso casos[] = {{.tamanho = 0, .chamadas = 1},
                          {.tamanho = 1, .chamadas = 2},
                          {.tamanho = kBlocoDeCopia, .chamadas = 2},
                          {.tamanho = 3 * kBlocoDeCopia + 10, .chamadas = 5}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE("size " + std::to_string(caso.tamanho));
        Escrever(servidor_, Conteudo(caso.tamanho));
        Remover(local_);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> ouvido;
        ASSERT_TRUE(sistema_.CopiarArquivo(servidor_, local_, false, [&](auto copiados, auto total) {
            ouvido.emplace_back(copiados, total);
        }));
        EXPECT_EQ(Ler(local_), Conteudo(caso.tamanho));
        ASSERT_EQ(ouvido.size(), caso.chamadas);
        EXPECT_EQ(ouvido.front(), std::make_pair(std::uint64_t{0}, std::uint64_t{caso.tamanho}));
        EXPECT_EQ(ouvido.back(), std::make_pair(std::uint64_t{caso.tamanho}, std::uint64_t{caso.tamanho}));
        for (std::size_t i = 1; i < ouvido.size(); ++i) {
            EXPECT_GT(ouvido[i].first, ouvido[i - 1].first);
            EXPECT_EQ(ouvido[i].second, caso.tamanho);
        }
    }
}

// A scanner holds a file for a moment: waited out. Held for long: given up after about a second.
TEST_F(CopiaDeModulo, TravasBrevesSaoEsperadasAsLongasNao) {
    struct Caso {
        const char* nome;
        bool noServidor;  // else the local copy is held
        DWORD duracaoMs;
        bool copia;
    };
    const Caso casos[] = {
        {.nome = "local copy held for 300 ms", .noServidor = false, .duracaoMs = 300,
         .copia = true},
        {.nome = "server copy written for 300 ms", .noServidor = true, .duracaoMs = 300,
         .copia = true},
        {.nome = "local copy held for 5 s", .noServidor = false, .duracaoMs = 5000, .copia = false},
        {.nome = "server copy written for 5 s", .noServidor = true, .duracaoMs = 5000,
         .copia = false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Escrever(servidor_, "versao nova");
        Escrever(local_, "versao antiga");
        DonoArquivo trava = caso.noServidor
            ? DonoArquivo(CreateFileW(servidor_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr))
            : DonoArquivo(CreateFileW(local_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(trava);
        const HANDLE fim = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread segurar([&] {
            WaitForSingleObject(fim, caso.duracaoMs);
            trava.Fechar();
        });
        const auto inicio = Relogio::now();
        const bool copiou = static_cast<bool>(sistema_.CopiarArquivo(servidor_, local_, true));
        const auto passou = std::chrono::duration_cast<milliseconds>(Relogio::now() - inicio);
        SetEvent(fim);
        segurar.join();
        CloseHandle(fim);

        EXPECT_EQ(copiou, caso.copia);
        EXPECT_EQ(Ler(local_), caso.copia ? "versao nova" : "versao antiga");
        if (caso.copia) {
            EXPECT_GE(passou, milliseconds(250));
            EXPECT_LT(passou, milliseconds(900));
        } else {
            EXPECT_GE(passou, milliseconds(900));
            EXPECT_LT(passou, milliseconds(2000)) << "a long lock must not be waited for";
        }
        EXPECT_TRUE(SemTemporarios());
    }
}

// A patient copy runs on a deadline thread. One that moves is placed with its progress heard to
// the end; one that goes still past its patience (here its signature's verdict stalls, as a
// copy does on a stalled server) is given up and never placed, even when the stall ends.
TEST_F(CopiaDeModulo, CopiaParadaEDesistidaENuncaColocada) {
    const std::string novo = Conteudo(3 * kBlocoDeCopia + 10);
    Escrever(servidor_, novo);
    Escrever(local_, "versao antiga");
    std::uint64_t ouvido = 0;
    int esperas = 0;
    const plataforma::PacienciaDaCopia paciencia{.parada = milliseconds(400), .enquantoEspera = [&] { ++esperas; }};
    auto feita = sistema_.CopiarArquivo(
        servidor_, local_, true, [&](std::uint64_t copiados, std::uint64_t) { ouvido = copiados; }, paciencia,
        [](const plataforma::Assinatura&) { return true; });
    ASSERT_TRUE(feita) << testing::PrintToString(feita.falha.texto);
    EXPECT_FALSE(feita.abandonada);
    EXPECT_TRUE(feita.retido);
    EXPECT_EQ(ouvido, novo.size());
    feita.retido.reset();
    EXPECT_TRUE(Ler(local_) == novo) << "the moving copy was not placed whole";

    Escrever(local_, "versao antiga");
    struct Parada {
        std::atomic<bool> liberar{false}, respondeu{false};
    };
    const auto parada = std::make_shared<Parada>();
    esperas = 0;
    const auto inicio = Relogio::now();
    const auto desistida = sistema_.CopiarArquivo(servidor_, local_, true, {}, paciencia,
                                                  [parada](const plataforma::Assinatura&) {
                                                      while (!parada->liberar) Sleep(5);
                                                      parada->respondeu = true;
                                                      return true;
                                                  });
    const auto passou = Relogio::now() - inicio;
    EXPECT_FALSE(desistida);
    EXPECT_TRUE(desistida.abandonada);
    EXPECT_GE(passou, milliseconds(400));
    EXPECT_LT(passou, milliseconds(2000));
    EXPECT_GE(esperas, 3) << "the window answers while the copy is watched";
    parada->liberar = true;
    for (int i = 0; i < 200 && !(parada->respondeu && SemTemporarios()); ++i) Sleep(10);
    EXPECT_TRUE(parada->respondeu);
    EXPECT_TRUE(SemTemporarios());
    EXPECT_TRUE(Ler(local_) == "versao antiga") << "the copy given up was placed";
}

// A launch in the second the report reads a local copy sets that copy aside and places the
// new one; the report meanwhile hashes and checks the copy it opened, which nobody can write.
TEST_F(CopiaDeModulo, CopiaEmExameAindaPodeSerPostaDeLado) {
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

TEST_F(CopiaDeModulo, EntradasRuinsFalhamSemDeixarNadaParaTras) {
    // A zero-byte server copy is copied as it is.
    Escrever(servidor_, "");
    DefinirData(servidor_, SYSTEMTIME{2024, 6, 0, 1, 10, 0, 0, 0});
    Escrever(local_, "versao antiga");
    EXPECT_TRUE(sistema_.CopiarArquivo(servidor_, local_, true));
    EXPECT_EQ(Ler(local_), "");
    EXPECT_TRUE(MesmaHora(DataDeEscrita(local_), DataDeEscrita(servidor_)));

    // A server "copy" that is a folder: no copy, at once (it is no lock to wait for).
    const std::wstring pastaNoServidor = pasta_ + L"Lumar.exe servidor";
    ASSERT_TRUE(CreateDirectoryW(pastaNoServidor.c_str(), nullptr));
    Escrever(local_, "versao antiga");
    const auto inicio = Relogio::now();
    EXPECT_FALSE(sistema_.CopiarArquivo(pastaNoServidor, local_, true));
    EXPECT_FALSE(sistema_.CopiarArquivo(pastaNoServidor, pasta_ + L"Lumar.exe", false));
    EXPECT_LT(Relogio::now() - inicio, milliseconds(500));
    EXPECT_EQ(Ler(local_), "versao antiga");
    EXPECT_FALSE(Existe(L"Lumar.exe"));

    // A folder where the local program should be stays a folder.
    Escrever(servidor_, "versao nova");
    ASSERT_TRUE(CreateDirectoryW((pasta_ + L"Hevrin.exe").c_str(), nullptr));
    const plataforma::ResultadoCopia emPasta = sistema_.CopiarArquivo(servidor_, pasta_ + L"Hevrin.exe", true);
    EXPECT_FALSE(emPasta);
    EXPECT_FALSE(emPasta.origemMudou) << "a local failure is no change of the server copy";
    EXPECT_NE(GetFileAttributesW((pasta_ + L"Hevrin.exe").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);

    // A read-only local folder: Windows ignores the attribute on folders (and Wine's root does
    // too), so the copy works; where the folder takes no file, it fails. Never half of it.
    const std::wstring somenteLeitura = pasta_ + L"somente leitura\\";
    ASSERT_TRUE(CreateDirectoryW(somenteLeitura.c_str(), nullptr));
    Escrever(somenteLeitura + L"Olvar.exe", "versao antiga");
    ASSERT_TRUE(SetFileAttributesW(somenteLeitura.c_str(), FILE_ATTRIBUTE_READONLY));
    const bool copiou =
        static_cast<bool>(sistema_.CopiarArquivo(servidor_, somenteLeitura + L"Olvar.exe", true));
    EXPECT_EQ(Ler(somenteLeitura + L"Olvar.exe"), copiou ? "versao nova" : "versao antiga");
    WIN32_FIND_DATAW achado;
    const HANDLE busca = FindFirstFileW((somenteLeitura + L"*.tmp").c_str(), &achado);
    EXPECT_EQ(busca, INVALID_HANDLE_VALUE) << "a temporary file was left in the read-only folder";
    if (busca != INVALID_HANDLE_VALUE) FindClose(busca);
    SetFileAttributesW(somenteLeitura.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(SemTemporarios());
}

// A local folder so deep that the program's path is at MAX_PATH, or beyond: the temporary
// name is longer still, and the copy must work all the same.
TEST_F(CopiaDeModulo, CaminhoNoLimiteDeMaxPathEAlem) {
    Escrever(servidor_, Conteudo(3 * kBlocoDeCopia));
    for (const std::size_t comprimento : {std::size_t{MAX_PATH - 1}, std::size_t{300}}) {
        SCOPED_TRACE("path of " + std::to_string(comprimento) + " characters");
        const std::wstring nome = L"\\Olvar.exe";
        const std::wstring pasta = pasta_ + std::wstring(comprimento - pasta_.size() - nome.size(), L'p');
        const std::wstring local = pasta + nome;
        ASSERT_EQ(local.size(), comprimento);
        const std::wstring longa = L"\\\\?\\" + pasta;
        ASSERT_TRUE(CreateDirectoryW(longa.c_str(), nullptr));

        const bool copiou = static_cast<bool>(sistema_.CopiarArquivo(servidor_, local, false));
        EXPECT_TRUE(copiou);
        EXPECT_EQ(Ler(L"\\\\?\\" + local), copiou ? Conteudo(3 * kBlocoDeCopia) : "");
        WIN32_FIND_DATAW achado;
        std::vector<std::wstring> nomes;
        const HANDLE busca = FindFirstFileW((longa + L"\\*").c_str(), &achado);
        ASSERT_NE(busca, INVALID_HANDLE_VALUE);
        do {
            if (achado.cFileName[0] != L'.') nomes.push_back(achado.cFileName);
        } while (FindNextFileW(busca, &achado));
        FindClose(busca);
        EXPECT_EQ(nomes, (std::vector<std::wstring>{L"Olvar.exe"}) ) << "nothing else beside it";
        for (const auto& n : nomes) DeleteFileW((longa + L"\\" + n).c_str());
        ASSERT_TRUE(RemoveDirectoryW(longa.c_str()));
    }
}

TEST(CaminhoEstendido, SoCaminhosLongosGanhamOPrefixo) {
    const std::wstring longo(260, L'x');
    wchar_t atual[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, atual), 0u);
    std::wstring pastaAtual = atual;
    if (pastaAtual.back() != L'\\') pastaAtual += L'\\';
    const std::pair<std::wstring, std::wstring> casos[] = {
        {L"C:\\local\\Olvar.exe", L"C:\\local\\Olvar.exe"},
        {L"C:\\local\\" + longo, L"\\\\?\\C:\\local\\" + longo},
        {L"C:/local/./outra/../" + longo, L"\\\\?\\C:\\local\\" + longo},
        {L"\\\\servidor\\sistemas\\" + longo, L"\\\\?\\UNC\\servidor\\sistemas\\" + longo},
        {longo, L"\\\\?\\" + pastaAtual + longo},
        {L"\\\\?\\C:\\" + longo, L"\\\\?\\C:\\" + longo},
    };
    for (const auto& [dado, esperado] : casos)
        EXPECT_EQ(plataforma::win32::CaminhoEstendido(dado), esperado);
}

// Error texts name the real cause: the code is read before the message is composed.
TEST_F(CopiaDeModulo, MensagensDeErroNomeiamACausaReal) {
    Escrever(local_, "x");
    const std::wstring somenteLeitura = pasta_ + L"config.txt";
    Escrever(somenteLeitura, "antigo");
    ASSERT_TRUE(SetFileAttributesW(somenteLeitura.c_str(), FILE_ATTRIBUTE_READONLY));
    const DonoArquivo aberto = AbrirCompartilhado(local_);
    ASSERT_TRUE(aberto);
    struct Caso {
        const char* nome;
        std::function<void()> acao;
        DWORD codigo;
    };
    const Caso casos[] = {
        {"time of a missing file", [&] { sistema_.LerDados(pasta_ + L"falta.exe"); },
         ERROR_FILE_NOT_FOUND},
        {"reading a missing file", [&] { sistema_.AbrirLeitura(pasta_ + L"falta.txt"); },
         ERROR_FILE_NOT_FOUND},
        {"saving over a read-only file", [&] { sistema_.GravarAtomico(somenteLeitura, "novo"); },
         ERROR_ACCESS_DENIED},
        {"saving into a missing folder",
         [&] { sistema_.GravarAtomico(pasta_ + L"falta\\config.txt", "novo"); }, ERROR_PATH_NOT_FOUND},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        SetLastError(ERROR_SUCCESS);
        try {
            caso.acao();
            ADD_FAILURE() << "no error";
        } catch (const plataforma::ErroES& erro) {
            const std::string esperado = plataforma::win32::MensagemDoSistema(caso.codigo);
            const std::string mensagem = erro.what();
            EXPECT_TRUE(mensagem.ends_with(": " + esperado))
                << "message: " << mensagem << "\nexpected cause: " << esperado;
        }
    }
    SetFileAttributesW(somenteLeitura.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A DLL beside the program (Plantada.dll lies beside the test program) is never loaded on
// demand: only the system folder counts.
TEST(CargaTardia, SoCarregaDllsDaPastaDoSistema) {
    using Plantada = int (*)();
    EXPECT_EQ(plataforma::win32::CarregarFuncao<Plantada>(L"Plantada.dll", "Plantada"), nullptr);
    EXPECT_NE(plataforma::win32::CarregarFuncao<decltype(&GetTickCount64)>(L"kernel32.dll",
                                                                            "GetTickCount64"),
              nullptr);
    // The ordinary search, beside the program first, does find it: the refusal above is real.
    const HMODULE plantada = LoadLibraryW(L"Plantada.dll");
    ASSERT_NE(plantada, nullptr);
    FreeLibrary(plantada);
}

}  // namespace
