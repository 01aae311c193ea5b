// Local folders named through environment variables: which lines name one, which expansions
// are full paths, which levels are created and checked, and what each owner leads to.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "PastaLocal.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using plataforma::DonoDaPasta;
using plataforma::SistemaMemoria;

// Folder names end in a backslash throughout, because the simulated system and the levels use that
// exact spelling as the key: a name without it would be another entry. In Ana's session kLinha
// expands to precisely kModulos.
const std::wstring kPerfil = L"C:\\Users\\ana\\AppData\\Local\\";
const std::wstring kTessel = kPerfil + L"Tessel\\";
const std::wstring kModulos = kTessel + L"Modulos\\";
const std::wstring kLinha = L"%LOCALAPPDATA%\\Tessel\\Modulos\\";

// Ana's session: her profile exists, as Windows made it.
SistemaMemoria SessaoDaAna() {
    SistemaMemoria s;
    // LOCALAPPDATA has no final backslash, so each line brings its own. VAZIA is defined but
    // empty, unlike NAOHA, which is not here at all: the first expands to nothing, the second
    // stays in the text as typed.
    s.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"},
                   {L"USERNAME", L"ana"},
                   {L"SystemDrive", L"C:"},
                   {L"HOMEDRIVE", L"C:"},
                   {L"HOMEPATH", L"\\Users\\ana"},
                   {L"VAZIA", L""}};
    // The folders stop at the profile. Tessel and Modulos are left out, so a test that finds them
    // either arranged them or saw them made.
    for (const wchar_t* pasta : {L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\AppData\\"})
        s.CriarPasta(pasta);
    s.CriarPasta(kPerfil);
    return s;
}

// Only a defined name between two '%' is replaced. In "%NAOHA%USERNAME%" the name NAOHA is
// unknown, so its text stays and its second '%' opens USERNAME, giving "%NAOHAana". In
// "100%\%USERNAME%" the first pair encloses just a backslash, which is no variable, so the second
// '%' again opens the real name.
TEST(PastaLocal, ExpansaoComoOSistemaAFaz) {
    SistemaMemoria s = SessaoDaAna();
    const struct {
        const wchar_t* texto;
        const wchar_t* expandido;
    } casos[] = {
        {L"%LOCALAPPDATA%\\Tessel\\", L"C:\\Users\\ana\\AppData\\Local\\Tessel\\"},
        {L"%localappdata%\\x", L"C:\\Users\\ana\\AppData\\Local\\x"},  // names ignore case
        {L"%NAOHA%\\Tessel\\", L"%NAOHA%\\Tessel\\"},
        {L"%NAOHA%USERNAME%", L"%NAOHAana"},  // the '%' of an undefined name may open the next
        {L"100%\\%USERNAME%", L"100%\\ana"},
        {L"%%\\%VAZIA%x", L"%%\\x"},
        {L"C:\\Local\\", L"C:\\Local\\"},
    };
    for (const auto& c : casos) EXPECT_EQ(s.ExpandirVariaveis(c.texto), c.expandido);
}

TEST(PastaLocal, LinhaQueNomeiaVariavelECaminhoCompleto) {
    const struct {
        const wchar_t* texto;
        bool nomeia, comeca, completo;
    } casos[] = {
        {L"%LOCALAPPDATA%\\Tessel\\", true, true, false},
        {L"C:\\Tessel\\%USERNAME%\\", true, false, false},  // a name left: not a path to make
        {L"%%\\Tessel\\", false, false, false},
        {L"C:\\100%\\Tessel\\", false, false, true},
        {L"C:\\a%\\b%\\", false, false, true},  // separators are no part of a name
        {L"C:\\Users\\ana\\AppData\\Local\\Tessel\\", false, false, true},
        {L"C:/Users/ana/", false, false, true},
        {L"\\\\srv\\perfis\\ana\\", false, false, true},
        {L"\\\\srv\\perfis", false, false, true},
        {L"\\\\srv\\", false, false, false},
        {L"\\\\\\perfis\\", false, false, false},
        {L"C:Tessel\\", false, false, false},
        {L"\\Tessel\\", false, false, false},
        {L"Tessel\\", false, false, false},
        {L"", false, false, false},
        {L"C:\\Users\\..\\Tessel\\", false, false, false},
        {L"C:\\Users\\.\\Tessel\\", false, false, false},
        {L"C:\\Users\\\\Tessel\\", false, false, false},
        {L"C:\\Tes:sel\\", false, false, false},
        {L"C:\\Tes?sel\\", false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.texto)));
        EXPECT_EQ(NomeiaVariavel(c.texto), c.nomeia);
        EXPECT_EQ(ComecaComVariavel(c.texto), c.comeca);
        EXPECT_EQ(CaminhoCompleto(c.texto), c.completo);
    }
}

TEST(PastaLocal, NiveisACriarEAVerificar) {
    using Niveis = std::vector<std::pair<std::wstring, bool>>;  // folder, owner checked
    const struct {
        const wchar_t* linha;
        Niveis niveis;
    } casos[] = {
        {L"%LOCALAPPDATA%\\Tessel\\Modulos\\",
         {{L"C:\\Users\\", false}, {L"C:\\Users\\ana\\", false}, {L"C:\\Users\\ana\\AppData\\", false},
          {kPerfil, false}, {kTessel, true}, {kModulos, true}}},
        {L"%LOCALAPPDATA%/Tessel/Modulos/",
         {{L"C:\\Users\\", false}, {L"C:\\Users\\ana\\", false}, {L"C:\\Users\\ana\\AppData\\", false},
          {kPerfil, false}, {kTessel, true}, {kModulos, true}}},
        // Under a folder every user shares, the user's own name is the first level to check.
        {L"C:\\Tessel\\%USERNAME%\\", {{L"C:\\Tessel\\", false}, {L"C:\\Tessel\\ana\\", true}}},
        {L"C:\\Tessel\\m%USERNAME%\\x\\",
         {{L"C:\\Tessel\\", false}, {L"C:\\Tessel\\mana\\", true}, {L"C:\\Tessel\\mana\\x\\", true}}},
        {L"\\\\srv\\perfis\\%USERNAME%\\Tessel\\",
         {{L"\\\\srv\\perfis\\ana\\", true}, {L"\\\\srv\\perfis\\ana\\Tessel\\", true}}},
        {L"%HOMEDRIVE%%HOMEPATH%\\Tessel\\",
         {{L"C:\\Users\\", false}, {L"C:\\Users\\ana\\", false}, {L"C:\\Users\\ana\\Tessel\\", true}}},
        // A drive alone is no folder of the system's: everything under it is checked.
        {L"%SystemDrive%\\Tessel\\%USERNAME%\\", {{L"C:\\Tessel\\", true}, {L"C:\\Tessel\\ana\\", true}}},
        // Without its final backslash the last name is part of every program's file name.
        {L"%LOCALAPPDATA%\\Tessel",
         {{L"C:\\Users\\", false}, {L"C:\\Users\\ana\\", false}, {L"C:\\Users\\ana\\AppData\\", false},
          {kPerfil, false}}},
        {L"C:\\Local\\", {}},                  // no variable: used as typed
        {L"%NAOHA%\\Tessel\\", {}},            // undefined: never a folder named after it
        {L"C:\\Tessel\\%NAOHA%\\", {}},
        {L"%USERNAME%\\Tessel\\", {}},         // not a full path once expanded
        {L"%LOCALAPPDATA%\\..\\Tessel\\", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.linha)));
        SistemaMemoria s = SessaoDaAna();
        Niveis niveis;
        for (const NivelDaPasta& n : NiveisDaPasta(s, c.linha)) niveis.emplace_back(n.pasta, n.verificarDono);
        EXPECT_EQ(niveis, c.niveis);
    }
}

TEST(PastaLocal, CriaOQueFaltaERecusaPastaDeOutro) {
    const std::wstring kDeOutro =
        L"A pasta local não pode ser usada: " + kTessel +
        L" pertence a outro usuário, não a você, ao sistema ou aos administradores.";
    const struct {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        std::wstring recusa;
        std::set<std::wstring> criadas;  // made with the user's own access list
    } casos[] = {
        {"first use: the two missing levels are made", [](SistemaMemoria&) {}, L"", {kTessel, kModulos}},
        {"the profile itself missing is made too",
         [](SistemaMemoria& s) { s.pastas.erase(kPerfil); }, L"", {kPerfil, kTessel, kModulos}},
        {"made by the user before", [](SistemaMemoria& s) { s.CriarPasta(kTessel); }, L"", {kModulos}},
        {"made by the system", [](SistemaMemoria& s) {
             s.CriarPasta(kTessel);
             s.donos[kTessel] = DonoDaPasta::Sistema;
         }, L"", {kModulos}},
        {"made by an administrator", [](SistemaMemoria& s) {
             s.CriarPasta(kTessel);
             s.CriarPasta(kModulos);
             s.donos[kModulos] = DonoDaPasta::Administradores;
         }, L"", {}},
        {"the profile owned by someone else is not ours to judge",
         [](SistemaMemoria& s) { s.donos[kPerfil] = DonoDaPasta::Outro; }, L"", {kTessel, kModulos}},
        {"made by another user: refused, nothing made below it", [](SistemaMemoria& s) {
             s.CriarPasta(kTessel);
             s.donos[kTessel] = DonoDaPasta::Outro;
         }, kDeOutro, {}},
        {"owner unreadable: refused", [](SistemaMemoria& s) {
             s.CriarPasta(kTessel);
             s.donosIlegiveis.insert(kTessel);
         }, L"A pasta local não pode ser usada: não foi possível saber a quem pertence " + kTessel +
                L" (Acesso negado.).", {}},
        {"a level that cannot be made stops quietly", [](SistemaMemoria& s) {
             s.pastasQueNaoSeCriam.insert(kTessel);
         }, L"", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        SistemaMemoria s = SessaoDaAna();
        c.arranjo(s);
        const PastaLocalPreparada preparada = PrepararPastaLocal(s, kLinha);
        EXPECT_EQ(preparada.pasta, kModulos);
        EXPECT_EQ(preparada.recusa, c.recusa);
        EXPECT_EQ(s.pastasPrivadas, c.criadas);
    }
}

TEST(PastaLocal, LinhaSemVariavelNaoCriaNemVerifica) {
    SistemaMemoria s = SessaoDaAna();
    s.CriarPasta(L"C:\\Local\\");
    s.donos[L"C:\\Local\\"] = DonoDaPasta::Outro;
    for (const wchar_t* linha : {L"C:\\Local\\", L"C:\\Novo\\", L"%NAOHA%\\Tessel\\"}) {
        const PastaLocalPreparada preparada = PrepararPastaLocal(s, linha);
        EXPECT_EQ(preparada.pasta, linha);
        EXPECT_EQ(preparada.recusa, L"");
    }
    EXPECT_TRUE(s.pastasPrivadas.empty());
    EXPECT_FALSE(s.PastaExiste(L"C:\\Novo\\"));
}

// Another user makes the folder between the look and the creation: it is judged like any
// folder found there.
TEST(PastaLocal, PastaFeitaPorOutroNoMeioDoCaminhoERecusada) {
    class OutroChegaAntes : public SistemaMemoria {
    public:
        bool CriarPastaPrivada(const std::wstring& pasta) override {
            if (pasta != kTessel) return SistemaMemoria::CriarPastaPrivada(pasta);
            CriarPasta(pasta);
            donos[pasta] = DonoDaPasta::Outro;
            return false;
        }
    } s;
    s.variaveis = SessaoDaAna().variaveis;
    s.pastas = SessaoDaAna().pastas;
    const PastaLocalPreparada preparada = PrepararPastaLocal(s, kLinha);
    EXPECT_NE(preparada.recusa.find(kTessel), std::wstring::npos) << testing::PrintToString(preparada.recusa);
    EXPECT_FALSE(s.PastaExiste(kModulos));
}

}  // namespace
