// The version rule: sizes equal and write times less than two seconds apart, either way.
#include <gtest/gtest.h>

#include <cstdint>

#include "atualizacao/MesmaVersao.h"
#include "platform/headless/SistemaMemoria.h"

namespace {

using plataforma::DataUtc;

// Each row gives a local and a server file as write time and size, and the loop asks MesmaVersao
// about every pair. The near rows come in both orders because the times are unsigned: a plain
// subtraction of t + 1 s from t would wrap round to a huge gap and call the two files different.
TEST(MesmaVersao, TemposAMenosDeDoisSegundosEMesmoTamanho) {
    // Times count steps of 100 ns, so two seconds are 20,000,000 steps: a gap of 19,999,999 still
    // matches and one of 20,000,000 does not.
    constexpr std::uint64_t kSegundo = 10'000'000;
    const std::uint64_t t = DataUtc{2026, 1, 5, 8, 30, 0}.Passos();
    // One second short of the last second of its year, so that fim + kSegundo is still 23:59:59
    // there.
    const std::uint64_t fim = DataUtc{30827, 12, 31, 23, 59, 58}.Passos();
    const struct {
        const char* situacao;
        plataforma::DadosDoArquivo local, servidor;
        bool mesma;
    } casos[] = {
        {.situacao = "identical", .local = {t, 10}, .servidor = {t, 10}, .mesma = true},
        {.situacao = "one second later", .local = {t, 10}, .servidor = {t + kSegundo, 10},
         .mesma = true},
        {.situacao = "one second earlier", .local = {t + kSegundo, 10}, .servidor = {t, 10},
         .mesma = true},
        {.situacao = "just under two seconds, rounded up by a FAT folder",
         .local = {t + 2 * kSegundo - 1, 10}, .servidor = {t, 10}, .mesma = true},
        {.situacao = "two seconds later", .local = {t, 10}, .servidor = {t + 2 * kSegundo, 10},
         .mesma = false},
        {.situacao = "two seconds earlier", .local = {t + 2 * kSegundo, 10}, .servidor = {t, 10},
         .mesma = false},
        {.situacao = "equal times, different sizes", .local = {t, 10}, .servidor = {t, 11},
         .mesma = false},
        {.situacao = "both at 1601-01-01 00:00", .local = {0, 10}, .servidor = {0, 10},
         .mesma = true},
        {.situacao = "1601 against today", .local = {0, 10}, .servidor = {t, 10}, .mesma = false},
        {.situacao = "the last time Windows writes", .local = {fim, 10},
         .servidor = {fim + kSegundo, 10}, .mesma = true},
        {.situacao = "the last time against the first", .local = {fim, 10}, .servidor = {0, 10},
         .mesma = false},
    };
    for (const auto& c : casos) EXPECT_EQ(MesmaVersao(c.local, c.servidor), c.mesma) << c.situacao;
}

}  // namespace
