// Per-user local folders on the real system: variables expanded by Windows, folders made with
// the user's own access list, their owner read back, and paths beyond MAX_PATH.
#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <vector>

#include "PastaDeTeste.h"
#include "PastaLocal.h"
#include "platform/Texto.h"

namespace {

using plataforma::DonoDaPasta;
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
    EXPECT_EQ(sistema_.LerDonoDaPasta(pasta), DonoDaPasta::Usuario);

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

TEST_F(PastaLocalWin32, DonoDeQueNaoEPasta) {
    Escrever(pasta_ + L"arquivo", "x");
    EXPECT_EQ(sistema_.LerDonoDaPasta(pasta_ + L"falta\\"), DonoDaPasta::Ausente);
    EXPECT_EQ(sistema_.LerDonoDaPasta(pasta_ + L"arquivo"), DonoDaPasta::Ausente);
    EXPECT_FALSE(sistema_.PastaExiste(pasta_ + L"arquivo"));
    // The owner of a folder made by another account cannot be arranged under Wine, which
    // reports the prefix's user for every file; the decision is covered by the native tests.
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
        PrepararPastaLocal(sistema_, L"%ZARPAR_TESTE_PASTA%\\" + a + L"\\" + b + L"\\");

    EXPECT_EQ(preparada.pasta, funda);
    EXPECT_EQ(preparada.recusa, L"");
    EXPECT_TRUE(sistema_.PastaExiste(funda));
    EXPECT_EQ(sistema_.LerDonoDaPasta(funda), DonoDaPasta::Usuario);
    // Long paths are removed through their extended form, which the scratch cleaning lacks.
    RemoveDirectoryW((L"\\\\?\\" + funda).c_str());
    RemoveDirectoryW((L"\\\\?\\" + pasta_ + a).c_str());
}

}  // namespace
