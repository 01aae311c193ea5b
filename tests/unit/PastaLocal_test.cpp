// Local folders: which lines name a variable, which expansions are full paths, which levels are
// created and judged, what each owner, access list and link leads to, and that what is judged is
// what was opened and stays held. Links, owners and access lists cannot be arranged under Wine
// (it makes no junctions and keeps no lists), so they are shown here.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "atualizacao/PastaLocal.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using plataforma::DescritoresDeSegurancaMemoria;
using plataforma::EntradaDeAcesso;
using plataforma::Quem;
using plataforma::SegurancaDaPasta;
namespace direitos = plataforma::direitos;
using plataforma::SistemaMemoria;

// The folders of Ana's line, each with its final backslash, which is how the in-memory system's
// tables and the checks below name a folder. kLinha is the line as typed; with LOCALAPPDATA as
// SessaoDaAna sets it, it expands to exactly kModulos, so a test can compare the prepared folder
// with that.
const std::wstring kPerfil = L"C:\\Users\\ana\\AppData\\Local\\";
const std::wstring kTessel = kPerfil + L"Tessel\\";
const std::wstring kModulos = kTessel + L"Modulos\\";
const std::wstring kLinha = L"%LOCALAPPDATA%\\Tessel\\Modulos\\";

// Ana's session: her profile exists, as Windows made it.
void SessaoDaAna(SistemaMemoria& s) {
    s.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"},
                   {L"USERNAME", L"ana"},
                   {L"SystemDrive", L"C:"},
                   {L"HOMEDRIVE", L"C:"},
                   {L"HOMEPATH", L"\\Users\\ana"},
                   {L"VAZIA", L""}};
    for (const wchar_t* pasta : {L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\AppData\\"})
        s.CriarPasta(pasta);
    s.CriarPasta(kPerfil);
}

// An undefined name is copied as it stands, and its closing '%' is tried again as the opening of
// the next name. In %NAOHA%USERNAME% the text %NAOHA stays, then %USERNAME% is found and gives
// ana, so the result is %NAOHAana. In 100%\%USERNAME% the first '%' is left alone in the same way
// and the pair after it still expands. A variable that is defined but empty leaves nothing behind:
// %%\%VAZIA%x becomes %%\x.
TEST(PastaLocal, ExpansaoComoOSistemaAFaz) {
    SistemaMemoria s;
    SessaoDaAna(s);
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
        {.texto = L"%LOCALAPPDATA%\\Tessel\\", .nomeia = true, .comeca = true, .completo = false},
        // A name left: not a path to make.
        {.texto = L"C:\\Tessel\\%USERNAME%\\", .nomeia = true, .comeca = false, .completo = false},
        {.texto = L"%%\\Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:\\100%\\Tessel\\", .nomeia = false, .comeca = false, .completo = true},
        // Separators are no part of a name.
        {.texto = L"C:\\a%\\b%\\", .nomeia = false, .comeca = false, .completo = true},
        {.texto = L"C:\\Users\\ana\\AppData\\Local\\Tessel\\", .nomeia = false, .comeca = false,
         .completo = true},
        {.texto = L"C:/Users/ana/", .nomeia = false, .comeca = false, .completo = true},
        {.texto = L"\\\\srv\\perfis\\ana\\", .nomeia = false, .comeca = false, .completo = true},
        {.texto = L"\\\\srv\\perfis", .nomeia = false, .comeca = false, .completo = true},
        {.texto = L"\\\\srv\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"\\\\\\perfis\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"\\Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:\\Users\\..\\Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:\\Users\\.\\Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:\\Users\\\\Tessel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:\\Tes:sel\\", .nomeia = false, .comeca = false, .completo = false},
        {.texto = L"C:\\Tes?sel\\", .nomeia = false, .comeca = false, .completo = false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.texto)));
        EXPECT_EQ(NomeiaVariavel(c.texto), c.nomeia);
        EXPECT_EQ(ComecaComVariavel(c.texto), c.comeca);
        EXPECT_EQ(CaminhoCompleto(c.texto), c.completo);
    }
}

// Which levels have to be the user's own depends on where the first variable stands. When the line
// starts with it, the folders in its value belong to the system's setup and only those typed after
// it are the user's. When it comes later, as in C:\Tessel\m%USERNAME%\x\, the typed folders before
// it are shared and the level whose name holds the variable, mana, is the first one checked.
TEST(PastaLocal, NiveisACriarEAVerificar) {
    using Niveis = std::vector<std::pair<std::wstring, bool>>;  // folder, has to be the user's own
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
        // No variable: the administrator's folder, opened and held but none of it the user's.
        {L"C:\\Tessel\\Modulos\\", {{L"C:\\Tessel\\", false}, {L"C:\\Tessel\\Modulos\\", false}}},
        {L"C:\\Local", {}},                    // a prefix of the drive's root
        {L"Tessel\\", {}},                     // not full: used as typed, nothing opened
        {L"%NAOHA%\\Tessel\\", {}},            // undefined: never a folder named after it
        {L"C:\\Tessel\\%NAOHA%\\", {}},
        {L"%USERNAME%\\Tessel\\", {}},         // not a full path once expanded
        {L"%LOCALAPPDATA%\\..\\Tessel\\", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.linha)));
        SistemaMemoria s;
        SessaoDaAna(s);
        Niveis niveis;
        for (const NivelDaPasta& n : NiveisDaPasta(s, c.linha, config::Origem::Arquivo)) niveis.emplace_back(n.pasta, n.propria);
        EXPECT_EQ(niveis, c.niveis);
    }
}

// The folders held open now, each once.
std::set<std::wstring> Abertas(const SistemaMemoria& s) { return {s.pastasAbertas.begin(), s.pastasAbertas.end()}; }

// The six levels of kLinha, as in the first row of the table above. This and Abertas are sets, so
// a comparison tells which folders are held, not in what order or how many times each was opened.
const std::set<std::wstring> kNiveisDaAna{L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\AppData\\",
                                          kPerfil, kTessel, kModulos};

// The user's private list and one entry more.
SegurancaDaPasta Com(EntradaDeAcesso entrada) {
    // The default security carries the user's private list, with her own entry in first place. The
    // new entry goes to the end to keep that place: tests below erase begin() to take away the
    // user's rights and leave the added entry alone.
    SegurancaDaPasta seguranca;
    seguranca.acessos->push_back(entrada);
    return seguranca;
}

// A list that also lets somebody else do something with the folder.
SegurancaDaPasta ComOutros(std::uint32_t direitosDosOutros, bool soParaHeranca = false, bool permite = true) {
    // The parameters are not in the order of the entry's fields, where permite comes before
    // soParaHeranca. ComOutros(x, true) is an inherit-only entry and ComOutros(x, false, false) a
    // deny. paraArquivos keeps its default, so these entries say nothing of the files put in the
    // folder; tests that need that write the entry out and pass it to Com.
    return Com({Quem::Outro, permite, soParaHeranca, direitosDosOutros});
}

// What each kind of entry gives to those who are not trusted, as an access check weighs it, on
// the folder itself and on the files that will be put in it.
TEST(PastaLocal, DireitosDeOutrosPelaListaDeAcesso) {
    using direitos::kAdicionarArquivo, direitos::kAdicionarPasta, direitos::kApagarFilhos,
        direitos::kMudarAcessos, direitos::kLeituraDeArquivo, direitos::kExecucaoDeArquivo;
    // Results are masked to the rights that let somebody change what the folder holds or who may
    // do so, which keeps the rights to read, list and run out of the comparison.
    const std::uint32_t kMuda = kAdicionarArquivo | kAdicionarPasta | kApagarFilhos | kMudarAcessos;
    // On a file the same bits have other meanings: in Windows the right to add a file to a folder
    // is the bit that writes a file's data, and the right to add a folder is the one that appends.
    // So the row with kApagar | kAdicionarArquivo for both expects kApagar | kEscrever on the
    // files, but only kAdicionarArquivo on the folder, as kApagar is outside kMuda.
    const std::uint32_t kMudaArquivo = direitos::kEscrever | direitos::kAcrescentar | direitos::kApagar |
                                       direitos::kMudarAcessos | direitos::kMudarDono;
    // Two flags decide where an entry counts: soParaHeranca takes it off the folder itself, and
    // paraArquivos puts it on the files. An inherit-only entry with generic all therefore gives
    // nothing at all without paraArquivos, and the whole of kMudaArquivo with it. A row that
    // leaves nosArquivos out expects zero there.
    const struct {
        const char* situacao;
        std::vector<EntradaDeAcesso> entradas;
        std::uint32_t esperado;            // of the rights in kMuda
        std::uint32_t nosArquivos = 0;     // of the rights in kMudaArquivo
    } casos[] = {
        {"the private list", plataforma::AcessosPrivados(), 0},
        {"others may read and list",
         {{.quem = Quem::Outro, .direitos = kLeituraDeArquivo | kExecucaoDeArquivo}}, 0},
        {"others may add files", {{.quem = Quem::Outro, .direitos = kAdicionarArquivo}},
         kAdicionarArquivo},
        {"others may delete children", {{.quem = Quem::Outro, .direitos = kApagarFilhos}},
         kApagarFilhos},
        {"generic write stands for adding files and folders",
         {{.quem = Quem::Outro, .direitos = direitos::kGenericoEscrita}},
         kAdicionarArquivo | kAdicionarPasta},
        {"generic all stands for everything",
         {{.quem = Quem::Outro, .direitos = direitos::kGenericoTudo}}, kMuda},
        {"generic read stands for reading only",
         {{.quem = Quem::Outro, .direitos = direitos::kGenericoLeitura}}, 0},
        {"inherit-only entries for folders made in it touch neither",
         {{.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kGenericoTudo}}, 0},
        {"inherit-only entries for files: what its files will let others do",
         {{.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kGenericoTudo, .paraArquivos = true}},
         0, kMudaArquivo},
        {"Users: Modify (OI)(IO), generic write as a file reads it",
         {{.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kGenericoEscrita, .paraArquivos = true}},
         0, direitos::kEscrever | direitos::kAcrescentar},
        {"an entry for the folder and its files counts for both",
         {{.quem = Quem::Outro, .direitos = direitos::kApagar | kAdicionarArquivo, .paraArquivos = true}},
         kAdicionarArquivo, direitos::kApagar | direitos::kEscrever},
        {"files that others may only read and run",
         {{.quem = Quem::Outro, .soParaHeranca = true, .direitos = kLeituraDeArquivo | kExecucaoDeArquivo,
           .paraArquivos = true}},
         0, 0},
        {"deny entries give nothing",
         {{.quem = Quem::Outro, .permite = false, .direitos = kMuda, .paraArquivos = true}}, 0},
        {"the trusted ones are not others",
         {{.quem = Quem::Usuario, .direitos = kMuda, .paraArquivos = true},
          {.quem = Quem::Sistema, .direitos = kMuda, .paraArquivos = true},
          {.quem = Quem::Administradores, .direitos = kMuda, .paraArquivos = true}},
         0},
        {"every entry counts, not only the first",
         {{.quem = Quem::Outro, .direitos = kAdicionarPasta},
          {.quem = Quem::Outro, .direitos = kMudarAcessos}},
         kAdicionarPasta | kMudarAcessos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        SegurancaDaPasta seguranca;
        // Replaces the default list instead of adding to it, so that only the row's own entries
        // are weighed.
        seguranca.acessos = c.entradas;
        // The set names those who do not count as others; what the allowing entries give to
        // anybody else is put together. Without a third argument the question is about the folder
        // itself, and with SeusArquivos about the files that will be put in it, so each list is
        // asked twice.
        EXPECT_EQ(DireitosDeOutros(seguranca, {Quem::Usuario, Quem::Sistema, Quem::Administradores}) & kMuda,
                  c.esperado);
        EXPECT_EQ(DireitosDeOutros(seguranca, {Quem::Usuario, Quem::Sistema, Quem::Administradores},
                                   plataforma::Alcance::SeusArquivos) &
                      kMudaArquivo,
                  c.nosArquivos);
    }
    // In Windows a missing list is the opposite of an empty one: with none everybody may do
    // everything, while an empty one lets nobody in. acessos is optional, which keeps the two
    // apart, and reset() makes the missing one.
    SegurancaDaPasta semLista;
    semLista.acessos.reset();
    EXPECT_EQ(DireitosDeOutros(semLista, {Quem::Usuario}) & kMuda, kMuda) << "no list gives everything";
    EXPECT_EQ(DireitosDeOutros(semLista, {Quem::Usuario}, plataforma::Alcance::SeusArquivos) & kMudaArquivo,
              kMudaArquivo);
    // Without the user among the trusted, the user's own entry counts as anybody's.
    EXPECT_EQ(DireitosDeOutros(SegurancaDaPasta{}, {Quem::Sistema, Quem::Administradores}) & kMuda, kMuda);
}

// The levels that have to be the user's own, as the folder is prepared: created when missing,
// judged as opened, and held when they may be used.
TEST(PastaLocal, NiveisPropriosCriadosJulgadosERetidos) {
    // Refusals about a level's state begin with this. The two about a level that cannot be read or
    // opened put the folder after the reason, so their rows write them out. All of them name
    // kTessel, the first level that has to be the user's own, and nothing below it is made.
    const std::wstring kPrefixo = L"A pasta local não pode ser usada: " + kTessel;
    const std::wstring kDeOutro = kPrefixo + L" pertence a outro usuário, não a você, ao sistema ou aos administradores.";
    const std::wstring kOutrosMudam = kPrefixo + L" deixa outros usuários criarem ou apagarem arquivos nela.";
    const std::wstring kOutrosMudamArquivos =
        kPrefixo + L" deixa outros usuários mudarem os arquivos que forem postos nela.";
    // The level arranged as found, with that owner and list.
    const auto achada = [](SegurancaDaPasta seguranca) {
        // Captures the security by value: the returned function is stored in the table and runs in
        // the loop, when achada's parameter is long gone. Only kTessel is arranged, so an accepted
        // row still finds Modulos missing and lists it in criadas.
        return [seguranca](SistemaMemoria& s) {
            s.CriarPasta(kTessel);
            s.segurancas[kTessel] = seguranca;
        };
    };
    // Each of these starts from the default security and departs from it in one point, so the
    // verdict can be put down to that point. dono and acessos are optional: reset() says that
    // there is no owner or no list, which is not the same as one that cannot be read;
    // segurancasIlegiveis arranges that case.
    SegurancaDaPasta deOutro, semDono, semLista;
    deOutro.dono = Quem::Outro;
    semDono.dono.reset();
    semLista.acessos.reset();
    SegurancaDaPasta doSistema, dosAdministradores;
    doSistema.dono = Quem::Sistema;
    dosAdministradores.dono = Quem::Administradores;
    // An empty recusa means that there is no complaint, not that the folder is ready: in the last
    // row kTessel cannot be made, and the preparation ends without a message. criadas lists what
    // the preparation itself makes, so the folders that a row arranges with CriarPasta are not in
    // it.
    const struct {
        const char* situacao;
        // Runs after SessaoDaAna, so a row can also take away what that set up, as the one that
        // erases the profile does.
        std::function<void(SistemaMemoria&)> arranjo;
        std::wstring recusa;
        std::set<std::wstring> criadas;  // made with the user's own access list
    } casos[] = {
        {.situacao = "first use: the two missing levels are made",
         .arranjo = [](SistemaMemoria&) {}, .recusa = L"", .criadas = {kTessel, kModulos}},
        {.situacao = "the profile itself missing is made too",
         .arranjo = [](SistemaMemoria& s) { s.pastas.erase(kPerfil); }, .recusa = L"",
         .criadas = {kPerfil, kTessel, kModulos}},
        {.situacao = "made by the user before",
         .arranjo = [](SistemaMemoria& s) { s.CriarPasta(kTessel); }, .recusa = L"",
         .criadas = {kModulos}},
        {.situacao = "made by the system", .arranjo = achada(doSistema), .recusa = L"",
         .criadas = {kModulos}},
        {.situacao = "made by an administrator",
         .arranjo = [&](SistemaMemoria& s) {
             // Both levels are there already, so nothing is left to make, and it is the last one
             // that has the other owner: the rule is put to each level, not only to the first.
             s.CriarPasta(kTessel);
             s.CriarPasta(kModulos);
             s.segurancas[kModulos] = dosAdministradores;
         },
         .recusa = L"", .criadas = {}},
        {.situacao = "the profile owned by someone else is not ours to judge",
         .arranjo = [](SistemaMemoria& s) { s.segurancas[kPerfil].dono = Quem::Outro; },
         .recusa = L"", .criadas = {kTessel, kModulos}},
        {.situacao = "made by another user: refused, nothing made below it",
         .arranjo = achada(deOutro), .recusa = kDeOutro, .criadas = {}},
        {.situacao = "owner unreadable: refused",
         .arranjo = [](SistemaMemoria& s) {
             // The folder is there, but its owner and list cannot be read. Not knowing counts
             // against it, since the owner might then be anybody.
             s.CriarPasta(kTessel);
             s.segurancasIlegiveis.insert(kTessel);
         },
         .recusa = L"A pasta local não pode ser usada: não foi possível saber a quem pertence " +
                   kTessel + L" (Acesso negado.).",
         .criadas = {}},
        {.situacao = "there but cannot be opened: refused",
         .arranjo = [](SistemaMemoria& s) {
             // Here the opening itself fails, so there is nothing to judge. The level is refused
             // with the system's reason, unlike one that is missing and cannot be made, which ends
             // quietly.
             s.CriarPasta(kTessel);
             s.pastasQueNaoAbrem.insert(kTessel);
         },
         .recusa = L"A pasta local não pode ser usada: não foi possível abrir " + kTessel +
                   L" (Acesso negado.).",
         .criadas = {}},
        {.situacao = "no owner at all (some file servers): refused", .arranjo = achada(semDono),
         .recusa = kPrefixo + L" não tem dono.", .criadas = {}},
        {.situacao = "no access list, which lets everybody in: refused",
         .arranjo = achada(semLista),
         .recusa = kPrefixo + L" não tem lista de acesso: qualquer um pode mudá-la.",
         .criadas = {}},
        {.situacao = "the user's, but others may add files: refused",
         .arranjo = achada(ComOutros(direitos::kAdicionarArquivo)), .recusa = kOutrosMudam,
         .criadas = {}},
        {.situacao = "others may delete what is in it: refused",
         .arranjo = achada(ComOutros(direitos::kApagarFilhos)), .recusa = kOutrosMudam,
         .criadas = {}},
        {.situacao = "others may change its list: refused",
         .arranjo = achada(ComOutros(direitos::kMudarAcessos)), .recusa = kOutrosMudam,
         .criadas = {}},
        {.situacao = "others' generic write: refused",
         .arranjo = achada(ComOutros(direitos::kGenericoEscrita)), .recusa = kOutrosMudam,
         .criadas = {}},
        {.situacao = "others may read: fine",
         .arranjo = achada(ComOutros(direitos::kLeituraDeArquivo)), .recusa = L"",
         .criadas = {kModulos}},
        {.situacao = "others' rights only for folders made in it: fine",
         .arranjo = achada(ComOutros(direitos::kGenericoTudo, true)), .recusa = L"",
         .criadas = {kModulos}},
        // A module copied into the level inherits what its entries give files.
        {.situacao = "Users: Modify (OI)(IO) from the parent: refused",
         .arranjo = achada(Com({.quem = Quem::Outro, .soParaHeranca = true,
                                .direitos = direitos::kGenericoEscrita | direitos::kApagar, .paraArquivos = true})),
         .recusa = kOutrosMudamArquivos, .criadas = {}},
        {.situacao = "others may only append to its files: refused",
         .arranjo = achada(Com({.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kAcrescentar,
                                .paraArquivos = true})),
         .recusa = kOutrosMudamArquivos, .criadas = {}},
        {.situacao = "others may take ownership of its files: refused",
         .arranjo = achada(Com({.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kMudarDono,
                                .paraArquivos = true})),
         .recusa = kOutrosMudamArquivos, .criadas = {}},
        {.situacao = "others may read and run its files: fine",
         .arranjo = achada(Com({.quem = Quem::Outro, .soParaHeranca = true,
                                .direitos = direitos::kGenericoLeitura | direitos::kGenericoExecucao,
                                .paraArquivos = true})),
         .recusa = L"", .criadas = {kModulos}},
        {.situacao = "the usual CREATOR OWNER entry, read as the user's: fine",
         .arranjo = achada(Com({.quem = Quem::Usuario, .soParaHeranca = true, .direitos = direitos::kGenericoTudo,
                                .paraArquivos = true})),
         .recusa = L"", .criadas = {kModulos}},
        {.situacao = "others denied: fine",
         .arranjo = achada(ComOutros(direitos::kGenericoTudo, false, false)), .recusa = L"",
         .criadas = {kModulos}},
        {.situacao = "a junction, even the user's own: refused",
         .arranjo = [](SistemaMemoria& s) {
             // Owner and list stay the default ones, which are accepted on a plain folder, so the
             // refusal rests on the link alone. The next row gives the link to the administrators
             // and is refused too: on a level that must be the user's own no owner makes up for a
             // link, while the levels above follow the gentler rule of the next test.
             s.CriarPasta(kTessel);
             s.pontosDeReparse.insert(kTessel);
         },
         .recusa = kPrefixo +
                   L" não é uma pasta, mas uma junção ou um link simbólico para outro lugar.",
         .criadas = {}},
        {.situacao = "a junction the administrators made: refused as well",
         .arranjo = [&](SistemaMemoria& s) {
             s.CriarPasta(kTessel);
             s.segurancas[kTessel] = dosAdministradores;
             s.pontosDeReparse.insert(kTessel);
         },
         .recusa = kPrefixo +
                   L" não é uma pasta, mas uma junção ou um link simbólico para outro lugar.",
         .criadas = {}},
        {.situacao = "a level that cannot be made stops quietly",
         .arranjo = [](SistemaMemoria& s) {
             s.pastasQueNaoSeCriam.insert(kTessel);
         },
         .recusa = L"", .criadas = {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        SistemaMemoria s;
        SessaoDaAna(s);
        c.arranjo(s);
        {
            // One object plays both parts, the file system and the source of owners and lists; the
            // last test in the file passes two. The preparation lives in this inner block because
            // it is what holds the folders open: the checks on what is held must run before the
            // block ends, and the one on their release after it.
            const PastaLocalPreparada preparada = PrepararPastaLocal(s, s, kLinha, config::Origem::Arquivo);
            // The expanded folder is given even when it is refused, so a caller has to look at
            // recusa before using it.
            EXPECT_EQ(preparada.pasta, kModulos);
            EXPECT_EQ(preparada.recusa, c.recusa);
            EXPECT_FALSE(preparada.incompleta);
            // The whole set is compared, so a level made below a refused one would show up here
            // too.
            EXPECT_EQ(s.pastasPrivadas, c.criadas);
            // Held while it lives: every level when it may be used, up to a missing one.
            std::set<std::wstring> retidas;
            for (const std::wstring& n : kNiveisDaAna)
                if (c.recusa.empty() && s.PastaExiste(n)) retidas.insert(n);
            EXPECT_EQ(Abertas(s), retidas);
        }
        EXPECT_TRUE(s.pastasAbertas.empty()) << "let go with the preparation";
    }
}

// Levels that the user need not own: the whole of a line without variables, and the system's
// part of one with a variable. A plain folder is used whoever owns it (a folder shared by every
// user is a normal setup); a link only when no ordinary user could have put it there.
TEST(PastaLocal, LinkNoCaminhoSoQuandoUsuarioComumNaoPodiaTeloPosto) {
    // This line has no variable, so none of its levels has to be the user's own and a plain folder
    // passes whoever owns it. Only a link is weighed. It passes when the system or the
    // administrators own it, or when the folder that holds it is the administrators' and lets
    // nobody else create entries there. When neither is so, it is refused, even if it is the
    // user's own.
    const std::wstring kTesselComum = L"C:\\Tessel\\";
    const std::wstring kModulosComum = kTesselComum + L"Modulos\\";
    const std::wstring kLinhaComum = L"C:\\Tessel\\Modulos\\";
    // Somebody's link in place of Modulos, in C:\Tessel\ with that owner and list.
    const auto ligacao = [&](std::optional<Quem> donoDaLigacao, SegurancaDaPasta doPai) {
        // Copies all it needs, since it runs later, from the loop. The link is marked on Modulos
        // while the list is set on Tessel: whoever may create entries in the holder may put a link
        // there, so the holder's owner and list count next to the link's own owner.
        return [=](SistemaMemoria& s) {
            s.CriarPasta(kTesselComum);
            s.CriarPasta(kModulosComum);
            s.pontosDeReparse.insert(kModulosComum);
            s.segurancas[kModulosComum].dono = donoDaLigacao;
            s.segurancas[kTesselComum] = doPai;
        };
    };
    // Every file right except changing the list, taking ownership and deleting children, which is
    // close to what Modify grants. The rights to add files and folders remain, and they are enough
    // to put a link in the folder.
    SegurancaDaPasta usuariosModificam = ComOutros(direitos::kTudoDeArquivo & ~direitos::kMudarAcessos &
                                                   ~direitos::kMudarDono & ~direitos::kApagarFilhos);
    // The base for the variants that follow: others may only read and run, the administrators own
    // it, and the user's own entry is erased from the front of the list. Each variant then adds
    // one thing, so comparing its row with that of trancada shows what this one thing does to the
    // verdict.
    SegurancaDaPasta trancada = ComOutros(direitos::kLeituraDeArquivo | direitos::kExecucaoDeArquivo);
    trancada.dono = Quem::Administradores;
    trancada.acessos->erase(trancada.acessos->begin());  // the user has no entry of her own
    // Both entries added here grant everything, but are inherit-only: they speak for what will be
    // made in the folder and not for the folder itself, so the verdict has to stay that of
    // trancada.
    SegurancaDaPasta trancadaComHeranca = trancada;
    trancadaComHeranca.acessos->push_back(
        {.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kGenericoTudo, .paraArquivos = true});
    // CREATOR OWNER (OI)(CI)(IO), which the system reads as the user.
    trancadaComHeranca.acessos->push_back(
        {.quem = Quem::Usuario, .soParaHeranca = true, .direitos = direitos::kGenericoTudo, .paraArquivos = true});
    // A junction is a folder to the file system, so the right to add folders is enough to put one
    // here, with no right to add files.
    SegurancaDaPasta dosAdministradoresMasUsuariosCriam = trancada;
    dosAdministradoresMasUsuariosCriam.acessos->push_back(
        {.quem = Quem::Outro, .direitos = direitos::kAdicionarPasta});
    SegurancaDaPasta trancadaDoUsuario = trancada;
    trancadaDoUsuario.dono = Quem::Usuario;  // whoever owns a folder may change its list
    SegurancaDaPasta daUsuaria;  // the user's private list: she may create entries herself
    daUsuaria.dono = Quem::Administradores;
    // Not the wording used for a level of the user's own: there a link is refused for being one,
    // here because of who may have put it there.
    const std::wstring kLinkComum =
        L"A pasta local não pode ser usada: " + kModulosComum +
        L" é uma junção ou um link simbólico que um usuário comum pode ter posto ali.";
    const struct {
        const char* situacao;
        std::wstring linha;
        std::function<void(SistemaMemoria&)> arranjo;
        std::wstring recusa;
    } casos[] = {
        {.situacao = "a plain shared folder owned by anybody", .linha = kLinhaComum,
         .arranjo = [&](SistemaMemoria& s) {
             // The widest grant on a folder that is no link: others have every file right and one
             // of them owns it. It still passes, as owner and list are only looked at here when
             // there is a link.
             s.CriarPasta(kTesselComum);
             s.CriarPasta(kModulosComum);
             s.segurancas[kModulosComum] = ComOutros(direitos::kTudoDeArquivo);
             s.segurancas[kModulosComum].dono = Quem::Outro;
         },
         .recusa = L""},
        {.situacao = "a user's junction where users may create folders", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Outro, usuariosModificam), .recusa = kLinkComum},
        {.situacao = "the user's own junction there", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Usuario, usuariosModificam), .recusa = kLinkComum},
        {.situacao = "a junction with no owner", .linha = kLinhaComum,
         .arranjo = ligacao(std::nullopt, usuariosModificam), .recusa = kLinkComum},
        {.situacao = "a junction the administrators own", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Administradores, usuariosModificam), .recusa = L""},
        {.situacao = "a junction the system owns", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Sistema, usuariosModificam), .recusa = L""},
        {.situacao = "a user's junction in the administrators' locked folder", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Outro, trancada), .recusa = L""},
        {.situacao = "inherit-only rights of users in that folder are for what goes in it",
         .linha = kLinhaComum, .arranjo = ligacao(Quem::Outro, trancadaComHeranca), .recusa = L""},
        {.situacao = "the administrators' folder where users may create folders",
         .linha = kLinhaComum, .arranjo = ligacao(Quem::Outro, dosAdministradoresMasUsuariosCriam),
         .recusa = kLinkComum},
        {.situacao = "a locked folder that a user owns", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Outro, trancadaDoUsuario), .recusa = kLinkComum},
        {.situacao = "a folder where the user herself may create entries", .linha = kLinhaComum,
         .arranjo = ligacao(Quem::Usuario, daUsuaria), .recusa = kLinkComum},
        {.situacao = "the holder's list unreadable", .linha = kLinhaComum,
         .arranjo = [&](SistemaMemoria& s) {
             // Takes the arrangement that was accepted with the locked folder and hides only the
             // holder's security. The message therefore names the holder, kTesselComum, and not
             // the link inside it.
             ligacao(Quem::Outro, trancada)(s);
             s.segurancasIlegiveis.insert(kTesselComum);
         },
         .recusa = L"A pasta local não pode ser usada: não foi possível saber a quem pertence " +
                   kTesselComum + L" (Acesso negado.)."},
        // The first level is held by the drive itself: as Windows sets up C:\, users may create
        // folders in it.
        {.situacao = "a user's junction right under the drive", .linha = kLinhaComum,
         .arranjo = [&](SistemaMemoria& s) {
             // The link is one level higher than in the rows above, so its holder is the drive's
             // root. The root is no level of the line, yet its list decides, and it must be made
             // here because SessaoDaAna leaves it out. The right to add folders in it is enough
             // for the refusal, although the system owns it.
             s.CriarPasta(kTesselComum);
             s.CriarPasta(kModulosComum);
             s.pontosDeReparse.insert(kTesselComum);
             s.segurancas[kTesselComum].dono = Quem::Outro;
             s.CriarPasta(L"C:\\");
             s.segurancas[L"C:\\"] = ComOutros(direitos::kAdicionarPasta);
             s.segurancas[L"C:\\"].dono = Quem::Sistema;
         },
         .recusa = L"A pasta local não pode ser usada: " + kTesselComum +
                   L" é uma junção ou um link simbólico que um usuário comum pode ter posto ali."},
        {.situacao = "a user's junction under a drive users cannot write", .linha = kLinhaComum,
         .arranjo = [&](SistemaMemoria& s) {
             // The same link with the same owner as in the row before. Only the root's security
             // differs, and that alone turns the verdict.
             s.CriarPasta(kTesselComum);
             s.CriarPasta(kModulosComum);
             s.pontosDeReparse.insert(kTesselComum);
             s.segurancas[kTesselComum].dono = Quem::Outro;
             s.CriarPasta(L"C:\\");
             s.segurancas[L"C:\\"] = trancada;
         },
         .recusa = L""},
        // The profile's own levels follow the same rule.
        {.situacao = "the profile a junction the system owns", .linha = kLinha,
         .arranjo = [](SistemaMemoria& s) {
             // The profile comes out of the variable, so it is not a level of the user's own and a
             // link there follows the rule of this test. Owned by the system it passes; in the
             // next row it has the default security, as does the folder that holds it, and is
             // refused.
             s.pontosDeReparse.insert(kPerfil);
             s.segurancas[kPerfil].dono = Quem::Sistema;
         },
         .recusa = L""},
        {.situacao = "the profile a junction in the user's own folder", .linha = kLinha,
         .arranjo = [](SistemaMemoria& s) { s.pontosDeReparse.insert(kPerfil); },
         .recusa = L"A pasta local não pode ser usada: " + kPerfil +
                   L" é uma junção ou um link simbólico que um usuário comum pode ter posto ali."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        SistemaMemoria s;
        SessaoDaAna(s);
        c.arranjo(s);
        const PastaLocalPreparada preparada = PrepararPastaLocal(s, s, c.linha, config::Origem::Arquivo);
        EXPECT_EQ(preparada.recusa, c.recusa);
        if (c.recusa.empty()) {
            // An accepted link is held under its own name, the one the line gives, like any
            // folder.
            EXPECT_TRUE(Abertas(s).contains(preparada.pasta));
        } else {
            // One refused level lets go of everything, also of any level opened before it.
            EXPECT_TRUE(s.pastasAbertas.empty());
        }
    }
}

// With the publisher check on, the folder the modules start from: a DLL put beside a checked
// module would be loaded by it, so the last level must let nobody but the user, the system and
// the administrators put or change a file there, whoever made it. Only that level counts; the
// night run (no check asked) refreshes what a launch would refuse.
TEST(PastaLocal, PastaDosModulosComEditoresConfiaveis) {
    const std::wstring kTesselComum = L"C:\\Tessel\\";
    const std::wstring kModulosComum = kTesselComum + L"Modulos\\";
    // The line is its own expansion because it names no variable. No level of it is thus judged as
    // the user's own, and what refuses a plain folder in this table is the check asked for with
    // SoDeConfianca.
    const std::wstring kLinhaComum = kModulosComum;
    // Ends the message only when the refusal comes from this check. The per-user rules refuse with
    // the bare reason, as the last row shows.
    const std::wstring kRegra = L" Com editores confiáveis, ninguém mais pode pôr arquivos na pasta dos módulos.";
    const std::wstring kPrefixo = L"A pasta local não pode ser usada: " + kModulosComum;
    // Users: Modify on the folder and all in it, as the shared layout grants it.
    const SegurancaDaPasta usuariosModificam =
        Com({.quem = Quem::Outro, .direitos = direitos::kGenericoEscrita | direitos::kGenericoLeitura |
                                              direitos::kGenericoExecucao | direitos::kApagar,
             .paraArquivos = true});
    // Only the administrators change it; users read and run; CREATOR OWNER's usual entry.
    SegurancaDaPasta dosAdministradores =
        Com({.quem = Quem::Outro, .direitos = direitos::kLeituraDeArquivo | direitos::kExecucaoDeArquivo,
             .paraArquivos = true});
    dosAdministradores.dono = Quem::Administradores;
    // With the user's entry gone from the front, she has no right over the folder itself: the
    // entry pushed next is inherit-only and speaks for what is made in it.
    dosAdministradores.acessos->erase(dosAdministradores.acessos->begin());
    dosAdministradores.acessos->push_back(
        {.quem = Quem::Usuario, .soParaHeranca = true, .direitos = direitos::kGenericoTudo, .paraArquivos = true});
    // Others still cannot add a file, but every file put in the folder would inherit generic write
    // for them. The folder and its future files are asked about separately, and each has its own
    // message.
    SegurancaDaPasta arquivosHerdamEscrita = dosAdministradores;
    arquivosHerdamEscrita.acessos->push_back(
        {.quem = Quem::Outro, .soParaHeranca = true, .direitos = direitos::kGenericoEscrita, .paraArquivos = true});
    SegurancaDaPasta deOutro = dosAdministradores;
    deOutro.dono = Quem::Outro;  // whoever owns a folder may change its list
    // Takes the securities from the outside in, Tessel first and then Modulos. The rows use this
    // to mirror each other: with the same two securities, closed above and open in the last level
    // is refused, and open above and closed in the last level passes.
    const auto comum = [&](SegurancaDaPasta doTessel, SegurancaDaPasta dosModulos) {
        return [=](SistemaMemoria& s) {
            s.CriarPasta(kTesselComum);
            s.CriarPasta(kModulosComum);
            s.segurancas[kTesselComum] = doTessel;
            s.segurancas[kModulosComum] = dosModulos;
        };
    };
    using eventos::IdDoEvento;
    const struct {
        const char* situacao;
        std::wstring linha;
        std::function<void(SistemaMemoria&)> arranjo;
        std::wstring recusa;  // with the check on; without it the folder is used
        // The default marks a refusal that only this check makes; PastaLocalRecusada marks one by
        // the per-user rules. The field also steers the last expectation of the loop: a row with
        // the second event must be refused without the check as well, and the others must pass
        // there.
        IdDoEvento evento = IdDoEvento::PastaLocalAbertaAOutros;
    } casos[] = {
        {.situacao = "the shared layout: users may put files beside the modules", .linha = kLinhaComum,
         .arranjo = comum(dosAdministradores, usuariosModificam),
         .recusa = kPrefixo + L" deixa outros usuários criarem ou apagarem arquivos nela." + kRegra},
        {.situacao = "the administrators' folder that the night run refreshes", .linha = kLinhaComum,
         .arranjo = comum(dosAdministradores, dosAdministradores), .recusa = L""},
        {.situacao = "only the level the modules start from counts", .linha = kLinhaComum,
         .arranjo = comum(usuariosModificam, dosAdministradores), .recusa = L""},
        {.situacao = "users may not add files, but may change those put there", .linha = kLinhaComum,
         .arranjo = comum(dosAdministradores, arquivosHerdamEscrita),
         .recusa = kPrefixo + L" deixa outros usuários mudarem os arquivos que forem postos nela." + kRegra},
        {.situacao = "locked, but another user owns it", .linha = kLinhaComum,
         .arranjo = comum(dosAdministradores, deOutro),
         .recusa = kPrefixo + L" pertence a outro usuário, não a você, ao sistema ou aos administradores." + kRegra},
        // The junction's own list says nothing of the folder it leads to.
        {.situacao = "the administrators' junction to another drive", .linha = kLinhaComum,
         .arranjo =
             [&](SistemaMemoria& s) {
                 // On a plain folder this same security passes, as the second row shows. On a link
                 // it is the link's own and tells nothing of the target, so with the check the
                 // level is refused. Without the check the link is accepted, because the
                 // administrators own it.
                 comum(dosAdministradores, dosAdministradores)(s);
                 s.pontosDeReparse.insert(kModulosComum);
             },
         .recusa = kPrefixo + L" não é uma pasta, mas uma junção ou um link simbólico para outro lugar." + kRegra},
        {.situacao = "not there: nothing to judge, the copy into it fails", .linha = kLinhaComum,
         .arranjo = [&](SistemaMemoria& s) { s.CriarPasta(kTesselComum); }, .recusa = L""},
        {.situacao = "the per-user layout", .linha = kLinha, .arranjo = [](SistemaMemoria&) {}, .recusa = L""},
        // Refused by the per-user rules whatever the check: the usual event.
        {.situacao = "a per-user folder others may write", .linha = kLinha,
         .arranjo =
             [&](SistemaMemoria& s) {
                 // Under kLinha this level has to be the user's own, so what others may write
                 // there refuses it with or without the check. That is why the message lacks
                 // kRegra and the event is the other one.
                 s.CriarPasta(kTessel);
                 s.CriarPasta(kModulos);
                 s.segurancas[kModulos] = usuariosModificam;
             },
         .recusa = L"A pasta local não pode ser usada: " + kModulos +
                   L" deixa outros usuários criarem ou apagarem arquivos nela.",
         .evento = IdDoEvento::PastaLocalRecusada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        // The verdict has to be the same whether missing levels are to be made or left. An
        // accepted row may end with no last folder, as when only Tessel is there, and then nothing
        // is asked about what is held.
        for (const NiveisQueFaltam faltam : {NiveisQueFaltam::Criar, NiveisQueFaltam::Deixar}) {
            SistemaMemoria s;
            SessaoDaAna(s);
            c.arranjo(s);
            const PastaLocalPreparada preparada =
                PrepararPastaLocal(s, s, c.linha, config::Origem::Arquivo, faltam, ArquivosAoLado::SoDeConfianca);
            EXPECT_EQ(preparada.recusa, c.recusa);
            if (!c.recusa.empty()) {
                EXPECT_EQ(preparada.evento, c.evento);
                EXPECT_TRUE(s.pastasAbertas.empty()) << "nothing held once refused";
            } else if (s.PastaExiste(preparada.pasta)) {
                EXPECT_TRUE(Abertas(s).contains(preparada.pasta));
            }
        }
        SistemaMemoria s;
        SessaoDaAna(s);
        c.arranjo(s);
        // The same arrangement with the last two arguments left at their defaults, which is the
        // call the other tests make.
        const PastaLocalPreparada livre = PrepararPastaLocal(s, s, c.linha, config::Origem::Arquivo);
        EXPECT_EQ(livre.recusa, c.evento == IdDoEvento::PastaLocalRecusada ? c.recusa : L"") << "without the check";
    }
}

// What is judged is what was opened: a name that leads elsewhere right after the opening (a
// junction swapped for a plain folder of the user's) cannot make the junction pass.
TEST(PastaLocal, JulgaOQueFoiAbertoNaoOQueONomeMostraDepois) {
    // In the first line Tessel is a level of the user's own and in the second a shared one, so
    // both rules for links are put to the same swap.
    for (const std::wstring& linha : {kLinha, std::wstring(L"C:\\Tessel\\Modulos\\")}) {
        SCOPED_TRACE(testing::PrintToString(linha));
        SistemaMemoria s;
        SessaoDaAna(s);
        const std::wstring alvo = linha == kLinha ? kTessel : L"C:\\Tessel\\";
        // Holds the link of the second line. Its default list lets the user create entries, so the
        // link is not excused by a locked holder.
        s.CriarPasta(L"C:\\");
        s.CriarPasta(alvo);
        s.pontosDeReparse.insert(alvo);
        s.segurancas[alvo].dono = Quem::Outro;
        // The hook runs when the folder is opened and leaves a plain folder with the default
        // security under the same name. Code that went back to the name for its answers would find
        // nothing wrong and accept it. The refusal expected below shows that the verdict rests on
        // what was read from the opened folder.
        s.aoAbrirPasta = [&](const std::wstring& pasta) {
            if (pasta != alvo) return;
            s.pontosDeReparse.erase(alvo);
            s.segurancas.erase(alvo);
        };
        const PastaLocalPreparada preparada = PrepararPastaLocal(s, s, linha, config::Origem::Arquivo);
        // The two rules word their refusals differently, so only the beginning, with the folder's
        // name, and the word that both contain are compared.
        EXPECT_TRUE(preparada.recusa.starts_with(L"A pasta local não pode ser usada: " + alvo) &&
                    preparada.recusa.find(L"junção") != std::wstring::npos)
            << testing::PrintToString(preparada.recusa);
    }
}

// Without a variable the line is a prefix, used as typed. The folder that somebody else owns
// passes, the missing one is left missing, and the three that are not full paths bring no
// complaint. The next test has the opposite outcome for lines that name a variable, where not
// being full is a refusal.
TEST(PastaLocal, LinhaSemVariavelNaoCriaNemVerificaODono) {
    SistemaMemoria s;
    SessaoDaAna(s);
    s.CriarPasta(L"C:\\Local\\");
    s.segurancas[L"C:\\Local\\"].dono = Quem::Outro;
    for (const wchar_t* linha : {L"C:\\Local\\", L"C:\\Novo\\", L"Local\\", L"\\Local\\", L"C:Local\\"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(linha)));
        const PastaLocalPreparada preparada = PrepararPastaLocal(s, s, linha, config::Origem::Arquivo);
        EXPECT_EQ(preparada.pasta, linha);
        EXPECT_EQ(preparada.recusa, L"");
        EXPECT_FALSE(preparada.incompleta) << "a plain prefix, used as typed";
    }
    // One system served all the lines, so these two checks look back on everything the loop did.
    EXPECT_TRUE(s.pastasPrivadas.empty());
    EXPECT_FALSE(s.PastaExiste(L"C:\\Novo\\"));
}

// A line with a variable that does not lead to a full path: nothing is made or opened where
// each process's current drive would put it.
TEST(PastaLocal, LinhaComVariavelQueNaoDaCaminhoCompletoERecusada) {
    for (const wchar_t* linha : {L"%HOMEPATH%\\Tessel\\", L"%NAOHA%\\Tessel\\", L"%USERNAME%\\Tessel\\",
                                 L"C:\\Tessel\\%NAOHA%\\", L"%HOMEDRIVE%Tessel\\"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(linha)));
        SistemaMemoria s;
        SessaoDaAna(s);
        const PastaLocalPreparada preparada = PrepararPastaLocal(s, s, linha, config::Origem::Arquivo);
        // Tells this refusal, which is about the line, from those about a folder that was opened
        // and judged, where the flag stays false.
        EXPECT_TRUE(preparada.incompleta);
        EXPECT_EQ(preparada.recusa, L"A pasta local não pode ser usada: " + s.ExpandirVariaveis(linha) +
                                        L" não é um caminho completo.");
        EXPECT_TRUE(s.pastasPrivadas.empty());
        EXPECT_TRUE(s.pastasAbertas.empty());
        EXPECT_TRUE(preparada.retidas.empty());
    }
    EXPECT_TRUE(LinhaIncompleta(L"\\\\srv\\%SETOR%", L"\\\\srv\\"));
    EXPECT_FALSE(LinhaIncompleta(L"\\\\srv\\%SETOR%\\", L"\\\\srv\\mod\\"));
    EXPECT_FALSE(LinhaIncompleta(L"Tessel\\", L"Tessel\\"));
}

// Another user makes the folder between the look and the creation: it is judged like any
// folder found there.
TEST(PastaLocal, PastaFeitaPorOutroNoMeioDoCaminhoERecusada) {
    SistemaMemoria s;
    SessaoDaAna(s);
    // Stands in for the moment when the preparation has found kTessel missing and asks for it to
    // be made: the call finds that somebody else has just made it.
    class OutroChegaAntes : public DescritoresDeSegurancaMemoria {
    public:
        using DescritoresDeSegurancaMemoria::DescritoresDeSegurancaMemoria;
        bool CriarPastaPrivada(const std::wstring& pasta) override {
            // Any other level is made in the usual way, so kTessel is the only one contested.
            if (pasta != kTessel) return DescritoresDeSegurancaMemoria::CriarPastaPrivada(pasta);
            arquivos_.CriarPasta(pasta);
            // Goes into this object's own table and not into that of s: the preparation below asks
            // descritores about owners, so the other owner has to be found here.
            segurancas[pasta].dono = Quem::Outro;
            // Says that this call made nothing, although the folder is now there. The preparation
            // must then judge the folder as found; if it took the false for a plain failure, it
            // would end without a refusal, as it does when a level cannot be made.
            return false;
        }
    } descritores(s);
    // Folders come from s, while owners, lists and the making of private folders come from
    // descritores.
    const PastaLocalPreparada preparada = PrepararPastaLocal(s, descritores, kLinha, config::Origem::Arquivo);
    EXPECT_NE(preparada.recusa.find(kTessel), std::wstring::npos) << testing::PrintToString(preparada.recusa);
    // Modulos would have been made under a folder that somebody else owns, so the refusal has to
    // come before its turn.
    EXPECT_FALSE(s.PastaExiste(kModulos));
}

}  // namespace
