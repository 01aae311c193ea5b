// The window layer on Win32: one real window per control, whose window text is its caption.
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <commdlg.h>
#include <uxtheme.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Janelas.h"
#include "platform/Texto.h"
#include "platform/win32/CargaTardia.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/JanelasEstilo.h"
#include "platform/win32/JanelasRecursos.h"
#include "platform/win32/Recursos.h"

namespace plataforma {

namespace {

using win32::DonoFonte;
using win32::DonoJanela;

constexpr wchar_t kClassePainel[] = L"ZarparPainel";
constexpr wchar_t kClasseFormularioPadrao[] = L"ZarparFormulario";
constexpr wchar_t kPropriedadeControle[] = L"Zarpar.Controle";
constexpr int kPrimeiroId = 100;  // above IDOK, IDCANCEL and the other dialog ids
constexpr UINT_PTR kIdSubclasse = 1;

class AplicacaoWin32;
class FormularioWin32;
class ControleWin32;

AplicacaoWin32* g_aplicacao = nullptr;

HINSTANCE Instancia() { return GetModuleHandleW(nullptr); }

bool EVisivel(HWND janela) { return (GetWindowLongW(janela, GWL_STYLE) & WS_VISIBLE) != 0; }

Fonte Completar(Fonte fonte, const Fonte& base) {
    if (fonte.nome.empty()) fonte.nome = base.nome;
    if (fonte.altura <= 0) fonte.altura = base.altura;
    return fonte;
}

DonoFonte CriarFonte(const Fonte& f) {
    return DonoFonte(CreateFontW(-f.altura, 0, 0, 0, f.negrito ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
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

class AplicacaoWin32 final : public Aplicacao {
public:
    AplicacaoWin32();
    ~AplicacaoWin32() override;

    bool AplicarEstilo(const std::wstring& nome) override;
    std::unique_ptr<Formulario> CriarFormulario(const DefFormulario& def,
                                                Formulario* dono) override;
    void Executar(Formulario& principal) override;
    void Terminar() override;
    void ProcessarMensagens() override;
    int LarguraTela() const override { return GetSystemMetrics(SM_CXSCREEN); }
    std::wstring Titulo() const override;
    void MostrarMensagem(const std::wstring& texto) override;
    void CaixaMensagem(const std::wstring& texto, const std::wstring& titulo,
                       Icone icone) override;
    std::optional<std::wstring> EscolherArquivo(const DialogoAbrir& dialogo) override;

    // Runs a handler of a window event; an error that escapes it is shown, as the loop
    // cannot pass it on.
    template <typename F>
    void Tratar(F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            CaixaMensagem(DeUtf8(e.what()), Titulo(), Icone::Erro);
        } catch (...) {
            CaixaMensagem(L"Erro inesperado.", Titulo(), Icone::Erro);
        }
    }
    // One message of any loop: the keys of a modal window first, then the usual way.
    void Despachar(MSG& msg);
    bool Terminando() const { return terminando_; }
    void MarcarTerminando() { terminando_ = true; }
    void Registrar(FormularioWin32* f) { formularios_.push_back(f); }
    void Remover(FormularioWin32* f) { std::erase(formularios_, f); }
    FormularioWin32* FormularioDe(HWND janela) const;
    void EstiloDoSistemaMudou();

private:
    HWND DonoDeDialogo() const;

    bool terminando_ = false;
    FormularioWin32* principal_ = nullptr;
    std::vector<FormularioWin32*> formularios_;
};

// ---------------------------------------------------------------------------------------

class ControleWin32 final : public Controle {
public:
    ControleWin32(FormularioWin32& formulario, DefControle def, ControleWin32* pai, int id);
    void Criar();

    const DefControle& Definicao() const override { return def_; }
    std::wstring Texto() const override;
    void Texto(const std::wstring& texto) override;
    std::wstring Dica() const override { return dica_; }
    void Dica(const std::wstring& dica) override { dica_ = dica; }
    bool Visivel() const override;
    void Visivel(bool visivel) override;
    int Largura() const override { return Limites().largura; }
    void Largura(int largura) override;
    bool Marcado() const override;
    void Marcado(bool marcado) override;
    bool Ativo() const override { return ativo_; }
    void Ativo(bool ativo) override;
    Retangulo Limites() const override;
    void Focar() override;
    bool Focado() const override { return janela_ && GetFocus() == hwnd_; }
    void SelecionarTudo() override;

    HWND Janela() const { return hwnd_; }
    int Id() const { return id_; }
    TipoControle Tipo() const { return def_.tipo; }
    ControleWin32* Pai() const { return pai_; }
    bool NaTela() const;
    bool ParadaDeTabulacao() const;
    bool DesenhoProprio() const { return desenhoProprio_; }
    // A click landed (BN_CLICKED, STN_CLICKED, Enter or Esc in a modal window).
    void Acionar();
    void DuploClique();
    void Tique();
    void Desenhar(const DRAWITEMSTRUCT& item);
    // WM_CTLCOLOR*: the brush to paint with, or nullptr for the system's default.
    HBRUSH Cores(HDC dc);
    void AjustarTamanho();
    LRESULT Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp);

private:
    void Mover(int largura, int altura);

    FormularioWin32& formulario_;
    DefControle def_;
    ControleWin32* pai_;
    int id_;
    DonoJanela janela_;
    HWND hwnd_ = nullptr;
    DonoFonte fonte_;       // its own font; none: the form's
    HFONT fonteUsada_ = nullptr;
    win32::AjusteDeLegenda ajuste_;
    std::wstring dica_;
    bool ativo_ = false;    // timers
    bool visivelTimer_ = true;
    bool desenhoProprio_ = false;
    bool realce_ = false;
    bool capturado_ = false;  // speed buttons: pressed with the mouse
};

// ---------------------------------------------------------------------------------------

class FormularioWin32 final : public Formulario {
public:
    FormularioWin32(AplicacaoWin32& aplicacao, DefFormulario def, FormularioWin32* dono);
    ~FormularioWin32() override;

    const DefFormulario& Definicao() const override { return def_; }
    Controle& operator[](std::wstring_view nome) override;
    Retangulo Limites() const override;
    void Limites(const Retangulo& limites) override;
    void Mostrar() override;
    void Esconder() override;
    void Minimizar() override;
    bool Visivel() const override { return visivel_; }
    void Fechar() override;
    int MostrarModal() override;
    void FecharModal(int resultado) override;
    bool FocoNoFormulario() const override { return GetFocus() == hwnd_; }
    Retangulo MedirTexto(const std::wstring& texto) const override;

    HWND Janela() const { return hwnd_; }
    HFONT FonteDoFormulario() const { return fonte_.get(); }
    const Fonte& DefinicaoDaFonte() const { return fonteDef_; }
    AplicacaoWin32& Aplicativo() const { return aplicacao_; }
    bool Fechado() const { return fechado_; }
    bool EmModal() const { return emModal_; }
    bool AindaNaoMostrado() const { return !jaAtivado_ && !IsWindowVisible(hwnd_); }
    void FocoPendente(ControleWin32* c) { focoPendente_ = c; }
    void ControleEscondido(ControleWin32& c);
    void TamanhoDeFilhoMudou(ControleWin32* pai);
    ControleWin32* PorJanela(HWND janela) const;
    const std::vector<std::unique_ptr<ControleWin32>>& Controles() const { return controles_; }
    // Enter, Esc and Tab in a modal window; true when the key was used.
    bool TeclaModal(const MSG& msg);
    // Messages that children send to their parent, whichever container they sit in.
    bool MensagemDeFilho(UINT msg, WPARAM wp, LPARAM lp, LRESULT& resultado);
    LRESULT Procedimento(UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK ProcedimentoEstatico(HWND, UINT, WPARAM, LPARAM);

private:
    void Ativado();

    AplicacaoWin32& aplicacao_;
    DefFormulario def_;
    FormularioWin32* dono_;
    Fonte fonteDef_;
    DonoFonte fonte_;
    HWND hwnd_ = nullptr;  // known from WM_NCCREATE on, before janela_ takes it over
    DonoJanela janela_;
    std::vector<std::unique_ptr<ControleWin32>> controles_;
    ControleWin32* focoPendente_ = nullptr;
    bool visivel_ = false, jaAtivado_ = false, minimizado_ = false, fechado_ = false;
    bool emModal_ = false;
    int resultadoModal_ = 0;
};

// ---------------------------------------------------------------------------------------
// Window classes and procedures

LRESULT CALLBACK ProcedimentoPainel(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = reinterpret_cast<ControleWin32*>(GetWindowLongPtrW(janela, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        SetPropW(janela, kPropriedadeControle, cs->lpCreateParams);
        return DefWindowProcW(janela, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) RemovePropW(janela, kPropriedadeControle);
    return c != nullptr ? c->Subclasse(janela, msg, wp, lp) : DefWindowProcW(janela, msg, wp, lp);
}

LRESULT CALLBACK ProcedimentoSubclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                       DWORD_PTR dados) {
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(janela, ProcedimentoSubclasse, kIdSubclasse);
        RemovePropW(janela, kPropriedadeControle);
        return DefSubclassProc(janela, msg, wp, lp);
    }
    return reinterpret_cast<ControleWin32*>(dados)->Subclasse(janela, msg, wp, lp);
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

// ---------------------------------------------------------------------------------------
// ControleWin32

ControleWin32::ControleWin32(FormularioWin32& formulario, DefControle def, ControleWin32* pai,
                             int id)
    : formulario_(formulario), def_(std::move(def)), pai_(pai), id_(id), dica_(def_.dica) {}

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
        case TipoControle::Temporizador:
            break;
    }
    HWND pai = pai_ != nullptr ? pai_->Janela() : formulario_.Janela();
    janela_ = DonoJanela(CreateWindowExW(ex, classe, def_.texto.c_str(), ws, def_.esquerda,
                                         def_.topo, def_.largura, def_.altura, pai,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                                         Instancia(), this));
    hwnd_ = janela_.get();
    if (!janela_) throw win32::ErroDoSistema("CreateWindowExW");
    if (def_.tipo != TipoControle::Painel) {
        SetPropW(hwnd_, kPropriedadeControle, this);
        SetWindowSubclass(hwnd_, ProcedimentoSubclasse, kIdSubclasse,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    // Classic drawing keeps the look's colours on check boxes, radio buttons and frames.
    if (estilo && (def_.tipo == TipoControle::Marcacao || def_.tipo == TipoControle::Radio ||
                   def_.tipo == TipoControle::Grupo)) {
        static const auto definirTema = win32::CarregarFuncao<decltype(&SetWindowTheme)>(
            L"uxtheme.dll", "SetWindowTheme");
        if (definirTema) definirTema(hwnd_, L"", L"");
    }

    if (def_.fonte) {
        fonte_ = CriarFonte(Completar(*def_.fonte, formulario_.DefinicaoDaFonte()));
    }
    fonteUsada_ = fonte_ ? fonte_.get() : formulario_.FonteDoFormulario();
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonteUsada_), FALSE);

    if (def_.tipo == TipoControle::Edicao) {
        if (def_.caractereSenha)
            SendMessageW(hwnd_, EM_SETPASSWORDCHAR, def_.caractereSenha, 0);
        if (def_.tamanhoMaximo > 0)
            SendMessageW(hwnd_, EM_SETLIMITTEXT, def_.tamanhoMaximo, 0);
    }
    if (def_.autoTamanho && def_.tipo == TipoControle::Rotulo) AjustarTamanho();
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
    ShowWindow(hwnd_, visivel ? SW_SHOWNA : SW_HIDE);
    if (!visivel) {
        formulario_.ControleEscondido(*this);
        if (tinhaFoco) SetFocus(formulario_.Janela());
    }
    formulario_.TamanhoDeFilhoMudou(pai_);
}

void ControleWin32::Mover(int largura, int altura) {
    SetWindowPos(hwnd_, nullptr, 0, 0, largura, altura,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    formulario_.TamanhoDeFilhoMudou(pai_);
}

void ControleWin32::Largura(int largura) {
    if (janela_) Mover(largura, Limites().altura);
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
    if (!janela_) return {def_.esquerda, def_.topo, def_.largura, def_.altura};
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
    const auto& legenda = ajuste_.Escolher(item.hDC, fonteUsada_, texto,
                                           win32::AreaDeTexto(tamanho), def_.quebraTexto);
    win32::EstadoBotao estado;
    estado.focado = (item.itemState & ODS_FOCUS) != 0;
    estado.pressionado = (item.itemState & ODS_SELECTED) != 0;
    estado.desabilitado = (item.itemState & ODS_DISABLED) != 0;
    estado.realce = realce_;
    estado.plano = def_.tipo == TipoControle::BotaoRapido;
    win32::DesenharBotao(item.hDC, item.rcItem, legenda.texto, legenda.fonte, def_.quebraTexto,
                         estado);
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
    RECT r{0, 0, def_.quebraTexto ? def_.largura : 0, 0};
    DrawTextW(dc.get(), texto.empty() ? L" " : texto.c_str(), texto.empty() ? 1 : -1, &r,
              DT_CALCRECT | (def_.quebraTexto ? DT_WORDBREAK : DT_SINGLELINE));
    Mover(texto.empty() ? 0 : r.right - r.left, r.bottom - r.top);
}

LRESULT ControleWin32::Subclasse(HWND janela, UINT msg, WPARAM wp, LPARAM lp) {
    auto padrao = [&] {
        return def_.tipo == TipoControle::Painel ? DefWindowProcW(janela, msg, wp, lp)
                                                 : DefSubclassProc(janela, msg, wp, lp);
    };
    // Containers pass their children's notifications on to the form.
    if (def_.tipo == TipoControle::Painel || def_.tipo == TipoControle::Grupo) {
        LRESULT resultado = 0;
        if (formulario_.MensagemDeFilho(msg, wp, lp, resultado)) return resultado;
    }
    const bool botao = def_.tipo == TipoControle::Botao || def_.tipo == TipoControle::BotaoRapido;
    const bool grupoNoEstilo = def_.tipo == TipoControle::Grupo && desenhoProprio_;
    switch (msg) {
        case WM_PAINT:
            if (grupoNoEstilo) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(janela, &ps);
                RECT r;
                GetClientRect(janela, &r);
                win32::DesenharGrupo(dc, r, Texto(), fonteUsada_);
                EndPaint(janela, &ps);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            if (grupoNoEstilo) return 1;  // WM_PAINT covers it all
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

// ---------------------------------------------------------------------------------------
// FormularioWin32

FormularioWin32::FormularioWin32(AplicacaoWin32& aplicacao, DefFormulario def,
                                 FormularioWin32* dono)
    : aplicacao_(aplicacao), def_(std::move(def)), dono_(dono) {
    const std::wstring classe = def_.classe.empty() ? kClasseFormularioPadrao : def_.classe;
    RegistrarClasse(classe, ProcedimentoEstatico);
    RegistrarClasse(kClassePainel, ProcedimentoPainel);

    fonteDef_ = Completar(def_.fonte, Fonte{L"MS Sans Serif", 11, false});
    fonte_ = CriarFonte(fonteDef_);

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
    RECT r{0, 0, def_.larguraCliente, def_.alturaCliente};
    AdjustWindowRectEx(&r, ws, FALSE, ex);
    const int largura = r.right - r.left, altura = r.bottom - r.top;
    int x = 0, y = 0;
    if (def_.centralizado) {
        x = (GetSystemMetrics(SM_CXSCREEN) - largura) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - altura) / 2;
    } else if (def_.borda == Borda::SimplesFixa) {
        x = y = CW_USEDEFAULT;
    }
    HWND hDono = dono_ != nullptr ? dono_->Janela() : nullptr;
    janela_ = DonoJanela(CreateWindowExW(ex, classe.c_str(), def_.titulo.c_str(), ws, x, y, largura,
                                         altura, hDono, nullptr, Instancia(), this));
    hwnd_ = janela_.get();
    if (!janela_) throw win32::ErroDoSistema("CreateWindowExW");

    int id = kPrimeiroId;
    for (const DefControle& d : def_.controles) {
        ControleWin32* pai = nullptr;
        if (!d.pai.empty()) {
            for (const auto& c : controles_)
                if (c->Definicao().nome == d.pai) pai = c.get();
            if (pai == nullptr)
                throw std::invalid_argument("container must come before its controls: " +
                                            win32::Utf8(d.nome));
        }
        controles_.push_back(std::make_unique<ControleWin32>(*this, d, pai, id++));
        controles_.back()->Criar();
    }
    for (const auto& c : controles_)
        if (c->Tipo() == TipoControle::Painel && c->Definicao().autoTamanho)
            TamanhoDeFilhoMudou(c.get());
    aplicacao_.Registrar(this);
}

FormularioWin32::~FormularioWin32() {
    aplicacao_.Remover(this);
    // Children go first, innermost last in the table first; then the window itself.
    while (!controles_.empty()) controles_.pop_back();
    janela_.Liberar();
}

Controle& FormularioWin32::operator[](std::wstring_view nome) {
    for (const auto& c : controles_)
        if (c->Definicao().nome == nome) return *c;
    throw std::out_of_range("no control named " + win32::Utf8(std::wstring(nome)));
}

Retangulo FormularioWin32::Limites() const {
    RECT r;
    GetWindowRect(hwnd_, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void FormularioWin32::Limites(const Retangulo& l) {
    SetWindowPos(hwnd_, nullptr, l.esquerda, l.topo, l.largura, l.altura,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormularioWin32::Mostrar() {
    if (visivel_ && IsWindowVisible(hwnd_)) return;
    visivel_ = true;
    fechado_ = false;
    if (AoMostrar) AoMostrar();
    if (!visivel_) return;  // the handler hid or closed it again
    ShowWindow(hwnd_, minimizado_ ? SW_SHOWMINNOACTIVE : SW_SHOW);
    if (!minimizado_) SetForegroundWindow(hwnd_);
    UpdateWindow(hwnd_);
}

void FormularioWin32::Esconder() {
    visivel_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

void FormularioWin32::Minimizar() {
    minimizado_ = true;
    if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_MINIMIZE);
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
    win32::DCDaJanela dc(hwnd_);
    win32::Selecao selecao(dc.get(), fonte_.get());
    SIZE s{};
    GetTextExtentPoint32W(dc.get(), texto.c_str(), static_cast<int>(texto.size()), &s);
    return {0, 0, s.cx, s.cy};
}

void FormularioWin32::ControleEscondido(ControleWin32& c) {
    for (const ControleWin32* p = focoPendente_; p != nullptr; p = p->Pai())
        if (p == &c) focoPendente_ = nullptr;
}

void FormularioWin32::TamanhoDeFilhoMudou(ControleWin32* pai) {
    if (pai == nullptr || pai->Tipo() != TipoControle::Painel || !pai->Definicao().autoTamanho)
        return;
    int largura = 0, altura = 0;
    for (const auto& c : controles_) {
        if (c->Pai() != pai || !c->Janela() || !c->Visivel()) continue;
        const Retangulo r = c->Limites();
        largura = std::max(largura, r.esquerda + r.largura);
        altura = std::max(altura, r.topo + r.altura);
    }
    const Retangulo atual = pai->Limites();
    if (atual.largura != largura || atual.altura != altura) {
        SetWindowPos(pai->Janela(), nullptr, 0, 0, largura, altura,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        TamanhoDeFilhoMudou(pai->Pai());
    }
}

ControleWin32* FormularioWin32::PorJanela(HWND janela) const {
    if (janela == nullptr) return nullptr;
    auto* c = static_cast<ControleWin32*>(GetPropW(janela, kPropriedadeControle));
    if (c == nullptr) return nullptr;
    for (const auto& meu : controles_)
        if (meu.get() == c) return c;
    return nullptr;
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
            const WORD codigo = HIWORD(wp);
            if (c->Tipo() == TipoControle::Rotulo) {
                if (codigo == STN_CLICKED) aplicacao_.Tratar([&] { c->Acionar(); });
                if (codigo == STN_DBLCLK) aplicacao_.Tratar([&] { c->DuploClique(); });
            } else if (c->Tipo() != TipoControle::Edicao && c->Tipo() != TipoControle::Grupo &&
                       c->Tipo() != TipoControle::BotaoRapido && codigo == BN_CLICKED) {
                aplicacao_.Tratar([&] { c->Acionar(); });
            }
            resultado = 0;
            return true;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            ControleWin32* c = PorJanela(item->hwndItem);
            if (c == nullptr || !c->DesenhoProprio() || c->Tipo() == TipoControle::Grupo)
                return false;
            c->Desenhar(*item);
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
            FillRect(reinterpret_cast<HDC>(wp), &r, win32::PincelDeFundo());
            return 1;
        }
        case WM_SYSCOMMAND:
            // Without title-bar buttons there is no way out through the frame (Alt+F4 included).
            if ((wp & 0xFFF0) == SC_CLOSE && !def_.botoesTitulo) return 0;
            break;
        case WM_CLOSE:
            Fechar();
            return 0;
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

// ---------------------------------------------------------------------------------------
// AplicacaoWin32

AplicacaoWin32::AplicacaoWin32() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    g_aplicacao = this;
}

AplicacaoWin32::~AplicacaoWin32() {
    if (g_aplicacao == this) g_aplicacao = nullptr;
}

bool AplicacaoWin32::AplicarEstilo(const std::wstring& nome) {
    const std::optional<std::string> texto = win32::RecursoDeEstilo(nome);
    const std::optional<win32::Paleta> paleta = texto ? win32::LerPaleta(*texto) : std::nullopt;
    if (!paleta || win32::AltoContraste()) return false;
    win32::DefinirPaleta(paleta);
    return true;
}

std::unique_ptr<Formulario> AplicacaoWin32::CriarFormulario(const DefFormulario& def,
                                                            Formulario* dono) {
    auto f = std::make_unique<FormularioWin32>(*this, def, dynamic_cast<FormularioWin32*>(dono));
    if (def.visivel) f->Mostrar();
    return f;
}

void AplicacaoWin32::Despachar(MSG& msg) {
    if (msg.message == WM_KEYDOWN) {
        FormularioWin32* f = FormularioDe(msg.hwnd);
        if (f != nullptr && f->EmModal() && f->TeclaModal(msg)) return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void AplicacaoWin32::Executar(Formulario& principal) {
    principal_ = dynamic_cast<FormularioWin32*>(&principal);
    MSG msg;
    while (!terminando_ && principal_ != nullptr && !principal_->Fechado()) {
        const BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r <= 0) {
            terminando_ = true;
            break;
        }
        Despachar(msg);
    }
}

void AplicacaoWin32::Terminar() {
    // A flag rather than WM_QUIT: every loop of ours checks it, and no stray WM_QUIT is left
    // in the thread's queue for a later loop to trip over.
    terminando_ = true;
    PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes a loop waiting in GetMessage
}

void AplicacaoWin32::ProcessarMensagens() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminando_ = true;
            break;
        }
        Despachar(msg);
    }
}

std::wstring AplicacaoWin32::Titulo() const {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    std::wstring nome = caminho.substr(caminho.find_last_of(L"\\/:") + 1);
    const std::size_t ponto = nome.find_last_of(L'.');
    if (ponto != std::wstring::npos && ponto > 0) nome.resize(ponto);
    return nome;
}

HWND AplicacaoWin32::DonoDeDialogo() const {
    HWND ativa = GetActiveWindow();
    if (ativa != nullptr && IsWindowVisible(ativa)) return ativa;
    if (principal_ != nullptr && IsWindowVisible(principal_->Janela())) return principal_->Janela();
    return nullptr;
}

void AplicacaoWin32::MostrarMensagem(const std::wstring& texto) {
    CaixaMensagem(texto, Titulo(), Icone::Nenhum);
}

void AplicacaoWin32::CaixaMensagem(const std::wstring& texto, const std::wstring& titulo,
                                   Icone icone) {
    UINT tipo = MB_OK;
    switch (icone) {
        case Icone::Erro: tipo |= MB_ICONERROR; break;
        case Icone::Aviso: tipo |= MB_ICONWARNING; break;
        case Icone::Informacao: tipo |= MB_ICONINFORMATION; break;
        case Icone::Nenhum: break;
    }
    HWND dono = DonoDeDialogo();
    if (dono == nullptr) tipo |= MB_TASKMODAL | MB_SETFOREGROUND;
    MessageBoxW(dono, texto.c_str(), titulo.c_str(), tipo);
}

std::optional<std::wstring> AplicacaoWin32::EscolherArquivo(const DialogoAbrir& dialogo) {
    std::vector<wchar_t> arquivo(32768, L'\0');
    std::copy_n(dialogo.nomeInicial.begin(),
                std::min(dialogo.nomeInicial.size(), arquivo.size() - 1), arquivo.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = DonoDeDialogo();
    ofn.lpstrFile = arquivo.data();
    ofn.nMaxFile = static_cast<DWORD>(arquivo.size());
    ofn.lpstrTitle = dialogo.titulo.empty() ? nullptr : dialogo.titulo.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_ENABLESIZING |
                OFN_EXPLORER | OFN_NOCHANGEDIR;
    static const auto abrir =
        win32::CarregarFuncao<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    if (abrir == nullptr || !abrir(&ofn)) return std::nullopt;
    const std::wstring primeiro(arquivo.data());
    // Several files come as the folder, then each name, each ending with a null.
    if (ofn.nFileOffset == 0 || arquivo[ofn.nFileOffset - 1] != L'\0') return primeiro;
    std::wstring caminho = primeiro;
    if (!caminho.empty() && caminho.back() != L'\\') caminho += L'\\';
    return caminho + std::wstring(arquivo.data() + ofn.nFileOffset);
}

FormularioWin32* AplicacaoWin32::FormularioDe(HWND janela) const {
    HWND raiz = janela != nullptr ? GetAncestor(janela, GA_ROOT) : nullptr;
    for (FormularioWin32* f : formularios_)
        if (f->Janela() == raiz) return f;
    return nullptr;
}

void AplicacaoWin32::EstiloDoSistemaMudou() {
    win32::ReavaliarContraste();
    for (FormularioWin32* f : formularios_)
        RedrawWindow(f->Janela(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace

std::unique_ptr<Aplicacao> CriarAplicacao() { return std::make_unique<AplicacaoWin32>(); }

}  // namespace plataforma
