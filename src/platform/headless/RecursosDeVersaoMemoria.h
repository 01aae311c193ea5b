// Version resources of the in-memory file system's files (ArquivosMemoria::Arquivo::versao).
#pragma once

#include <string>

#include "platform/RecursosDeVersao.h"
#include "platform/headless/ArquivosMemoria.h"

namespace plataforma {

// Answers version queries from the text stored with each in-memory file, looked up afresh on every
// call, so a change a test makes later shows at once. A missing file and one with no version both
// give an empty string.
class RecursosDeVersaoMemoria : public RecursosDeVersao {
public:
    explicit RecursosDeVersaoMemoria(ArquivosMemoria& arquivos) : arquivos_(arquivos) {}
    RecursosDeVersaoMemoria(const RecursosDeVersaoMemoria&) = delete;
    RecursosDeVersaoMemoria& operator=(const RecursosDeVersaoMemoria&) = delete;

    std::wstring VersaoDoArquivo(const std::wstring& caminho) override {
        const ArquivosMemoria::Arquivo* arquivo = arquivos_.Achar(caminho);
        return arquivo != nullptr ? arquivo->versao : std::wstring();
    }

protected:
    ArquivosMemoria& arquivos_;
};

}  // namespace plataforma
