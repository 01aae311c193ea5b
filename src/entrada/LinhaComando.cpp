#include "entrada/LinhaComando.h"

namespace {

bool EBranco(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::vector<std::wstring> Argumentos(std::wstring_view linha) {
    std::vector<std::wstring> argumentos;
    std::size_t i = 0;
    for (bool programa = true;; programa = false) {
        while (i < linha.size() && EBranco(linha[i])) ++i;
        if (i == linha.size()) return argumentos;
        std::wstring texto;
        bool entreAspas = false;
        for (; i < linha.size() && (entreAspas || !EBranco(linha[i])); ++i) {
            if (linha[i] == L'"')
                entreAspas = !entreAspas;
            else
                texto += linha[i];
        }
        if (!programa) argumentos.push_back(std::move(texto));
    }
}

std::wstring PrimeiroArgumento(std::wstring_view linha) {
    const std::vector<std::wstring> argumentos = Argumentos(linha);
    return argumentos.empty() ? std::wstring() : argumentos.front();
}
