#include "platform/win32/EscalaWin32.h"

#include "platform/win32/CargaTardia.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

namespace {

constexpr wchar_t kUser32[] = L"user32.dll";

struct FuncoesDeDpi {
    decltype(&SetProcessDpiAwarenessContext) consciencia;
    decltype(&SetProcessDPIAware) conscienciaDoSistema;
    decltype(&GetDpiForSystem) dpiDoSistema;
    decltype(&GetDpiForWindow) dpiDaJanela;
    decltype(&AdjustWindowRectExForDpi) moldura;
    decltype(&GetSystemMetricsForDpi) metrica;
};

const FuncoesDeDpi& Funcoes() {
    static const FuncoesDeDpi f{
        CarregarFuncao<decltype(&SetProcessDpiAwarenessContext)>(kUser32,
                                                                 "SetProcessDpiAwarenessContext"),
        CarregarFuncao<decltype(&SetProcessDPIAware)>(kUser32, "SetProcessDPIAware"),
        CarregarFuncao<decltype(&GetDpiForSystem)>(kUser32, "GetDpiForSystem"),
        CarregarFuncao<decltype(&GetDpiForWindow)>(kUser32, "GetDpiForWindow"),
        CarregarFuncao<decltype(&AdjustWindowRectExForDpi)>(kUser32, "AdjustWindowRectExForDpi"),
        CarregarFuncao<decltype(&GetSystemMetricsForDpi)>(kUser32, "GetSystemMetricsForDpi"),
    };
    return f;
}

// A DPI Windows reported, or the system's when it reported none.
int Valido(UINT dpi) { return dpi > 0 ? static_cast<int>(dpi) : DpiDoSistema(); }

}  // namespace

void DeclararConscienciaDeDpi() {
    const FuncoesDeDpi& f = Funcoes();
    if (f.consciencia && f.consciencia(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
    if (f.conscienciaDoSistema) f.conscienciaDoSistema();
}

int DpiDoSistema() {
    if (const auto dpi = Funcoes().dpiDoSistema; dpi && dpi() > 0) return static_cast<int>(dpi());
    const DCDaJanela tela(nullptr);
    const int dpi = tela.get() != nullptr ? GetDeviceCaps(tela.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : kDpiPadrao;
}

int DpiDaJanela(HWND janela) {
    const auto dpi = Funcoes().dpiDaJanela;
    return dpi ? Valido(dpi(janela)) : DpiDoSistema();
}

Moldura MolduraDe(DWORD estilo, DWORD estiloEstendido, int dpi) {
    RECT r{0, 0, 0, 0};
    if (const auto ajustar = Funcoes().moldura;
        ajustar && ajustar(&r, estilo, FALSE, estiloEstendido, static_cast<UINT>(dpi)))
        return {-r.left, -r.top, r.right, r.bottom};
    // The system's metrics are those of the system's DPI.
    AdjustWindowRectEx(&r, estilo, FALSE, estiloEstendido);
    const int sistema = DpiDoSistema();
    return {MulDiv(-r.left, dpi, sistema), MulDiv(-r.top, dpi, sistema),
            MulDiv(r.right, dpi, sistema), MulDiv(r.bottom, dpi, sistema)};
}

int MetricaDoSistema(int indice, int dpi) {
    if (const auto metrica = Funcoes().metrica) return metrica(indice, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(indice), dpi, DpiDoSistema());
}

Retangulo AreaDeTrabalho(const Retangulo& r) {
    const RECT ret{r.esquerda, r.topo, r.esquerda + r.largura, r.topo + r.altura};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromRect(&ret, MONITOR_DEFAULTTONEAREST), &info))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    const RECT& w = info.rcWork;
    return {w.left, w.top, w.right - w.left, w.bottom - w.top};
}

}  // namespace plataforma::win32
