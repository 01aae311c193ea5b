// Who may change the launcher's folder, config.txt and program, as a run with an
// administrator's rights judges them. Access lists are made up under Wine and only Windows
// keeps the ones set here, so the table of lists is tried against the in-memory system.
#include <gtest/gtest.h>

#include <functional>

#include "atualizacao/ConfiancaDaInstalacao.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using plataforma::EntradaDeAcesso;
using plataforma::Quem;
using plataforma::SegurancaDaPasta;
using plataforma::SistemaMemoria;
namespace direitos = plataforma::direitos;

// The trailing backslash lets the item paths below be made by plain concatenation. The same
// spelling is the key the tests use in segurancas, pastasAbertas and pastasQueNaoAbrem.
const std::wstring kPasta = L"C:\\Tessel\\";
const std::wstring kConfig = kPasta + L"config.txt";
const std::wstring kZarpar = kPasta + L"Zarpar.exe";
// What ordinary users may hold without the installation being refused: reading and running, with
// no right that changes an item.
constexpr std::uint32_t kLerEExecutar = direitos::kLeituraDeArquivo | direitos::kExecucaoDeArquivo;

// Owned by the administrators, full control to them and the system, and to the users this entry.
SegurancaDaPasta DosAdministradores(EntradaDeAcesso dosUsuarios = {.direitos = kLerEExecutar}) {
    // The first two entries are positional: who, allowed, not inherit-only, rights. The users'
    // entry comes last and is the one thing a caller varies, so a refusal in a row can be traced
    // to that entry.
    return {.dono = Quem::Administradores,
            .acessos = std::vector<EntradaDeAcesso>{{Quem::Sistema, true, false, direitos::kTudoDeArquivo},
                                                    {Quem::Administradores, true, false, direitos::kTudoDeArquivo},
                                                    dosUsuarios}};
}

// Each row starts from an installation that is accepted, changes it through arranjo and compares
// the whole refusal text. A judgement that refuses for another item or another reason therefore
// fails too.
TEST(ConfiancaDaInstalacao, QuemPodeMudarCadaItem) {
    // With its defaults this makes an entry that allows the rights on the item itself. The
    // inherit-only and the denying rows set the flags, and both must end in acceptance although
    // the rights they carry include writing.
    const auto usuarios = [](std::uint32_t direitos, bool soParaHeranca = false, bool permite = true) {
        return DosAdministradores({.quem = Quem::Outro, .permite = permite, .soParaHeranca = soParaHeranca,
                                   .direitos = direitos});
    };
    // Captures by value, because the returned function runs in the loop below, after the arguments
    // of the table row are gone.
    const auto com = [](const std::wstring& item, SegurancaDaPasta seguranca) {
        return [=](SistemaMemoria& s) { s.segurancas[item] = seguranca; };
    };
    const std::wstring podeAlterar = L"quem não é administrador pode alterar ";
    const struct {
        const char* situacao;
        // Matters where the item belongs to the running account: the two rows that clear
        // segurancas have the same arrangement, and only this flag turns acceptance into refusal.
        bool comDireitos;
        // Empty in the rows that keep the starting state, so the loop tests it before the call;
        // calling an empty std::function throws.
        std::function<void(SistemaMemoria&)> arranjo;
        std::wstring motivo;  // empty: trusted
    } casos[] = {
        {"the administrators', users read and run it", false, {}, L""},
        {"the same, judged with an administrator's rights", true, {}, L""},
        {"the running account's own, and it is an administrator (SYSTEM, elevated)", true,
         [](SistemaMemoria& s) { s.segurancas.clear(); }, L""},
        {"the running account's own, and it is an ordinary user", false,
         [](SistemaMemoria& s) { s.segurancas.clear(); }, podeAlterar + kPasta + L"."},
        {"users write config.txt", true, com(kConfig, usuarios(direitos::kAdicionarArquivo)),
         podeAlterar + kConfig + L"."},
        {"users have generic write on config.txt", true, com(kConfig, usuarios(direitos::kGenericoEscrita)),
         podeAlterar + kConfig + L"."},
        {"users append to config.txt", true, com(kConfig, usuarios(direitos::kAdicionarPasta)),
         podeAlterar + kConfig + L"."},
        {"users delete Zarpar.exe", true, com(kZarpar, usuarios(direitos::kApagar)),
         podeAlterar + kZarpar + L"."},
        {"users change Zarpar.exe's list", true, com(kZarpar, usuarios(direitos::kMudarAcessos)),
         podeAlterar + kZarpar + L"."},
        {"users take Zarpar.exe over", true, com(kZarpar, usuarios(direitos::kMudarDono)),
         podeAlterar + kZarpar + L"."},
        {"users create files in the folder (a DLL beside the program)", true,
         com(kPasta, usuarios(direitos::kAdicionarArquivo)), podeAlterar + kPasta + L"."},
        {"users delete what is in the folder", true, com(kPasta, usuarios(direitos::kApagarFilhos)),
         podeAlterar + kPasta + L"."},
        {"users may modify only what is put in the folder (inherit-only)", true,
         com(kPasta, usuarios(direitos::kTudoDeArquivo, true)), L""},
        {"users are denied writing", true, com(kConfig, usuarios(direitos::kEscritaDeArquivo, false, false)), L""},
        {"no access list on Zarpar.exe", true,
         com(kZarpar, SegurancaDaPasta{.dono = Quem::Administradores, .acessos = std::nullopt}),
         podeAlterar + kZarpar + L"."},
        {"Zarpar.exe owned by another user", true,
         com(kZarpar, SegurancaDaPasta{.dono = Quem::Outro, .acessos = DosAdministradores().acessos}),
         podeAlterar + kZarpar + L"."},
        {"config.txt is a symbolic link", true, [](SistemaMemoria& s) { s.Achar(kConfig)->ligacao = true; },
         kConfig + L" é um link simbólico."},
        {"config.txt's list cannot be read", true, [](SistemaMemoria& s) { s.segurancasIlegiveis.insert(kConfig); },
         L"não foi possível ler quem pode alterar " + kConfig + L"."},
        {"the folder cannot be opened", true, [](SistemaMemoria& s) { s.pastasQueNaoAbrem.insert(kPasta); },
         L"não foi possível ler quem pode alterar " + kPasta + L"."},
        {"no config.txt, in a folder only administrators change", true,
         [](SistemaMemoria& s) { s.arquivos.erase(kConfig); }, L""},
        {"no config.txt, in a folder where users create files", true,
         [&](SistemaMemoria& s) {
             // A missing config.txt is accepted in the row above, so what decides here is the
             // right to create files in the folder: whoever has it could put a config.txt there.
             s.arquivos.erase(kConfig);
             s.segurancas[kPasta] = usuarios(direitos::kAdicionarArquivo);
         },
         podeAlterar + kPasta + L"."},
        {"folder and config.txt both open to users: the folder is named", true,
         [&](SistemaMemoria& s) {
             // Two items would each be refused alone, but the message has room for one, so this
             // row fixes that the folder's reason wins.
             s.segurancas[kPasta] = usuarios(direitos::kTudoDeArquivo);
             s.segurancas[kConfig] = usuarios(direitos::kTudoDeArquivo);
         },
         podeAlterar + kPasta + L"."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria s;
        s.Criar(kConfig, "config");
        s.Criar(kZarpar, "MZ");
        // Has to come before arranjo, since the rows replace, clear or add to these lists; done
        // afterwards, it would undo them.
        for (const std::wstring& item : {kPasta, kConfig, kZarpar}) s.segurancas[item] = DosAdministradores();
        if (caso.arranjo) caso.arranjo(s);

        // Kept in a variable to the end of the pass, so that anything the result holds is still
        // held when pastasAbertas is looked at.
        const InstalacaoJulgada julgada = JulgarInstalacao(s, s, caso.comDireitos);

        EXPECT_EQ(julgada.recusa, caso.motivo.empty() ? L"" : L"Instalação insegura: " + caso.motivo);
        // A trusted folder is held while it is used.
        if (caso.motivo.empty()) {
            EXPECT_TRUE(s.pastasAbertas.contains(kPasta));
        }
    }
}

// The program is judged under the name it runs as, not the usual one.
TEST(ConfiancaDaInstalacao, ProgramaPeloNomeComQueRoda) {
    SistemaMemoria s;
    s.nomeDoExecutavel = L"Lancador.exe";
    // An ordinary file under the usual name: if this one were judged instead, there would be
    // nothing to refuse and the test would fail.
    s.Criar(kZarpar, "MZ");
    s.Criar(kPasta + L"Lancador.exe", "MZ").ligacao = true;

    EXPECT_EQ(JulgarInstalacao(s, s, true).recusa,
              L"Instalação insegura: " + kPasta + L"Lancador.exe é um link simbólico.");
}

}  // namespace
