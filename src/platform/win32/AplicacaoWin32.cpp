// The application of the window layer: message loops, message boxes and the file dialog.
#include "platform/win32/JanelasWin32.h"

#include "platform/win32/ControlesComuns.h"

#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/EscalaWin32.h"
#include "platform/win32/RecursoDeEstilo.h"
#include "platform/win32/TemaWin32.h"

namespace plataforma {

namespace win32 {

namespace {

struct TraitsGancho {
    using Tipo = HHOOK;
    static HHOOK Nenhum() { return nullptr; }
    static void Fechar(HHOOK h) { ::UnhookWindowsHookEx(h); }
};
using DonoGancho = Dono<TraitsGancho>;

// The system labels a message box's buttons in its own language, while the launcher speaks
// Portuguese to its user whatever the system's language: the buttons of a yes/no box are
// renamed as the box is activated, before it is first painted.
LRESULT CALLBACK BotoesEmPortugues(int codigo, WPARAM wp, LPARAM lp) {
    if (codigo == HCBT_ACTIVATE) {
        const HWND caixa = reinterpret_cast<HWND>(wp);
        wchar_t classe[16] = {};
        GetClassNameW(caixa, classe, static_cast<int>(std::size(classe)));
        if (std::wstring_view(classe) == L"#32770") {
            SetDlgItemTextW(caixa, IDYES, L"&Sim");
            SetDlgItemTextW(caixa, IDNO, L"&Não");
        }
    }
    return CallNextHookEx(nullptr, codigo, wp, lp);
}

}  // namespace

AplicacaoWin32::AplicacaoWin32() {
    DeclararConscienciaDeDpi();
}

AplicacaoWin32::~AplicacaoWin32() = default;

bool AplicacaoWin32::AplicarEstilo(const std::wstring& nome) {
    const std::optional<std::string> texto = win32::RecursoDeEstilo(nome);
    const std::optional<Paleta> paleta = texto ? LerPaleta(*texto) : std::nullopt;
    if (!paleta || win32::AltoContraste()) return false;
    tema_.Definir(paleta);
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

void AplicacaoWin32::Executar(Formulario& principal, const std::function<void()>& quandoOcioso) {
    principal_ = dynamic_cast<FormularioWin32*>(&principal);
    MSG msg;
    bool ocioso = !quandoOcioso;
    while (!terminando_ && principal_ != nullptr && !principal_->Fechado()) {
        // A window still to paint is a message too (WM_PAINT), so none means painted.
        if (!ocioso && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ocioso = true;
            quandoOcioso();
            continue;
        }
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

void AplicacaoWin32::DescartarEntrada() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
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

int AplicacaoWin32::Caixa(const std::wstring& texto, const std::wstring& titulo, UINT tipo) const {
    HWND dono = DonoDeDialogo();
    if (dono == nullptr) tipo |= MB_TASKMODAL | MB_SETFOREGROUND;
    const win32::AtivacaoDosControlesComuns controles;
    return MessageBoxW(dono, texto.c_str(), titulo.c_str(), tipo);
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
    Caixa(texto, titulo, tipo);
}

bool AplicacaoWin32::Perguntar(const std::wstring& texto, const std::wstring& titulo) {
    // Where the hook cannot be set the box still asks, in the system's language.
    const DonoGancho gancho(
        SetWindowsHookExW(WH_CBT, BotoesEmPortugues, nullptr, GetCurrentThreadId()));
    return Caixa(texto, titulo, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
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
    const win32::AtivacaoDosControlesComuns controles;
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
    tema_.ReavaliarContraste();
    for (FormularioWin32* f : formularios_)
        RedrawWindow(f->Janela(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

}  // namespace win32

std::unique_ptr<Aplicacao> CriarAplicacao() { return std::make_unique<win32::AplicacaoWin32>(); }

}  // namespace plataforma
