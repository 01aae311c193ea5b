// The Win32 file and process services, on the real system: sharing, file times, the atomic
// copy and save, the command line a started program receives, the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "CaminhosDeTeste.h"
#include "PastaDeTeste.h"
#include "atualizacao/MesmaVersao.h"
#include "config/ArquivoConfig.h"
#include "platform/Ansi.h"
#include "platform/Substituicao.h"
#include "platform/Texto.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SistemaWin32.h"
#include "platform/win32/SubstituicaoArquivo.h"

namespace {

using plataforma::TipoDeFalha;
using plataforma::win32::DonoArquivo;
using plataforma::win32::DonoLocal;
using plataforma::win32::SistemaWin32;
using plataforma::win32::SubstituirArquivo;

using SistemaWin32Teste = PastaDeTeste;

std::uint64_t Passos(const FILETIME& tempo) {
    return (static_cast<std::uint64_t>(tempo.dwHighDateTime) << 32) | tempo.dwLowDateTime;
}

// The time and size come from the directory entry: neither a handle that shares nothing nor
// a running program stands in the way.
TEST_F(SistemaWin32Teste, DadosSeLeemComOArquivoAbertoOuEmExecucao) {
    const std::wstring servidor = pasta_ + L"servidor.exe", programa = pasta_ + L"Olvar.exe";
    Escrever(servidor, "versao do servidor");
    DefinirData(servidor, SYSTEMTIME{2025, 3, 0, 14, 17, 42, 37, 500});
    {
        const DonoArquivo exclusivo(CreateFileW(servidor.c_str(), GENERIC_READ, 0, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(exclusivo);
        const plataforma::DadosDoArquivo dados = sistema_.LerDados(servidor);
        EXPECT_EQ(dados.tamanho, 18u);
        EXPECT_EQ(dados.escrita, Passos(DataDeEscrita(servidor)));
    }

    ASSERT_TRUE(CopyFileW(ZARPAR_MODULO_DEMO, programa.c_str(), FALSE));
    SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", L"2000");
    const bool iniciado = !sistema_.IniciarPrograma(L"\"" + programa + L"\"");
    SetEnvironmentVariableW(L"ZARPAR_MODULO_ESPERA_MS", nullptr);
    ASSERT_TRUE(iniciado);
    Sleep(300);
    WIN32_FILE_ATTRIBUTE_DATA esperado{};
    ASSERT_TRUE(GetFileAttributesExW(programa.c_str(), GetFileExInfoStandard, &esperado));
    const plataforma::DadosDoArquivo dados = sistema_.LerDados(programa);
    EXPECT_EQ(dados.tamanho, esperado.nFileSizeLow);
    EXPECT_EQ(dados.escrita, Passos(esperado.ftLastWriteTime));

    EXPECT_THROW(sistema_.LerDados(pasta_ + L"naoexiste.exe"), plataforma::ErroES);
}

// A program without a console writes to whatever handle it was given, or to nothing.
TEST_F(SistemaWin32Teste, ErroPadraoRecebeUtf8OuNada) {
    const std::wstring arquivo = pasta_ + L"erro.txt";
    const HANDLE original = GetStdHandle(STD_ERROR_HANDLE);
    {
        const DonoArquivo saida(CreateFileW(arquivo.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                            CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(saida);
        SetStdHandle(STD_ERROR_HANDLE, saida.get());
        sistema_.EscreverErroPadrao(L"Olvar.exe: a cópia falhou\r\n");
        for (const HANDLE nenhum : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
            SetStdHandle(STD_ERROR_HANDLE, nenhum);
            sistema_.EscreverErroPadrao(L"perdido\r\n");
        }
        SetStdHandle(STD_ERROR_HANDLE, original);
    }
    EXPECT_EQ(Ler(arquivo), "Olvar.exe: a c\xc3\xb3pia falhou\r\n");
}

// Every time a file can carry is read as it is: no conversion to local or DOS time that could
// fail on the way.
TEST_F(SistemaWin32Teste, DatasDe1601EmDianteSemConversao) {
    const std::wstring arquivo = pasta_ + L"Olvar.exe";
    Escrever(arquivo, "x");
    const SYSTEMTIME datas[] = {
        {1601, 1, 0, 1, 0, 0, 0, 0},       {1970, 1, 0, 1, 0, 0, 0, 0},
        {1979, 12, 0, 31, 23, 59, 59, 0},  {1980, 1, 0, 1, 0, 0, 0, 0},
        {2107, 12, 0, 31, 23, 59, 59, 0},  {2108, 1, 0, 1, 0, 0, 0, 0},
        {2200, 6, 0, 1, 12, 0, 0, 0},      {30827, 12, 0, 31, 23, 59, 59, 999},
    };
    for (const SYSTEMTIME& data : datas) {
        SCOPED_TRACE(data.wYear);
        DefinirData(arquivo, data);
        FILETIME esperado;
        ASSERT_TRUE(SystemTimeToFileTime(&data, &esperado));
        if (Passos(DataDeEscrita(arquivo)) != Passos(esperado)) {
            // Under Wine the host's file system may keep a narrower range (ext4: 1901 to 2446).
            EXPECT_TRUE(data.wYear < 1901 || data.wYear > 2446) << "the time was not kept";
            continue;
        }
        EXPECT_EQ(sistema_.LerDados(arquivo).escrita, Passos(esperado));
    }
}

// Two real files compared the way a launch compares them.
TEST_F(SistemaWin32Teste, MesmaVersaoEntreArquivosReais) {
    const std::wstring local = pasta_ + L"local.exe", servidor = pasta_ + L"servidor.exe";
    const SYSTEMTIME base{2026, 1, 1, 5, 8, 30, 0, 0};
    const auto mais = [&](int segundos, int milissegundos) {
        SYSTEMTIME t = base;
        t.wSecond = static_cast<WORD>(segundos);
        t.wMilliseconds = static_cast<WORD>(milissegundos);
        return t;
    };
    const struct {
        const char* situacao;
        SYSTEMTIME servidor;
        std::string conteudoServidor;
        bool mesma;
    } casos[] = {
        {"same time and size", base, "versao 1", true},
        {"one second apart", mais(1, 0), "versao 1", true},
        {"a second and a half apart", mais(1, 500), "versao 1", true},
        {"two seconds apart", mais(2, 0), "versao 1", false},
        {"same time, different size", base, "versao 12", false},
        {"server in 1970", {1970, 1, 4, 1, 0, 0, 0, 0}, "versao 1", false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        Escrever(local, "versao 1");
        DefinirData(local, base);
        Escrever(servidor, caso.conteudoServidor);
        DefinirData(servidor, caso.servidor);
        EXPECT_EQ(MesmaVersao(sistema_.LerDados(local), sistema_.LerDados(servidor)), caso.mesma);
        EXPECT_EQ(MesmaVersao(sistema_.LerDados(servidor), sistema_.LerDados(local)), caso.mesma);
    }
}

TEST_F(SistemaWin32Teste, CopiaSubstituiEGuardaADataDaOrigem) {
    const std::wstring origem = pasta_ + L"servidor.exe", destino = pasta_ + L"local.exe";
    Escrever(origem, "versao nova");
    DefinirData(origem, SYSTEMTIME{2024, 6, 0, 1, 10, 0, 0, 0});
    Escrever(destino, "versao antiga, mais longa que a nova");
    ASSERT_TRUE(sistema_.CopiarArquivo(origem, destino, true));
    EXPECT_EQ(Ler(destino), "versao nova");
    EXPECT_EQ(CompareFileTime(&static_cast<const FILETIME&>(DataDeEscrita(origem)),
                              &static_cast<const FILETIME&>(DataDeEscrita(destino))),
              0);
    EXPECT_EQ(sistema_.LerDados(origem).escrita, sistema_.LerDados(destino).escrita);
    EXPECT_TRUE(SemTemporarios());
}

TEST_F(SistemaWin32Teste, CopiaFalhaSemEstragarODestino) {
    const std::wstring origem = pasta_ + L"servidor.exe", destino = pasta_ + L"local.exe";
    Escrever(origem, "versao nova");
    Escrever(destino, "versao antiga");
    {
        // Held open by someone else: the replace fails and the old copy stays whole.
        const DonoArquivo aberto = AbrirCompartilhado(destino);
        ASSERT_TRUE(aberto);
        EXPECT_FALSE(sistema_.CopiarArquivo(origem, destino, true));
    }
    EXPECT_EQ(Ler(destino), "versao antiga");
    // Told not to overwrite, an existing target is left alone; no source, or no destination
    // folder. Each failure carries the system's own reason.
    const struct {
        const char* caso;
        std::wstring origem, destino;
        bool sobrescrever;
        DWORD erro;
        plataforma::TipoDeFalha tipo;
    } falhas[] = {
        {"target exists", origem, destino, false, ERROR_FILE_EXISTS, TipoDeFalha::Outra},
        {"no source", pasta_ + L"naoexiste.exe", destino, true, ERROR_FILE_NOT_FOUND,
         TipoDeFalha::NaoEncontrado},
        {"no destination folder", origem, pasta_ + L"sem pasta\\local.exe", false, ERROR_PATH_NOT_FOUND,
         TipoDeFalha::NaoEncontrado},
    };
    for (const auto& falha : falhas) {
        const plataforma::ResultadoCopia resultado =
            sistema_.CopiarArquivo(falha.origem, falha.destino, falha.sobrescrever);
        EXPECT_EQ(resultado.falha.codigo, falha.erro) << falha.caso;
        EXPECT_EQ(resultado.falha.tipo, falha.tipo) << falha.caso;
        EXPECT_EQ(plataforma::ParaUtf8(resultado.falha.texto), plataforma::win32::MensagemDoSistema(falha.erro))
            << falha.caso;
    }
    EXPECT_EQ(Ler(destino), "versao antiga");
    EXPECT_TRUE(SemTemporarios());
    // A first copy to a missing target works in the mode that refuses to overwrite.
    EXPECT_TRUE(sistema_.CopiarArquivo(origem, pasta_ + L"novo.exe", false));
    EXPECT_EQ(Ler(pasta_ + L"novo.exe"), "versao nova");
}

// The codes that a copy from a server folder meets become the kinds the launcher tells apart;
// the code and the system's text stay beside the kind, and no code is no failure.
TEST(FalhaDoSistema, CodigosViramTiposEGuardamCodigoETexto) {
    const struct {
        DWORD codigo;
        TipoDeFalha tipo;
    } casos[] = {
        {ERROR_ACCESS_DENIED, TipoDeFalha::AcessoNegado},  {ERROR_SHARING_VIOLATION, TipoDeFalha::EmUso},
        {ERROR_DISK_FULL, TipoDeFalha::DiscoCheio},        {ERROR_HANDLE_DISK_FULL, TipoDeFalha::DiscoCheio},
        {ERROR_BAD_NETPATH, TipoDeFalha::Rede},            {ERROR_NETNAME_DELETED, TipoDeFalha::Rede},
        {ERROR_FILE_INVALID, TipoDeFalha::Outra},          {ERROR_INVALID_FUNCTION, TipoDeFalha::Outra},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        const plataforma::Falha falha = plataforma::win32::FalhaDoSistema(caso.codigo);
        EXPECT_TRUE(falha);
        EXPECT_EQ(falha.tipo, caso.tipo);
        EXPECT_EQ(falha.codigo, caso.codigo);
        EXPECT_EQ(plataforma::ParaUtf8(falha.texto), plataforma::win32::MensagemDoSistema(caso.codigo));
    }
    EXPECT_FALSE(plataforma::win32::FalhaDoSistema(ERROR_SUCCESS));
}

TEST_F(SistemaWin32Teste, ProgramaIniciadoRecebeALinhaDeComandoExata) {
    CreateDirectoryW((pasta_ + L"Pasta Com Espaços\\").c_str(), nullptr);
    const std::wstring programa = pasta_ + L"Pasta Com Espaços\\Olvar.exe";
    ASSERT_TRUE(CopyFileW(ZARPAR_MODULO_DEMO, programa.c_str(), FALSE));
    const std::wstring linha = L"\"" + programa + L"\" -empresa 2";

    SetEnvironmentVariableW(L"ZARPAR_MODULO_SEM_JANELA", L"1");
    const bool iniciou = !sistema_.IniciarPrograma(linha);
    SetEnvironmentVariableW(L"ZARPAR_MODULO_SEM_JANELA", nullptr);
    ASSERT_TRUE(iniciou);

    const std::wstring registro = programa + L".linha.txt";
    std::string recebido;
    for (int i = 0; i < 200 && recebido.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        recebido = Ler(registro);
    }
    const std::string esperado = plataforma::ParaUtf8(linha) + "\n";
    EXPECT_EQ(recebido, esperado);
    const plataforma::Falha falha = sistema_.IniciarPrograma(L"\"" + pasta_ + L"naoexiste.exe\"");
    EXPECT_EQ(falha.tipo, plataforma::TipoDeFalha::NaoEncontrado);
    EXPECT_EQ(falha.codigo, static_cast<unsigned long>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SistemaWin32Teste, PastaComAcentoFazIdaEVoltaPelaPaginaAnsi) {
    ASSERT_EQ(GetACP(), 1252u);
    const std::wstring pasta = L"C:\\Módulos Ação\\";
    EXPECT_EQ(plataforma::ParaAnsi(pasta), "C:\\M\xF3" "dulos A\xE7\xE3o\\");
    EXPECT_EQ(plataforma::DeAnsi(plataforma::ParaAnsi(pasta)), pasta);

    // Through a real file: what the writer stores, the reader gives back.
    const std::wstring config = pasta_ + L"config.txt";
    sistema_.GravarAtomico(config, config::SerializarConfig({pasta, pasta_, false, true, {}, {}, {}, {}}));
    config::LeitorLinhas leitor(sistema_.AbrirLeitura(config));
    EXPECT_EQ(leitor.LerLinha(), pasta);
    EXPECT_EQ(leitor.LerLinha(), pasta_);
}

TEST_F(SistemaWin32Teste, GravacaoQueFalhaDeixaOArquivoAnterior) {
    const std::wstring config = pasta_ + L"config.txt";
    sistema_.GravarAtomico(config, "antigo\r\n");
    EXPECT_EQ(Ler(config), "antigo\r\n");
    {
        // A reader holds it: the swap cannot happen, and the old text must survive.
        const DonoArquivo leitor = AbrirCompartilhado(config);
        ASSERT_TRUE(leitor);
        EXPECT_THROW(sistema_.GravarAtomico(config, "novo\r\n"), plataforma::ErroES);
    }
    EXPECT_EQ(Ler(config), "antigo\r\n");
    EXPECT_TRUE(SemTemporarios());
    EXPECT_THROW(sistema_.GravarAtomico(pasta_ + L"sem pasta\\config.txt", "x"), plataforma::ErroES);
    sistema_.GravarAtomico(config, "novo\r\n");
    EXPECT_EQ(Ler(config), "novo\r\n");
}

// A folder where the file may be changed but no file created beside it. Under Wine, root
// creates files anywhere, so the name is made so long that the temporary name beside it,
// 22 characters longer, is more than a file name may hold.
TEST_F(SistemaWin32Teste, SemArquivoTemporarioPossivelReescreveNoLugar) {
    const std::wstring config = L"\\\\?\\" + pasta_ + std::wstring(236, L'c') + L".txt";

    Escrever(config, std::string(5000, 'a') + "\r\n");
    sistema_.GravarAtomico(config, "curto\r\n");
    EXPECT_EQ(Ler(config), "curto\r\n") << "the longer old content is cut off";
    sistema_.GravarAtomico(config, std::string(70000, 'b'));
    EXPECT_EQ(Ler(config), std::string(70000, 'b'));

    // A read-only file is refused and kept, whichever way the write would go.
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(sistema_.GravarAtomico(config, "novo\r\n"), plataforma::ErroES);
    EXPECT_EQ(Ler(config), std::string(70000, 'b'));
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Held open by a reader that lets nobody write: nothing changes.
    {
        const DonoArquivo leitor(CreateFileW(config.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(leitor);
        EXPECT_THROW(sistema_.GravarAtomico(config, "novo\r\n"), plataforma::ErroES);
    }
    EXPECT_EQ(Ler(config), std::string(70000, 'b'));

    // With no file to rewrite, the failure to create one is the answer.
    ASSERT_TRUE(DeleteFileW(config.c_str()));
    EXPECT_THROW(sistema_.GravarAtomico(config, "novo\r\n"), plataforma::ErroES);
    EXPECT_EQ(GetFileAttributesW(config.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(SemTemporarios());
}

// A save killed half-way (or an older version's) left its temporary file: the next save of
// that file takes it away, and leaves what is not a save's alone.
TEST_F(SistemaWin32Teste, GravacaoRemoveTemporariosDeUmaGravacaoInterrompida) {
    const std::wstring config = pasta_ + L"config.txt";
    Escrever(config, "antigo\r\n");
    const struct {
        const wchar_t* nome;
        bool fica;
    } casos[] = {
        {L"config.txt.~0123456789abcdef.tmp", false},
        {L"config.txt.~1a2b.tmp", false},  // an older version's, named after its process
        {L"config.txt.~notas.tmp", true},
        {L"Zarpar.senha.~0123456789abcdef.tmp", true},  // another file's
    };
    for (const auto& caso : casos) Escrever(pasta_ + caso.nome, "gravacao interrompida");
    sistema_.GravarAtomico(config, "novo\r\n");
    EXPECT_EQ(Ler(config), "novo\r\n");
    for (const auto& caso : casos) {
        EXPECT_EQ(GetFileAttributesW((pasta_ + caso.nome).c_str()) != INVALID_FILE_ATTRIBUTES, caso.fica)
            << plataforma::ParaUtf8(caso.nome);
    }
}

// The explicit entries of a file's access list (those it does not inherit from its folder).
std::vector<std::pair<std::vector<BYTE>, ACCESS_MASK>> EntradasExplicitas(const std::wstring& arquivo,
                                                                          bool* protegida = nullptr) {
    PACL acesso = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    std::vector<std::pair<std::vector<BYTE>, ACCESS_MASK>> entradas;
    if (GetNamedSecurityInfoW(arquivo.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &acesso, nullptr, &descritor) != ERROR_SUCCESS)
        return entradas;
    const DonoLocal dono(descritor);
    SECURITY_DESCRIPTOR_CONTROL controle = 0;
    DWORD revisao = 0;
    GetSecurityDescriptorControl(descritor, &controle, &revisao);
    if (protegida) *protegida = (controle & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; acesso && i < acesso->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* entrada = nullptr;
        if (!GetAce(acesso, i, reinterpret_cast<void**>(&entrada)) ||
            entrada->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            (entrada->Header.AceFlags & INHERITED_ACE))
            continue;
        const auto* sid = reinterpret_cast<const BYTE*>(&entrada->SidStart);
        entradas.emplace_back(std::vector<BYTE>(sid, sid + GetLengthSid(const_cast<BYTE*>(sid))),
                              entrada->Mask);
    }
    return entradas;
}

// An administrator gave one group read access to config.txt itself: a save keeps that grant,
// and keeps the list protected from the folder's entries or open to them as it was.
TEST_F(SistemaWin32Teste, GravacaoMantemOAcessoDadoAoArquivo) {
    const std::wstring config = pasta_ + L"config.txt";
    BYTE grupo[SECURITY_MAX_SID_SIZE];
    DWORD tamanho = sizeof grupo;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinBackupOperatorsSid, nullptr, grupo, &tamanho));
    for (const bool protegida : {false, true}) {
        SCOPED_TRACE(protegida ? "protected list" : "list that inherits");
        Escrever(config, "antigo\r\n");
        EXPLICIT_ACCESSW concessao{};
        concessao.grfAccessPermissions = FILE_GENERIC_READ;
        concessao.grfAccessMode = GRANT_ACCESS;
        concessao.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        concessao.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
        concessao.Trustee.ptstrName = reinterpret_cast<wchar_t*>(grupo);
        PACL lista = nullptr;
        ASSERT_EQ(SetEntriesInAclW(1, &concessao, nullptr, &lista), static_cast<DWORD>(ERROR_SUCCESS));
        const DonoLocal donoDaLista(lista);
        ASSERT_EQ(SetNamedSecurityInfoW(const_cast<wchar_t*>(config.c_str()), SE_FILE_OBJECT,
                                        DACL_SECURITY_INFORMATION |
                                            (protegida ? PROTECTED_DACL_SECURITY_INFORMATION
                                                       : UNPROTECTED_DACL_SECURITY_INFORMATION),
                                        nullptr, nullptr, lista, nullptr),
                  static_cast<DWORD>(ERROR_SUCCESS));
        // Wine keeps the entries but not the protected mark: compare with what it reports.
        bool eraProtegida = false;
        const auto dadas = EntradasExplicitas(config, &eraProtegida);
        const std::vector<BYTE> sid(grupo, grupo + GetLengthSid(grupo));
        if (std::none_of(dadas.begin(), dadas.end(), [&](const auto& e) { return e.first == sid; }))
            GTEST_SKIP() << "this Wine keeps no access list on its files (only the Unix mode "
                            "bits): the decision is covered by the native tests";

        sistema_.GravarAtomico(config, "novo\r\n");
        EXPECT_EQ(Ler(config), "novo\r\n");
        bool continuaProtegida = !eraProtegida;
        EXPECT_EQ(EntradasExplicitas(config, &continuaProtegida), dadas);
        EXPECT_EQ(continuaProtegida, eraProtegida);
        DeleteFileW(config.c_str());
    }
}

TEST_F(SistemaWin32Teste, GravacaoMantemOsAtributosDoArquivo) {
    const std::wstring config = pasta_ + L"config.txt";
    Escrever(config, "antigo\r\n");
    constexpr DWORD kOcultoESistema = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), kOcultoESistema));
    if ((GetFileAttributesW(config.c_str()) & kOcultoESistema) != kOcultoESistema)
        GTEST_SKIP() << "this Wine prefix's file system keeps no hidden or system attribute";
    sistema_.GravarAtomico(config, "novo\r\n");
    EXPECT_EQ(Ler(config), "novo\r\n");
    EXPECT_EQ(GetFileAttributesW(config.c_str()) & (kOcultoESistema | FILE_ATTRIBUTE_READONLY),
              kOcultoESistema);
    SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The installer's first config.txt, written by the system account: created where nothing is,
// never over a file, and never through a link someone planted in the folder or as the file.
TEST_F(SistemaWin32Teste, PrimeiraInstalacaoSoCria) {
    const std::wstring config = pasta_ + L"config.txt";
    EXPECT_EQ(SubstituirArquivo(config, plataforma::kPrimeiraInstalacao, "primeiro"),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Ler(config), "primeiro");
    EXPECT_EQ(SubstituirArquivo(config, plataforma::kPrimeiraInstalacao, "segundo"),
              static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Ler(config), "primeiro");
    EXPECT_TRUE(SemTemporarios());
}

TEST_F(SistemaWin32Teste, PrimeiraInstalacaoRecusaLigacoes) {
    const std::wstring alheio = pasta_ + L"alheio.txt", outraPasta = pasta_ + L"outra";
    Escrever(alheio, "de outro");
    ASSERT_TRUE(CreateDirectoryW(outraPasta.c_str(), nullptr));
    const std::wstring arquivoLigado = pasta_ + L"ligado\\config.txt";
    const std::wstring pastaLigada = pasta_ + L"pasta ligada";
    ASSERT_TRUE(CreateDirectoryW((pasta_ + L"ligado").c_str(), nullptr));
    // Wine 8 answers CreateSymbolicLinkW with success and makes nothing.
    CreateSymbolicLinkW(arquivoLigado.c_str(), alheio.c_str(), 0);
    const DWORD atributos = GetFileAttributesW(arquivoLigado.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES || !(atributos & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this Wine makes no symbolic links: the refusal is covered by the "
                        "native tests of the decision";
    ASSERT_TRUE(CreateSymbolicLinkW(pastaLigada.c_str(), outraPasta.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY));
    EXPECT_EQ(SubstituirArquivo(arquivoLigado, plataforma::kPrimeiraInstalacao, "plantado"),
              static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
    EXPECT_EQ(Ler(alheio), "de outro");
    EXPECT_EQ(SubstituirArquivo(pastaLigada + L"\\config.txt", plataforma::kPrimeiraInstalacao, "plantado"),
              static_cast<DWORD>(ERROR_CANT_ACCESS_FILE));
    EXPECT_EQ(GetFileAttributesW((outraPasta + L"\\config.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    RemoveDirectoryW(pastaLigada.c_str());
    DeleteFileW(arquivoLigado.c_str());
}

TEST_F(SistemaWin32Teste, ArquivoSomenteLeituraNaoESubstituido) {
    const std::wstring config = pasta_ + L"config.txt";
    Escrever(config, "antigo\r\n");
    ASSERT_TRUE(SetFileAttributesW(config.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(sistema_.GravarAtomico(config, "novo\r\n"), plataforma::ErroES);
    EXPECT_EQ(Ler(config), "antigo\r\n");
    EXPECT_NE(GetFileAttributesW(config.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(SemTemporarios());
}

TEST_F(SistemaWin32Teste, SoArquivosExistem) {
    Escrever(pasta_ + L"a.exe", "");
    EXPECT_TRUE(sistema_.ArquivoExiste(pasta_ + L"a.exe"));
    EXPECT_FALSE(sistema_.ArquivoExiste(pasta_ + L"b.exe"));
    EXPECT_FALSE(sistema_.ArquivoExiste(pasta_)) << "a folder is not a file";
    const std::wstring exe = sistema_.PastaDoExecutavel();
    EXPECT_EQ(exe.back(), L'\\');
    EXPECT_TRUE(sistema_.ArquivoExiste(exe + L"testes_win32.exe"));
}

}  // namespace
