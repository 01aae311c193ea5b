// "Zarpar.exe /estado" against an in-memory system: the verdict for each situation, that the
// report changes nothing, its CSV and text, and the exit codes through the command line.
#include <gtest/gtest.h>

#include <functional>

#include "InstalacaoEmMemoria.h"
#include "atualizacao/CodigosDeSaida.h"
#include "entrada/LinhaComando.h"
#include "entrada/Opcoes.h"
#include "estado/Estado.h"
#include "estado/FormatosDoEstado.h"
#include "platform/Cripto.h"
#include "platform/Texto.h"

namespace {

using namespace instalacao_em_memoria;
using estado::Veredito;

// The whole program for a command line; it must never bring up the window layer.
int Executar(SistemaMemoria& sistema, const std::wstring& linha) {
    // A request for the window layer fails the test at that point; the null pointer is there
    // because the factory has to return something.
    const FabricaAplicacao semJanelas = []() -> std::unique_ptr<plataforma::Aplicacao> {
        ADD_FAILURE() << "the report shows nothing";
        return nullptr;
    };
    bool caixa = false;
    const int saida = ExecutarZarpar(linha, semJanelas, sistema, [&](const std::wstring&) { caixa = true; });
    EXPECT_FALSE(caixa) << "no message box, ever";
    EXPECT_TRUE(sistema.avisosDoSistemaCalados);
    return saida;
}

// Adds the key line and an empty caption line to the config.txt already there, so it must run
// after the arrangement that creates or rewrites that file. Run earlier, it would find no file or
// have its entry overwritten.
void ComOlvar(SistemaMemoria& s) { s.Achar(kConfig)->conteudo += "Olvar.exe\r\n\r\n"; }

// Lets users write to a folder or file of the installation.
void AbertoAOutros(SistemaMemoria& s, const std::wstring& item) {
    s.segurancas[item].acessos->push_back({plataforma::Quem::Outro, true, false, plataforma::direitos::kEscritaDeArquivo});
}

TEST(Estado, VereditoDeCadaSituacao) {
    // Ambos takes the local copy's time first and the server's second, and lays out config.txt and
    // both copies; the longer arrangements then change that layout. A server copy older than the
    // local one is stale too: the verdict asks whether the times differ, not which is newer.
    const struct {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        Veredito veredito;
        int saida;
        std::wstring detalhe;  // a part of the reason given; empty: none given
    } casos[] = {
        {"same time and size", Ambos(kAntes, kAntes), Veredito::EmDia, kSaidaTudoEmDia, L""},
        {"times a second apart (FAT)",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // The write time counts in units of 100 ns, so this adds exactly one second. It still
             // passes as equal, because FAT keeps write times less finely than NTFS.
             s.Achar(kOlvarServidor)->escrita += 10'000'000;
         },
         Veredito::EmDia, kSaidaTudoEmDia, L""},
        {"older server copy", Ambos(kDepois, kAntes), Veredito::Desatualizado, kSaidaModuloFalhou, L""},
        {"local entry unreadable",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // The local file is still listed but can't be read, so the verdict is a stale copy
             // with a reason, not a missing one. The same flag on the server's copy, further down,
             // gives an unreachable server instead.
             s.Achar(kOlvarLocal)->dadosIlegiveis = true;
         },
         Veredito::Desatualizado, kSaidaModuloFalhou, L"Acesso negado."},
        {"no local copy",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.arquivos.erase(kOlvarLocal);
         },
         Veredito::SemCopiaLocal, kSaidaModuloFalhou, L""},
        {"local folder missing, no variable to make it by",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.arquivos.erase(kOlvarLocal);
             // The missing folder is what adds the reason: in the case before, with the folder
             // there and just the file gone, no detail is given.
             s.pastas.erase(kLocal);
         },
         Veredito::SemCopiaLocal, kSaidaModuloFalhou, L"A pasta local C:\\Local\\ não existe"},
        {"server folder there, module not",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // The folder stays, so the server is seen to answer and the module alone is missing.
             // When the folder goes too, as in the next case, the same missing file counts as a
             // server out of reach.
             s.arquivos.erase(kOlvarServidor);
         },
         Veredito::SemCopiaNoServidor, kSaidaModuloFalhou, L""},
        {"server folder out of reach",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.arquivos.erase(kOlvarServidor);
             s.pastas.erase(kServidor);
         },
         Veredito::ServidorInacessivel, kSaidaModuloFalhou, L""},
        {"server folder out of reach from a network logon",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.arquivos.erase(kOlvarServidor);
             s.pastas.erase(kServidor);
             // The one difference from the case before: an unreachable server is now put down to
             // the session. The next case sets the same flag with the server in reach, and the
             // ordinary verdict stands.
             s.sessaoDeRede = true;
         },
         Veredito::ServidorForaDaSessao, kSaidaModuloFalhou, L""},
        {"a network logon that reaches the server is judged as any",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kDepois)(s);
             s.sessaoDeRede = true;
         },
         Veredito::Desatualizado, kSaidaModuloFalhou, L""},
        {"server stops answering: said so within the launch's wait, never held",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // The reason expected here quotes 15 s, the default that the text report lists as
             // EsperaPeloServidor.
             s.pastasParadas.insert(kServidor);
         },
         Veredito::ServidorInacessivel, kSaidaModuloFalhou, L"O servidor não respondeu em 15 s."},
        {"server entry unreadable",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.Achar(kOlvarServidor)->dadosIlegiveis = true;
         },
         Veredito::ServidorInacessivel, kSaidaModuloFalhou, L"Acesso negado."},
        {"server line expands to no full path",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             // HOMEPATH carries no drive, so the server line expands to \Users\ana\mod\, which
             // would depend on the current drive. On the server line that makes the server
             // unreachable; on the local line, in the last case, it makes the folder refused, with
             // an exit code of its own.
             s.variaveis = {{L"HOMEPATH", L"\\Users\\ana"}};
             s.Achar(kConfig)->conteudo =
                 texto_config::Linhas({"C:\\Local\\", "%HOMEPATH%\\mod\\", "FALSE", "FALSE"});
         },
         Veredito::ServidorInacessivel, kSaidaModuloFalhou, L"(\\Users\\ana\\mod\\) não é um caminho completo."},
        {"per-user folder made by another user",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}};
             // Every level there, the last one made by somebody else.
             std::wstring pasta = L"C:\\";
             // pasta grows on each pass and its new value is what CriarPasta receives: C:\Users\,
             // then C:\Users\ana\, and so on down to C:\Users\ana\AppData\Local\Tessel\. The last
             // value is the path whose owner is set next, and the one the config.txt line expands
             // to.
             for (const wchar_t* nome : {L"Users", L"ana", L"AppData", L"Local", L"Tessel"})
                 s.CriarPasta(pasta += nome + std::wstring(L"\\"));
             s.segurancas[L"C:\\Users\\ana\\AppData\\Local\\Tessel\\"].dono = plataforma::Quem::Outro;
             s.Achar(kConfig)->conteudo =
                 texto_config::Linhas({"%LOCALAPPDATA%\\Tessel\\", "\\\\srv\\mod\\", "FALSE", "FALSE"});
         },
         Veredito::PastaRecusada, kSaidaPastaRecusada, L"pertence a outro usuário"},
        {"local line expands to no full path",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             s.variaveis = {{L"HOMEPATH", L"\\Users\\ana"}};
             s.Achar(kConfig)->conteudo =
                 texto_config::Linhas({"%HOMEPATH%\\Tessel\\", "\\\\srv\\mod\\", "FALSE", "FALSE"});
         },
         Veredito::PastaRecusada, kSaidaPastaRecusada, L"\\Users\\ana\\Tessel\\ não é um caminho completo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        SistemaMemoria s;
        c.arranjo(s);
        ComOlvar(s);

        // Judged directly here and again through Executar at the end of the loop, on the same
        // system. The second run can give the same exit code because the report changes nothing.
        const estado::EstadoDaMaquina e = estado::LerEstado(s);

        ASSERT_EQ(e.modulos.size(), 1u);
        EXPECT_EQ(estado::CodigoDoVeredito(e.modulos[0].veredito), estado::CodigoDoVeredito(c.veredito));
        EXPECT_EQ(e.saida, c.saida);
        const std::wstring csv = estado::CsvDoEstado(e);
        // With no reason expected, both places that could hold one must be empty. Otherwise the
        // text is looked for in the whole CSV, whichever column carries it.
        if (c.detalhe.empty())
            EXPECT_TRUE(e.modulos[0].detalhe.empty() && e.modulos[0].local.erro.empty()) << csv;
        else
            EXPECT_NE(csv.find(c.detalhe), std::wstring::npos) << csv;
        EXPECT_EQ(Executar(s, L"Zarpar.exe /estado /csv"), c.saida);
    }
}

// The report looks and judges only: a stale module, a copy set aside that still runs and one
// that nobody runs, a temporary file left behind, a held lock and a missing per-user folder
// all stay as they were.
TEST(Estado, NaoCriaCopiaTravaRemoveNemIniciaNada) {
    SistemaMemoria s;
    s.variaveis = {{L"LOCALAPPDATA", L"C:\\Users\\ana\\AppData\\Local"}};
    s.CriarPasta(L"C:\\Users\\ana\\AppData\\Local\\");
    Ambos(kAntes, kDepois)(s);
    // Replaces the config.txt that Ambos wrote. The fourth line, "TRUE", turns on the REST router,
    // and that brings QuimboPonte.exe into the report although no entry names it.
    s.Achar(kConfig)->conteudo = texto_config::Linhas(
        {"C:\\Local\\", "\\\\srv\\mod\\", "FALSE", "TRUE", "Olvar.exe", "", "Fidrix.exe", ""});
    // The two copies set aside differ in that this one is running: the report has to list it and
    // leave the other out.
    s.Criar(kLocal + L"Olvar.exe.~00000000000000A1.old", "velha").emExecucao = true;
    s.Criar(kLocal + L"Olvar.exe.~00000000000000A2.old", "mais velha");
    s.Criar(kLocal + L"Olvar.exe.~00000000000000B1.tmp", "meia copia");
    s.Criar(kServidor + L"Fidrix.exe", "fidrix");
    // The total of 6 is the size of the server's "fidrix", so the record looks like a real copy
    // under way.
    s.travas[kLocal + L"Fidrix.exe.~trava"] = {3, 6};
    // These are full copies of the state, taken after the last arrangement and before the run, so
    // whatever differs from them later was done by the report.
    const auto arquivosAntes = s.arquivos;
    const auto pastasAntes = s.pastas;
    const auto travasAntes = s.travas;

    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado"), kSaidaModuloFalhou);

    EXPECT_EQ(s.saidaPadrao.find(L"Olvar.exe.~00000000000000A2.old"), std::wstring::npos) << s.saidaPadrao;
    EXPECT_NE(s.saidaPadrao.find(L"Cópias postas de lado ainda em uso: Olvar.exe.~00000000000000A1.old\r\n"),
              std::wstring::npos)
        << s.saidaPadrao;
    // The companion goes with the REST router, as in the night run.
    EXPECT_NE(s.saidaPadrao.find(L"\r\nQuimboPonte.exe: Arquivo não encontrado no servidor\r\n"), std::wstring::npos);
    // These lists log actions as they happen, so a copy or a start undone afterwards would still
    // show here, where comparing the files and folders before and after would miss it.
    EXPECT_TRUE(s.copias.empty());
    EXPECT_TRUE(s.iniciados.empty());
    EXPECT_TRUE(s.pastasPrivadas.empty());
    EXPECT_TRUE(s.anotacoes.empty());
    EXPECT_TRUE(s.eventos.empty());
    EXPECT_TRUE(s.pastasAbertas.empty());
    EXPECT_EQ(s.travas, travasAntes);
    EXPECT_EQ(s.pastas, pastasAntes);
    // The loop below looks up just the earlier paths, so a file added by the report would show in
    // this count alone.
    ASSERT_EQ(s.arquivos.size(), arquivosAntes.size());
    for (const auto& [caminho, arquivo] : arquivosAntes) {
        SCOPED_TRACE(testing::PrintToString(caminho));
        ASSERT_NE(s.Achar(caminho), nullptr);
        EXPECT_EQ(s.Achar(caminho)->conteudo, arquivo.conteudo);
        EXPECT_EQ(s.Achar(caminho)->escrita, arquivo.escrita);
    }

    // A per-user folder that is not there yet is left for the first launch to make.
    s.Achar(kConfig)->conteudo =
        texto_config::Linhas({"%LOCALAPPDATA%\\Tessel\\", "\\\\srv\\mod\\", "FALSE", "FALSE", "Fidrix.exe", ""});
    // Output adds up over the runs on one system. Without this, the text looked for below could be
    // found in the first report, where Fidrix.exe has no local copy either.
    s.saidaPadrao.clear();
    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado"), kSaidaModuloFalhou);
    EXPECT_NE(s.saidaPadrao.find(L"Fidrix.exe: Sem cópia local"), std::wstring::npos) << s.saidaPadrao;
    EXPECT_TRUE(s.pastasPrivadas.empty());
    EXPECT_EQ(s.pastas, pastasAntes);
}

TEST(Estado, CampoCsvEntreAspasSoQuandoPreciso) {
    const std::pair<std::wstring, std::wstring> casos[] = {
        {L"C:\\Local\\", L"C:\\Local\\"},
        {L"", L""},
        {L"C:\\Dados, novos\\", L"\"C:\\Dados, novos\\\""},
        {L"C:\\O \"bom\"\\", L"\"C:\\O \"\"bom\"\"\\\""},
        {L"duas\r\nlinhas", L"\"duas\r\nlinhas\""},
        {L"ação; ç", L"ação; ç"},
    };
    for (const auto& [valor, campo] : casos) EXPECT_EQ(estado::CampoCsv(valor), campo) << testing::PrintToString(valor);
}

// What a spreadsheet would run as a formula stays text: a signer's subject from a self-made
// certificate, a folder named so.
TEST(Estado, CampoCsvNuncaComecaComoFormula) {
    const std::pair<std::wstring, std::wstring> casos[] = {
        {L"=cmd|' /C calc'!A0", L"\"'=cmd|' /C calc'!A0\""},
        {L"+5", L"\"'+5\""},
        {L"-2+3", L"\"'-2+3\""},
        {L"@SOMA(A1)", L"\"'@SOMA(A1)\""},
        {L"\tx", L"\"'\tx\""},
        {L"\r=x", L"\"'\r=x\""},
        {L"=HIPERLINK(\"a\",\"b\")", L"\"'=HIPERLINK(\"\"a\"\",\"\"b\"\")\""},
        {L"=", L"\"'=\""},
        {L"C:\\=Dados\\", L"C:\\=Dados\\"},
        {L" =1", L" =1"},
        {L"2026-01-05T08:30:00Z", L"2026-01-05T08:30:00Z"},
    };
    for (const auto& [valor, campo] : casos) EXPECT_EQ(estado::CampoCsv(valor), campo) << testing::PrintToString(valor);
}

TEST(Estado, CsvComCabecalhoEUmaLinhaPorModulo) {
    SistemaMemoria s;
    // The comma and the quotes in this folder name make the rows below go through both quoting
    // rules.
    const std::wstring local = L"C:\\Dados, \"novos\"\\";
    s.Criar(kConfig, texto_config::Linhas({"C:\\Dados, \"novos\"\\", "\\\\srv\\mod\\", "FALSE", "FALSE",
                                           "Olvar.exe", "", "Fidrix.exe", ""}));
    // "abc" has a widely published SHA-256 value, written out in the expected row, so the check
    // does not lean on the program's own hash function.
    s.Criar(local + L"Olvar.exe", "abc", kAntes).versao = L"5.2.0.17";
    s.Criar(kOlvarServidor, "abc", kAntes).versao = L"5.2.0.17";
    s.Criar(kServidor + L"Fidrix.exe", "fidrix", kDepois);

    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado /csv"), kSaidaModuloFalhou);

    // Without the publisher check its three columns stay empty, and so does the installation's.
    const std::wstring pastas = L",\"C:\\Dados, \"\"novos\"\"\\\",\\\\srv\\mod\\,1.0.0.0"
                                L",ConfigTxt,ConfigTxt,ConfigTxt,ConfigTxt,ConfigTxt,Padrao,Padrao,Padrao,,,,\r\n";
    // The whole output is compared, so the column order is fixed. Each row gives 12 fields up to
    // Detalhe, and pastas adds the other 15, starting with its own comma. Fidrix has no local
    // copy, so its local date, size, version and hash are four empty fields, and its server copy
    // has a size of 6 and no version. A new column has to go into the header and into both rows.
    EXPECT_EQ(s.saidaPadrao,
              L"Modulo,Situacao,Descricao,LocalData,LocalTamanho,LocalVersao,LocalSha256,ServidorData,"
              L"ServidorTamanho,ServidorVersao,AfastadasEmUso,Detalhe,PastaLocal,PastaServidor,VersaoZarpar,"
              L"OrigemPastaLocal,OrigemPastaServidor,OrigemConexaoRemota,OrigemRoteadorRest,OrigemModulos,"
              L"OrigemIniciarSemServidor,OrigemEsperaPeloServidor,OrigemDesativarConfiguracao,"
              L"LocalAssinatura,LocalAssinante,LocalImpressaoAssinante,InstalacaoInsegura\r\n"
              L"Olvar.exe,EmDia,Em dia,2026-01-05T08:30:00Z,3,5.2.0.17,"
              L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad,2026-01-05T08:30:00Z,3,5.2.0.17,,"
              + pastas +
              L"Fidrix.exe,SemCopiaLocal,Sem cópia local: será copiado no próximo início,,,,,"
              L"2026-02-09T17:04:12Z,6,,,"
              + pastas);
    EXPECT_EQ(s.erroPadrao, L"");
}

TEST(Estado, TextoDizVereditoCopiasEPastas) {
    SistemaMemoria s;
    Ambos(kAntes, kDepois)(s);
    ComOlvar(s);
    // Given to the server's copy alone: its line in the report ends with the version, while the
    // local line, having none, stops after the size.
    s.Achar(kOlvarServidor)->versao = L"5.3.0.1";

    EXPECT_EQ(Executar(s, L"\"C:\\Tessel\\Zarpar.exe\" /estado"), kSaidaModuloFalhou);

    // The expected hash is worked out from the same local file, because this test doesn't spell
    // out the content that Ambos gave it. The local copy alone has a hash line. Each setting ends
    // with its source in brackets, config.txt or the default, and the last line counts the modules
    // that are up to date.
    EXPECT_EQ(s.saidaPadrao,
              L"Tessel - estado desta estação\r\n"
              L"Zarpar.exe: versão 1.0.0.0, em C:\\Tessel\\\r\n"
              L"Configuração: C:\\Tessel\\config.txt\r\n"
              L"Pasta local: C:\\Local\\\r\n"
              L"Pasta do servidor: \\\\srv\\mod\\\r\n"
              L"Configurações (e de onde vêm):\r\n"
              L"  PastaLocal: C:\\Local\\ [config.txt]\r\n"
              L"  PastaServidor: \\\\srv\\mod\\ [config.txt]\r\n"
              L"  ConexaoRemota: não [config.txt]\r\n"
              L"  RoteadorRest: não [config.txt]\r\n"
              L"  Modulos: Olvar.exe (Olvar) [config.txt]\r\n"
              L"  IniciarSemServidor: não [padrão]\r\n"
              L"  EsperaPeloServidor: 15 s [padrão]\r\n"
              L"  DesativarConfiguracao: não [padrão]\r\n"
              L"\r\n"
              L"Olvar.exe: Desatualizado: será atualizado no próximo início\r\n"
              L"  Cópia local: 2026-01-05T08:30:00Z, 8 bytes\r\n"
              L"    SHA-256 " + plataforma::DeUtf8(plataforma::Hex(plataforma::Sha256(*s.AbrirLeitura(kOlvarLocal)))) +
                  L"\r\n"
                  L"  Cópia do servidor: 2026-02-09T17:04:12Z, 8 bytes, versão 5.3.0.1\r\n"
                  L"\r\n"
                  L"Módulos em dia: 0 de 1.\r\n");
}

// With the publisher check on, each local copy's signer and verdict; a copy the next launch
// would refuse is a failure of the report.
TEST(Estado, AssinanteEVereditoDoEditor) {
    SistemaMemoria s;
    Ambos(kAntes, kAntes)(s);
    ComOlvar(s);
    plataforma::ValorDePolitica lista;
    lista.tipo = plataforma::ValorDePolitica::Tipo::Lista;
    lista.lista = {std::wstring(64, L'A')};
    s.politicasDaMaquina[L"EditoresConfiaveis"] = lista;
    // The 64 A's of the policy match the second certificate of this chain, not the signer's B's.
    // The copy is thus trusted through a certificate above the signer, while the report prints the
    // signer's own fingerprint.
    s.Assinar(kOlvarLocal, {.situacao = plataforma::Assinatura::Situacao::Valida,
                            .assunto = L"Escritório, Ltda",
                            .cadeia = {{std::string(40, 'B'), std::string(64, 'B')}, {std::string(40, 'C'), std::string(64, 'A')}}});

    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado"), kSaidaTudoEmDia);
    EXPECT_NE(s.saidaPadrao.find(L"  Assinatura: editor confiável; assinante Escritório, Ltda, certificado SHA-256 " +
                                 std::wstring(64, L'B') + L"\r\n"),
              std::wstring::npos)
        << testing::PrintToString(s.saidaPadrao);

    // Eight characters, as before, and the write time is left alone, so time and size still match
    // the server's copy. The damaged signature by itself turns the exit code into a failure.
    s.Achar(kOlvarLocal)->conteudo = "mudado!!";
    s.saidaPadrao.clear();
    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado /csv"), kSaidaModuloFalhou);
    EXPECT_NE(s.saidaPadrao.find(L",assinatura danificada (o arquivo foi alterado),\"Escritório, Ltda\"," +
                                 std::wstring(64, L'B') + L",\r\n"),
              std::wstring::npos)
        << testing::PrintToString(s.saidaPadrao);

    // A list of blank lines is still set: the report says it trusts nothing, and fails.
    lista.lista = {L"", L""};
    // Stored again because the map holds its own copy of lista. The local file is still the
    // altered one, yet the verdict expected next names the policy: a list with no usable
    // fingerprint comes before the state of the signature.
    s.politicasDaMaquina[L"EditoresConfiaveis"] = lista;
    s.saidaPadrao.clear();
    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado"), kSaidaModuloFalhou);
    EXPECT_NE(s.saidaPadrao.find(L"  Assinatura: a política não lista nenhuma impressão digital válida; assinante "
                                 L"Escritório, Ltda"),
              std::wstring::npos)
        << testing::PrintToString(s.saidaPadrao);
}

// A local copy that is a link is not read through it: no hash of what it points to, and with
// the publisher check on it fails the report, as a launch refuses to start it.
TEST(Estado, CopiaLocalQueELigacaoNaoELida) {
    SistemaMemoria s;
    Ambos(kAntes, kAntes)(s);
    ComOlvar(s);
    // With the publisher check off, the link still counts as up to date and the exit code says so;
    // what changes in the report is that a reason appears and the hash line goes.
    s.Achar(kOlvarLocal)->ligacao = true;

    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado"), kSaidaTudoEmDia);
    EXPECT_EQ(s.saidaPadrao.find(L"SHA-256"), std::wstring::npos) << testing::PrintToString(s.saidaPadrao);
    EXPECT_NE(s.saidaPadrao.find(L"  Motivo: "), std::wstring::npos) << testing::PrintToString(s.saidaPadrao);

    plataforma::ValorDePolitica lista;
    lista.tipo = plataforma::ValorDePolitica::Tipo::Lista;
    lista.lista = {std::wstring(64, L'A')};
    s.politicasDaMaquina[L"EditoresConfiaveis"] = lista;
    s.saidaPadrao.clear();
    EXPECT_EQ(Executar(s, L"Zarpar.exe /estado"), kSaidaModuloFalhou);
    EXPECT_NE(s.saidaPadrao.find(L"  Assinatura: não foi possível verificar a assinatura\r\n"), std::wstring::npos)
        << testing::PrintToString(s.saidaPadrao);
}

// The exit codes of a config.txt that gives nothing to report, and the other switches.
TEST(Estado, CodigosDeSaidaPelaLinhaDeComando) {
    // The exit code separates a config.txt that is missing or unreadable, one that names no
    // module, and a module or installation that is not as it should be. Options are matched by
    // letter case: /CSV is unknown and ends in an error, although /csv is valid.
    const struct {
        const char* situacao;
        std::function<void(SistemaMemoria&)> arranjo;
        std::wstring linha;
        int saida;
        std::wstring saidaPadrao;  // a part of it
        std::wstring erroPadrao;   // all of it
    } casos[] = {
        {"no config.txt, text", [](SistemaMemoria&) {}, L"Zarpar.exe /estado", kSaidaSemConfig,
         L"Problema: Arquivo de configuração não encontrado: C:\\Tessel\\config.txt\r\n", L""},
        {"no config.txt, CSV: the header alone", [](SistemaMemoria&) {}, L"Zarpar.exe /estado /csv", kSaidaSemConfig,
         L"Modulo,Situacao,", L"Arquivo de configuração não encontrado: C:\\Tessel\\config.txt\r\n"},
        {"config.txt unreadable",
         [](SistemaMemoria& s) { s.Criar(kConfig, Config(false)).falhaAoLerApos = 2; }, L"Zarpar.exe /estado /csv",
         kSaidaSemConfig, L"Modulo,",
         L"Não foi possível ler o arquivo de configuração (C:\\Tessel\\config.txt): Erro de leitura no "
         L"arquivo.\r\n"},
        {"no modules", [](SistemaMemoria& s) { s.Criar(kConfig, Config(false)); }, L"Zarpar.exe /estado",
         kSaidaNadaConfigurado, L"Problema: Nenhum módulo configurado em C:\\Tessel\\config.txt.\r\n", L""},
        {"an unknown option", Ambos(kAntes, kAntes), L"Zarpar.exe /estado /CSV", kSaidaErroInesperado, L"",
         L"Opção desconhecida: /CSV. Use /estado ou /estado /csv (Zarpar.exe /? mostra as opções).\r\n"},
        {"the switches", [](SistemaMemoria&) {}, L"Zarpar.exe /?", kSaidaTudoEmDia,
         L"Zarpar.exe /estado /csv    o mesmo em CSV", L""},
        // What the night run would refuse: every module current, and still not all is well.
        {"config.txt that others may change, text",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             ComOlvar(s);
             AbertoAOutros(s, kConfig);
         },
         L"Zarpar.exe /estado", kSaidaModuloFalhou,
         L"Configuração: C:\\Tessel\\config.txt\r\nInstalação insegura: quem não é administrador pode alterar "
         L"C:\\Tessel\\config.txt.\r\nPasta local: ",
         L""},
        {"config.txt that others may change, CSV: the last column",
         [](SistemaMemoria& s) {
             Ambos(kAntes, kAntes)(s);
             ComOlvar(s);
             AbertoAOutros(s, kConfig);
         },
         L"Zarpar.exe /estado /csv", kSaidaModuloFalhou,
         L",Padrao,,,,Instalação insegura: quem não é administrador pode alterar C:\\Tessel\\config.txt.\r\n",
         L""},
        {"no config.txt in a folder that others may change: still 2, and said",
         [](SistemaMemoria& s) {
             // Makes the folder but no config.txt. The missing file sets the exit code, and the
             // open folder adds its warning without replacing that code.
             s.CriarPasta(L"C:\\Tessel\\");
             AbertoAOutros(s, L"C:\\Tessel\\");
         },
         L"Zarpar.exe /estado", kSaidaSemConfig,
         L"Instalação insegura: quem não é administrador pode alterar C:\\Tessel\\.", L""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.situacao);
        SistemaMemoria s;
        c.arranjo(s);
        EXPECT_EQ(Executar(s, c.linha), c.saida);
        EXPECT_NE(s.saidaPadrao.find(c.saidaPadrao), std::wstring::npos) << testing::PrintToString(s.saidaPadrao);
        // In text mode a problem is part of the report on standard output. With /csv it goes to
        // the error stream, so whoever reads the table gets the header and nothing that isn't CSV.
        EXPECT_EQ(s.erroPadrao, c.erroPadrao);
    }
    // The quoted program path is dropped, a run of blanks and tabs counts as one separator, and
    // the blank at the end adds no empty argument.
    EXPECT_EQ(Argumentos(L"\"C:\\Tessel\\Zarpar.exe\"  /estado \t/csv "),
              (std::vector<std::wstring>{L"/estado", L"/csv"}));
}

// "/estado" and "/?" are switches now, no longer a parameter string for the modules; another
// spelling still is.
TEST(Estado, OutraGrafiaAindaEParametro) {
    // The comparison on the right is the expected value: true for /estado and /?, false for
    // /Estado, which differs by one capital letter.
    for (const std::wstring argumento : {L"/estado", L"/?", L"/Estado"})
        EXPECT_EQ(ModoSemJanela(argumento), argumento != L"/Estado") << testing::PrintToString(argumento);
}

}  // namespace
