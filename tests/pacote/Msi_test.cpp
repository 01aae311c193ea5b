// The Tessel MSI under Wine's own msiexec, silent as administrators run it: what a first
// install puts in place (programs, shortcut, config.txt byte for byte, version resources),
// the installed launcher's window, upgrades from the previous version number and from another
// build of the same one, downgrades, uninstalls and bad properties. Every msiexec run keeps
// its log in the artefacts folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CaminhosPacote.h"
#include "ListaSddl.h"
#include "apoio/Instalacao.h"
#include "apoio/Tela.h"
#include "senha/ArquivoSenha.h"

namespace {

using namespace e2e;

// msiexec's exit codes, as Wine's process ends with them (the low 8 bits).
constexpr int kSucesso = 0;
constexpr int kFalhaFatal = 1603 & 0xFF;

const std::string kDesinstalar = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kServidor = "\\\\servidor\\tessel\\";
const std::string kFonteDeEventos =
    "HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Tessel";
const std::string kLocal = "C:\\Tessel\\Modulos\\";

fs::path DriveC() { return fs::path(std::getenv("WINEPREFIX")) / "drive_c"; }
fs::path PastaPadrao() { return DriveC() / "Tessel"; }
fs::path Trabalho() { return PACOTE_TRABALHO; }
fs::path MsiAtual() { return PACOTE_MSI; }
fs::path MsiAnterior() { return Trabalho() / ("Tessel-" PACOTE_VERSAO_ANTERIOR ".msi"); }

// What the previous version's programs look like: the same images with a mark appended
// (Windows ignores trailing bytes), so an upgrade can be seen to replace them.
const std::string kMarcaAnterior = "versao anterior";

// A package of `versao` from the same descriptor, its programs the build's with `marca`
// appended; every package built gets a product code of its own.
void ConstruirMsi(const std::string& versao, const std::string& marca, const fs::path& msi) {
    const fs::path arquivos = Trabalho() / msi.stem();
    fs::remove_all(arquivos);
    fs::create_directories(arquivos);
    for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe"})
        EscreverArquivo(arquivos / nome, LerArquivo(BinWindows() / nome) + marca);
    fs::copy_file(BinWindows() / "ZarparInstalacao.dll", arquivos / "ZarparInstalacao.dll");
    const Resultado r =
        Executar({PACOTE_CONSTRUIR_MSI, versao, arquivos.string(), msi.string()}, milliseconds(60000));
    ASSERT_EQ(r.codigo, 0) << r.saida << r.erros;
}

class Msi : public ::testing::Test {
protected:
    void SetUp() override {
        ExigirAmbienteWine();
        fs::create_directories(Trabalho());
        ASSERT_TRUE(fs::exists(MsiAtual())) << MsiAtual();
        ConstruirMsi(PACOTE_VERSAO_ANTERIOR, kMarcaAnterior, MsiAnterior());
        // No Tessel left by an earlier test or run (of any build), and no folders of theirs.
        DesinstalarTudo();
        fs::remove_all(Trabalho() / "outra pasta");
    }
    void TearDown() override { DesinstalarTudo(); }

    // Every installed Tessel, uninstalled.
    void DesinstalarTudo() {
        for (const std::string& produto : ProdutosTessel())
            Executar({"wine", "msiexec", "/x", produto, "/qn"}, milliseconds(120000));
        fs::remove_all(PastaPadrao());
    }

    // The product codes of the installed programs named Tessel.
    static std::vector<std::string> ProdutosTessel() {
        const Resultado lista = Executar({"wine", "reg", "query", kDesinstalar, "/s"}, milliseconds(30000));
        const std::regex chave("\\\\(\\{[0-9A-F-]+\\})\\s*$");
        std::vector<std::string> produtos;
        std::string produto;
        std::istringstream linhas(lista.saida);
        for (std::string linha; std::getline(linhas, linha);) {
            std::smatch m;
            if (std::regex_search(linha, m, chave)) produto = m[1];
            if (std::regex_search(linha, std::regex("^\\s+DisplayName\\s+REG_SZ\\s+Tessel\\s*$")) &&
                !produto.empty())
                produtos.push_back(produto);
        }
        return produtos;
    }

    // msiexec <acao> <msi> /qn <propriedades...>, logged to the artefacts folder.
    Resultado Msiexec(const std::pair<std::string, fs::path>& acao,
                      const std::vector<std::string>& propriedades) {
        Resultado r = Executar(Argv(acao, "/qn", propriedades), milliseconds(120000));
        LerRegistro();
        return r;
    }
    std::vector<std::string> Argv(const std::pair<std::string, fs::path>& acao, const std::string& modo,
                                  const std::vector<std::string>& propriedades) {
        registro_ = PastaArtefatos() /
                    ("msiexec_" + NomeDoTeste() + "_" + std::to_string(++execucoes_) + ".log");
        std::vector<std::string> argv{"wine", "msiexec", acao.first, CaminhoWindows(acao.second),
                                      modo,   "/l*v",    CaminhoWindows(registro_)};
        argv.insert(argv.end(), propriedades.begin(), propriedades.end());
        return argv;
    }
    void LerRegistro() {
        std::error_code erro;
        ultimoRegistro_ = fs::exists(registro_, erro) ? LerArquivo(registro_) : std::string();
    }
    Resultado Instalar(const fs::path& msi, const std::vector<std::string>& propriedades) {
        return Msiexec({"/i", msi}, propriedades);
    }

    // A property as the installer resolved it, from the last run's log ("" if absent).
    std::string PropriedadeDoRegistro(const std::string& nome) const {
        std::smatch m;
        const std::regex re("Property\\(S\\): " + nome + " = ([^\r\n]*)");
        std::string ultimo;
        for (auto it = std::sregex_iterator(ultimoRegistro_.begin(), ultimoRegistro_.end(), re);
             it != std::sregex_iterator(); ++it)
            ultimo = (*it)[1];
        return ultimo;
    }
    // The owner and list the installation asked Windows for, by path, from the last run's log.
    // Wine stores none of them, so what was asked is all this machine can check.
    std::map<std::string, teste_sddl::Lista> ListasPedidas() const {
        std::map<std::string, teste_sddl::Lista> listas;
        const std::regex re("Tessel: permiss\\S+ de (.+?): (O:[^\r\n]*)");
        for (auto it = std::sregex_iterator(ultimoRegistro_.begin(), ultimoRegistro_.end(), re);
             it != std::sregex_iterator(); ++it) {
            const auto lista = teste_sddl::Ler((*it)[2]);
            EXPECT_TRUE(lista) << (*it)[0];
            if (lista) listas[(*it)[1]] = *lista;
        }
        return listas;
    }

    // A Windows path of the prefix as a Linux path (C:\ only).
    static fs::path NoPrefixo(std::string windows) {
        EXPECT_EQ(windows.rfind("C:\\", 0), 0u) << windows;
        for (char& c : windows)
            if (c == '\\') c = '/';
        return DriveC() / windows.substr(3);
    }

    // Whether Windows lists the product (by its code) among the installed programs.
    static bool Registrado(const std::string& codigoDoProduto) {
        const Resultado r = Executar({"wine", "reg", "query", kDesinstalar + "\\" + codigoDoProduto},
                                     milliseconds(30000));
        return r.codigo == 0;
    }

    static std::string NomeDoTeste() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // The password file as the installed administration program writes it, fed a file as
    // Windows PowerShell 5 writes one: UTF-16 LE with its byte order mark, CR LF.
    static void DefinirSenha(const fs::path& pasta) {
        const std::wstring senha = L"senha do escritório";
        std::string entrada = "\xFF\xFE";
        for (const wchar_t c : senha + L"\r\n") {
            entrada += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        }
        const Resultado r =
            Executar(ComWine(pasta / "ZarparSenha.exe"), milliseconds(30000), pasta, {}, entrada);
        ASSERT_EQ(r.codigo, 0) << r.erros;
        const auto registro = senha::InterpretarRegistro(LerArquivo(pasta / "Zarpar.senha"));
        ASSERT_TRUE(registro);
        EXPECT_TRUE(senha::RegistroConfere(*registro, senha));
    }

    fs::path registro_;
    std::string ultimoRegistro_;
    int execucoes_ = 0;
};

std::string ConfigEsperado(const std::string& local, const std::string& servidor) {
    return local + "\r\n" + servidor + "\r\nFALSE\r\nFALSE\r\n";
}

// The named values in lines of text whose regex captures name and value: a registry key as
// Wine's reg query lists it, or a program's version resource as VersaoArquivo.exe prints it.
std::map<std::string, std::string> Valores(const std::string& texto, const std::regex& linha) {
    std::map<std::string, std::string> valores;
    std::istringstream linhas(texto);
    for (std::string l; std::getline(linhas, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::smatch m;
        if (std::regex_match(l, m, linha)) valores[m[1]] = m[2];
    }
    return valores;
}
std::map<std::string, std::string> ValoresDoRegistro(const std::string& chave) {
    const Resultado r = Executar({"wine", "reg", "query", chave}, milliseconds(30000));
    EXPECT_EQ(r.codigo, 0) << chave;
    return Valores(r.saida, std::regex("\\s+(\\S+)\\s+REG_\\w+\\s+(.*?)\\s*"));
}
// The event log's source key as name -> "TYPE value"; empty when the key is not there.
std::map<std::string, std::string> FonteDeEventos() {
    const Resultado r = Executar({"wine", "reg", "query", kFonteDeEventos}, milliseconds(30000));
    auto valores = Valores(r.saida, std::regex("\\s+(\\S+)\\s+(REG_\\w+\\s+.*?)\\s*"));
    for (auto& [nome, valor] : valores) valor = std::regex_replace(valor, std::regex("^(\\S+)\\s+"), "$1 ");
    return valores;
}
std::map<std::string, std::string> RecursoDeVersao(const fs::path& programa) {
    const Resultado r = Executar(ComWine(BinWindows() / "VersaoArquivo.exe", {CaminhoWindows(programa)}),
                                 milliseconds(30000));
    EXPECT_EQ(r.codigo, 0) << programa << r.erros;
    return Valores(r.saida, std::regex("(\\w+)=(.*)"));
}

TEST_F(Msi, InstalacaoSilenciosaPoeTudoNoLugarEOLancadorAbre) {
    const Resultado r = Instalar(MsiAtual(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal});
    ASSERT_EQ(r.codigo, kSucesso) << r.erros;

    for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe"})
        EXPECT_EQ(LerArquivo(PastaPadrao() / nome), LerArquivo(BinWindows() / nome)) << nome;
    EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), ConfigEsperado(kLocal, kServidor));
    EXPECT_TRUE(fs::is_directory(PastaPadrao() / "Modulos")) << "the local folder is made ready";
    EXPECT_FALSE(fs::exists(PastaPadrao() / "Zarpar.senha"));
    // Wine keeps even an all-users shortcut in the user's menu: ask the installer where.
    const std::string menu = PropriedadeDoRegistro("ProgramMenuFolder");
    ASSERT_FALSE(menu.empty());
    EXPECT_TRUE(fs::exists(NoPrefixo(menu) / "Tessel.lnk")) << menu;
    EXPECT_EQ(PropriedadeDoRegistro("ALLUSERS"), "1");
    EXPECT_EQ(PropriedadeDoRegistro("ProductVersion"), PACOTE_VERSAO);

    // One product everywhere: the version resources of both programs, read by Windows, name
    // the MSI's product, version and publisher.
    const std::string v = PACOTE_VERSAO ".0";
    EXPECT_EQ(PropriedadeDoRegistro("ProductName"), "Tessel");
    EXPECT_EQ(PropriedadeDoRegistro("Manufacturer"), "Tessel");
    const struct {
        const char* arquivo;
        const char* descricao;
    } programas[] = {{"Zarpar.exe", "Tessel - lançador de módulos"},
                     {"ZarparSenha.exe", "Tessel - senha de configuração"}};
    for (const auto& p : programas) {
        SCOPED_TRACE(p.arquivo);
        auto recurso = RecursoDeVersao(PastaPadrao() / p.arquivo);
        for (const char* numero : {"Fixa", "Produto", "FileVersion", "ProductVersion"})
            EXPECT_EQ(recurso[numero], v) << numero;
        EXPECT_EQ(recurso["ProductName"], "Tessel");
        EXPECT_EQ(recurso["CompanyName"], "Tessel");
        EXPECT_EQ(recurso["FileDescription"], p.descricao);
        EXPECT_EQ(recurso["OriginalFilename"], p.arquivo);
        EXPECT_TRUE(std::regex_match(recurso["LegalCopyright"],
                                     std::regex("Copyright \xC2\xA9 20[0-9][0-9] Tessel")))
            << recurso["LegalCopyright"];
    }

    // The event log's source: Event Viewer reads the messages from the installed launcher.
    const std::string pasta = ValoresDoRegistro("HKLM\\Software\\Tessel")["PastaInstalacao"];
    ASSERT_FALSE(pasta.empty());
    auto fonte = FonteDeEventos();
    EXPECT_EQ(fonte["EventMessageFile"], "REG_EXPAND_SZ " + pasta + "Zarpar.exe");
    EXPECT_EQ(fonte["TypesSupported"], "REG_DWORD 0x7");

    // The installed launcher starts from its folder and shows its window.
    Processo zarpar(ComWine(PastaPadrao() / "Zarpar.exe"), PastaPadrao(), {},
                    Trabalho() / "zarpar.saida.txt");
    FiltroJanelas filtro;
    filtro.titulo = "Tessel";
    filtro.classe = "JanelaDoLancador";
    filtro.soVisiveis = true;
    filtro.filhas = true;
    const auto janela = EsperarJanela(filtro);
    ASSERT_TRUE(janela) << "the installed launcher shows no window";
    Captura("instalado_pelo_msi");
    bool sair = false;
    for (const Janela& j : ListarJanelas(filtro))
        sair = sair || (j.pai != "0" && j.classe == "Button" && j.texto == "Sair" && j.visivel);
    EXPECT_TRUE(sair);
    zarpar.Matar();
}

TEST_F(Msi, DesinstalarRemoveOsProgramasEDeixaOsDadosDoEscritorio) {
    ASSERT_EQ(Instalar(MsiAtual(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal}).codigo,
              kSucesso);
    const fs::path atalho = NoPrefixo(PropriedadeDoRegistro("ProgramMenuFolder")) / "Tessel.lnk";
    ASSERT_TRUE(fs::exists(atalho));
    ASSERT_FALSE(FonteDeEventos().empty());
    DefinirSenha(PastaPadrao());
    const std::string senha = LerArquivo(PastaPadrao() / "Zarpar.senha");
    EscreverArquivo(PastaPadrao() / "Modulos" / "Olvar.exe", "copia local");
    const std::string config = LerArquivo(PastaPadrao() / "config.txt");

    const Resultado r = Msiexec({"/x", MsiAtual()}, {});
    ASSERT_EQ(r.codigo, kSucesso) << r.erros;

    EXPECT_FALSE(fs::exists(PastaPadrao() / "Zarpar.exe"));
    EXPECT_FALSE(fs::exists(PastaPadrao() / "ZarparSenha.exe"));
    EXPECT_FALSE(fs::exists(atalho));
    EXPECT_EQ(FonteDeEventos(), (std::map<std::string, std::string>{}))
        << "the event log's source is still registered";
    EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), config);
    EXPECT_EQ(LerArquivo(PastaPadrao() / "Zarpar.senha"), senha);
    EXPECT_EQ(LerArquivo(PastaPadrao() / "Modulos" / "Olvar.exe"), "copia local");
}

TEST_F(Msi, AtualizacaoTrocaOsProgramasNaMesmaPastaEMantemConfigESenha) {
    // The previous version, in a folder of the office's choice.
    const fs::path pasta = Trabalho() / "outra pasta";
    const std::string local = CaminhoWindows(pasta / "Modulos") + "\\";
    ASSERT_EQ(Instalar(MsiAnterior(), {"INSTALLFOLDER=" + CaminhoWindows(pasta) + "\\",
                                       "SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + local})
                  .codigo,
              kSucesso);
    ASSERT_EQ(LerArquivo(pasta / "Zarpar.exe"), LerArquivo(BinWindows() / "Zarpar.exe") + kMarcaAnterior);
    const std::string produtoAnterior = PropriedadeDoRegistro("ProductCode");
    ASSERT_TRUE(Registrado(produtoAnterior)) << produtoAnterior;
    // Edited in between, as the configuration window would save it, and a password set.
    const std::string editado =
        ConfigEsperado(local, "\\\\novo\\tessel\\") + "Olvar.exe\r\n\r\nFidrix.exe\r\n\r\n";
    EscreverArquivo(pasta / "config.txt", editado);
    DefinirSenha(pasta);
    const std::string senha = LerArquivo(pasta / "Zarpar.senha");

    // The same command line as the first time, without the folder: the upgrade finds it.
    const Resultado r = Instalar(MsiAtual(), {"SERVERFOLDER=\\\\outro\\servidor\\", "LOCALFOLDER=C:\\Outra\\"});
    ASSERT_EQ(r.codigo, kSucesso) << r.erros;

    for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe"})
        EXPECT_EQ(LerArquivo(pasta / nome), LerArquivo(BinWindows() / nome)) << nome;
    EXPECT_EQ(LerArquivo(pasta / "config.txt"), editado);
    EXPECT_EQ(LerArquivo(pasta / "Zarpar.senha"), senha);
    EXPECT_FALSE(fs::exists(PastaPadrao())) << "the upgrade went to another folder";
    EXPECT_TRUE(Registrado(PropriedadeDoRegistro("ProductCode")));
    EXPECT_FALSE(Registrado(produtoAnterior))
        << "the previous version is still installed beside the new one";
}

// Every install and upgrade leaves the folder to the administrators, whatever it inherited:
// its own protected list, its files with only what it hands down (config.txt changeable by
// users when CONFIGWRITABLE=1 says so), and a local folder inside it that users change. Wine
// keeps none of these lists; what the installation asked Windows for is judged here, and the
// lists themselves natively (AcessoDaInstalacao_test.cpp).
TEST_F(Msi, APastaFicaDosAdministradoresEmCadaInstalacaoEAtualizacao) {
    using namespace teste_sddl;
    const auto conferir = [](const std::map<std::string, Lista>& listas, const std::string& pasta,
                             bool configGravavel, bool comLocal) {
        const auto achar = [&](const std::string& caminho) -> const Lista* {
            const auto it = listas.find(caminho);
            EXPECT_NE(it, listas.end()) << "no list asked for " << caminho;
            return it == listas.end() ? nullptr : &it->second;
        };
        const Lista* raiz = achar(pasta);
        if (!raiz) return;
        EXPECT_TRUE(raiz->protegida);
        EXPECT_EQ(DireitosDe(Efetiva(*raiz, true, nullptr)) & kMudar, 0u);
        EXPECT_EQ(DireitosDe(Efetiva(*raiz, true, nullptr), "BA"), kTudo);
        for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe", "config.txt"}) {
            SCOPED_TRACE(nome);
            const Lista* lista = achar(pasta + nome);
            if (!lista) continue;
            const bool usuariosMudam = configGravavel && std::string(nome) == "config.txt";
            EXPECT_EQ((DireitosDe(Efetiva(*lista, false, raiz)) & kMudar) != 0, usuariosMudam);
        }
        const auto local = listas.find(pasta + "Modulos\\");
        ASSERT_EQ(local != listas.end(), comLocal);
        if (comLocal) {
            EXPECT_NE(DireitosDe(Efetiva(local->second, true, raiz), "BU") & 0x2u, 0u) << "users add copies";
        }
    };

    const std::string padrao = "C:\\Tessel\\";
    ASSERT_EQ(Instalar(MsiAnterior(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal}).codigo, kSucesso);
    {
        SCOPED_TRACE("first install");
        conferir(ListasPedidas(), padrao, false, true);
    }
    DefinirSenha(PastaPadrao());
    ASSERT_EQ(Instalar(MsiAtual(), {"CONFIGWRITABLE=1"}).codigo, kSucesso);
    {
        SCOPED_TRACE("upgrade with CONFIGWRITABLE=1");
        const auto listas = ListasPedidas();
        conferir(listas, padrao, true, true);
        EXPECT_TRUE(listas.contains(padrao + "Zarpar.senha"));
    }

    // Another folder gets the same lists; a local folder outside it is left as it is.
    DesinstalarTudo();
    const std::string outra = CaminhoWindows(Trabalho() / "outra pasta") + "\\";
    ASSERT_EQ(Instalar(MsiAtual(), {"INSTALLFOLDER=" + outra, "SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal})
                  .codigo,
              kSucesso);
    {
        SCOPED_TRACE("INSTALLFOLDER");
        conferir(ListasPedidas(), outra, false, false);
        EXPECT_NE(ultimoRegistro_.find("Tessel: a pasta local " + kLocal + " n"), std::string::npos);
    }

    // A local folder that a user swapped for a link while the folder still let them: users
    // are never handed whatever it leads to.
    DesinstalarTudo();
    const fs::path alvo = Trabalho() / "alvo do link";
    fs::create_directories(alvo);
    fs::create_directories(PastaPadrao());
    fs::create_directory_symlink(alvo, PastaPadrao() / "Modulos");
    ASSERT_EQ(Instalar(MsiAtual(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal}).codigo, kSucesso);
    {
        SCOPED_TRACE("a link for the local folder");
        conferir(ListasPedidas(), padrao, false, false);
        EXPECT_NE(ultimoRegistro_.find("Tessel: " + kLocal + " \xE9 um link"), std::string::npos);
    }
    fs::remove(PastaPadrao() / "Modulos");
}

TEST_F(Msi, OutraCompilacaoDaMesmaVersaoESubstituidaEDesinstalaDeVez) {
    // Another build of this version (its programs marked), installed first.
    const fs::path outra = Trabalho() / ("Tessel-" PACOTE_VERSAO "-outra.msi");
    ConstruirMsi(PACOTE_VERSAO, "outra compilacao", outra);
    ASSERT_EQ(Instalar(outra, {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal}).codigo, kSucesso);
    const std::string produtoDaOutra = PropriedadeDoRegistro("ProductCode");

    const Resultado r = Instalar(MsiAtual(), {});
    ASSERT_EQ(r.codigo, kSucesso) << r.erros;
    const std::string produto = PropriedadeDoRegistro("ProductCode");
    ASSERT_NE(produto, produtoDaOutra) << "the two builds share a product code";
    EXPECT_EQ(ProdutosTessel(), std::vector<std::string>{produto})
        << "the other build is still installed beside this one";
    for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe"})
        EXPECT_EQ(LerArquivo(PastaPadrao() / nome), LerArquivo(BinWindows() / nome)) << nome;
    EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), ConfigEsperado(kLocal, kServidor));

    ASSERT_EQ(Msiexec({"/x", MsiAtual()}, {}).codigo, kSucesso);
    EXPECT_EQ(ProdutosTessel(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(PastaPadrao() / "Zarpar.exe"));
    EXPECT_FALSE(fs::exists(PastaPadrao() / "ZarparSenha.exe"));
}

// The package as scripts/package makes it with a certificate: the programs and the custom
// action's DLL signed before they are packed, then the MSI. Windows Installer takes it over
// the previous version, installs the signed programs and removes them again.
TEST_F(Msi, AssinadoAtualizaAVersaoAnteriorEDesinstala) {
    const fs::path pasta = Trabalho() / "assinado";
    const fs::path arquivos = pasta / "arquivos";
    const fs::path certificados = pasta / "certificados";
    const fs::path msi = pasta / ("Tessel-" PACOTE_VERSAO ".msi");
    fs::remove_all(pasta);
    fs::create_directories(arquivos);
    std::vector<std::string> assinarProgramas{PACOTE_ASSINAR};
    for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe", "ZarparInstalacao.dll"}) {
        fs::copy_file(BinWindows() / nome, arquivos / nome);
        assinarProgramas.push_back((arquivos / nome).string());
    }
    const Variaveis certificado{
        {"TESSEL_CERT_PFX", (certificados / "assinatura.p12").string()},
        {"TESSEL_CERT_PASSWORD_FILE", (certificados / "senha.txt").string()}};
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
             {PACOTE_CERTIFICADOS, certificados.string()},
             assinarProgramas,
             {PACOTE_CONSTRUIR_MSI, PACOTE_VERSAO, arquivos.string(), msi.string()},
             {PACOTE_ASSINAR, msi.string()},
             {"osslsigncode", "verify", "-CAfile", (certificados / "raiz.pem").string(), "-in",
              msi.string()}}) {
        const Resultado r = Executar(argv, milliseconds(120000), {}, certificado);
        ASSERT_EQ(r.codigo, 0) << argv[0] << "\n" << r.saida << r.erros;
    }
    ASSERT_NE(LerArquivo(arquivos / "Zarpar.exe"), LerArquivo(BinWindows() / "Zarpar.exe"));

    ASSERT_EQ(Instalar(MsiAnterior(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal}).codigo,
              kSucesso);
    const Resultado r = Instalar(msi, {});
    ASSERT_EQ(r.codigo, kSucesso) << r.erros;
    const std::string produto = PropriedadeDoRegistro("ProductCode");
    EXPECT_EQ(ProdutosTessel(), std::vector<std::string>{produto});
    for (const char* nome : {"Zarpar.exe", "ZarparSenha.exe"})
        EXPECT_EQ(LerArquivo(PastaPadrao() / nome), LerArquivo(arquivos / nome)) << nome;
    EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), ConfigEsperado(kLocal, kServidor));
    // Programs and Features: the product name, version and publisher of the version resources.
    auto entrada = ValoresDoRegistro(kDesinstalar + "\\" + produto);
    EXPECT_EQ(entrada["DisplayName"], "Tessel");
    EXPECT_EQ(entrada["DisplayVersion"], PACOTE_VERSAO);
    EXPECT_EQ(entrada["Publisher"], "Tessel");

    ASSERT_EQ(Msiexec({"/x", msi}, {}).codigo, kSucesso);
    EXPECT_EQ(ProdutosTessel(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(PastaPadrao() / "Zarpar.exe"));
}

TEST_F(Msi, VersaoAnteriorSobreANovaERecusadaComMensagem) {
    ASSERT_EQ(Instalar(MsiAtual(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal}).codigo,
              kSucesso);

    // With the basic interface, as someone double-clicking the old package would see it.
    Processo msiexec(Argv({"/i", MsiAnterior()}, "/qb", {}), Trabalho(), {},
                     Trabalho() / "msiexec.saida.txt");
    FiltroJanelas filtro;
    filtro.classe = "#32770";
    filtro.soVisiveis = true;
    const auto janela = EsperarJanela(filtro, milliseconds(30000));
    ASSERT_TRUE(janela) << "no message about the newer version";
    Captura("versao_anterior_recusada");
    filtro.hwnd = janela->hwnd;
    filtro.filhas = true;
    CaixaDeMensagem caixa{*janela, {}};
    for (const Janela& j : ListarJanelas(filtro))
        if (j.pai == janela->hwnd) caixa.controles.push_back(j);
    EXPECT_EQ(caixa.Texto(), "Uma versão mais nova do Tessel já está instalada neste computador. "
                             "Para voltar a esta versão, desinstale a outra antes.");
    ASSERT_TRUE(ResponderCaixa(caixa));
    EXPECT_EQ(msiexec.Esperar(milliseconds(30000)), std::optional<int>(kFalhaFatal));

    EXPECT_EQ(LerArquivo(PastaPadrao() / "Zarpar.exe"), LerArquivo(BinWindows() / "Zarpar.exe"));
    EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), ConfigEsperado(kLocal, kServidor));
}

TEST_F(Msi, InstalarSobreUmaCopiaManualMantemOConfigETrocaOPrograma) {
    // A folder set up by hand before packages existed: an older Zarpar.exe with the same
    // version number, and a config.txt with modules.
    fs::create_directories(PastaPadrao());
    EscreverArquivo(PastaPadrao() / "Zarpar.exe", LerArquivo(BinWindows() / "Zarpar.exe") + kMarcaAnterior);
    const std::string manual = ParaCp1252("D:\\Módulos\\\r\n\\\\arquivos\\tessel\\\r\nTRUE\r\nFALSE\r\nOlvar.exe\r\nVendas\r\n");
    EscreverArquivo(PastaPadrao() / "config.txt", manual);

    const Resultado r = Instalar(MsiAtual(), {"SERVERFOLDER=" + kServidor, "LOCALFOLDER=" + kLocal});
    ASSERT_EQ(r.codigo, kSucesso) << r.erros;

    EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), manual);
    EXPECT_EQ(LerArquivo(PastaPadrao() / "Zarpar.exe"), LerArquivo(BinWindows() / "Zarpar.exe"));
    EXPECT_FALSE(fs::exists(PastaPadrao() / "Modulos")) << "nothing of the properties was used";
}

TEST_F(Msi, PropriedadesDasPastas) {
    const struct {
        std::vector<std::string> propriedades;
        int codigo;
        std::string config;  // expected config.txt; empty: none
        std::string mensagem;
    } casos[] = {
        // Without trailing backslashes: completed.
        {{"SERVERFOLDER=\\\\servidor\\tessel", "LOCALFOLDER=C:\\Tessel\\Modulos"}, kSucesso,
         ConfigEsperado(kLocal, kServidor), ""},
        // Neither: the programs only; config.txt comes later (by hand or the window).
        {{}, kSucesso, "", ""},
        {{"SERVERFOLDER=" + kServidor}, kFalhaFatal, "", "LOCALFOLDER n"},
        {{"SERVERFOLDER=\\\\servidor\\tessel\xE2\x98\x83\\", "LOCALFOLDER=" + kLocal}, kFalhaFatal, "",
         "SERVERFOLDER"},
        {{"SERVERFOLDER=" + kServidor, "LOCALFOLDER=Modulos\\"}, kFalhaFatal, "", "LOCALFOLDER"},
        // Each user's own folder: written as typed, expanded by each launch.
        {{"SERVERFOLDER=" + kServidor, "LOCALFOLDER=%LOCALAPPDATA%\\Tessel\\Modulos"}, kSucesso,
         ConfigEsperado("%LOCALAPPDATA%\\Tessel\\Modulos\\", kServidor), ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.propriedades.empty() ? "(none)" : c.propriedades.back());
        DesinstalarTudo();

        const Resultado r = Instalar(MsiAtual(), c.propriedades);

        EXPECT_EQ(r.codigo, c.codigo);
        if (c.config.empty()) {
            EXPECT_FALSE(fs::exists(PastaPadrao() / "config.txt"));
        } else {
            EXPECT_EQ(LerArquivo(PastaPadrao() / "config.txt"), c.config);
        }
        EXPECT_EQ(fs::exists(PastaPadrao() / "Zarpar.exe"), c.codigo == kSucesso)
            << "a refused installation leaves nothing";
        if (!c.mensagem.empty()) {
            EXPECT_NE(ultimoRegistro_.find("Tessel: " + c.mensagem), std::string::npos);
        }
    }
}

}  // namespace
