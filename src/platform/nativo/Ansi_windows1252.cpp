// Off Windows the ANSI code page is taken to be Windows-1252, the code page of the
// Portuguese-language systems the launcher runs on.
#include "platform/Ansi.h"

#include <array>

namespace plataforma {

namespace {

// 0x80 to 0x9F of Windows-1252; 0 marks the five bytes it leaves undefined.
constexpr std::array<char16_t, 32> kAlto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr wchar_t kSubstituto = L'?';

}  // namespace

std::wstring DeAnsi(std::string_view bytes) {
    std::wstring texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            // An undefined byte maps to the control character of the same value, as Windows does.
            texto.push_back(kAlto[b - 0x80] ? static_cast<wchar_t>(kAlto[b - 0x80]) : b);
        } else {
            texto.push_back(static_cast<wchar_t>(b));
        }
    }
    return texto;
}

std::string ParaAnsi(std::wstring_view texto) {
    std::string bytes;
    bytes.reserve(texto.size());
    for (const wchar_t w : texto) {
        if (w < 0x80 || (w >= 0xA0 && w <= 0xFF)) {
            bytes.push_back(static_cast<char>(w));
            continue;
        }
        char convertido = kSubstituto;
        for (std::size_t i = 0; i < kAlto.size(); ++i) {
            if (kAlto[i] != 0 && static_cast<wchar_t>(kAlto[i]) == w) {
                convertido = static_cast<char>(0x80 + i);
            }
        }
        bytes.push_back(convertido);
    }
    return bytes;
}

}  // namespace plataforma
