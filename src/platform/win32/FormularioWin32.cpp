// A form of the window layer: a top-level window holding its controls.
#include "platform/win32/JanelasWin32.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/Texto.h"
#include "platform/win32/ControlesComuns.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/EscalaWin32.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/TiposDeControleWin32.h"

namespace plataforma::win32 {

namespace {

constexpr wchar_t kClasseFormularioPadrao[] = L"ZarparFormulario";
constexpr int kPrimeiroId = 100;  // above IDOK, IDCANCEL and the other dialog ids

}  // namespace

FormularioWin32::FormularioWin32(AplicacaoWin32& aplicacao, DefFormulario def,
                                 FormularioWin32* dono)
    : aplicacao_(aplicacao), def_(std::move(def)), dono_(dono) {
    const std::wstring classe = def_.classe.empty() ? kClasseFormularioPadrao : def_.classe;
    RegistrarClasse(classe, ProcedimentoEstatico);
    RegistrarClasse(kClassePainel, ProcedimentoPainel);

    fonteDef_ = Completar(def_.fonte, Fonte{L"MS Sans Serif", 11, false});
    // Laid out at the system's DPI first; the monitor the window lands on may differ.
    dpi_ = DpiDoSistema();
    fonte_ = CriarFonte(fonteDef_, dpi_);

    DWORD ws = WS_CLIPCHILDREN, ex = WS_EX_CONTROLPARENT;
    switch (def_.borda) {
        case Borda::SimplesFixa:
            ws |= WS_CAPTION;
            if (def_.botoesTitulo) ws |= WS_SYSMENU | WS_MINIMIZEBOX;
            break;
        case Borda::Dialogo:
            ws |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
            ex |= WS_EX_DLGMODALFRAME;
            if (def_.botoesTitulo) ws |= WS_SYSMENU;
            break;
        case Borda::Nenhuma:
            ws |= WS_POPUP;
            break;
    }
    estilo_ = ws;
    estiloEstendido_ = ex;
    const Moldura m = MolduraNa(dpi_);
    const int largura = Escalar(def_.larguraCliente, dpi_) + m.esquerda + m.direita;
    const int altura = Escalar(def_.alturaCliente, dpi_) + m.topo + m.base;
    int x = 0, y = 0;
    if (def_.centralizado) {
        const Retangulo centro = DentroDe({(GetSystemMetrics(SM_CXSCREEN) - largura) / 2,
                                           (GetSystemMetrics(SM_CYSCREEN) - altura) / 2, largura,
                                           altura},
                                          AreaDeTrabalho({0, 0, largura, altura}));
        x = centro.esquerda;
        y = centro.topo;
    } else if (def_.borda == Borda::SimplesFixa) {
        x = y = CW_USEDEFAULT;
    }
    HWND hDono = dono_ != nullptr ? dono_->Janela() : nullptr;
    std::optional<AtivacaoDosControlesComuns> controlesComuns;
    if (PrecisaDosControlesComuns(def_, aplicacao_.Tema())) controlesComuns.emplace();
    janela_ = DonoJanela(CreateWindowExW(ex, classe.c_str(), def_.titulo.c_str(), ws, x, y, largura,
                                         altura, hDono, nullptr, Instancia(), this));
    hwnd_ = janela_.get();
    if (!janela_) throw win32::ErroDoSistema("CreateWindowExW");
    if (const int dpi = DpiDaJanela(hwnd_); dpi != dpi_) Reescalar(dpi, std::nullopt);

    int id = kPrimeiroId;
    for (const DefControle& d : def_.controles) {
        ControleWin32* pai = nullptr;
        if (!d.pai.Nenhum()) {
            for (const auto& c : controles_)
                if (c->Definicao().id == d.pai) pai = c.get();
            if (pai == nullptr)
                throw std::invalid_argument("container must come before its controls: control " +
                                            plataforma::Decimal<char>(d.id.Valor()));
        }
        controles_.push_back(NovoControle(*this, d, pai, id++));
        controles_.back()->Criar();
    }
    criando_ = false;
    AjustarPaineis();
    aplicacao_.Registrar(this);
}

void FormularioWin32::AjustarPaineis() {
    for (const auto& c : controles_)
        if (c->Tipo() == TipoControle::Painel && c->Definicao().autoTamanho)
            TamanhoDeFilhoMudou(c.get());
}

Moldura FormularioWin32::MolduraNa(int dpi) const {
    return MolduraDe(estilo_, estiloEstendido_, dpi);
}

void FormularioWin32::Reescalar(int dpi, std::optional<POINT> onde) {
    const Retangulo antes = Limites();  // in table units, read at the old DPI
    RECT agora;
    GetWindowRect(hwnd_, &agora);
    dpi_ = dpi;
    fonte_ = CriarFonte(fonteDef_, dpi_);
    const bool criando = std::exchange(criando_, true);
    for (const auto& c : controles_) c->Reescalar();
    criando_ = criando;
    if (!criando_) AjustarPaineis();
    // The client area is the table's at the new scale, inside the new DPI's frame.
    Retangulo r = JanelaNaEscala(antes, MolduraNa(kDpiPadrao), MolduraNa(dpi_), dpi_);
    const POINT canto = onde.value_or(POINT{agora.left, agora.top});
    r.esquerda = canto.x;
    r.topo = canto.y;
    Colocar(r);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

FormularioWin32::~FormularioWin32() {
    aplicacao_.Remover(this);
    // Children go first, innermost last in the table first; then the window itself.
    while (!controles_.empty()) controles_.pop_back();
    janela_.Fechar();
}

Controle& FormularioWin32::operator[](IdControle id) {
    for (const auto& c : controles_)
        if (c->Definicao().id == id) return *c;
    throw std::out_of_range("no such control in " + ParaUtf8(def_.classe) + ": " +
                            plataforma::Decimal<char>(id.Valor()));
}

Retangulo FormularioWin32::Limites() const {
    // The client area is the table's, scaled; the frame is a 100 % screen's, as set.
    RECT r, cliente;
    GetWindowRect(hwnd_, &r);
    GetClientRect(hwnd_, &cliente);
    const Moldura m = MolduraNa(kDpiPadrao);
    return {Desescalar(r.left, dpi_), Desescalar(r.top, dpi_),
            Desescalar(cliente.right, dpi_) + m.esquerda + m.direita,
            Desescalar(cliente.bottom, dpi_) + m.topo + m.base};
}

void FormularioWin32::Limites(const Retangulo& l) {
    const Retangulo pixels = JanelaNaEscala(l, MolduraNa(kDpiPadrao), MolduraNa(dpi_), dpi_);
    Colocar(DentroDe(pixels, AreaDeTrabalho(pixels)));
}

int FormularioWin32::LarguraTela() const {
    return Desescalar(GetSystemMetrics(SM_CXSCREEN), dpi_);
}

void FormularioWin32::Colocar(const Retangulo& r) {
    SetWindowPos(hwnd_, nullptr, r.esquerda, r.topo, r.largura, r.altura,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the system draws another frame than the one reckoned with for this DPI (a
    // system that cannot scale frames per window), the client area is what must be right.
    const Moldura m = MolduraNa(dpi_);
    RECT cliente;
    GetClientRect(hwnd_, &cliente);
    const int dx = r.largura - m.esquerda - m.direita - cliente.right;
    const int dy = r.altura - m.topo - m.base - cliente.bottom;
    if (dx != 0 || dy != 0)
        SetWindowPos(hwnd_, nullptr, 0, 0, r.largura + dx, r.altura + dy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormularioWin32::Mostrar() {
    if (visivel_ && IsWindowVisible(hwnd_)) return;
    visivel_ = true;
    fechado_ = false;
    // The window appears even when the handler fails: an error must not leave a window that
    // nobody can see or close.
    struct Exibir {
        FormularioWin32& f;
        ~Exibir() {
            if (!f.visivel_) return;  // the handler hid or closed it again
            ShowWindow(f.hwnd_, SW_SHOW);
            SetForegroundWindow(f.hwnd_);
            UpdateWindow(f.hwnd_);
        }
    } exibir{*this};
    if (AoMostrar) AoMostrar();
}

void FormularioWin32::Esconder() {
    visivel_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

void FormularioWin32::Fechar() {
    if (emModal_)
        emModal_ = false;
    else
        fechado_ = true;
    Esconder();
    PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes a loop waiting in GetMessage
}

int FormularioWin32::MostrarModal() {
    HWND dono = dono_ != nullptr ? dono_->Janela() : GetActiveWindow();
    if (dono == hwnd_) dono = nullptr;
    const bool desabilitou = dono != nullptr && IsWindowEnabled(dono);
    if (desabilitou) EnableWindow(dono, FALSE);
    struct Fim {
        FormularioWin32& f;
        HWND dono;
        bool desabilitou;
        ~Fim() {
            // The owner comes back before this window hides, so that it is the one activated.
            if (desabilitou) EnableWindow(dono, TRUE);
            f.emModal_ = false;
            f.Esconder();
            if (dono != nullptr && IsWindowVisible(dono)) SetActiveWindow(dono);
        }
    } fim{*this, dono, desabilitou};

    emModal_ = true;
    resultadoModal_ = 0;
    Mostrar();
    MSG msg;
    while (emModal_ && !aplicacao_.Terminando()) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r <= 0) {
            aplicacao_.MarcarTerminando();
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        aplicacao_.Despachar(msg);
    }
    return emModal_ ? 0 : resultadoModal_;
}

void FormularioWin32::FecharModal(int resultado) {
    resultadoModal_ = resultado;
    if (emModal_) {
        emModal_ = false;
        PostMessageW(nullptr, WM_NULL, 0, 0);
    }
}

Retangulo FormularioWin32::MedirTexto(const std::wstring& texto) const {
    const win32::DCDeMedida dc;
    win32::Selecao selecao(dc.get(), fonte_.get());
    SIZE s{};
    GetTextExtentPoint32W(dc.get(), texto.c_str(), static_cast<int>(texto.size()), &s);
    return {0, 0, Desescalar(s.cx, dpi_), Desescalar(s.cy, dpi_)};
}

void FormularioWin32::ControleEscondido(ControleWin32& c) {
    for (const ControleWin32* p = focoPendente_; p != nullptr; p = p->Pai())
        if (p == &c) focoPendente_ = nullptr;
}

void FormularioWin32::TamanhoDeFilhoMudou(ControleWin32* pai) {
    if (criando_ || pai == nullptr || pai->Tipo() != TipoControle::Painel ||
        !pai->Definicao().autoTamanho)
        return;
    int largura = 0, altura = 0;
    for (const auto& c : controles_) {
        if (c->Pai() != pai || !c->Janela() || !c->Visivel()) continue;
        const Retangulo r = c->Pixels();
        largura = std::max(largura, r.esquerda + r.largura);
        altura = std::max(altura, r.topo + r.altura);
    }
    const Retangulo atual = pai->Pixels();
    if (atual.largura != largura || atual.altura != altura) {
        SetWindowPos(pai->Janela(), nullptr, 0, 0, largura, altura,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        TamanhoDeFilhoMudou(pai->Pai());
    }
}

ControleWin32* FormularioWin32::PorJanela(HWND janela) const {
    if (janela == nullptr) return nullptr;
    // Any window's user data is compared here, never followed: only ours are controls.
    auto* c = reinterpret_cast<ControleWin32*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
    if (c == nullptr) return nullptr;
    for (const auto& meu : controles_)
        if (meu.get() == c) return c;
    return nullptr;
}

void FormularioWin32::PintarContainer(HWND janela, const ControleWin32* container) {
    const DCDePintura dc(janela);  // the background comes with WM_ERASEBKGND
    for (const auto& c : controles_)
        if (c->Pai() == container && c->Visivel()) c->DesenharNoContainer(dc.get());
}

bool FormularioWin32::TeclaModal(const MSG& msg) {
    auto procurar = [&](auto&& condicao) -> ControleWin32* {
        for (const auto& c : controles_)
            if (c->Tipo() == TipoControle::Botao && c->NaTela() && IsWindowEnabled(c->Janela()) &&
                condicao(c->Definicao()))
                return c.get();
        return nullptr;
    };
    switch (msg.wParam) {
        case VK_TAB: {
            HWND proximo =
                GetNextDlgTabItem(hwnd_, GetFocus(), GetKeyState(VK_SHIFT) < 0);
            if (proximo != nullptr) SetFocus(proximo);
            return true;
        }
        case VK_RETURN: {
            ControleWin32* focado = PorJanela(GetFocus());
            ControleWin32* alvo = focado != nullptr && focado->Tipo() == TipoControle::Botao
                                      ? focado
                                      : procurar([](const DefControle& d) { return d.padrao; });
            if (alvo != nullptr) aplicacao_.Tratar([&] { alvo->Acionar(); });
            return true;
        }
        case VK_ESCAPE: {
            ControleWin32* alvo = procurar([](const DefControle& d) { return d.cancelar; });
            if (alvo != nullptr) aplicacao_.Tratar([&] { alvo->Acionar(); });
            return true;
        }
        default:
            return false;
    }
}

bool FormularioWin32::MensagemDeFilho(UINT msg, WPARAM wp, LPARAM lp, LRESULT& resultado) {
    switch (msg) {
        case WM_COMMAND: {
            ControleWin32* c = PorJanela(reinterpret_cast<HWND>(lp));
            if (c == nullptr) return false;
            c->Notificado(HIWORD(wp));
            resultado = 0;
            return true;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            ControleWin32* c = PorJanela(item->hwndItem);
            if (c == nullptr || !c->Desenhar(*item)) return false;
            resultado = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: {
            ControleWin32* c = PorJanela(reinterpret_cast<HWND>(lp));
            HBRUSH pincel = c != nullptr ? c->Cores(reinterpret_cast<HDC>(wp)) : nullptr;
            if (pincel == nullptr) return false;
            resultado = reinterpret_cast<LRESULT>(pincel);
            return true;
        }
        default:
            return false;
    }
}

void FormularioWin32::Ativado() {
    HWND alvo = hwnd_;
    if (!jaAtivado_) {
        jaAtivado_ = true;
        if (focoPendente_ != nullptr && focoPendente_->NaTela()) alvo = focoPendente_->Janela();
    } else {
        for (const auto& c : controles_) {
            if (c->ParadaDeTabulacao() && c->NaTela()) {
                alvo = c->Janela();
                break;
            }
        }
    }
    focoPendente_ = nullptr;
    SetFocus(alvo);
    aplicacao_.Tratar([&] {
        if (AoAtivar) AoAtivar();
    });
}

LRESULT FormularioWin32::Procedimento(UINT msg, WPARAM wp, LPARAM lp) {
    HWND janela = hwnd_;
    LRESULT resultado = 0;
    if (MensagemDeFilho(msg, wp, lp, resultado)) return resultado;
    switch (msg) {
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE && HIWORD(wp) == 0) Ativado();
            return 0;
        case WM_KEYDOWN:
            aplicacao_.Tratar([&] {
                if (AoTeclaPressionada) AoTeclaPressionada(static_cast<int>(wp));
            });
            return 0;
        case WM_LBUTTONDBLCLK:
            aplicacao_.Tratar([&] {
                if (AoDuploClique) AoDuploClique();
            });
            return 0;
        case WM_TIMER:
            for (const auto& c : controles_) {
                if (c->Id() == static_cast<int>(wp) && c->Tipo() == TipoControle::Temporizador) {
                    aplicacao_.Tratar([&] { c->Tique(); });
                    return 0;
                }
            }
            break;
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(janela, &r);
            FillRect(reinterpret_cast<HDC>(wp), &r, aplicacao_.Tema().PincelDeFundo());
            return 1;
        }
        case WM_PAINT:
            PintarContainer(janela, nullptr);
            return 0;
        case WM_SYSCOMMAND:
            // Without title-bar buttons there is no way out through the frame (Alt+F4 included).
            if ((wp & 0xFFF0) == SC_CLOSE && !def_.botoesTitulo) return 0;
            break;
        case WM_CLOSE:
            Fechar();
            return 0;
        case WM_DPICHANGED: {
            const auto* sugerido = reinterpret_cast<const RECT*>(lp);
            Reescalar(HIWORD(wp), POINT{sugerido->left, sugerido->top});
            return 0;
        }
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE:
        case WM_THEMECHANGED:
            aplicacao_.EstiloDoSistemaMudou();
            break;
        default:
            break;
    }
    return DefWindowProcW(janela, msg, wp, lp);
}

LRESULT CALLBACK FormularioWin32::ProcedimentoEstatico(HWND janela, UINT msg, WPARAM wp,
                                                       LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        auto* f = static_cast<FormularioWin32*>(cs->lpCreateParams);
        SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(f));
        f->hwnd_ = janela;
        return DefWindowProcW(janela, msg, wp, lp);
    }
    auto* f = reinterpret_cast<FormularioWin32*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
    if (f == nullptr || f->hwnd_ != janela) return DefWindowProcW(janela, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
        return DefWindowProcW(janela, msg, wp, lp);
    }
    return f->Procedimento(msg, wp, lp);
}

}  // namespace plataforma::win32
