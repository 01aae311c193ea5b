#include "platform/win32/JanelasEstilo.h"

#include "platform/win32/Recursos.h"

#include "platform/Escala.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace plataforma::win32 {

namespace {

struct Campo {
    std::string_view nome;
    COLORREF Paleta::*cor;
};

constexpr Campo kCampos[] = {
    {"fundo", &Paleta::fundo},
    {"texto", &Paleta::texto},
    {"botao", &Paleta::botao},
    {"botao.realce", &Paleta::botaoRealce},
    {"botao.pressionado", &Paleta::botaoPressionado},
    {"botao.borda", &Paleta::botaoBorda},
    {"botao.brilho", &Paleta::botaoBrilho},
    {"botao.texto", &Paleta::textoBotao},
    {"foco", &Paleta::foco},
    {"campo", &Paleta::campo},
    {"campo.texto", &Paleta::textoCampo},
    {"texto.desabilitado", &Paleta::textoDesabilitado},
};

std::string_view Aparar(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<COLORREF> LerCor(std::string_view s) {
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    unsigned valor = 0;
    for (char c : s.substr(1)) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
        if (d < 0) return std::nullopt;
        valor = valor * 16 + static_cast<unsigned>(d);
    }
    return RGB((valor >> 16) & 0xFF, (valor >> 8) & 0xFF, valor & 0xFF);
}

struct EstadoDoEstilo {
    std::optional<Paleta> paleta;
    bool altoContraste = false;
    DonoPincel fundo, campo;
};

EstadoDoEstilo& Estado() {
    static EstadoDoEstilo estado;
    return estado;
}

COLORREF Mistura(COLORREF a, COLORREF b, int partesDeB /* of 256 */) {
    auto canal = [&](int ca, int cb) { return (ca * (256 - partesDeB) + cb * partesDeB) / 256; };
    return RGB(canal(GetRValue(a), GetRValue(b)), canal(GetGValue(a), GetGValue(b)),
               canal(GetBValue(a), GetBValue(b)));
}

// The system's colours, for a look-drawn button while high contrast is on.
Paleta PaletaDoSistema() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF texto = GetSysColor(COLOR_BTNTEXT);
    return {face,
            GetSysColor(COLOR_WINDOWTEXT),
            face,
            face,
            GetSysColor(COLOR_BTNSHADOW),
            GetSysColor(COLOR_WINDOWFRAME),
            face,
            texto,
            GetSysColor(COLOR_HIGHLIGHT),
            GetSysColor(COLOR_WINDOW),
            GetSysColor(COLOR_WINDOWTEXT),
            GetSysColor(COLOR_GRAYTEXT)};
}

// A rounded outline `espessura` pixels thick along the inside of r, in the current pen's
// colour.
void ContornoArredondado(HDC dc, const RECT& r, int canto, int espessura) {
    for (int i = 0; i < espessura; ++i)
        RoundRect(dc, r.left + i, r.top + i, r.right - i, r.bottom - i, std::max(0, canto - 2 * i),
                  std::max(0, canto - 2 * i));
}

bool Cabe(HDC dc, HFONT fonte, const std::wstring& texto, SIZE area, bool quebra) {
    Selecao selecao(dc, fonte);
    RECT r{0, 0, area.cx, 0};
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &r,
              DT_CALCRECT | DT_CENTER | (quebra ? DT_WORDBREAK : DT_SINGLELINE));
    return r.right - r.left <= area.cx && r.bottom - r.top <= area.cy;
}

}  // namespace

std::optional<Paleta> LerPaleta(std::string_view texto) {
    Paleta paleta{};
    bool lido[std::size(kCampos)] = {};
    while (!texto.empty()) {
        const std::size_t fim = texto.find('\n');
        std::string_view linha = Aparar(texto.substr(0, fim));
        texto = fim == std::string_view::npos ? std::string_view{} : texto.substr(fim + 1);
        if (linha.empty() || linha.front() == '#' || linha.front() == ';') continue;
        const std::size_t igual = linha.find('=');
        if (igual == std::string_view::npos) return std::nullopt;
        const std::string_view nome = Aparar(linha.substr(0, igual));
        const std::optional<COLORREF> cor = LerCor(Aparar(linha.substr(igual + 1)));
        auto campo = std::find_if(std::begin(kCampos), std::end(kCampos),
                                  [&](const Campo& c) { return c.nome == nome; });
        if (!cor || campo == std::end(kCampos)) return std::nullopt;
        paleta.*(campo->cor) = *cor;
        lido[campo - std::begin(kCampos)] = true;
    }
    if (!std::all_of(std::begin(lido), std::end(lido), [](bool b) { return b; }))
        return std::nullopt;
    return paleta;
}

std::optional<std::string> RecursoDeEstilo(const std::wstring& nome) {
    std::wstring recurso;
    for (wchar_t c : nome) {
        if (c == L' ')
            recurso += L'_';
        else if (c < 0x80 && std::isalnum(static_cast<int>(c)))
            recurso += static_cast<wchar_t>(std::toupper(static_cast<int>(c)));
        else
            return std::nullopt;
    }
    if (recurso.empty()) return std::nullopt;
    HMODULE modulo = GetModuleHandleW(nullptr);
    HRSRC info = FindResourceW(modulo, recurso.c_str(), L"ESTILO");
    if (info == nullptr) return std::nullopt;
    HGLOBAL carregado = LoadResource(modulo, info);
    const void* dados = carregado != nullptr ? LockResource(carregado) : nullptr;
    if (dados == nullptr) return std::nullopt;
    return std::string(static_cast<const char*>(dados), SizeofResource(modulo, info));
}

bool AltoContraste() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
           (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void DefinirPaleta(const std::optional<Paleta>& paleta) {
    EstadoDoEstilo& e = Estado();
    e.paleta = paleta;
    e.altoContraste = AltoContraste();
    e.fundo = DonoPincel(paleta ? CreateSolidBrush(paleta->fundo) : nullptr);
    e.campo = DonoPincel(paleta ? CreateSolidBrush(paleta->campo) : nullptr);
}

bool EstiloDefinido() { return Estado().paleta.has_value(); }

const Paleta* PaletaAtiva() {
    const EstadoDoEstilo& e = Estado();
    return e.paleta && !e.altoContraste ? &*e.paleta : nullptr;
}

void ReavaliarContraste() { Estado().altoContraste = AltoContraste(); }

COLORREF CorDeFundo() {
    const Paleta* p = PaletaAtiva();
    return p != nullptr ? p->fundo : GetSysColor(COLOR_BTNFACE);
}

HBRUSH PincelDeFundo() {
    return PaletaAtiva() != nullptr ? Estado().fundo.get() : GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH PincelDeCampo() {
    return PaletaAtiva() != nullptr ? Estado().campo.get() : GetSysColorBrush(COLOR_WINDOW);
}

std::wstring PartirPalavrasLongas(HDC dc, HFONT fonte, const std::wstring& texto, int largura) {
    Selecao selecao(dc, fonte);
    std::wstring resultado;
    std::size_t i = 0;
    while (i < texto.size()) {
        const std::size_t fim = std::min(texto.find_first_of(L" \r\n\t", i), texto.size());
        std::wstring_view palavra(texto.data() + i, fim - i);
        while (!palavra.empty()) {
            int cabem = 0;
            SIZE s{};
            GetTextExtentExPointW(dc, palavra.data(), static_cast<int>(palavra.size()), largura,
                                  &cabem, nullptr, &s);
            cabem = std::clamp<int>(cabem, 1, static_cast<int>(palavra.size()));
            resultado.append(palavra.substr(0, static_cast<std::size_t>(cabem)));
            palavra.remove_prefix(static_cast<std::size_t>(cabem));
            if (!palavra.empty()) resultado += L'\n';
        }
        if (fim < texto.size()) resultado += texto[fim];
        i = fim + 1;
    }
    return resultado;
}

const AjusteDeLegenda::Escolha& AjusteDeLegenda::Escolher(HDC dc, const Pedido& pedido, int dpi) {
    if (escolha_.fonte != nullptr && pedido.base == pedido_.base && pedido.texto == pedido_.texto &&
        pedido.area.cx == pedido_.area.cx && pedido.area.cy == pedido_.area.cy &&
        pedido.quebra == pedido_.quebra)
        return escolha_;
    pedido_ = pedido;
    const auto& [base, texto, area, quebra] = pedido_;
    menor_.Fechar();
    escolha_ = {base, texto, quebra};
    if (Cabe(dc, base, texto, area, quebra)) return escolha_;

    LOGFONTW lf{};
    if (GetObjectW(base, sizeof lf, &lf) == 0) return escolha_;
    const int sinal = lf.lfHeight < 0 ? -1 : 1;
    const int propria = std::abs(lf.lfHeight);
    // The own size first in each pass, then smaller ones.
    auto tentar = [&](int minima, bool partir) {
        for (int altura = propria; altura >= minima; --altura) {
            DonoFonte candidata;
            HFONT fonte = base;
            if (altura != propria) {
                lf.lfHeight = sinal * altura;
                candidata = DonoFonte(CreateFontIndirectW(&lf));
                if (!candidata) return false;
                fonte = candidata.get();
            }
            std::wstring t = partir ? PartirPalavrasLongas(dc, fonte, texto, area.cx) : texto;
            const bool cabe = Cabe(dc, fonte, t, area, quebra);
            if (cabe || (partir && altura == minima)) {
                if (candidata) menor_ = std::move(candidata);
                escolha_ = {fonte, std::move(t), quebra};
                return true;
            }
        }
        return false;
    };
    const int legivel = Escalar(8, dpi);
    if (!tentar(std::max(legivel, propria * 3 / 4), false) && quebra) tentar(legivel, true);
    return escolha_;
}

SIZE AreaDeTexto(SIZE botao, int dpi) {
    return {std::max(0L, botao.cx - Escalar(8, dpi)), std::max(0L, botao.cy - Escalar(6, dpi))};
}

namespace {

// The off-screen picture a button is drawn into before it goes on the screen in one copy, so
// that it never flickers. One for all buttons, kept and grown to the largest asked for: making
// a device context and a bitmap for every paint costs more than the drawing itself.
class BufferDePintura {
public:
    // A memory device context for a w x h picture compatible with dc; nullptr if none can be
    // made. Its bitmap is Bitmap(), to be selected into it while drawing.
    HDC Preparar(HDC dc, int w, int h) {
        if (!memoria_) memoria_ = DonoDC(CreateCompatibleDC(dc));
        if (!bitmap_ || w > largura_ || h > altura_) {
            largura_ = std::max(w, largura_);
            altura_ = std::max(h, altura_);
            bitmap_ = DonoBitmap(CreateCompatibleBitmap(dc, largura_, altura_));
        }
        return memoria_ && bitmap_ ? memoria_.get() : nullptr;
    }
    HBITMAP Bitmap() const { return bitmap_.get(); }

private:
    DonoDC memoria_;
    DonoBitmap bitmap_;
    int largura_ = 0, altura_ = 0;
};

}  // namespace

void DesenharBotao(HDC dc, const RECT& r, const AjusteDeLegenda::Escolha& legenda,
                   const EstadoBotao& estado, int dpi) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int canto = Escalar(7, dpi);
    if (w <= 0 || h <= 0) return;
    const Paleta* ativa = PaletaAtiva();
    const Paleta p = ativa != nullptr ? *ativa : PaletaDoSistema();

    // Windows are painted on the thread that made them, the program's one thread of windows.
    static BufferDePintura buffer;
    HDC mem = buffer.Preparar(dc, w, h);
    if (mem == nullptr) return;
    Selecao selecaoBitmap(mem, buffer.Bitmap());

    RECT tudo{0, 0, w, h};
    SetDCBrushColor(mem, p.fundo);
    FillRect(mem, &tudo, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    // A speed button sits flat on its background, in a face halfway to a button's.
    const bool semFace = estado.plano && !estado.realce && !estado.pressionado;
    COLORREF face = estado.pressionado ? p.botaoPressionado
                    : estado.realce    ? p.botaoRealce
                                       : p.botao;
    if (semFace) face = Mistura(p.fundo, p.botao, 110);

    // Face: a soft vertical gradient inside rounded corners.
    DonoRegiao contorno(CreateRoundRectRgn(0, 0, w + 1, h + 1, canto, canto));
    SelectClipRgn(mem, contorno.get());
    const COLORREF cima = estado.pressionado ? Mistura(face, RGB(0, 0, 0), 24)
                                             : Mistura(face, RGB(255, 255, 255), 18);
    const COLORREF baixo = estado.pressionado ? face : Mistura(face, RGB(0, 0, 0), 22);
    for (int y = 0; y < h; ++y) {
        SetDCBrushColor(mem, semFace ? face : Mistura(cima, baixo, h > 1 ? y * 256 / (h - 1) : 0));
        RECT linha{0, y, w, y + 1};
        FillRect(mem, &linha, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    if (!estado.pressionado && !semFace) {
        SetDCBrushColor(mem, p.botaoBrilho);
        const int linha = Escalar(1, dpi);
        RECT brilho{Escalar(3, dpi), linha, w - Escalar(3, dpi), 2 * linha};
        FillRect(mem, &brilho, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    SelectClipRgn(mem, nullptr);

    // Outline, and a ring twice as thick in the accent colour while focused.
    {
        Selecao pincel(mem, GetStockObject(NULL_BRUSH));
        Selecao caneta(mem, GetStockObject(DC_PEN));
        SetDCPenColor(mem, estado.focado ? p.foco : p.botaoBorda);
        ContornoArredondado(mem, {0, 0, w, h}, canto, Escalar(estado.focado ? 2 : 1, dpi));
    }

    // Caption, centred as a block in the text area.
    const SIZE area = AreaDeTexto({w, h}, dpi);
    const std::wstring& texto = legenda.texto;
    Selecao selecaoFonte(mem, legenda.fonte);
    const UINT formato = DT_CENTER | (legenda.quebra ? DT_WORDBREAK : DT_SINGLELINE);
    RECT medida{0, 0, area.cx, 0};
    DrawTextW(mem, texto.c_str(), static_cast<int>(texto.size()), &medida, formato | DT_CALCRECT);
    const int alturaTexto = std::min<int>(medida.bottom - medida.top, area.cy);
    const int desvio = estado.pressionado ? Escalar(1, dpi) : 0;
    RECT caixa{(w - area.cx) / 2 + desvio, (h - alturaTexto) / 2 + desvio, 0, 0};
    caixa.right = caixa.left + area.cx;
    caixa.bottom = caixa.top + alturaTexto;
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, estado.desabilitado ? p.textoDesabilitado : p.textoBotao);
    DrawTextW(mem, texto.c_str(), static_cast<int>(texto.size()), &caixa, formato);

    BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCCOPY);
}

void DesenharGrupo(HDC dc, const RECT& r, const std::wstring& texto, HFONT fonte, int dpi) {
    const Paleta* ativa = PaletaAtiva();
    const Paleta p = ativa != nullptr ? *ativa : PaletaDoSistema();
    FillRect(dc, &r, PincelDeFundo());
    Selecao selecaoFonte(dc, fonte);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    const int meio = texto.empty() ? 0 : tm.tmHeight / 2;

    Selecao pincel(dc, GetStockObject(NULL_BRUSH));
    Selecao caneta(dc, GetStockObject(DC_PEN));
    SetDCPenColor(dc, Mistura(p.fundo, p.texto, 70));
    ContornoArredondado(dc, {r.left, r.top + meio, r.right, r.bottom}, Escalar(5, dpi),
                        Escalar(1, dpi));
    if (texto.empty()) return;

    const int margem = Escalar(8, dpi);
    RECT caixa{r.left + margem, r.top, r.right - margem, r.top + tm.tmHeight};
    RECT medida = caixa;
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &medida,
              DT_SINGLELINE | DT_CALCRECT);
    caixa.right = std::min(caixa.right, medida.right + Escalar(4, dpi));
    SetDCBrushColor(dc, p.fundo);
    FillRect(dc, &caixa, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    caixa.left += Escalar(2, dpi);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, p.texto);
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &caixa,
              DT_SINGLELINE | DT_END_ELLIPSIS);
}

void DesenharBarra(HDC dc, const RECT& r, int valor, int dpi) {
    const Paleta* ativa = PaletaAtiva();
    const Paleta p = ativa != nullptr ? *ativa : PaletaDoSistema();
    SetDCBrushColor(dc, p.campo);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    RECT cheio = r;
    InflateRect(&cheio, -Escalar(2, dpi), -Escalar(2, dpi));
    cheio.right = cheio.left + MulDiv(cheio.right - cheio.left, std::clamp(valor, 0, 100), 100);
    SetDCBrushColor(dc, p.foco);
    if (cheio.right > cheio.left) FillRect(dc, &cheio, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetDCBrushColor(dc, p.botaoBorda);
    RECT moldura = r;
    for (int i = Escalar(1, dpi); i > 0; --i) {
        FrameRect(dc, &moldura, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        InflateRect(&moldura, -1, -1);
    }
}

}  // namespace plataforma::win32
