// A control of the window layer: one real window, whose window text is its caption.
#include "platform/win32/JanelasWin32.h"

#include "platform/win32/ControlesComuns.h"

#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/EscalaWin32.h"
#include "platform/win32/JanelasEstilo.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

namespace {
// Between a check box's box and its caption, and around the caption for the focus frame.
constexpr int kFolgaMarcacao = 8;
}  // namespace

ControleWin32::ControleWin32(FormularioWin32& formulario, DefControle def, ControleWin32* pai,
                             int id)
    : formulario_(formulario),
      def_(std::move(def)),
      pai_(pai),
      id_(id),
      geometria_{def_.esquerda, def_.topo, def_.largura, def_.altura},
      dica_(def_.dica) {}

int ControleWin32::Escalado(int valor) const { return Escalar(valor, formulario_.Dpi()); }

void ControleWin32::Criar() {
    if (def_.tipo == TipoControle::Temporizador) {
        visivelTimer_ = def_.visivel;
        Ativo(def_.intervalo > 0);
        return;
    }
    const bool estilo = win32::EstiloDefinido();
    DWORD ws = WS_CHILD | WS_CLIPSIBLINGS | (def_.visivel ? WS_VISIBLE : 0);
    DWORD ex = 0;
    const wchar_t* classe = L"BUTTON";
    switch (def_.tipo) {
        case TipoControle::Painel:
            classe = kClassePainel;
            ws |= WS_CLIPCHILDREN;
            ex |= WS_EX_CONTROLPARENT;
            break;
        case TipoControle::Botao:
            desenhoProprio_ = estilo;
            ws |= WS_TABSTOP | (estilo ? BS_OWNERDRAW : BS_PUSHBUTTON) |
                  (def_.quebraTexto ? BS_MULTILINE : 0);
            break;
        case TipoControle::BotaoRapido:
            desenhoProprio_ = estilo;
            ws |= (estilo ? BS_OWNERDRAW : BS_PUSHBUTTON) | (def_.quebraTexto ? BS_MULTILINE : 0);
            break;
        case TipoControle::Rotulo:
            classe = L"STATIC";
            ws |= SS_NOTIFY | (def_.quebraTexto ? SS_LEFT : SS_LEFTNOWORDWRAP);
            break;
        case TipoControle::Edicao:
            classe = L"EDIT";
            ex |= WS_EX_CLIENTEDGE;
            ws |= WS_TABSTOP | ES_AUTOHSCROLL | (def_.caractereSenha ? ES_PASSWORD : 0);
            break;
        case TipoControle::Marcacao:
            ws |= WS_TABSTOP | BS_AUTOCHECKBOX | (def_.quebraTexto ? BS_MULTILINE : 0);
            break;
        case TipoControle::Radio:
            ws |= WS_TABSTOP | BS_RADIOBUTTON | (def_.quebraTexto ? BS_MULTILINE : 0);
            break;
        case TipoControle::Grupo:
            desenhoProprio_ = estilo;
            ws |= BS_GROUPBOX | WS_CLIPCHILDREN;
            ex |= WS_EX_CONTROLPARENT;
            break;
        case TipoControle::BarraProgresso:
            classe = PROGRESS_CLASSW;
            ws |= PBS_SMOOTH;
            break;
        case TipoControle::Temporizador:
            break;
    }
    HWND pai = pai_ != nullptr ? pai_->Janela() : formulario_.Janela();
    const Retangulo r = Escalar(geometria_, formulario_.Dpi());
    janela_ = DonoJanela(CreateWindowExW(ex, classe, def_.texto.c_str(), ws, r.esquerda, r.topo,
                                         r.largura, r.altura, pai,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                                         Instancia(), this));
    hwnd_ = janela_.get();
    if (!janela_) throw win32::ErroDoSistema("CreateWindowExW");
    if (def_.tipo != TipoControle::Painel) {
        SetPropW(hwnd_, kPropriedadeControle, this);
        Comctl32().subclassificar(hwnd_, ProcedimentoSubclasse, kIdSubclasse,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    // Classic drawing keeps the look's colours on check boxes, radio buttons and frames.
    if (estilo && (def_.tipo == TipoControle::Marcacao || def_.tipo == TipoControle::Radio ||
                   def_.tipo == TipoControle::Grupo)) {
        static const auto definirTema = win32::CarregarFuncao<decltype(&SetWindowTheme)>(
            L"uxtheme.dll", "SetWindowTheme");
        if (definirTema) definirTema(hwnd_, L"", L"");
    }

    AplicarFonte();

    if (def_.tipo == TipoControle::BarraProgresso) SendMessageW(hwnd_, PBM_SETRANGE32, 0, 100);
    if (def_.tipo == TipoControle::Edicao) {
        if (def_.caractereSenha)
            SendMessageW(hwnd_, EM_SETPASSWORDCHAR, def_.caractereSenha, 0);
        if (def_.tamanhoMaximo > 0)
            SendMessageW(hwnd_, EM_SETLIMITTEXT, def_.tamanhoMaximo, 0);
    }
    if (def_.autoTamanho && (def_.tipo == TipoControle::Rotulo || def_.tipo == TipoControle::Marcacao ||
                             def_.tipo == TipoControle::Radio))
        AjustarTamanho();
}

void ControleWin32::AplicarFonte() {
    if (def_.fonte)
        fonte_ = CriarFonte(Completar(*def_.fonte, formulario_.DefinicaoDaFonte()),
                            formulario_.Dpi());
    fonteUsada_ = fonte_ ? fonte_.get() : formulario_.FonteDoFormulario();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonteUsada_), FALSE);
}

void ControleWin32::Reescalar() {
    if (!janela_) return;
    AplicarFonte();
    const Retangulo r = Escalar(geometria_, formulario_.Dpi());
    SetWindowPos(hwnd_, nullptr, r.esquerda, r.topo, r.largura, r.altura,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (def_.autoTamanho && def_.tipo != TipoControle::Painel) AjustarTamanho();
}

std::wstring ControleWin32::Texto() const {
    return janela_ ? TextoDaJanela(hwnd_) : def_.texto;
}

void ControleWin32::Texto(const std::wstring& texto) {
    if (!janela_) return;
    SetWindowTextW(hwnd_, texto.c_str());
    if (def_.tipo == TipoControle::Rotulo) {
        // A transparent label leaves its old text behind unless the parent repaints.
        RECT r;
        GetWindowRect(hwnd_, &r);
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
        InvalidateRect(GetParent(hwnd_), &r, TRUE);
        if (def_.autoTamanho) AjustarTamanho();
    } else if (def_.autoTamanho && (def_.tipo == TipoControle::Marcacao ||
                                    def_.tipo == TipoControle::Radio)) {
        AjustarTamanho();
    }
}

bool ControleWin32::Visivel() const {
    return janela_ ? EVisivel(hwnd_) : visivelTimer_;
}

void ControleWin32::Visivel(bool visivel) {
    if (!janela_) {
        visivelTimer_ = visivel;
        return;
    }
    if (visivel == EVisivel(hwnd_)) return;
    HWND foco = GetFocus();
    const bool tinhaFoco = foco != nullptr && (foco == hwnd_ || IsChild(hwnd_, foco));
    if (visivel && SobreIrmaoVisivel())
        SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        ShowWindow(hwnd_, visivel ? SW_SHOWNA : SW_HIDE);
    if (!visivel) {
        formulario_.ControleEscondido(*this);
        if (tinhaFoco) SetFocus(formulario_.Janela());
    }
    formulario_.TamanhoDeFilhoMudou(pai_);
}

bool ControleWin32::SobreIrmaoVisivel() const {
    RECT meu, outro, comum;
    GetWindowRect(hwnd_, &meu);
    for (HWND irmao = GetWindow(GetParent(hwnd_), GW_CHILD); irmao != nullptr;
         irmao = GetWindow(irmao, GW_HWNDNEXT)) {
        if (irmao == hwnd_ || !IsWindowVisible(irmao)) continue;
        GetWindowRect(irmao, &outro);
        if (IntersectRect(&comum, &meu, &outro)) return true;
    }
    return false;
}

void ControleWin32::Mover(int largura, int altura) {
    SetWindowPos(hwnd_, nullptr, 0, 0, largura, altura,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    formulario_.TamanhoDeFilhoMudou(pai_);
}

void ControleWin32::Largura(int largura) {
    geometria_.largura = largura;
    if (janela_) Mover(Escalado(largura), Pixels().altura);
}

void ControleWin32::Posicionar(int esquerda, int topo) {
    geometria_.esquerda = esquerda;
    geometria_.topo = topo;
    if (!janela_) return;
    SetWindowPos(hwnd_, nullptr, Escalado(esquerda), Escalado(topo), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    formulario_.TamanhoDeFilhoMudou(pai_);
}

bool ControleWin32::Marcado() const {
    if (def_.tipo != TipoControle::Marcacao && def_.tipo != TipoControle::Radio) return false;
    return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ControleWin32::Marcado(bool marcado) {
    if (def_.tipo != TipoControle::Marcacao && def_.tipo != TipoControle::Radio) return;
    SendMessageW(hwnd_, BM_SETCHECK, marcado ? BST_CHECKED : BST_UNCHECKED, 0);
    if (marcado && def_.tipo == TipoControle::Radio) {
        for (const auto& outro : formulario_.Controles())
            if (outro.get() != this && outro->pai_ == pai_ && outro->Tipo() == TipoControle::Radio)
                SendMessageW(outro->Janela(), BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

int ControleWin32::Valor() const {
    if (def_.tipo != TipoControle::BarraProgresso) return 0;
    return static_cast<int>(SendMessageW(hwnd_, PBM_GETPOS, 0, 0));
}

void ControleWin32::Valor(int valor) {
    if (def_.tipo == TipoControle::BarraProgresso)
        SendMessageW(hwnd_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(valor, 0, 100)), 0);
}

void ControleWin32::Ativo(bool ativo) {
    if (def_.tipo != TipoControle::Temporizador) return;
    ativo_ = ativo && def_.intervalo > 0;
    if (ativo_)
        SetTimer(formulario_.Janela(), static_cast<UINT_PTR>(id_), static_cast<UINT>(def_.intervalo),
                 nullptr);
    else
        KillTimer(formulario_.Janela(), static_cast<UINT_PTR>(id_));
}

Retangulo ControleWin32::Limites() const {
    return janela_ ? Desescalar(Pixels(), formulario_.Dpi()) : geometria_;
}

Retangulo ControleWin32::Pixels() const {
    if (!janela_) return Escalar(geometria_, formulario_.Dpi());
    RECT r;
    GetWindowRect(hwnd_, &r);
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void ControleWin32::Focar() {
    if (!janela_ || def_.tipo == TipoControle::Rotulo || !NaTela()) return;
    if (formulario_.AindaNaoMostrado())
        formulario_.FocoPendente(this);
    else
        SetFocus(hwnd_);
}

void ControleWin32::SelecionarTudo() {
    if (def_.tipo == TipoControle::Edicao) SendMessageW(hwnd_, EM_SETSEL, 0, -1);
}

bool ControleWin32::NaTela() const {
    for (const ControleWin32* c = this; c != nullptr; c = c->pai_)
        if (!c->Visivel()) return false;
    return true;
}

bool ControleWin32::ParadaDeTabulacao() const {
    switch (def_.tipo) {
        case TipoControle::Botao:
        case TipoControle::Edicao:
        case TipoControle::Marcacao:
        case TipoControle::Radio:
            return janela_ && IsWindowEnabled(hwnd_);
        default:
            return false;
    }
}

void ControleWin32::Acionar() {
    if (def_.tipo == TipoControle::Radio) Marcado(true);
    if (def_.resultadoModal != 0) formulario_.FecharModal(def_.resultadoModal);
    if (AoClicar) AoClicar();
}

void ControleWin32::DuploClique() {
    if (AoDuploClique) AoDuploClique();
}

void ControleWin32::Tique() {
    if (ativo_ && AoClicar) AoClicar();
}

void ControleWin32::Desenhar(const DRAWITEMSTRUCT& item) {
    // No button shows more than a few dozen characters; laying out a caption of megabytes
    // would freeze the window, so only its start is drawn.
    constexpr std::size_t kMaisQueCabe = 400;
    std::wstring texto = Texto();
    if (texto.size() > kMaisQueCabe) texto = texto.substr(0, kMaisQueCabe) + L"\u2026";
    const SIZE tamanho{item.rcItem.right - item.rcItem.left, item.rcItem.bottom - item.rcItem.top};
    const int dpi = formulario_.Dpi();
    const auto& legenda = ajuste_.Escolher(item.hDC, fonteUsada_, texto,
                                           win32::AreaDeTexto(tamanho, dpi), def_.quebraTexto, dpi);
    win32::EstadoBotao estado;
    estado.focado = (item.itemState & ODS_FOCUS) != 0;
    estado.pressionado = (item.itemState & ODS_SELECTED) != 0;
    estado.desabilitado = (item.itemState & ODS_DISABLED) != 0;
    estado.realce = realce_;
    estado.plano = def_.tipo == TipoControle::BotaoRapido;
    win32::DesenharBotao(item.hDC, item.rcItem, legenda.texto, legenda.fonte, def_.quebraTexto,
                         estado, dpi);
}

HBRUSH ControleWin32::Cores(HDC dc) {
    const win32::Paleta* p = win32::PaletaAtiva();
    switch (def_.tipo) {
        case TipoControle::Rotulo: {
            COLORREF cor = p != nullptr ? p->texto : GetSysColor(COLOR_BTNTEXT);
            if (def_.corTexto) cor = RGB(def_.corTexto->r, def_.corTexto->g, def_.corTexto->b);
            SetTextColor(dc, cor);
            SetBkColor(dc, win32::CorDeFundo());
            if (def_.transparente) SetBkMode(dc, TRANSPARENT);
            return win32::PincelDeFundo();
        }
        case TipoControle::Edicao:
            if (p == nullptr) return nullptr;
            SetTextColor(dc, p->textoCampo);
            SetBkColor(dc, p->campo);
            return win32::PincelDeCampo();
        case TipoControle::Marcacao:
        case TipoControle::Radio:
        case TipoControle::Grupo:
            if (p == nullptr) return nullptr;
            SetTextColor(dc, def_.corTexto ? RGB(def_.corTexto->r, def_.corTexto->g,
                                                 def_.corTexto->b)
                                           : p->texto);
            SetBkColor(dc, p->fundo);
            return win32::PincelDeFundo();
        default:
            return p != nullptr ? win32::PincelDeFundo() : nullptr;
    }
}

void ControleWin32::AjustarTamanho() {
    win32::DCDaJanela dc(hwnd_);
    win32::Selecao selecao(dc.get(), fonteUsada_);
    const std::wstring texto = Texto();
    if (def_.tipo == TipoControle::Marcacao || def_.tipo == TipoControle::Radio) {
        // The box, the gap before the caption and room for the focus rectangle around it:
        // the caption is never cut, whatever font stood in for the one asked for.
        SIZE s{};
        GetTextExtentPoint32W(dc.get(), texto.c_str(), static_cast<int>(texto.size()), &s);
        const int caixa = MetricaDoSistema(SM_CXMENUCHECK, formulario_.Dpi());
        const Retangulo atual = Pixels();
        const int largura = std::max(Escalado(geometria_.largura),
                                     caixa + Escalado(kFolgaMarcacao) + static_cast<int>(s.cx));
        const int altura = std::max(Escalado(geometria_.altura), static_cast<int>(s.cy));
        if (largura != atual.largura || altura != atual.altura) Mover(largura, altura);
        return;
    }
    RECT r{0, 0, def_.quebraTexto ? Escalado(geometria_.largura) : 0, 0};
    DrawTextW(dc.get(), texto.empty() ? L" " : texto.c_str(), texto.empty() ? 1 : -1, &r,
              DT_CALCRECT | (def_.quebraTexto ? DT_WORDBREAK : DT_SINGLELINE));
    Mover(texto.empty() ? 0 : r.right - r.left, r.bottom - r.top);
}

LRESULT ControleWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    auto padrao = [&] {
        return def_.tipo == TipoControle::Painel ? DefWindowProcW(janela, msg, wp, lp)
                                                 : Comctl32().padrao(janela, msg, wp, lp);
    };
    // Containers pass their children's notifications on to the form.
    if (def_.tipo == TipoControle::Painel || def_.tipo == TipoControle::Grupo) {
        LRESULT resultado = 0;
        if (formulario_.MensagemDeFilho(msg, wp, lp, resultado)) return resultado;
    }
    const bool botao = def_.tipo == TipoControle::Botao || def_.tipo == TipoControle::BotaoRapido;
    const bool grupoNoEstilo = def_.tipo == TipoControle::Grupo && desenhoProprio_;
    // The system's bar keeps its own colours: in the look, the bar is drawn here.
    const bool barraNoEstilo =
        def_.tipo == TipoControle::BarraProgresso && win32::PaletaAtiva() != nullptr;
    switch (msg) {
        case WM_PAINT:
            if (barraNoEstilo) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(janela, &ps);
                RECT r;
                GetClientRect(janela, &r);
                win32::DesenharBarra(dc, r, Valor(), formulario_.Dpi());
                EndPaint(janela, &ps);
                return 0;
            }
            if (grupoNoEstilo) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(janela, &ps);
                RECT r;
                GetClientRect(janela, &r);
                win32::DesenharGrupo(dc, r, Texto(), fonteUsada_, formulario_.Dpi());
                EndPaint(janela, &ps);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            if (grupoNoEstilo || barraNoEstilo) return 1;  // WM_PAINT covers it all
            // A group box paints only its frame: its inside is ours to fill.
            if (def_.tipo == TipoControle::Painel || def_.tipo == TipoControle::Grupo) {
                RECT r;
                GetClientRect(janela, &r);
                FillRect(reinterpret_cast<HDC>(wp), &r, win32::PincelDeFundo());
                return 1;
            }
            break;
        case WM_LBUTTONUP:
            if (def_.tipo == TipoControle::Painel) {
                formulario_.Aplicativo().Tratar([&] {
                    if (AoClicar) AoClicar();
                });
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK:
            if (def_.tipo == TipoControle::Painel) {
                formulario_.Aplicativo().Tratar([&] { DuploClique(); });
                return 0;
            }
            if (AoDuploClique && def_.tipo != TipoControle::Rotulo) {
                formulario_.Aplicativo().Tratar([&] { DuploClique(); });
                return 0;
            }
            // A quick second click is one more click, not a separate notification.
            if (desenhoProprio_ || def_.tipo == TipoControle::Radio ||
                def_.tipo == TipoControle::BotaoRapido)
                msg = WM_LBUTTONDOWN;
            break;
        default:
            break;
    }
    if (botao && (msg == WM_MOUSEMOVE) && !realce_) {
        realce_ = true;
        TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, janela, 0};
        TrackMouseEvent(&tme);
        InvalidateRect(janela, nullptr, FALSE);
    }
    if (botao && msg == WM_MOUSELEAVE) {
        realce_ = false;
        InvalidateRect(janela, nullptr, FALSE);
    }
    // A speed button is pressed and released by hand, so that it never takes the focus.
    if (def_.tipo == TipoControle::BotaoRapido) {
        switch (msg) {
            case WM_LBUTTONDOWN:
                SetCapture(janela);
                capturado_ = true;
                SendMessageW(janela, BM_SETSTATE, TRUE, 0);
                return 0;
            case WM_MOUSEMOVE:
                if (capturado_) {
                    POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
                    RECT r;
                    GetClientRect(janela, &r);
                    SendMessageW(janela, BM_SETSTATE, PtInRect(&r, pt), 0);
                }
                return 0;
            case WM_LBUTTONUP: {
                if (!capturado_) return 0;
                const bool dentro = (SendMessageW(janela, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
                capturado_ = false;
                ReleaseCapture();
                SendMessageW(janela, BM_SETSTATE, FALSE, 0);
                if (dentro) formulario_.Aplicativo().Tratar([&] { Acionar(); });
                return 0;
            }
            case WM_CAPTURECHANGED:
                if (capturado_) {
                    capturado_ = false;
                    SendMessageW(janela, BM_SETSTATE, FALSE, 0);
                }
                return 0;
            case WM_KEYDOWN:
            case WM_KEYUP:
            case WM_CHAR:
                return 0;
            default:
                break;
        }
    }
    return padrao();
}

}  // namespace plataforma::win32
