// Helpers of the window layer, and the window classes and procedures its windows share.
#include "platform/win32/JanelasWin32.h"

#include <windows.h>

#include <set>
#include <string>

#include "platform/win32/ErroSistema.h"

namespace plataforma::win32 {

HINSTANCE Instancia() { return GetModuleHandleW(nullptr); }

bool EVisivel(HWND janela) { return (GetWindowLongW(janela, GWL_STYLE) & WS_VISIBLE) != 0; }

Fonte Completar(Fonte fonte, const Fonte& base) {
    if (fonte.nome.empty()) fonte.nome = base.nome;
    if (fonte.altura <= 0) fonte.altura = base.altura;
    return fonte;
}

DonoFonte CriarFonte(const Fonte& f, int dpi) {
    return DonoFonte(CreateFontW(-Escalar(f, dpi).altura, 0, 0, 0, f.negrito ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                 FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.nome.c_str()));
}

std::wstring TextoDaJanela(HWND janela) {
    const int n = GetWindowTextLengthW(janela);
    std::wstring texto(static_cast<std::size_t>(n) + 1, L'\0');
    texto.resize(static_cast<std::size_t>(GetWindowTextW(janela, texto.data(), n + 1)));
    return texto;
}

// ---------------------------------------------------------------------------------------
// Window classes and procedures

LRESULT CALLBACK ProcedimentoPainel(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = reinterpret_cast<ControleWin32*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProcW(janela, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
    return c != nullptr ? c->Subclasse(janela, msg, wp, lp) : DefWindowProcW(janela, msg, wp, lp);
}

LRESULT CALLBACK ProcedimentoSubclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = reinterpret_cast<ControleWin32*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
    if (c == nullptr) return DefWindowProcW(janela, msg, wp, lp);
    if (msg == WM_NCDESTROY) return c->FimDaSubclasse(janela, msg, wp, lp);
    return c->Subclasse(janela, msg, wp, lp);
}

void RegistrarClasse(const std::wstring& nome, WNDPROC procedimento) {
    static std::set<std::wstring> registradas;
    if (registradas.contains(nome)) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedimento;
    wc.hInstance = Instancia();
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(Instancia(), MAKEINTRESOURCEW(1));
    wc.lpszClassName = nome.c_str();
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw win32::ErroDoSistema("RegisterClassExW");
    registradas.insert(nome);
}

}  // namespace plataforma::win32
