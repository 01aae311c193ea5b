// Local folders on the real system: variables expanded by Windows, folders made with the user's
// own access list, opened without following links and held, their descriptors translated, and
// paths beyond MAX_PATH. Wine makes no junctions and keeps no access lists of other accounts:
// links and foreign owners are judged in the native tests.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <vector>

#include "PastaDeTeste.h"
#include "atualizacao/ConfiancaDaPasta.h"
#include "atualizacao/PastaLocal.h"
#include "platform/Texto.h"
#include "platform/win32/SegurancaWin32.h"

namespace {

using plataforma::Quem;
using plataforma::win32::DonoArquivo;
using plataforma::win32::DonoHandle;
using plataforma::win32::DonoLocal;

using PastaLocalWin32 = PastaDeTeste;

using Sid = std::vector<BYTE>;

Sid Conhecido(WELL_KNOWN_SID_TYPE tipo) {
    Sid sid(SECURITY_MAX_SID_SIZE);
    DWORD tamanho = static_cast<DWORD>(sid.size());
    EXPECT_TRUE(CreateWellKnownSid(tipo, nullptr, sid.data(), &tamanho));
    sid.resize(tamanho);
    return sid;
}

Sid DoUsuario() {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    const DonoHandle dono(token);
    BYTE memoria[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD tamanho = 0;
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, memoria, sizeof memoria, &tamanho));
    const auto* sid = static_cast<const BYTE*>(reinterpret_cast<TOKEN_USER*>(memoria)->User.Sid);
    return Sid(sid, sid + GetLengthSid(const_cast<BYTE*>(sid)));
}

struct Entrada {
    Sid sid;
    ACCESS_MASK acesso;
    BYTE heranca;
};

// The allowed entries of a folder's access list, and whether it is protected from its parent's.
std::vector<Entrada> Entradas(const std::wstring& pasta, bool& protegida) {
    PACL lista = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    std::vector<Entrada> entradas;
    EXPECT_EQ(GetNamedSecurityInfoW(pasta.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &lista, nullptr, &descritor),
              static_cast<DWORD>(ERROR_SUCCESS));
    const DonoLocal dono(descritor);
    SECURITY_DESCRIPTOR_CONTROL controle = 0;
    DWORD revisao = 0;
    GetSecurityDescriptorControl(descritor, &controle, &revisao);
    protegida = (controle & SE_DACL_PROTECTED) != 0;
    for (DWORD i = 0; lista && i < lista->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* entrada = nullptr;
        if (!GetAce(lista, i, reinterpret_cast<void**>(&entrada))) continue;
        EXPECT_EQ(entrada->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << "entry " << i;
        const auto* sid = reinterpret_cast<const BYTE*>(&entrada->SidStart);
        entradas.push_back({Sid(sid, sid + GetLengthSid(const_cast<BYTE*>(sid))), entrada->Mask,
                            entrada->Header.AceFlags});
    }
    return entradas;
}

// The folder made for the user lets nobody else in: every entry of its list is the user's,
// the system's or the administrators', with full control, for all that goes in it. Wine keeps
// no access list on its folders but turns what it is given into the Unix mode, so the part
// that says "nobody else" is checked there too; the rest where lists are kept.
TEST_F(PastaLocalWin32, PastaFeitaParaOUsuarioSoDeixaEntrarOUsuarioOSistemaEOsAdministradores) {
    const std::wstring pasta = pasta_ + L"Tessel\\";
    ASSERT_TRUE(sistema_.CriarPastaPrivada(pasta));
    EXPECT_TRUE(sistema_.PastaExiste(pasta));
    EXPECT_FALSE(sistema_.CriarPastaPrivada(pasta)) << "already there";
    EXPECT_FALSE(sistema_.CriarPastaPrivada(pasta_ + L"falta\\Tessel\\")) << "parent missing";
    // Read back from the open folder, it passes as the user's own.
    const auto aberta = sistema_.AbrirPasta(pasta);
    ASSERT_TRUE(aberta);
    EXPECT_FALSE(aberta->PontoDeReparse());
    EXPECT_EQ(aberta->LerSeguranca().dono, Quem::Usuario);
    EXPECT_EQ(MotivoContraPastaPropria(pasta, *aberta), L"");

    const std::vector<Sid> permitidos{DoUsuario(), Conhecido(WinLocalSystemSid),
                                      Conhecido(WinBuiltinAdministratorsSid)};
    bool protegida = false;
    const std::vector<Entrada> entradas = Entradas(pasta, protegida);
    for (const Entrada& e : entradas) {
        EXPECT_NE(std::find(permitidos.begin(), permitidos.end(), e.sid), permitidos.end())
            << "an entry for somebody else, access " << std::hex << e.acesso;
        EXPECT_EQ(e.acesso & FILE_ALL_ACCESS, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
    }
    EXPECT_TRUE(std::any_of(entradas.begin(), entradas.end(),
                            [&](const Entrada& e) { return e.sid == permitidos[0]; }));
    // A folder made the ordinary way lets others read: the comparison shows the list is ours.
    ASSERT_TRUE(CreateDirectoryW((pasta_ + L"comum\\").c_str(), nullptr));
    bool comumProtegida = false;
    if (Entradas(pasta_ + L"comum\\", comumProtegida).size() <= entradas.size())
        ADD_FAILURE() << "an ordinary folder has no more entries than the user's own";

    if (std::none_of(entradas.begin(), entradas.end(),
                     [&](const Entrada& e) { return e.sid == permitidos[2]; }))
        GTEST_SKIP() << "this Wine keeps no access list on its folders (only the Unix mode "
                        "bits): the protection and the administrators' entry are not stored";
    EXPECT_TRUE(protegida);
    EXPECT_EQ(entradas.size(), 3u);
    for (const Entrada& e : entradas)
        EXPECT_EQ(e.heranca & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE),
                  OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
}

TEST_F(PastaLocalWin32, AbrirOQueNaoEPasta) {
    Escrever(pasta_ + L"arquivo", "x");
    EXPECT_EQ(sistema_.AbrirPasta(pasta_ + L"falta\\"), nullptr);
    EXPECT_EQ(sistema_.AbrirPasta(pasta_ + L"falta\\mais\\"), nullptr);
    EXPECT_EQ(sistema_.AbrirPasta(pasta_ + L"arquivo"), nullptr);
    EXPECT_EQ(sistema_.AbrirPasta(pasta_ + L"arquivo\\dentro\\"), nullptr);
    EXPECT_FALSE(sistema_.PastaExiste(pasta_ + L"arquivo"));
    const auto raiz = sistema_.AbrirPasta(L"C:\\");
    ASSERT_TRUE(raiz) << "a drive's root is a folder too";
    EXPECT_FALSE(raiz->PontoDeReparse());
}

// Whether a folder opened without delete sharing keeps others from opening it to delete it.
bool PastasRespeitamCompartilhamento(const std::wstring& pasta) {
    const std::wstring sonda = pasta + L"sonda\\";
    if (!CreateDirectoryW(sonda.c_str(), nullptr)) return true;
    bool respeitam = false;
    {
        const DonoArquivo retida(CreateFileW(sonda.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        const DonoArquivo outra(CreateFileW(sonda.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        respeitam = retida && !outra;
    }
    RemoveDirectoryW(sonda.c_str());
    return respeitam;
}

// The levels of a prepared folder are held: while the preparation lives nobody renames or
// deletes them, a second launch of the same user prepares and writes in the same folder, and
// once it is gone they can be renamed again.
TEST_F(PastaLocalWin32, NiveisRetidosNaoSeRenomeiamNemSeApagam) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZARPAR_TESTE_PASTA", pasta_.substr(0, pasta_.size() - 1).c_str()));
    const std::wstring tessel = pasta_ + L"Tessel\\", modulos = tessel + L"Modulos\\";
    const std::wstring linha = L"%ZARPAR_TESTE_PASTA%\\Tessel\\Modulos\\";
    {
        const PastaLocalPreparada primeira = PrepararPastaLocal(sistema_, sistema_, linha, config::Origem::Arquivo);
        ASSERT_EQ(primeira.recusa, L"");
        ASSERT_EQ(primeira.pasta, modulos);
        const PastaLocalPreparada segunda = PrepararPastaLocal(sistema_, sistema_, linha, config::Origem::Arquivo);
        EXPECT_EQ(segunda.recusa, L"") << "a second launch of the same user";
        Escrever(modulos + L"Olvar.exe", "modulo");
        EXPECT_EQ(Ler(modulos + L"Olvar.exe"), "modulo");

        if (!PastasRespeitamCompartilhamento(pasta_))
            GTEST_SKIP() << "this system does not enforce share modes on folders (Wine 8 lets a held "
                            "folder be opened for deletion, renamed and removed): the holding is shown "
                            "by the native tests";
        EXPECT_FALSE(MoveFileExW(modulos.c_str(), (pasta_ + L"outra").c_str(), 0)) << "renamed while held";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(MoveFileExW(tessel.c_str(), (pasta_ + L"outra").c_str(), 0)) << "renamed while held";
        ASSERT_TRUE(DeleteFileW((modulos + L"Olvar.exe").c_str()));
        EXPECT_FALSE(RemoveDirectoryW(modulos.c_str())) << "deleted while held";
        EXPECT_TRUE(sistema_.PastaExiste(modulos));
    }
    EXPECT_TRUE(MoveFileExW(modulos.c_str(), (pasta_ + L"outra").c_str(), 0)) << GetLastError();
    EXPECT_TRUE(RemoveDirectoryW((pasta_ + L"outra").c_str())) << GetLastError();
}

// Descriptors as Windows hands them out, turned into who may do what.
TEST(SegurancaWin32, DescritorTraduzido) {
    using plataforma::win32::Sid;
    const Sid usuario = DoUsuario(), sistema = Conhecido(WinLocalSystemSid),
              administradores = Conhecido(WinBuiltinAdministratorsSid), todos = Conhecido(WinWorldSid),
              criador = Conhecido(WinCreatorOwnerSid);
    std::vector<std::uint64_t> memoria(128);  // aligned as an ACL has to be
    auto* lista = reinterpret_cast<PACL>(memoria.data());
    ASSERT_TRUE(InitializeAcl(lista, static_cast<DWORD>(memoria.size() * 8), ACL_REVISION));
    const auto sid = [](const Sid& s) { return const_cast<BYTE*>(s.data()); };
    ASSERT_TRUE(AddAccessAllowedAceEx(lista, ACL_REVISION, 0, FILE_ALL_ACCESS, sid(usuario)));
    ASSERT_TRUE(AddAccessAllowedAceEx(lista, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                                      GENERIC_WRITE, sid(todos)));
    ASSERT_TRUE(AddAccessAllowedAceEx(lista, ACL_REVISION, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE, GENERIC_ALL,
                                      sid(sistema)));
    ASSERT_TRUE(AddAccessDeniedAceEx(lista, ACL_REVISION, 0, FILE_DELETE_CHILD, sid(administradores)));
    // What every file or folder made in it gives its creator: in the user's own folder, the user.
    ASSERT_TRUE(AddAccessAllowedAceEx(lista, ACL_REVISION, INHERIT_ONLY_ACE | OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                                      GENERIC_ALL, sid(criador)));
    ASSERT_TRUE(AddAccessAllowedAceEx(lista, ACL_REVISION, INHERIT_ONLY_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL,
                                      sid(todos)));
    SECURITY_DESCRIPTOR descritor;
    ASSERT_TRUE(InitializeSecurityDescriptor(&descritor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descritor, TRUE, lista, FALSE));

    // No owner set: some file servers hand out such a descriptor.
    plataforma::SegurancaDaPasta seguranca = plataforma::win32::SegurancaDe(&descritor);
    EXPECT_EQ(seguranca.dono, std::nullopt);
    ASSERT_TRUE(seguranca.acessos);
    using plataforma::EntradaDeAcesso;
    const auto iguais = [](const EntradaDeAcesso& a, const EntradaDeAcesso& b) {
        return a.quem == b.quem && a.permite == b.permite && a.soParaHeranca == b.soParaHeranca &&
               a.direitos == b.direitos && a.paraArquivos == b.paraArquivos;
    };
    const std::vector<EntradaDeAcesso> esperadas{
        {.quem = Quem::Usuario, .direitos = FILE_ALL_ACCESS},
        {.quem = Quem::Outro, .direitos = GENERIC_WRITE, .paraArquivos = true},
        {.quem = Quem::Sistema, .soParaHeranca = true, .direitos = GENERIC_ALL, .paraArquivos = true},
        {.quem = Quem::Administradores, .permite = false, .direitos = FILE_DELETE_CHILD},
        {.quem = Quem::Usuario, .soParaHeranca = true, .direitos = GENERIC_ALL, .paraArquivos = true},
        {.quem = Quem::Outro, .soParaHeranca = true, .direitos = GENERIC_ALL},
    };
    ASSERT_EQ(seguranca.acessos->size(), esperadas.size());
    for (std::size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_TRUE(iguais((*seguranca.acessos)[i], esperadas[i])) << "entry " << i;

    for (const auto& [dono, quem] : {std::pair{&usuario, Quem::Usuario}, {&sistema, Quem::Sistema},
                                     {&administradores, Quem::Administradores}, {&todos, Quem::Outro}}) {
        ASSERT_TRUE(SetSecurityDescriptorOwner(&descritor, sid(*dono), FALSE));
        EXPECT_EQ(plataforma::win32::SegurancaDe(&descritor).dono, std::optional(quem));
    }

    // A null list lets everybody do everything, and so does none at all.
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descritor, TRUE, nullptr, FALSE));
    EXPECT_EQ(plataforma::win32::SegurancaDe(&descritor).acessos, std::nullopt);
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descritor, FALSE, nullptr, FALSE));
    EXPECT_EQ(plataforma::win32::SegurancaDe(&descritor).acessos, std::nullopt);
}

TEST_F(PastaLocalWin32, VariaveisExpandidasPeloSistema) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZARPAR_TESTE_PASTA", pasta_.c_str()));
    const std::wstring longa(20000, L'x');
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZARPAR_TESTE_LONGA", longa.c_str()));
    const std::wstring media(1000, L'm');
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZARPAR_TESTE_MEDIA", media.c_str()));
    EXPECT_EQ(sistema_.ExpandirVariaveis(L"%ZARPAR_TESTE_PASTA%Tessel\\"), pasta_ + L"Tessel\\");
    EXPECT_EQ(sistema_.ExpandirVariaveis(L"%zarpar_teste_pasta%"), pasta_);
    EXPECT_EQ(sistema_.ExpandirVariaveis(L"%ZARPAR_NAO_HA%\\Tessel\\"), L"%ZARPAR_NAO_HA%\\Tessel\\");
    EXPECT_EQ(sistema_.ExpandirVariaveis(L"a%ZARPAR_TESTE_MEDIA%b"), L"a" + media + L"b");
    // Beyond what the system expands: left as typed, which no folder is made from.
    EXPECT_EQ(sistema_.ExpandirVariaveis(L"%ZARPAR_TESTE_LONGA%%ZARPAR_TESTE_LONGA%\\"),
              L"%ZARPAR_TESTE_LONGA%%ZARPAR_TESTE_LONGA%\\");
    SetEnvironmentVariableW(L"ZARPAR_TESTE_LONGA", nullptr);
    SetEnvironmentVariableW(L"ZARPAR_TESTE_MEDIA", nullptr);
}

// A variable that makes the folder longer than MAX_PATH: every level is made and checked.
TEST_F(PastaLocalWin32, PastaAlemDeMaxPathECriada) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"ZARPAR_TESTE_PASTA", pasta_.substr(0, pasta_.size() - 1).c_str()));
    const std::wstring a(120, L'a'), b(120, L'b');
    const std::wstring funda = pasta_ + a + L"\\" + b + L"\\";
    ASSERT_GT(funda.size(), static_cast<std::size_t>(MAX_PATH));

    const PastaLocalPreparada preparada =
        PrepararPastaLocal(sistema_, sistema_, L"%ZARPAR_TESTE_PASTA%\\" + a + L"\\" + b + L"\\",
                           config::Origem::Arquivo);

    EXPECT_EQ(preparada.pasta, funda);
    EXPECT_EQ(preparada.recusa, L"");
    EXPECT_TRUE(sistema_.PastaExiste(funda));
    EXPECT_EQ(preparada.retidas.size(), NiveisDaPasta(sistema_, L"%ZARPAR_TESTE_PASTA%\\" + a + L"\\" + b + L"\\", config::Origem::Arquivo).size())
        << "every level held";
    // Long paths are removed through their extended form, which the scratch cleaning lacks.
    RemoveDirectoryW((L"\\\\?\\" + funda).c_str());
    RemoveDirectoryW((L"\\\\?\\" + pasta_ + a).c_str());
}

}  // namespace
