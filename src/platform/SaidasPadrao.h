// The standard streams, for whoever started the process from a command line.
#pragma once

#include <string_view>

namespace plataforma {

class SaidasPadrao {
public:
    // Writes text (UTF-8) to the process's standard error, whatever handle it was given;
    // nothing happens when there is none.
    virtual void EscreverErroPadrao(std::wstring_view texto) = 0;

    // Writes text where whoever started the process from a command line reads it: to standard
    // output as UTF-8 when it is a file or a pipe, else to the console of the process that
    // started this one, as UTF-16, so that any code page shows it; nowhere when there is
    // neither.
    virtual void EscreverSaidaPadrao(std::wstring_view texto) = 0;

protected:
    ~SaidasPadrao() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
