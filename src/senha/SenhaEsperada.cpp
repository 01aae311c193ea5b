#include "senha/SenhaEsperada.h"

#include <algorithm>

namespace senha {

bool SenhaEmTexto::Confere(const std::wstring& digitada) const {
    return IguaisEmTempoConstante(digitada, senha_);
}

bool IguaisEmTempoConstante(std::wstring_view a, std::wstring_view b) {
    // A difference in length counts as a difference, and the loop still runs to the end.
    unsigned long diferenca = a.size() ^ b.size();
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = i < a.size() ? a[i] : 0;
        const wchar_t y = i < b.size() ? b[i] : 0;
        diferenca |= static_cast<unsigned long>(x ^ y);
    }
    return diferenca == 0;
}

bool IguaisEmTempoConstante(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    if (a.size() != b.size()) return false;
    volatile std::uint8_t diferenca = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diferenca = diferenca | (a[i] ^ b[i]);
    return diferenca == 0;
}

}  // namespace senha
