// A file server that stops answering, with the real Zarpar.exe under Wine: the server folder is a
// share whose file system (servidor_que_para.py, over FUSE) makes lookups or reads sleep on
// demand. The launcher waits EsperaPeloServidor = 3 s, answers all the while, and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "CaminhosE2E.h"
#include "apoio/LancadorNaTela.h"

namespace {

using namespace e2e;

constexpr milliseconds kEspera(3000);
const char kChave[] = "HKLM\\Software\\Policies\\Tessel\\Zarpar";

bool Montado(const fs::path& ponto) {
    std::ifstream montagens("/proc/mounts");
    const std::string procurado = " " + fs::absolute(ponto).string() + " ";
    for (std::string linha; std::getline(montagens, linha);)
        if (linha.find(procurado) != std::string::npos) return true;
    return false;
}

class ServidorParado : public LancadorNaTela {
protected:
    fs::path ponto, controle, link;
    std::unique_ptr<Processo> sistemaDeArquivos;
    std::string pastaServidor;

    void SetUp() override {
        if (!fs::exists("/dev/fuse") || std::system("command -v fusermount3 >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no /dev/fuse or fusermount3 here: a stalling server cannot be simulated";
        ponto = inst.Pasta() / "montagem";
        controle = inst.Pasta() / "controle";
        fs::create_directories(ponto);
        fs::create_directories(controle);
        fs::create_directories(inst.Servidor());
        sistemaDeArquivos = std::make_unique<Processo>(
            std::vector<std::string>{"/usr/bin/python3", ZARPAR_E2E_FONTES "/servidor_que_para.py",
                                     fs::absolute(inst.Servidor()).string(), fs::absolute(ponto).string(),
                                     fs::absolute(controle).string()},
            inst.Pasta(), Variaveis{}, inst.Pasta() / "fuse.txt");
        for (int i = 0; i < 100 && !Montado(ponto); ++i) std::this_thread::sleep_for(milliseconds(100));
        ASSERT_TRUE(Montado(ponto)) << LerArquivo(inst.Pasta() / "fuse.txt");

        const char* prefixo = std::getenv("WINEPREFIX");
        ASSERT_TRUE(prefixo);
        const std::string compartilhamento = "parado-" + inst.Pasta().filename().string();
        link = fs::path(prefixo) / "dosdevices" / "unc" / "zarpar-fs" / compartilhamento;
        fs::create_directories(link.parent_path());
        fs::remove(link);
        fs::create_directory_symlink(fs::absolute(ponto), link);
        pastaServidor = "\\\\zarpar-fs\\" + compartilhamento + "\\";
        inst.EscreverConfig({inst.LocalWindows(), pastaServidor, "FALSE", "FALSE", "Olvar.exe", "Vendas"});
        Politica("EsperaPeloServidor", 3);
    }

    void TearDown() override {
        if (!sistemaDeArquivos) return;
        Parar("consultas", 0);
        Parar("leituras", 0);
        // A thread still in a lookup keeps Zarpar.exe alive until the lookup returns.
        if (zarpar) zarpar->Esperar(milliseconds(30000));
        LancadorNaTela::TearDown();
        // Busy while the persistent wineserver still holds a file of it: then detached lazily,
        // or the dead mount would be left in the build folder for good.
        if (Executar({"fusermount3", "-u", fs::absolute(ponto).string()}, milliseconds(10000)).codigo != 0)
            Executar({"fusermount3", "-uz", fs::absolute(ponto).string()}, milliseconds(10000));
        sistemaDeArquivos->Esperar(milliseconds(5000));
        Executar({"wine", "reg", "delete", kChave, "/f"}, milliseconds(30000));
        std::error_code erro;
        fs::remove(link, erro);
    }

    static void Politica(const std::string& nome, int valor) {
        const Resultado r = Executar({"wine", "reg", "add", kChave, "/v", nome, "/t", "REG_DWORD", "/d",
                                      std::to_string(valor), "/f"},
                                     milliseconds(30000));
        ASSERT_EQ(r.codigo, 0) << r.erros;
    }
    // Every lookup (or read) of the share sleeps this many seconds; 0 ends the stall.
    void Parar(const std::string& oque, int segundos) {
        if (segundos == 0) fs::remove(controle / oque);
        else EscreverArquivo(controle / oque, std::to_string(segundos));
    }
    // Once the stall has ended, a lookup already asleep in the share still holds the others
    // of its folder (the kernel takes them one at a time there) until it wakes: waits until a
    // lookup of the module answers at once, so that the next launch meets a server that
    // answers, as the test means.
    void EsperarServidorResponder() {
        for (int i = 0; i < 40; ++i) {
            const auto antes = std::chrono::steady_clock::now();
            (void)fs::exists(ponto / "Olvar.exe");
            if (std::chrono::steady_clock::now() - antes < milliseconds(200)) return;
        }
        FAIL() << "the share still does not answer at once";
    }
    fs::path Local() const { return inst.Local() / "Olvar.exe"; }
    std::string Argumento() {
        const fs::path outra = inst.Pasta() / "outra";
        fs::create_directories(outra);
        EscreverArquivo(outra / "Olvar.exe", "");
        return CaminhoWindows(outra / "Olvar.exe");
    }
    bool SemTemporarios() const {
        for (const auto& entrada : fs::directory_iterator(inst.Local()))
            if (entrada.path().extension() == ".tmp") return false;
        return true;
    }
};

TEST_F(ServidorParado, JanelaRespondeEAvisaSemIniciarNada) {
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem - 86400, "velho");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "novo");
    const Janela janela = Abrir();
    Parar("consultas", 6);

    const auto inicio = std::chrono::steady_clock::now();
    PressionarNaJanela(janela, "F1");
    for (int i = 0; i < 40 && !Controle("Button", "Procurando servidor"); ++i)
        std::this_thread::sleep_for(milliseconds(50));
    EXPECT_TRUE(Controle("Button", "Procurando servidor")) << "the pressed button says what it waits for";
    EXPECT_TRUE(SempreResponde(janela, kEspera - milliseconds(1000)));
    // Within EsperaPeloServidor + 2 s of the key.
    const auto resta = kEspera + milliseconds(2000) -
                       std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - inicio);
    const auto caixa = EsperarCaixaDeMensagem("Zarpar", resta);
    ASSERT_TRUE(caixa) << "no message within EsperaPeloServidor + 2 s\n" << inst.Saida();
    Captura("servidor_parado");
    EXPECT_EQ(caixa->Texto(), "O servidor não respondeu: " + pastaServidor + ". Entre em contato com o suporte!");
    EXPECT_TRUE(ResponderCaixa(*caixa));
    EXPECT_EQ(Instalacao::Registros(Local()), std::vector<std::string>{}) << "nothing starts";

    // Once the server answers again, the next launch brings the new version as always. It
    // waits for the server as long as a launch does by default: on a loaded machine the share
    // served by this test's file system can move nothing for the 3 s above, and the copy would
    // be given up as a stalled server's.
    Parar("consultas", 0);
    ASSERT_EQ(zarpar->Esperar(milliseconds(30000)), std::optional<int>(0));
    Politica("EsperaPeloServidor", 15);
    EsperarServidorResponder();
    EXPECT_EQ(inst.Executar({Argumento()}), 0) << inst.Saida();
    EXPECT_EQ(Instalacao::EsperarRegistros(Local()).size(), 1u);
    EXPECT_EQ(LerArquivo(Local()), LerArquivo(inst.Servidor() / "Olvar.exe"));
}

TEST_F(ServidorParado, IniciarSemServidorIniciaACopiaLocal) {
    Politica("IniciarSemServidor", 1);
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem - 86400, "velho");
    inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "novo");
    const std::string antes = LerArquivo(Local());
    Parar("consultas", 6);

    zarpar = inst.Iniciar({Argumento()});
    EXPECT_EQ(Instalacao::EsperarRegistros(Local(), 1, kEspera + milliseconds(2000)).size(), 1u)
        << inst.Saida();
    EXPECT_EQ(LerArquivo(Local()), antes);
}

TEST_F(ServidorParado, CopiaQueParaNoMeioEAbandonada) {
    inst.CriarModulo(inst.Local(), "Olvar.exe", kOntem - 86400, "velho");
    const fs::path servidor = inst.CriarModulo(inst.Servidor(), "Olvar.exe", kOntem, "novo");
    fs::resize_file(servidor, 4u << 20);
    DefinirHora(servidor, kOntem);
    const std::string antes = LerArquivo(Local());
    // The file opens; its reads then get nothing for long.
    Parar("leituras", 6);

    zarpar = inst.Iniciar({Argumento()});
    EXPECT_EQ(Instalacao::EsperarRegistros(Local(), 1, kEspera + milliseconds(3000)).size(), 1u)
        << "the old copy starts once the copy is given up\n" << inst.Saida();
    EXPECT_EQ(LerArquivo(Local()), antes);
    Parar("leituras", 0);
    ASSERT_EQ(zarpar->Esperar(milliseconds(30000)), std::optional<int>(0));
    EXPECT_TRUE(SemTemporarios()) << "the abandoned copy's file is gone";
}

}  // namespace
