// Times a windowed program from its start to its first paint with its buttons filled, watched
// from outside, with no hook in it: starts the program, then looks every millisecond until a
// visible top-level window of its first thread holds at least the given number of visible
// buttons, every visible button carries a caption, and neither the window nor any visible
// window inside it still waits to be painted. Prints those milliseconds, closes the window
// with WM_CLOSE and waits for the program to end, so the next measurement has the machine to
// itself.
//   PrimeiraPintura.exe <buttons> <program> [arguments...]
// On the error stream: when the window was first visible, when its buttons were filled, when
// it was painted. Exit status 0 measured; 1 no such window within 20 s, the program ended
// before, or it did not end within 10 s of WM_CLOSE; 2 bad arguments or no program started.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace {

BOOL CALLBACK Visivel(HWND h, LPARAM lp) {
    if (!IsWindowVisible(h)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = h;
    return FALSE;
}

// What the window shows now, read without a message to it: visibility, class, the window
// text the system keeps and the pending update region are all the system's. Each read is a
// trip to the window server under Wine, which the program watched needs too: the top-level
// windows are those of its thread alone, a window's class is read once, and captions only
// until they are filled.
class Observacao {
public:
    struct Estado {
        int botoes = 0;           // visible buttons with a caption
        bool semLegenda = false;  // a visible button without one
        bool porPintar = false;   // the window or a visible window inside it waits for WM_PAINT
    };

    Estado Ler(HWND janela, bool lerLegendas) {
        estado_ = {};
        lerLegendas_ = lerLegendas;
        Examinar(janela);
        EnumChildWindows(janela, Filha, reinterpret_cast<LPARAM>(this));
        return estado_;
    }

private:
    static BOOL CALLBACK Filha(HWND h, LPARAM lp) {
        reinterpret_cast<Observacao*>(lp)->Examinar(h);
        return TRUE;
    }

    void Examinar(HWND h) {
        if (!IsWindowVisible(h)) return;
        if (GetUpdateRect(h, nullptr, FALSE)) estado_.porPintar = true;
        if (!lerLegendas_ || !EBotao(h)) return;
        wchar_t texto[2] = {};
        if (InternalGetWindowText(h, texto, static_cast<int>(std::size(texto))) > 0)
            ++estado_.botoes;
        else
            estado_.semLegenda = true;
    }

    bool EBotao(HWND h) {
        const auto [lido, novo] = botoes_.try_emplace(h, false);
        if (novo) {
            wchar_t classe[16] = {};
            GetClassNameW(h, classe, static_cast<int>(std::size(classe)));
            lido->second = _wcsicmp(classe, L"Button") == 0;
        }
        return lido->second;
    }

    std::map<HWND, bool> botoes_;
    Estado estado_;
    bool lerLegendas_ = true;
};

std::wstring Citado(const wchar_t* argumento) { return L"\"" + std::wstring(argumento) + L"\""; }

class Relogio {
public:
    Relogio() {
        QueryPerformanceFrequency(&frequencia_);
        QueryPerformanceCounter(&inicio_);
    }
    double Ms() const {
        LARGE_INTEGER agora;
        QueryPerformanceCounter(&agora);
        return 1000.0 * static_cast<double>(agora.QuadPart - inicio_.QuadPart) /
               static_cast<double>(frequencia_.QuadPart);
    }

private:
    LARGE_INTEGER frequencia_{}, inicio_{};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int botoes = argc >= 3 ? _wtoi(argv[1]) : 0;
    if (botoes <= 0) {
        std::fwprintf(stderr, L"usage: PrimeiraPintura <buttons> <program> [arguments...]\n");
        return 2;
    }
    std::wstring linha = Citado(argv[2]);
    for (int i = 3; i < argc; ++i) linha += L" " + Citado(argv[i]);

    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION processo{};
    const Relogio relogio;
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &inicio, &processo)) {
        std::fwprintf(stderr, L"cannot start %ls (error %lu)\n", argv[2], GetLastError());
        return 2;
    }
    CloseHandle(processo.hThread);

    std::optional<double> visivel, preenchida, pintada;
    HWND janela = nullptr;
    Observacao observacao;
    while (!pintada && relogio.Ms() < 20000) {
        if (WaitForSingleObject(processo.hProcess, 0) == WAIT_OBJECT_0) break;
        HWND visivelAgora = nullptr;
        EnumThreadWindows(processo.dwThreadId, Visivel, reinterpret_cast<LPARAM>(&visivelAgora));
        if (visivelAgora != nullptr) {
            janela = visivelAgora;
            if (!visivel) visivel = relogio.Ms();
            const Observacao::Estado e = observacao.Ler(janela, !preenchida);
            if (preenchida || (!e.semLegenda && e.botoes >= botoes)) {
                const double agora = relogio.Ms();
                if (!preenchida) preenchida = agora;
                if (!e.porPintar) pintada = agora;
            }
        }
        if (!pintada) Sleep(1);
    }

    int status = 0;
    if (pintada) {
        std::fwprintf(stderr, L"visible %.1f ms, buttons filled %.1f ms, painted %.1f ms\n",
                      *visivel, *preenchida, *pintada);
        std::wprintf(L"%.1f\n", *pintada);
        std::fflush(stdout);
        PostMessageW(janela, WM_CLOSE, 0, 0);
    } else {
        std::fwprintf(stderr, L"no painted window with %d captioned buttons from %ls\n", botoes,
                      argv[2]);
        status = 1;
    }
    if (WaitForSingleObject(processo.hProcess, 10000) != WAIT_OBJECT_0) {
        std::fwprintf(stderr, L"%ls did not end; killed\n", argv[2]);
        TerminateProcess(processo.hProcess, 1);
        status = 1;
    }
    CloseHandle(processo.hProcess);
    return status;
}
