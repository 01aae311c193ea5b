/*
 * Drives and reads the Wine screen from the test host by starting one short-lived tool per
 * question or action and parsing what it prints. Questions about Win32 windows go to Inspetor.exe:
 * a filter becomes flags, and the tab-separated lines that come back become Janela values. Keys,
 * clicks and screenshots go through X tools, which know X window ids rather than HWNDs, so JanelaX
 * must translate a Janela before Tecla or Digitar can be used. Nothing is kept between calls: a
 * Janela is a snapshot, and its rectangle and text may be out of date when it is used.
 */
#include "apoio/Tela.h"

#include <sstream>
#include <stdexcept>
#include <string_view>

#include "apoio/Instalacao.h"

namespace e2e {
namespace {

// Covers a tool's own start and work. Modes that wait on purpose add their waiting time on top of
// it.
const milliseconds kLimiteFerramenta(30000);

// Throws only on a timeout. A nonzero exit code goes back to the caller, because for several
// inspector modes it is an ordinary "no". argv needs at least two elements, since the message
// reads argv[1].
Resultado Rodar(const std::vector<std::string>& argv, milliseconds limite = kLimiteFerramenta) {
    Resultado r = Executar(argv, limite);
    if (r.estourouTempo) throw std::runtime_error(argv[0] + " " + argv[1] + ": timed out");
    return r;
}

Resultado Inspetor(std::vector<std::string> argumentos, milliseconds limite = kLimiteFerramenta) {
    return Rodar(ComWine(BinWindows() / "Inspetor.exe", argumentos), limite);
}

// Splits a line at its raw tabs and undoes the inspector's escapes in the same pass. A tab inside
// a window text arrives as backslash and t, so it cannot be taken for a separator.
std::vector<std::string> Campos(const std::string& linha) {
    std::vector<std::string> campos;
    std::string campo;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        char c = linha[i];
        if (c == '\t') {
            campos.push_back(campo);
            campo.clear();
        } else if (c == '\\' && i + 1 < linha.size()) {
            // Taking the escaped character here keeps it from being read twice: C:\temp arrives as
            // C:\\temp, the first backslash consumes the second, and the t stays a letter.
            char e = linha[++i];
            campo += e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e;
        } else {
            campo += c;
        }
    }
    // No tab follows the last field, so it is added here, even when empty; the field count is thus
    // the number of raw tabs plus one.
    campos.push_back(campo);
    return campos;
}

std::vector<Janela> LerJanelas(const std::string& saida) {
    std::vector<Janela> janelas;
    std::istringstream linhas(saida);
    for (std::string linha; std::getline(linhas, linha);) {
        // A carriage return within a text comes escaped, so a raw one at the end can only belong
        // to the line ending.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        auto c = Campos(linha);
        // The fields are read by position, so a change to the inspector's line format must be made
        // here too.
        if (c.size() != 11) throw std::runtime_error("Inspetor: unexpected line: " + linha);
        Janela j;
        j.hwnd = c[0];
        j.pai = c[1];
        j.classe = c[2];
        j.texto = c[3];
        j.visivel = c[4] == "1";
        j.esquerda = std::stoi(c[5]);
        j.topo = std::stoi(c[6]);
        j.direita = std::stoi(c[7]);
        j.base = std::stoi(c[8]);
        j.pid = std::stoul(c[9]);
        j.habilitado = c[10] == "1";
        janelas.push_back(j);
    }
    return janelas;
}

// The mode has to come first, as Inspetor reads it from its first argument, and each valued flag
// must be followed directly by its value.
std::vector<std::string> Argumentos(const std::string& modo, const FiltroJanelas& f) {
    std::vector<std::string> a{modo};
    if (f.titulo) a.insert(a.end(), {"--titulo", *f.titulo});
    if (f.classe) a.insert(a.end(), {"--classe", *f.classe});
    if (f.hwnd) a.insert(a.end(), {"--hwnd", *f.hwnd});
    if (f.soVisiveis) a.push_back("--visiveis");
    if (f.filhas) a.push_back("--filhas");
    return a;
}

std::string Ms(milliseconds limite) { return std::to_string(limite.count()); }

// xdotool prints only ids on stdout; its complaints about Xvfb's focus go to stderr.
Resultado Xdotool(const std::vector<std::string>& argumentos) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), argumentos.begin(), argumentos.end());
    return Rodar(argv);
}

}  // namespace

std::vector<Janela> ListarJanelas(const FiltroJanelas& filtro) {
    // Listing never fails by itself; on a loaded host the inspector's own start under Wine
    // now and then does, with nothing said. That is tried again, twice at most.
    Resultado r;
    // Only a nonzero exit code leads to another attempt. A timeout throws out of Rodar at once,
    // and r keeps the last attempt for the message below.
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        r = Inspetor(Argumentos("janelas", filtro));
        if (r.codigo == 0) return LerJanelas(r.saida);
    }
    throw std::runtime_error("Inspetor janelas failed (exit code " + std::to_string(r.codigo) +
                             "): " + r.erros);
}

std::optional<Janela> EsperarJanela(const FiltroJanelas& filtro, milliseconds limite) {
    auto a = Argumentos("esperar", filtro);
    a.insert(a.end(), {"--ms", Ms(limite)});
    // The inspector does the waiting, so the host must allow more time than that: 15000 ms of
    // waiting gives a limit of 45000 ms, and the inspector's own exit 1 arrives before it would be
    // killed.
    Resultado r = Inspetor(a, limite + kLimiteFerramenta);
    if (r.codigo != 0) return std::nullopt;
    auto janelas = LerJanelas(r.saida);
    if (janelas.empty()) return std::nullopt;
    return janelas.front();
}

// A window that is merely hidden counts as gone, because the inspector's sumir mode looks at
// visible windows alone.
bool EsperarSumir(const FiltroJanelas& filtro, milliseconds limite) {
    auto a = Argumentos("sumir", filtro);
    a.insert(a.end(), {"--ms", Ms(limite)});
    return Inspetor(a, limite + kLimiteFerramenta).codigo == 0;
}

bool SempreResponde(const Janela& janela, milliseconds duracao) {
    return Inspetor({"responde", "--hwnd", janela.hwnd, "--ms", Ms(duracao)}, duracao + kLimiteFerramenta)
               .codigo == 0;
}

std::vector<std::string> Processos() {
    Resultado r = Inspetor({"processos"});
    if (r.codigo != 0) throw std::runtime_error("Inspetor processos failed: " + r.erros);
    std::vector<std::string> nomes;
    std::istringstream linhas(r.saida);
    for (std::string linha; std::getline(linhas, linha);) {
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        auto c = Campos(linha);
        // Each line is a process id and an image name. A program running twice is listed twice.
        if (c.size() == 2) nomes.push_back(c[1]);
    }
    return nomes;
}

std::string CaixaDeMensagem::Texto() const {
    for (const auto& c : controles)
        if (c.classe == "Static" && !c.texto.empty()) return c.texto;
    return {};
}

std::vector<std::string> CaixaDeMensagem::Botoes() const {
    std::vector<std::string> textos;
    for (const auto& c : controles)
        if (c.classe == "Button") textos.push_back(c.texto);
    return textos;
}

std::optional<CaixaDeMensagem> EsperarCaixaDeMensagem(const std::string& titulo,
                                                      milliseconds limite) {
    FiltroJanelas filtro;
    filtro.titulo = titulo;
    filtro.classe = "#32770";
    filtro.soVisiveis = true;
    auto janela = EsperarJanela(filtro, limite);
    if (!janela) return std::nullopt;
    // The filter applies to top-level windows only, so the second listing brings the box's
    // controls whatever their class, text or visibility.
    filtro.filhas = true;
    CaixaDeMensagem caixa{*janela, {}};
    // Keeping direct children drops the box's own line, whose parent is 0, and the controls of
    // another box with the same title.
    for (const auto& j : ListarJanelas(filtro))
        if (j.pai == janela->hwnd) caixa.controles.push_back(j);
    return caixa;
}

bool ResponderCaixa(const CaixaDeMensagem& caixa, const std::string& tecla) {
    auto x = JanelaX(caixa.janela);
    if (!x) return false;
    // Wine takes keys from the window that has the X input focus; a key sent to an
    // unfocused window (xdotool key --window) does not reach the dialog. A window that
    // appears meanwhile may take the focus first, so try again a few times.
    FiltroJanelas filtro;
    // Waiting on the handle rather than the title keeps a second box with the same title from
    // looking like this one still open.
    filtro.hwnd = caixa.janela.hwnd;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        Tecla(*x, tecla);
        if (EsperarSumir(filtro, milliseconds(3000))) return true;
    }
    return false;
}

std::vector<std::string> JanelasX(const std::string& tituloRegex) {
    // The exit code is not examined: a search without matches simply gives an empty list.
    Resultado r = Xdotool({"search", "--onlyvisible", "--name", tituloRegex});
    std::vector<std::string> ids;
    std::istringstream linhas(r.saida);
    for (std::string id; linhas >> id;) ids.push_back(id);
    return ids;
}

// Without a window manager Wine draws no frame: the X window is the client area, which lies
// inside the rectangle that GetWindowRect gives.
std::optional<std::string> JanelaX(const Janela& janela) {
    // Anchored and escaped, the title matches literally and whole: "a.b (1)" becomes "^a\.b
    // \(1\)$", which does not find "a.b (1) copy".
    std::string regex = "^";
    for (char c : janela.texto) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) regex += '\\';
        regex += c;
    }
    regex += "$";
    for (const auto& id : JanelasX(regex)) {
        Resultado g = Xdotool({"getwindowgeometry", "--shell", id});
        int x = -1, y = -1, w = 0, h = 0;
        std::istringstream linhas(g.saida);
        for (std::string linha; std::getline(linhas, linha);) {
            auto igual = linha.find('=');
            if (igual == std::string::npos) continue;
            std::string nome = linha.substr(0, igual);
            int valor = std::stoi(linha.substr(igual + 1));
            if (nome == "X") x = valor;
            if (nome == "Y") y = valor;
            if (nome == "WIDTH") w = valor;
            if (nome == "HEIGHT") h = valor;
        }
        // Titles may repeat, so position decides. For a rectangle from 100,100 to 400,300, an X
        // window at 103,122 sized 294 by 175 ends at 397,297 and fits.
        if (x >= janela.esquerda && y >= janela.topo && x + w <= janela.direita &&
            y + h <= janela.base)
            return id;
    }
    return std::nullopt;
}

void Tecla(const std::string& janelaX, const std::string& tecla) {
    // One xdotool run does both steps, and --sync holds the key back until the focus has moved.
    Xdotool({"windowfocus", "--sync", janelaX, "key", "--clearmodifiers", tecla});
}

void Digitar(const std::string& janelaX, const std::string& texto) {
    // At 40 ms a key, the 30 s tool limit leaves room for about 750 characters at most.
    Xdotool({"windowfocus", "--sync", janelaX, "type", "--clearmodifiers", "--delay", "40", texto});
}

void Clicar(int x, int y, int vezes) {
    // The 80 ms gap is well below the usual 500 ms double-click time, so vezes = 2 arrives as a
    // double-click.
    Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(vezes), "--delay", "80", "1"});
}

std::filesystem::path Captura(const std::string& nome) {
    auto arquivo = PastaArtefatos() / (nome + ".png");
    // Naming the root window captures the whole screen without import waiting for someone to pick
    // a window with the mouse.
    Resultado r = Rodar({"import", "-window", "root", arquivo.string()});
    if (r.codigo != 0) throw std::runtime_error("import failed: " + r.erros);
    return arquivo;
}

}  // namespace e2e
