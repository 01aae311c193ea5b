/*
 * Builds a disposable installation on disk, with the file, code page and time helpers it rests on.
 * The constructor empties the folder and copies Zarpar.exe in; a test then writes config.txt,
 * creates modules, adjusts ambiente if needed, and only then starts the launcher with Iniciar or
 * Executar. Results come back through files: a .linha.txt beside each module, read by Registros,
 * and zarpar.saida.txt, read by Saida.
 */
#include "apoio/Instalacao.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CaminhosE2E.h"

namespace e2e {

fs::path BinWindows() { return ZARPAR_E2E_BIN_WINDOWS; }

fs::path PastaArtefatos() {
    fs::path pasta = ZARPAR_E2E_ARTEFATOS;
    fs::create_directories(pasta);
    return pasta;
}

void ExigirAmbienteWine() {
    // A variable that is set but empty counts as missing.
    for (const char* nome : {"WINEPREFIX", "DISPLAY"}) {
        const char* valor = std::getenv(nome);
        if (!valor || !*valor)
            throw std::runtime_error(std::string(nome) +
                                     " is not set: run the end-to-end tests through scripts/test");
    }
}

std::string CaminhoWindows(const fs::path& caminho) {
    // Normalising removes "." and ".." before the separators are turned: /tmp/a/../b becomes
    // Z:\tmp\b.
    std::string texto = "Z:" + fs::absolute(caminho).lexically_normal().string();
    for (char& c : texto)
        if (c == '/') c = '\\';
    return texto;
}

std::string ParaCp1252(std::string_view utf8) {
    // Code points of the bytes 0x80 to 0x9F in 1252; 0 where the byte is unassigned.
    static const char32_t faixa80[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string saida;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many continuation bytes follow. A stray continuation byte (0x80
        // to 0xBF) gives -1 and is refused, as is a sequence cut short by the end of the text.
        int extras = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (extras < 0 || i + static_cast<std::size_t>(extras) >= utf8.size())
            throw std::invalid_argument("invalid UTF-8");
        // The mask keeps the payload bits of the lead byte, then each continuation byte adds six.
        // For E2 82 AC: 0x2, then 0x82, then 0x20AC, which is entry 0 of the table and so becomes
        // byte 0x80.
        char32_t ponto = extras == 0 ? c : (c & (0x3F >> extras));
        for (int k = 1; k <= extras; ++k)
            ponto = (ponto << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(extras) + 1;
        // ASCII and 0xA0 to 0xFF have the same number in Unicode and in 1252. Code points 0x80 to
        // 0x9F go on to the table, which does not hold them, and are refused.
        if (ponto < 0x80 || (ponto >= 0xA0 && ponto <= 0xFF)) {
            saida += static_cast<char>(ponto);
            continue;
        }
        int achado = -1;
        for (int b = 0; b < 32; ++b)
            if (faixa80[b] && faixa80[b] == ponto) achado = b;
        if (achado < 0) throw std::invalid_argument("character not in code page 1252");
        saida += static_cast<char>(0x80 + achado);
    }
    return saida;
}

void EscreverArquivo(const fs::path& caminho, std::string_view bytes) {
    std::ofstream f(caminho, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) throw std::runtime_error("cannot write " + caminho.string());
}

std::string LerArquivo(const fs::path& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + caminho.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void DefinirHora(const fs::path& caminho, std::time_t quando) {
    // Access and modification time are both set, with zero nanoseconds, so Hora reads back exactly
    // the value given.
    timespec tempos[2] = {{quando, 0}, {quando, 0}};
    if (utimensat(AT_FDCWD, caminho.c_str(), tempos, 0) != 0)
        throw std::runtime_error("utimensat " + caminho.string() + ": " + std::strerror(errno));
}

std::time_t Hora(const fs::path& caminho) {
    struct stat s {};
    if (stat(caminho.c_str(), &s) != 0)
        throw std::runtime_error("stat " + caminho.string() + ": " + std::strerror(errno));
    return s.st_mtim.tv_sec;
}

namespace {

std::string NomeDoTesteAtual() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string nome = info ? std::string(info->test_suite_name()) + "." + info->name() : "sem_teste";
    // The name becomes a single folder name: the slashes of a parameterised test, as in
    // Grupo/Caso.Abre/0, turn into underscores and give Grupo_Caso.Abre_0.
    for (char& c : nome)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    return nome;
}

}  // namespace

Instalacao::Instalacao(std::string nome) {
    // Checked before anything on disk is touched.
    ExigirAmbienteWine();
    pasta_ = fs::path(ZARPAR_E2E_INSTALACOES) / (nome.empty() ? NomeDoTesteAtual() : nome);
    // What an earlier run left goes away first; copy_file below would also throw if Zarpar.exe
    // were still there.
    fs::remove_all(pasta_);
    fs::create_directories(Local());
    fs::create_directories(Servidor());
    fs::copy_file(BinWindows() / "Zarpar.exe", Zarpar());
}

void Instalacao::EscreverConfig(const std::vector<std::string>& linhas) const {
    std::string bytes;
    // All lines are converted before the file is opened, so a character outside 1252 throws and
    // leaves an existing config.txt as it was.
    for (const auto& linha : linhas) bytes += ParaCp1252(linha) + "\r\n";
    EscreverArquivo(Config(), bytes);
}

void Instalacao::EscreverConfigPadrao(const std::vector<std::string>& entradas, bool remoto,
                                      bool roteadorRest) const {
    // The order is fixed: local folder, server folder, remote switch, router switch, then the
    // entries from the fifth line on.
    std::vector<std::string> linhas{LocalWindows(), ServidorWindows(), remoto ? "TRUE" : "FALSE",
                                    roteadorRest ? "TRUE" : "FALSE"};
    linhas.insert(linhas.end(), entradas.begin(), entradas.end());
    EscreverConfig(linhas);
}

fs::path Instalacao::CriarModulo(const fs::path& pasta, const std::string& nome,
                                 std::time_t quando, std::string_view marca) const {
    fs::create_directories(pasta);
    fs::path destino = pasta / nome;
    std::string imagem = LerArquivo(BinWindows() / "ModuloDemo.exe");
    imagem.append(marca);
    EscreverArquivo(destino, imagem);
    // This has to follow the write, which would otherwise set the time to now.
    DefinirHora(destino, quando);
    return destino;
}

std::vector<std::string> Instalacao::Registros(const fs::path& exe) {
    std::vector<std::string> linhas;
    // A file that does not exist yet just ends the loop at once, giving an empty list instead of
    // an error; EsperarRegistros relies on this while it polls.
    std::ifstream f(exe.string() + ".linha.txt", std::ios::binary);
    for (std::string linha; std::getline(f, linha);) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        linhas.push_back(linha);
    }
    return linhas;
}

std::vector<std::string> Instalacao::EsperarRegistros(const fs::path& exe, std::size_t quantos,
                                                      milliseconds limite) {
    const auto prazo = std::chrono::steady_clock::now() + limite;
    for (;;) {
        auto linhas = Registros(exe);
        // The file is read before the clock is checked, so even a zero limit gets one look. On a
        // timeout the result may hold fewer than `quantos` lines, and the caller has to check its
        // size.
        if (linhas.size() >= quantos || std::chrono::steady_clock::now() >= prazo) return linhas;
        std::this_thread::sleep_for(milliseconds(20));
    }
}

Resultado Instalacao::DefinirSenha(const std::string& senha) const {
    // Overwriting lets a test set the password more than once.
    fs::copy_file(BinWindows() / "ZarparSenha.exe", pasta_ / "ZarparSenha.exe",
                  fs::copy_options::overwrite_existing);
    // The qualified name is needed because the member Executar hides the free function.
    return e2e::Executar(ComWine(pasta_ / "ZarparSenha.exe"), milliseconds(30000), pasta_, ambiente,
                         senha + "\n");
}

std::unique_ptr<Processo> Instalacao::Iniciar(const std::vector<std::string>& argumentos) const {
    // Processo opens the output file for appending, so several starts in one installation add to
    // the same zarpar.saida.txt.
    return std::make_unique<Processo>(ComWine(Zarpar(), argumentos), pasta_, ambiente,
                                      pasta_ / "zarpar.saida.txt");
}

std::string Instalacao::Saida() const {
    // With an error code, exists() answers false instead of throwing, so building a failure
    // message does not fail itself.
    std::error_code erro;
    return fs::exists(pasta_ / "zarpar.saida.txt", erro) ? LerArquivo(pasta_ / "zarpar.saida.txt")
                                                        : std::string();
}

int Instalacao::Executar(const std::vector<std::string>& argumentos, milliseconds limite) const {
    auto processo = Iniciar(argumentos);
    auto codigo = processo->Esperar(limite);
    if (!codigo) {
        // ADD_FAILURE marks the test as failed but lets it go on, so the caller still receives the
        // -1. Esperar has already killed the process by then.
        ADD_FAILURE() << "Zarpar.exe did not end within " << limite.count() << " ms; killed";
        return -1;
    }
    return *codigo;
}

}  // namespace e2e
