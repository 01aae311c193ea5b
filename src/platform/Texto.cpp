#include "platform/Texto.h"

namespace plataforma {

namespace {

constexpr char32_t kInvalido = 0xFFFD;

void Acrescentar(std::wstring& texto, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            texto.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            texto.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    texto.push_back(static_cast<wchar_t>(c));
}

}  // namespace

std::wstring DeUtf8(std::string_view bytes) {
    std::wstring texto;
    texto.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int seguintes = b < 0x80            ? 0
                              : (b >> 5) == 0x06  ? 1
                              : (b >> 4) == 0x0E  ? 2
                              : (b >> 3) == 0x1E  ? 3
                                                  : -1;
        if (seguintes < 0 || i + static_cast<std::size_t>(seguintes) >= bytes.size()) {
            Acrescentar(texto, kInvalido);
            ++i;
            continue;
        }
        char32_t c = seguintes == 0 ? b : b & (0x3F >> seguintes);
        bool valido = true;
        for (int k = 1; k <= seguintes; ++k) {
            const auto cont = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                valido = false;
                break;
            }
            c = (c << 6) | (cont & 0x3F);
        }
        if (!valido || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            Acrescentar(texto, kInvalido);
            ++i;
            continue;
        }
        Acrescentar(texto, c);
        i += static_cast<std::size_t>(seguintes) + 1;
    }
    return texto;
}

}  // namespace plataforma
