// The published PBKDF2-HMAC-SHA256 vectors (password "password", salt "salt", 32 bytes), checked
// against whichever backend of the cryptography service the test program is built with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cripto.h"
#include "platform/Falha.h"
#include "platform/Texto.h"

inline void ConferirVetoresPbkdf2() {
    const std::string_view sal = "salt";
    const std::span<const std::uint8_t> bytesDoSal(reinterpret_cast<const std::uint8_t*>(sal.data()),
                                                   sal.size());
    const struct {
        std::uint32_t iteracoes;
        const char* esperado;
    } casos[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    for (const auto& caso : casos) {
        const auto chave = plataforma::Pbkdf2Sha256("password", bytesDoSal, caso.iteracoes, 32);
        EXPECT_EQ(plataforma::Hex(chave), caso.esperado)
            << caso.iteracoes << " iterations";
    }
    EXPECT_THROW(plataforma::Pbkdf2Sha256("password", bytesDoSal, 0, 32), plataforma::ErroES);
}
