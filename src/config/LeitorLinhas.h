// Line reader of config.txt. A line is every byte up to the next LF; a CR is never part of a
// line; a Ctrl-Z byte ends the data; past the end every read gives an empty line. Lines are
// split on bytes and only then decoded from the ANSI code page, since CR, LF and Ctrl-Z are
// single bytes in every ANSI code page.
#pragma once

#include <memory>
#include <string>

#include "platform/Arquivos.h"

namespace config {

class LeitorLinhas {
public:
    explicit LeitorLinhas(std::unique_ptr<plataforma::FonteBytes> fonte);

    // The next line as bytes, whole whatever its length. Throws plataforma::ErroES.
    std::string LerLinhaBytes();
    // The next line decoded from the ANSI code page.
    std::wstring LerLinha();
    // Whether every line has been read. Throws plataforma::ErroES.
    bool Fim();

private:
    bool Encher();

    std::unique_ptr<plataforma::FonteBytes> fonte_;
    std::string buffer_;
    std::size_t posicao_ = 0;
    bool fim_ = false;
};

}  // namespace config
