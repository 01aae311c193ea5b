// What a program file says of its own version.
#pragma once

#include <string>

namespace plataforma {

class RecursosDeVersao {
public:
    // A program's file version from its version resource ("5.2.0.17"); empty when it has none
    // or it cannot be read.
    virtual std::wstring VersaoDoArquivo(const std::wstring& caminho) = 0;

protected:
    ~RecursosDeVersao() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
