/*
 * Finds the font and line breaks with which a caption fits its area. Escolher answers from its
 * last choice when the request is the same; otherwise it walks down the font sizes, measuring each
 * with Cabe, and in a second pass lets PartirPalavrasLongas cut the words first. A smaller font
 * belongs to menor_, so the returned font lasts only until a later call makes a new choice.
 */
#include "platform/win32/AjusteDeLegenda.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/Escala.h"

namespace plataforma::win32 {

namespace {

bool Cabe(HDC dc, HFONT fonte, const std::wstring& texto, SIZE area, bool quebra) {
    Selecao selecao(dc, fonte);
    // DT_CALCRECT grows the height from 0, and widens the rectangle when a single word is wider
    // than it. That is why the width is tested even when wrapping.
    RECT r{0, 0, area.cx, 0};
    DrawTextW(dc, texto.c_str(), static_cast<int>(texto.size()), &r,
              DT_CALCRECT | DT_CENTER | (quebra ? DT_WORDBREAK : DT_SINGLELINE));
    return r.right - r.left <= area.cx && r.bottom - r.top <= area.cy;
}

}  // namespace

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
            // At least one character is taken even when none fits, or the loop would never end. A
            // word of 10 characters with room for 4 becomes pieces of 4, 4 and 2.
            cabem = std::clamp<int>(cabem, 1, static_cast<int>(palavra.size()));
            resultado.append(palavra.substr(0, static_cast<std::size_t>(cabem)));
            palavra.remove_prefix(static_cast<std::size_t>(cabem));
            if (!palavra.empty()) resultado += L'\n';
        }
        if (fim < texto.size()) resultado += texto[fim];
        // After the last word this goes one past the end, which still ends the loop.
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
    // escolha_ may still name the font closed here, so it is replaced at once. The own font with
    // the untouched text is also the answer when nothing below succeeds.
    menor_.Fechar();
    escolha_ = {base, texto, quebra};
    if (Cabe(dc, base, texto, area, quebra)) return escolha_;

    LOGFONTW lf{};
    if (GetObjectW(base, sizeof lf, &lf) == 0) return escolha_;
    // A negative lfHeight measures the characters and a positive one the whole cell, so the sign
    // is kept for the smaller sizes.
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
            // The cutting pass accepts its smallest size even if the caption still does not fit.
            if (cabe || (partir && altura == minima)) {
                if (candidata) menor_ = std::move(candidata);
                escolha_ = {fonte, std::move(t), quebra};
                return true;
            }
        }
        return false;
    };
    const int legivel = Escalar(8, dpi);
    // With an own height of 20 and legivel 8, the first pass tries 20 down to 15, and the second,
    // only when wrapping, 20 down to 8.
    if (!tentar(std::max(legivel, propria * 3 / 4), false) && quebra) tentar(legivel, true);
    return escolha_;
}

}  // namespace plataforma::win32
