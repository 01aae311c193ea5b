// UTF-16 to UTF-8 (the bytes a password is hashed from), the UTF-8 validity test that
// decides how standard input is decoded, file times as the event log and the status report
// write them, and numbers as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/Texto.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

TEST(ParaUtf8, CodificaCadaCaractereEUmSubstitutoSozinhoViraFFFD) {
    const struct {
        const char* nome;
        std::wstring texto;
        std::string bytes;
    } casos[] = {
        {"ASCII", L"abc", "abc"},
        {"two bytes", L"ação", "a\xC3\xA7\xC3\xA3o"},
        {"three bytes", L"\u20AC\uFFFD", "\xE2\x82\xAC\xEF\xBF\xBD"},
        {"surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDD11)}, "\xF0\x9F\x94\x91"},
        {"lone high surrogate", std::wstring{wchar_t(0xD83D), L'a'}, "\xEF\xBF\xBD" "a"},
        {"lone low surrogate", std::wstring{L'a', wchar_t(0xDD11)}, "a\xEF\xBF\xBD"},
        {"high surrogate at the end", std::wstring{wchar_t(0xD800)}, "\xEF\xBF\xBD"},
        {"NUL kept", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(plataforma::ParaUtf8(caso.texto), caso.bytes) << caso.nome;
        EXPECT_TRUE(plataforma::EhUtf8Valido(caso.bytes)) << caso.nome;
    }
    EXPECT_EQ(plataforma::DeUtf8(plataforma::ParaUtf8(L"ação \u20AC")), L"ação \u20AC");
}

TEST(EhUtf8Valido, RecusaSequenciasMalFormadas) {
    for (const char* bytes : {
             "a\xE7\xE3o",          // windows-1252
             "\xC3",                // cut short
             "\xC0\x80",            // overlong NUL
             "\xE0\x80\xAF",        // overlong '/'
             "\xED\xA0\x80",        // a surrogate
             "\xF4\x90\x80\x80",    // above U+10FFFF
             "\xBF",                // a lone continuation byte
             "\xFF",
         }) {
        EXPECT_FALSE(plataforma::EhUtf8Valido(bytes)) << ::testing::PrintToString(bytes);
        EXPECT_NE(plataforma::DeUtf8(bytes).find(L'\uFFFD'), std::wstring::npos)
            << ::testing::PrintToString(bytes);
    }
}

TEST(DataIso, HorarioUtcAoSegundo) {
    using plataforma::DataIso;
    using plataforma::DataUtc;
    EXPECT_EQ(DataIso(0), L"1601-01-01T00:00:00Z");
    EXPECT_EQ(DataIso(DataUtc{1970, 1, 1, 0, 0, 0}.Passos()), L"1970-01-01T00:00:00Z");
    EXPECT_EQ(DataIso(DataUtc{2026, 1, 5, 8, 30, 0}.Passos() + 9'999'999), L"2026-01-05T08:30:00Z")
        << "fractions dropped";
    EXPECT_EQ(DataIso(DataUtc{2024, 2, 29, 23, 59, 59}.Passos()), L"2024-02-29T23:59:59Z");
}

// What std::to_wstring and "%0*d" / "%0*lX" gave, for the numbers the program writes.
TEST(Decimal, ComoToWstringEZerosAFrente) {
    using plataforma::Decimal;
    using plataforma::Hexadecimal;
    EXPECT_EQ(Decimal(0), L"0");
    EXPECT_EQ(Decimal(7u), L"7");
    EXPECT_EQ(Decimal(-42), L"-42");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()), L"18446744073709551615");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()), L"-9223372036854775808");
    EXPECT_EQ(Decimal(5, 2), L"05");
    EXPECT_EQ(Decimal(2026, 2), L"2026") << "never cut";
    EXPECT_EQ(Decimal<char>(100000u), "100000");
    EXPECT_EQ(Hexadecimal(0x800B0100u, 8), L"800B0100");
    EXPECT_EQ(Hexadecimal(0x5u, 8), L"00000005");
    EXPECT_EQ(Hexadecimal<char>(0xABu, 2), "AB");
}

}  // namespace
