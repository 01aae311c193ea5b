// The environment the process runs in: its variables, the account's own folders and the
// machine's, and the user's number format.
#pragma once

#include <string>

namespace plataforma {

class Ambiente {
public:
    // The text with every %NAME% of a defined environment variable replaced by its value; an
    // undefined one, and the whole text when it cannot be expanded, stay as typed.
    virtual std::wstring ExpandirVariaveis(const std::wstring& texto) = 0;

    // What a machine policy's folders take their variables from instead of the environment,
    // which the user can set. The name of the account the process runs as, from its token;
    // empty when it cannot be read.
    virtual std::wstring NomeDoUsuario() = 0;
    // That account's profile folder as the system records it, without a final backslash;
    // empty when it has none or it cannot be read.
    virtual std::wstring PastaDoPerfil() = 0;
    // A variable of the machine's own environment, as the system stores it for every session:
    // a variable it names is not expanded. Empty when it is not there, cannot be read, or is
    // too long for any folder (1,024 characters or more).
    virtual std::wstring VariavelDaMaquina(const std::wstring& nome) = 0;

    // The user's decimal separator (',' in Brazil), as numbers are typed.
    virtual wchar_t SeparadorDecimal() = 0;

protected:
    ~Ambiente() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
