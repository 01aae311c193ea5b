// Update-and-launch against an in-memory system: every situation it meets and its reaction.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>

#include "InstalacaoEmMemoria.h"
#include "atualizacao/AtualizaEInicia.h"
#include "atualizacao/MensagensDoLancamento.h"
#include "platform/headless/JanelasMemoria.h"
#include "platform/headless/SistemaMemoria.h"
#include "telas/JanelaDoLancador.h"

namespace {

using namespace instalacao_em_memoria;
using plataforma::AplicacaoMemoria;
using plataforma::FormularioMemoria;

struct Copia {
    std::wstring origem, destino;
    bool operator==(const Copia&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Copia& c) {
        return os << testing::PrintToString(c.origem) << " -> " << testing::PrintToString(c.destino);
    }
};

struct Caso {
    const char* situacao;
    std::function<void(SistemaMemoria&)> arranjo;
    std::wstring programa = L"Olvar.exe";
    std::vector<Copia> copias;          // copies attempted, in order
    std::vector<std::wstring> iniciados;  // command lines started, in order
    std::vector<std::wstring> mensagens{};
    std::wstring parametros{};
};

const Copia kCopiaOlvar{kOlvarServidor, kOlvarLocal};
const Copia kCopiaQuimbo{kServidor + L"Quimbo.exe", kLocal + L"Quimbo.exe"};
const Copia kCopiaPonte{kServidor + L"QuimboPonte.exe", kLocal + L"QuimboPonte.exe"};

TEST(AtualizaEInicia, SituacoesEReacoes) {
    const std::vector<Caso> casos = {
        {.situacao = "same time: nothing copied", .arranjo = Ambos(kAntes, kAntes), .copias = {},
         .iniciados = {kInicioOlvar}},
        {.situacao = "times one second apart count as equal",
         .arranjo = Ambos(kAntes, {2026, 1, 5, 8, 30, 1}), .copias = {},
         .iniciados = {kInicioOlvar}},
        {.situacao = "times two seconds apart differ",
         .arranjo = Ambos(kAntes, {2026, 1, 5, 8, 30, 2}), .copias = {kCopiaOlvar},
         .iniciados = {kInicioOlvar}},
        {.situacao = "equal times, different sizes: a damaged local copy is replaced",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.Achar(kOlvarLocal)->conteudo = "versao";
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "server stamped 1970: copied", .arranjo = Ambos(kAntes, {1970, 1, 1, 0, 0, 0}),
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "both stamped 1601: equal",
         .arranjo = Ambos({1601, 1, 1, 0, 0, 0}, {1601, 1, 1, 0, 0, 0}), .copias = {},
         .iniciados = {kInicioOlvar}},
        {.situacao = "server stamped 2200: copied", .arranjo = Ambos(kAntes, {2200, 6, 1, 0, 0, 0}),
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "server newer: copied", .arranjo = Ambos(kAntes, kDepois),
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "local newer: the server copy still wins", .arranjo = Ambos(kDepois, kAntes),
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "local missing: first copy",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.CriarPasta(kLocal);
             s.Criar(kOlvarServidor, "novo");
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao =
             "first copy refused by the system (disk full): Local Invalido, start still tried",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.CriarPasta(kLocal);
             s.Criar(kOlvarServidor, "novo");
             s.falhasDeCopia[kOlvarLocal] = {.tipo = plataforma::TipoDeFalha::DiscoCheio, .codigo = 112};
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}, .mensagens = {kMsgLocalInvalido}},
        {.situacao = "local missing and its folder too: Local Invalido, start still tried",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.Criar(kOlvarServidor, "novo");
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}, .mensagens = {kMsgLocalInvalido}},
        // Publishing puts a new version in the server copy's place at any hour (the copy
        // notices and fails). Without a local copy to start, the copy is made once more.
        {.situacao = "first copy while a new version is published: copied again, no message",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.CriarPasta(kLocal);
             s.Criar(kOlvarServidor, "novo");
             s.aoCopiar = [&s, vez = 0]() mutable {
                 if (vez++ == 0) s.Criar(kOlvarServidor, "mais novo", kDepois);
             };
         },
         .copias = {kCopiaOlvar, kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao =
             "first copy, the server copy replaced during both: said so, not Local Invalido",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.CriarPasta(kLocal);
             s.Criar(kOlvarServidor, "novo");
             s.aoCopiar = [&s, vez = 0]() mutable {
                 s.Criar(kOlvarServidor, "versao " + std::to_string(++vez), kDepois);
             };
         },
         .copias = {kCopiaOlvar, kCopiaOlvar}, .iniciados = {kInicioOlvar},
         .mensagens = {kMsgServidorMudou}},
        {.situacao = "first copy, the server copy renamed away and not back yet: server missing",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.CriarPasta(kLocal);
             s.Criar(kOlvarServidor, "novo");
             s.aoCopiar = [&s] { s.arquivos.erase(kOlvarServidor); };
         },
         .copias = {kCopiaOlvar}, .iniciados = {}, .mensagens = {kMsgSemServidor}},
        {.situacao = "a new version published while a local copy is replaced: the old one starts",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kDepois)(s);
             s.aoCopiar = [&s] { s.Criar(kOlvarServidor, "mais novo", kDepois); };
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "server missing, local present: message, nothing started",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.Criar(kOlvarLocal, "velho");
         },
         .copias = {}, .iniciados = {}, .mensagens = {kMsgSemServidor}},
        {.situacao = "server missing, local missing: message, nothing started",
         .arranjo = [](SistemaMemoria& s) { s.Criar(kConfig, Config(false)); }, .copias = {},
         .iniciados = {}, .mensagens = {kMsgSemServidor}},
        {.situacao = "local held open by another process and running: its time is still read",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.Achar(kOlvarLocal)->abertoPorOutro = true;
             s.Achar(kOlvarLocal)->emExecucao = true;
             s.Achar(kOlvarServidor)->abertoPorOutro = true;
         },
         .copias = {}, .iniciados = {kInicioOlvar}},
        {.situacao = "local time unreadable: counts as different, so copied",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.Achar(kOlvarLocal)->dadosIlegiveis = true;
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "local time unreadable and no server copy: message, nothing started",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.Criar(kOlvarLocal, "velho").dadosIlegiveis = true;
         },
         .copias = {}, .iniciados = {}, .mensagens = {kMsgSemServidor}},
        {.situacao = "server time unreadable: still copied",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.Achar(kOlvarServidor)->dadosIlegiveis = true;
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "copy over a running local copy: it goes aside and the new copy is started",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kDepois)(s);
             s.Achar(kOlvarLocal)->emExecucao = true;
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar}},
        {.situacao = "Quimbo: companion copied first, then the program",
         .arranjo = Ambos(kAntes, kDepois, L"Quimbo.exe"), .programa = L"Quimbo.exe",
         .copias = {kCopiaPonte, kCopiaQuimbo}, .iniciados = {L"\"C:\\Local\\Quimbo.exe\""}},
        {.situacao = "Quimbo with its times equal: the companion is not looked at",
         .arranjo = Ambos(kAntes, kAntes, L"Quimbo.exe"), .programa = L"Quimbo.exe", .copias = {},
         .iniciados = {L"\"C:\\Local\\Quimbo.exe\""}},
        {.situacao = "Quimbo missing locally: both copied, no Local Invalido even when they fail",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.Criar(kServidor + L"Quimbo.exe", "novo");
         },
         .programa = L"Quimbo.exe", .copias = {kCopiaPonte, kCopiaQuimbo},
         .iniciados = {L"\"C:\\Local\\Quimbo.exe\""}},
        {.situacao = "REST router on: the companion starts too, not refreshed",
         .arranjo = [](SistemaMemoria& s) {
             Ambos(kAntes, kDepois, L"Olvar.exe", true)(s);
             s.Criar(kServidor + L"QuimboPonte.exe", "ponte nova", kDepois);
             s.Criar(kLocal + L"QuimboPonte.exe", "ponte velha", kAntes);
         },
         .copias = {kCopiaOlvar}, .iniciados = {kInicioOlvar, kInicioPonte}},
        {.situacao = "REST router on and Quimbo's companion missing on the server: ignored",
         .arranjo = Ambos(kAntes, kDepois, L"Quimbo.exe", true), .programa = L"Quimbo.exe",
         .copias = {kCopiaPonte, kCopiaQuimbo},
         .iniciados = {L"\"C:\\Local\\Quimbo.exe\"", kInicioPonte}},
        {.situacao = "parameter string follows the quoted path", .arranjo = Ambos(kAntes, kAntes),
         .copias = {}, .iniciados = {kInicioOlvar + L" -empresa"}, .parametros = L" -empresa"},
        {.situacao = "no config.txt: message, nothing started",
         .arranjo = [](SistemaMemoria& s) { s.Criar(kOlvarLocal, "velho"); }, .copias = {},
         .iniciados = {}, .mensagens = {kMsgSemConfig}},
        {.situacao = "folder line without backslash: the name is glued on",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, "C:\\Local\r\n\\\\srv\\mod\\\r\n");
             s.Criar(L"C:\\LocalOlvar.exe", "versao 1", kAntes);
             s.Criar(kOlvarServidor, "versao 2", kAntes);
         },
         .copias = {}, .iniciados = {L"\"C:\\LocalOlvar.exe\""}},
    };

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        caso.arranjo(sistema);
        AplicacaoMemoria aplicacao;
        JanelaDoLancador principal(aplicacao, sistema);
        principal.parametros = caso.parametros;

        principal.AtualizarEIniciarModulo(caso.programa);

        std::vector<Copia> copias;
        for (const auto& c : sistema.copias) copias.push_back({c.origem, c.destino});
        EXPECT_EQ(copias, caso.copias);
        EXPECT_EQ(sistema.iniciados, caso.iniciados);
        std::vector<std::wstring> mensagens{};
        for (const auto& m : aplicacao.mensagens) {
            EXPECT_TRUE(m.simples) << "update-and-launch speaks through the plain message dialog";
            mensagens.push_back(m.texto);
        }
        EXPECT_EQ(mensagens, caso.mensagens);
    }
}

TEST(AtualizaEInicia, CopiaBemSucedidaIgualaOsDoisLados) {
    SistemaMemoria sistema;
    Ambos(kAntes, kDepois)(sistema);
    AplicacaoMemoria aplicacao;
    JanelaDoLancador principal(aplicacao, sistema);
    principal.AtualizarEIniciarModulo(L"Olvar.exe");
    EXPECT_EQ(sistema.Achar(kOlvarLocal)->conteudo, "versao 2");
    // The next launch finds the two equal and copies nothing.
    sistema.copias.clear();
    principal.AtualizarEIniciarModulo(L"Olvar.exe");
    EXPECT_TRUE(sistema.copias.empty());
    EXPECT_EQ(sistema.iniciados.size(), 2u);
}

// Users who keep the module open never stop an update: their copy goes aside, and goes away
// at a later launch once they have closed it, even a launch that copies nothing.
TEST(AtualizaEInicia, CopiaEmUsoVaiParaOLadoESaiQuandoNinguemAUsa) {
    SistemaMemoria sistema;
    Ambos(kAntes, kDepois, L"Quimbo.exe")(sistema);
    const std::wstring quimbo = kLocal + L"Quimbo.exe", ponte = kLocal + L"QuimboPonte.exe";
    sistema.Criar(kServidor + L"QuimboPonte.exe", "ponte nova", kDepois);
    sistema.Criar(ponte, "ponte velha", kAntes).emExecucao = true;
    sistema.Achar(quimbo)->emExecucao = true;
    sistema.Criar(quimbo + L".~00C0FFEE.tmp", "copia interrompida");
    sistema.Criar(kLocal + L"Olvar.exe.~0000000000000001.old", "de outro modulo");
    AplicacaoMemoria aplicacao;
    JanelaDoLancador principal(aplicacao, sistema);
    const auto afastados = [&sistema] {
        std::vector<std::pair<std::wstring, std::string>> lista;
        for (const auto& [caminho, arquivo] : sistema.arquivos)
            if (caminho.ends_with(L".old") || caminho.ends_with(L".tmp"))
                lista.emplace_back(caminho, arquivo.conteudo);
        return lista;
    };

    principal.AtualizarEIniciarModulo(L"Quimbo.exe");
    EXPECT_EQ(sistema.Achar(quimbo)->conteudo, "versao 2");
    EXPECT_EQ(sistema.Achar(ponte)->conteudo, "ponte nova");
    EXPECT_FALSE(sistema.Achar(quimbo)->emExecucao) << "the new copy is not the running one";
    const std::vector<std::pair<std::wstring, std::string>> velhos = {
        {kLocal + L"Olvar.exe.~0000000000000001.old", "de outro modulo"},
        {quimbo + L".~0000000000000001.old", "versao 1"},
        {ponte + L".~0000000000000001.old", "ponte velha"},
    };
    EXPECT_EQ(afastados(), velhos) << "the abandoned temporary goes, the running copies stay aside";

    // Still running: they stay. Closed: the next launch, with nothing to copy, removes them.
    sistema.copias.clear();
    principal.AtualizarEIniciarModulo(L"Quimbo.exe");
    EXPECT_EQ(afastados(), velhos);
    sistema.Achar(quimbo + L".~0000000000000001.old")->emExecucao = false;
    sistema.Achar(ponte + L".~0000000000000001.old")->emExecucao = false;
    principal.AtualizarEIniciarModulo(L"Quimbo.exe");
    EXPECT_TRUE(sistema.copias.empty());
    EXPECT_EQ(afastados(), (std::vector<std::pair<std::wstring, std::string>>{velhos[0]}))
        << "another module's files are not this launch's business";
}

TEST(AtualizaEInicia, ConfigIlegivelNaoIniciaNada) {
    for (const std::size_t falhaApos : {std::size_t{0}, std::size_t{4}}) {
        SistemaMemoria sistema;
        Ambos(kAntes, kDepois)(sistema);
        AplicacaoMemoria aplicacao;
        JanelaDoLancador principal(aplicacao, sistema);
        aplicacao.mensagens.clear();
        sistema.Achar(kConfig)->falhaAoLerApos = falhaApos;

        principal.AtualizarEIniciarModulo(L"Olvar.exe");

        EXPECT_TRUE(sistema.iniciados.empty());
        EXPECT_TRUE(sistema.copias.empty());
        ASSERT_EQ(aplicacao.mensagens.size(), 1u);
        EXPECT_TRUE(aplicacao.mensagens[0].texto.starts_with(kMsgConfigIlegivel));
    }
}

// Folders named through variables: the module comes from the user's own folder, made on the
// first launch; a line that expands to no full path is invalid and nothing is made, copied or
// started; another user's folder is refused.
TEST(AtualizaEInicia, PastasComVariaveis) {
    const std::wstring perfil = L"C:\\Users\\ana\\AppData\\Local\\";
    const std::wstring modulos = perfil + L"Tessel\\Modulos\\";
    const struct {
        const char* situacao;
        std::string linhaLocal;
        std::function<void(SistemaMemoria&)> arranjo;
        std::vector<Copia> copias;
        std::vector<std::wstring> iniciados;
        std::vector<std::wstring> mensagens{};
    } casos[] = {
        {.situacao = "first launch: the folder is made and the module started from it",
         .linhaLocal = "%LOCALAPPDATA%\\Tessel\\Modulos\\", .arranjo = [](SistemaMemoria&) {},
         .copias = {{L"\\\\srv\\mod\\Olvar.exe", modulos + L"Olvar.exe"}},
         .iniciados = {L"\"" + modulos + L"Olvar.exe\""}},
        {.situacao = "undefined variable: Local Invalido, nothing made, copied or started",
         .linhaLocal = "%NAOHA%\\Tessel\\", .arranjo = [](SistemaMemoria&) {}, .copias = {},
         .iniciados = {}, .mensagens = {kMsgLocalInvalido}},
        {.situacao = "a path from the current drive's root: the same",
         .linhaLocal = "%HOMEPATH%\\Tessel\\", .arranjo = [](SistemaMemoria&) {}, .copias = {},
         .iniciados = {}, .mensagens = {kMsgLocalInvalido}},
        {.situacao = "a server line that expands to no full path: said, nothing made or started",
         .linhaLocal = "%LOCALAPPDATA%\\Tessel\\Modulos\\",
         .arranjo = [](SistemaMemoria& s) {
             s.Criar(kConfig, texto_config::Linhas({"%LOCALAPPDATA%\\Tessel\\Modulos\\", "%HOMEPATH%\\mod\\",
                                                    "FALSE", "FALSE"}));
         },
         .copias = {}, .iniciados = {},
         .mensagens = {L"A pasta do servidor (\\Users\\ana\\mod\\) não é um caminho completo. " +
                       std::wstring(kMsgNadaIniciado)}},
        {.situacao = "another user's folder: refused, nothing copied or started",
         .linhaLocal = "%LOCALAPPDATA%\\Tessel\\Modulos\\",
         .arranjo = [&](SistemaMemoria& s) {
             s.CriarPasta(perfil + L"Tessel\\");
             s.segurancas[perfil + L"Tessel\\"].dono = plataforma::Quem::Outro;
         },
         .copias = {}, .iniciados = {},
         .mensagens = {L"A pasta local não pode ser usada: " + perfil +
                       L"Tessel\\ pertence a outro usuário, não a você, ao sistema ou aos "
                       L"administradores. " +
                       kMsgNadaIniciado}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        SistemaMemoria sistema;
        sistema.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}, {L"SETOR", L"mod"},
                             {L"HOMEPATH", L"\\Users\\ana"}};
        for (const wchar_t* pasta : {L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\AppData\\"})
            sistema.CriarPasta(pasta);
        sistema.CriarPasta(perfil);
        sistema.Criar(kConfig, texto_config::Linhas({caso.linhaLocal, "\\\\srv\\%SETOR%\\", "FALSE", "FALSE"}));
        sistema.Criar(kOlvarServidor, "versao 2", kDepois);
        caso.arranjo(sistema);
        AplicacaoMemoria aplicacao;
        JanelaDoLancador principal(aplicacao, sistema);
        aplicacao.mensagens.clear();

        principal.AtualizarEIniciarModulo(L"Olvar.exe");

        std::vector<Copia> copias;
        for (const auto& c : sistema.copias) copias.push_back({c.origem, c.destino});
        EXPECT_EQ(copias, caso.copias);
        EXPECT_EQ(sistema.iniciados, caso.iniciados);
        std::vector<std::wstring> mensagens;
        for (const auto& m : aplicacao.mensagens) mensagens.push_back(m.texto);
        EXPECT_EQ(mensagens, caso.mensagens);
        if (caso.iniciados.empty()) {
            EXPECT_TRUE(sistema.pastasPrivadas.empty()) << "a folder was made";
        }
    }
}

// Every level of the local folder stays held, against being renamed or swapped for a link,
// through the copy and the start, and is let go once the module has been started.
TEST(AtualizaEInicia, PastaLocalRetidaAteOModuloIniciar) {
    const std::set<std::wstring> niveis{L"C:\\Users\\", L"C:\\Users\\ana\\", L"C:\\Users\\ana\\Tessel\\"};
    for (const std::string linha : {"C:\\Users\\ana\\Tessel\\", "%USERPROFILE%\\Tessel\\"}) {
        SCOPED_TRACE(linha);
        SistemaMemoria sistema;
        std::vector<std::multiset<std::wstring>> aoIniciar;
        sistema.aoIniciar = [&](const std::wstring&) { aoIniciar.push_back(sistema.pastasAbertas); };
        sistema.variaveis = {{L"USERPROFILE", L"C:\\Users\\ana"}};
        for (const std::wstring& n : niveis) sistema.CriarPasta(n);
        sistema.Criar(kConfig, texto_config::Linhas({linha, "\\\\srv\\mod\\", "FALSE", "TRUE"}));
        sistema.Criar(kOlvarServidor, "versao 2", kDepois);
        sistema.Criar(kServidor + L"QuimboPonte.exe", "ponte");
        std::vector<std::multiset<std::wstring>> aoCopiar;
        sistema.aoCopiar = [&] { aoCopiar.push_back(sistema.pastasAbertas); };
        AplicacaoMemoria aplicacao;
        JanelaDoLancador principal(aplicacao, sistema);

        principal.AtualizarEIniciarModulo(L"Olvar.exe");

        ASSERT_EQ(sistema.iniciados.size(), 2u) << "the module and the companion";
        ASSERT_FALSE(aoCopiar.empty());
        for (const auto& abertas : aoCopiar) EXPECT_EQ(std::set(abertas.begin(), abertas.end()), niveis);
        for (const auto& abertas : aoIniciar) EXPECT_EQ(std::set(abertas.begin(), abertas.end()), niveis);
        EXPECT_TRUE(sistema.pastasAbertas.empty());
    }
}

// A message box that fails is no failure of the files: it reaches the caller, and the local
// copy is not started in its stead.
TEST(AtualizaEInicia, MensagemQueFalhaChegaAQuemChamou) {
    class AvisosQueFalham : public AvisosDoLancamento {
    public:
        void Mensagem(const std::wstring&) override { throw std::runtime_error("sem janela"); }
        void Progresso(const std::wstring&, std::uint64_t, std::uint64_t) override {}
    };
    const std::pair<const char*, std::function<void(SistemaMemoria&)>> casos[] = {
        {"server missing", [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.Criar(kOlvarLocal, "velho");
         }},
        {"first copy fails", [](SistemaMemoria& s) {
             s.Criar(kConfig, Config(false));
             s.Criar(kOlvarServidor, "novo");
         }},
    };
    for (const auto& [situacao, arranjo] : casos) {
        SCOPED_TRACE(situacao);
        SistemaMemoria sistema;
        arranjo(sistema);
        AvisosQueFalham avisos;
        EXPECT_THROW(AtualizarEIniciar(sistema, avisos, {.programa = L"Olvar.exe", .roteadorRest = false}), std::runtime_error);
        EXPECT_TRUE(sistema.iniciados.empty());
    }
}

}  // namespace
