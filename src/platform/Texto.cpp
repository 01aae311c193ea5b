/*
 * Converts text between UTF-8 and wide strings, and writes file times and raw bytes as text.
 * DeUtf8 and EhUtf8Valido both walk their input through Sequencia, which gives a character and how
 * far to advance, so they agree on what is well-formed. The way back, ParaUtf8, joins surrogate
 * pairs before it encodes. No state is kept between calls, and malformed text becomes U+FFFD or a
 * false answer, not an exception.
 */
#include "platform/Texto.h"

#include <chrono>
#include <utility>

namespace plataforma {

std::wstring DataIso(std::uint64_t passos) {
    using namespace std::chrono;
    // File times count from 1601-01-01, 134774 days before the system clock's 1970.
    constexpr long long kDe1601A1970 = 11'644'473'600;  // seconds
    // The fraction of a second is dropped. The cast to signed comes before the subtraction, so
    // dates before 1970 turn negative instead of wrapping: 0 steps gives -11644473600 s, which is
    // 1601-01-01T00:00:00Z.
    const sys_seconds momento{seconds(static_cast<long long>(passos / 10'000'000) - kDe1601A1970)};
    // floor goes to the earlier day even for negative times, which keeps the remainder within 0 to
    // 24 hours: one second before 1970 is day -1 at 23:59:59.
    const sys_days dia = floor<days>(momento);
    const year_month_day data{dia};
    const hh_mm_ss hora{momento - dia};
    return Decimal(static_cast<int>(data.year()), 4) + L'-' + Decimal(static_cast<unsigned>(data.month()), 2) + L'-' +
           Decimal(static_cast<unsigned>(data.day()), 2) + L'T' + Decimal(hora.hours().count(), 2) + L':' +
           Decimal(hora.minutes().count(), 2) + L':' + Decimal(hora.seconds().count(), 2) + L'Z';
}

namespace {

constexpr char32_t kInvalido = 0xFFFD;

void Acrescentar(std::wstring& texto, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its top ten bits (0x3D) give D83D, its low ten
            // (0x200) give DE00.
            c -= 0x10000;
            texto.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            texto.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    texto.push_back(static_cast<wchar_t>(c));
}

// Decodes the sequence that starts at bytes[i]: the character and the bytes it takes, or
// U+FFFD and 1 when the sequence is not well-formed.
std::pair<char32_t, std::size_t> Sequencia(std::string_view bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // The high bits of the first byte tell how many bytes follow; a stray continuation byte, or
    // 0xF8 and above, gives -1.
    const int seguintes = b < 0x80            ? 0
                          : (b >> 5) == 0x06  ? 1
                          : (b >> 4) == 0x0E  ? 2
                          : (b >> 3) == 0x1E  ? 3
                                              : -1;
    if (seguintes < 0 || i + static_cast<std::size_t>(seguintes) >= bytes.size()) {
        return {kInvalido, 1};
    }
    // The mask keeps the payload of the first byte: 5, 4 or 3 bits for 1, 2 or 3 following bytes.
    // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t c = seguintes == 0 ? b : b & (0x3F >> seguintes);
    for (int k = 1; k <= seguintes; ++k) {
        const auto cont = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        // Only one byte is given up, so a good character after a broken start survives: C3 41
        // decodes to U+FFFD and then 'A'.
        if ((cont & 0xC0) != 0x80) return {kInvalido, 1};
        c = (c << 6) | (cont & 0x3F);
    }
    // The shortest form only: 2 bytes from U+0080, 3 from U+0800, 4 from U+10000.
    constexpr char32_t kMenor[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMenor[seguintes] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {kInvalido, 1};
    }
    return {c, static_cast<std::size_t>(seguintes) + 1};
}

// Expects a character that is no surrogate and not above U+10FFFF, which ParaUtf8 makes sure of;
// it checks nothing itself.
void AcrescentarUtf8(std::string& bytes, char32_t c) {
    if (c < 0x80) {
        bytes.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (c >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

std::wstring DeUtf8(std::string_view bytes) {
    std::wstring texto;
    // Enough for the whole result: no sequence gives more wide units than it has bytes.
    texto.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto [c, tamanho] = Sequencia(bytes, i);
        Acrescentar(texto, c);
        i += tamanho;
    }
    return texto;
}

bool EhUtf8Valido(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto [c, tamanho] = Sequencia(bytes, i);
        // U+FFFD written out in full (EF BF BD) is a valid character, not an error.
        if (c == kInvalido && tamanho == 1) return false;
        i += tamanho;
    }
    return true;
}

std::string ParaUtf8(std::wstring_view texto) {
    std::string bytes;
    bytes.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size(); ++i) {
        char32_t c = static_cast<char32_t>(texto[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < texto.size()) {
            const auto baixo = static_cast<char32_t>(texto[i + 1]);
            if (baixo >= 0xDC00 && baixo <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
                ++i;
            }
        }
        // Catches the surrogates left unpaired above, including a high one at the very end, and
        // values that only a 4-byte wchar_t can hold.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kInvalido;
        AcrescentarUtf8(bytes, c);
    }
    return bytes;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigitos[] = "0123456789abcdef";
    std::string texto;
    texto.reserve(2 * bytes.size());
    for (const std::uint8_t b : bytes) {
        texto += kDigitos[b >> 4];
        texto += kDigitos[b & 0x0F];
    }
    return texto;
}

}  // namespace plataforma
