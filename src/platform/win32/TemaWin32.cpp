#include "platform/win32/TemaWin32.h"

namespace plataforma::win32 {

namespace {

Cor CorDe(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

}  // namespace

bool AltoContraste() {
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof hc;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) &&
           (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void TemaWin32::Definir(const std::optional<Paleta>& paleta) {
    paleta_ = paleta;
    altoContraste_ = AltoContraste();
    fundo_ = DonoPincel(paleta ? CreateSolidBrush(Rgb(paleta->fundo)) : nullptr);
    campo_ = DonoPincel(paleta ? CreateSolidBrush(Rgb(paleta->campo)) : nullptr);
}

Paleta TemaWin32::ParaDesenhar() const {
    if (const Paleta* ativa = Ativa(); ativa != nullptr) return *ativa;
    const Cor face = CorDe(GetSysColor(COLOR_BTNFACE));
    return {.fundo = face,
            .texto = CorDe(GetSysColor(COLOR_WINDOWTEXT)),
            .botao = face,
            .botaoRealce = face,
            .botaoPressionado = CorDe(GetSysColor(COLOR_BTNSHADOW)),
            .botaoBorda = CorDe(GetSysColor(COLOR_WINDOWFRAME)),
            .botaoBrilho = face,
            .textoBotao = CorDe(GetSysColor(COLOR_BTNTEXT)),
            .foco = CorDe(GetSysColor(COLOR_HIGHLIGHT)),
            .campo = CorDe(GetSysColor(COLOR_WINDOW)),
            .textoCampo = CorDe(GetSysColor(COLOR_WINDOWTEXT)),
            .textoDesabilitado = CorDe(GetSysColor(COLOR_GRAYTEXT))};
}

COLORREF TemaWin32::CorDeFundo() const {
    const Paleta* p = Ativa();
    return p != nullptr ? Rgb(p->fundo) : GetSysColor(COLOR_BTNFACE);
}

HBRUSH TemaWin32::PincelDeFundo() const {
    return Ativa() != nullptr ? fundo_.get() : GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH TemaWin32::PincelDeCampo() const {
    return Ativa() != nullptr ? campo_.get() : GetSysColorBrush(COLOR_WINDOW);
}

}  // namespace plataforma::win32
