// Reads windows and processes from outside, for the end-to-end tests.
//
//   Inspetor janelas  [filter] [--visiveis] [--filhas]
//   Inspetor esperar  [filter] [--ms N]     first visible match, exit 1 on timeout
//   Inspetor sumir    [filter] [--ms N]     until no visible match, exit 1 on timeout
//   filter: --titulo T (exact text), --classe C (exact class), --hwnd H (hex), any combination
//   Inspetor processos
//   Inspetor segurar                                        hold the desktop until killed
//   Inspetor travar ARQUIVO   hold ARQUIVO open as an update lock's holder does, record
//                             nothing, until killed
//   Inspetor responde --hwnd H [--ms N]   for N ms, send WM_NULL to H every 50 ms; exit 1 as
//                             soon as one goes unanswered for 1 s
//
// A window is one tab-separated UTF-8 line:
//   hwnd  parent  class  text  visible(0/1)  left  top  right  bottom  pid  enabled(0/1)
// hwnd and parent in hex (parent 0 for top-level windows), rectangle from GetWindowRect.
// With --filhas each listed window is followed by all its descendants. In texts a backslash,
// tab, CR and LF are written as \\ \t \r \n.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Filtro {
    bool temTitulo = false, temClasse = false, soVisiveis = false, filhas = false;
    HWND hwnd = nullptr;
    std::wstring titulo, classe;
    DWORD ms = 10000;
};

void Escrever(const std::wstring& texto) {
    int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr,
                                0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), bytes.data(), n,
                        nullptr, nullptr);
    DWORD escritos = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &escritos, nullptr);
}

std::wstring Escapar(const std::wstring& texto) {
    std::wstring saida;
    for (wchar_t c : texto) {
        switch (c) {
        case L'\\': saida += L"\\\\"; break;
        case L'\t': saida += L"\\t"; break;
        case L'\r': saida += L"\\r"; break;
        case L'\n': saida += L"\\n"; break;
        default: saida += c;
        }
    }
    return saida;
}

std::wstring Classe(HWND h) {
    wchar_t nome[256] = {};
    int n = GetClassNameW(h, nome, 256);
    return std::wstring(nome, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The caption kept by the system: no message to the window, so a busy program cannot stall us.
std::wstring Titulo(HWND h) {
    wchar_t texto[1024] = {};
    int n = InternalGetWindowText(h, texto, 1024);
    return std::wstring(texto, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// The real text, also of edit controls in another process; the stored caption as fallback.
std::wstring Texto(HWND h) {
    DWORD_PTR tamanho = 0;
    if (SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &tamanho)) {
        std::wstring texto(tamanho + 1, L'\0');
        DWORD_PTR copiados = 0;
        if (SendMessageTimeoutW(h, WM_GETTEXT, texto.size(), reinterpret_cast<LPARAM>(texto.data()),
                                SMTO_ABORTIFHUNG, 2000, &copiados)) {
            texto.resize(std::wcslen(texto.c_str()));
            return texto;
        }
    }
    return Titulo(h);
}

std::wstring Hex(HWND h) {
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(h)));
    return buf;
}

std::wstring Linha(HWND h, HWND pai) {
    RECT r{};
    GetWindowRect(h, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    wchar_t numeros[128];
    std::swprintf(numeros, 128, L"%d\t%ld\t%ld\t%ld\t%ld\t%lu\t%d", IsWindowVisible(h) ? 1 : 0, r.left,
                  r.top, r.right, r.bottom, static_cast<unsigned long>(pid), IsWindowEnabled(h) ? 1 : 0);
    return Hex(h) + L"\t" + Hex(pai) + L"\t" + Escapar(Classe(h)) + L"\t" + Escapar(Texto(h)) +
           L"\t" + numeros + L"\n";
}

bool Combina(HWND h, const Filtro& f) {
    if (f.hwnd && h != f.hwnd) return false;
    if (f.soVisiveis && !IsWindowVisible(h)) return false;
    if (f.temClasse && Classe(h) != f.classe) return false;
    if (f.temTitulo && Titulo(h) != f.titulo) return false;
    return true;
}

std::vector<HWND> Superiores() {
    std::vector<HWND> janelas;
    EnumWindows(
        [](HWND h, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&janelas));
    return janelas;
}

std::vector<HWND> Descendentes(HWND h) {
    std::vector<HWND> janelas;
    EnumChildWindows(
        h,
        [](HWND filha, LPARAM lp) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(lp)->push_back(filha);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&janelas));
    return janelas;
}

int Listar(const Filtro& f) {
    for (HWND h : Superiores()) {
        if (!Combina(h, f)) continue;
        std::wstring saida = Linha(h, nullptr);
        if (f.filhas)
            for (HWND filha : Descendentes(h)) saida += Linha(filha, GetParent(filha));
        Escrever(saida);
    }
    return 0;
}

HWND Procurar(Filtro f) {
    f.soVisiveis = true;
    for (HWND h : Superiores())
        if (Combina(h, f)) return h;
    return nullptr;
}

int Esperar(const Filtro& f, bool aparecer) {
    const ULONGLONG limite = GetTickCount64() + f.ms;
    for (;;) {
        HWND h = Procurar(f);
        if (aparecer && h) {
            Escrever(Linha(h, nullptr));
            return 0;
        }
        if (!aparecer && !h) return 0;
        if (GetTickCount64() >= limite) return 1;
        Sleep(50);
    }
}

int Processos() {
    HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (foto == INVALID_HANDLE_VALUE) return 2;
    PROCESSENTRY32W p{};
    p.dwSize = sizeof p;
    for (BOOL ok = Process32FirstW(foto, &p); ok; ok = Process32NextW(foto, &p))
        Escrever(std::to_wstring(p.th32ProcessID) + L"\t" + Escapar(p.szExeFile) + L"\n");
    CloseHandle(foto);
    return 0;
}

// Wine starts the desktop process on demand and it inherits the output of the program that
// asked for it, then lingers while any program runs. A test runner that waits for a test's
// output to close would wait for it too: holding the desktop from the start avoids that.
int Segurar() {
    GetDesktopWindow();
    Escrever(L"segurando\n");
    Sleep(INFINITE);
    return 0;
}

// A holder that never records anything, as one whose server open is slow: the lock's file
// open for writing, shared only for reading, deleted when the process ends.
int Travar(const std::wstring& arquivo) {
    const HANDLE trava = CreateFileW(arquivo.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                     FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (trava == INVALID_HANDLE_VALUE) return 1;
    Escrever(L"travado\n");
    Sleep(INFINITE);
    return 0;
}

int Responde(const Filtro& f) {
    const ULONGLONG inicio = GetTickCount64();
    for (;;) {
        const ULONGLONG antes = GetTickCount64();
        DWORD_PTR resposta = 0;
        if (!SendMessageTimeoutW(f.hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &resposta)) {
            Escrever(L"no answer after " + std::to_wstring(antes - inicio) + L" ms\n");
            return 1;
        }
        if (GetTickCount64() - inicio >= f.ms) return 0;
        Sleep(50);
    }
}

int Uso() {
    Escrever(L"uso: Inspetor janelas|esperar|sumir [--titulo T] [--classe C] [--hwnd H] "
             L"[--visiveis] [--filhas] [--ms N]\n       Inspetor processos|segurar\n"
             L"       Inspetor travar ARQUIVO\n       Inspetor responde --hwnd H [--ms N]\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Uso();
    const std::wstring modo = argv[1];
    if (modo == L"travar") return argc == 3 ? Travar(argv[2]) : Uso();
    Filtro f;
    for (int i = 2; i < argc; ++i) {
        std::wstring a = argv[i];
        bool temValor = i + 1 < argc;
        if (a == L"--titulo" && temValor) {
            f.temTitulo = true;
            f.titulo = argv[++i];
        } else if (a == L"--classe" && temValor) {
            f.temClasse = true;
            f.classe = argv[++i];
        } else if (a == L"--hwnd" && temValor) {
            f.hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[++i], nullptr, 16)));
        } else if (a == L"--ms" && temValor) {
            f.ms = static_cast<DWORD>(std::wcstoul(argv[++i], nullptr, 10));
        } else if (a == L"--visiveis") {
            f.soVisiveis = true;
        } else if (a == L"--filhas") {
            f.filhas = true;
        } else {
            return Uso();
        }
    }
    if (modo == L"janelas") return Listar(f);
    if (modo == L"esperar") return Esperar(f, true);
    if (modo == L"sumir") return Esperar(f, false);
    if (modo == L"processos") return Processos();
    if (modo == L"segurar") return Segurar();
    if (modo == L"responde" && f.hwnd) return Responde(f);
    return Uso();
}
